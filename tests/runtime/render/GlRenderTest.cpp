// Frames drawn by the GL backend on the software renderer (SDL's offscreen driver), checked for
// what must be visible: colours where objects project, the clear colour around them, fog, hidden
// renderers, blending, billboards, the interface and overlay passes, and the saved PNG.
#include "runtime/log/Log.h"
#include "runtime/platform/Screen.h"
#include "runtime/platform/Window.h"
#include "runtime/platform/WindowSystem.h"
#include "runtime/render/Assets.h"
#include "runtime/render/Camera.h"
#include "runtime/render/DrawList.h"
#include "runtime/render/GlBackend.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/RenderSettings.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Screenshot.h"
#include "runtime/render/TextureGen.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Rgb = std::array<int, 3>;

constexpr int kW = 320, kH = 240;

class GlRenderTest : public ::testing::Test {
protected:
    virtual bool gles() const { return false; }

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display needed unless one is chosen
        // Mesa's shader cache writes from a thread of its own, which the leak checker trips over at
        // exit (and tests have no business filling the user's cache folder).
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        // GL stays loaded for the whole test run: Mesa leaks a little when its driver is unloaded,
        // which the leak checker would blame on us, and reloading it per test is slow.
        static const bool glKept = [] { return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0; }();
        (void)glKept;
        rt::WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.hidden = true;
        o.vsync = false;
        o.preferGles = gles();
        std::string error;
        window = rt::Window::Open(o, error);
        if (!window) GTEST_SKIP() << "no GL window could be created here: " << error;
        if (window->gles() != gles()) GTEST_SKIP() << "no " << (gles() ? "GLES" : "desktop GL") << " context here";
        auto backend = rt::GlBackend::Create(window->contextAlive(), error);
        ASSERT_TRUE(backend) << error;
        gl = backend.get();
        engine.GetSystem<rt::RenderSystem>().SetBackend(std::move(backend));
        // Quads queued by earlier tests that drew nothing (a fade's overlay) are not this frame's.
        rt::DrawList::ClearAll();

        rt::GameObject* cam = rt::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 0, -6});
        camera = cam->AddComponent<rt::Camera>();
        settings = rt::GameObject::Create("Settings")->AddComponent<rt::RenderSettings>();
        settings->clearColor = {0.1f, 0.2f, 0.8f, 1.f};
        settings->ambientLight = {0.3f, 0.3f, 0.3f, 1.f};
        // Shining along +z, straight onto the faces that look at the camera.
        rt::GameObject::Create("Sun")->AddComponent<rt::Light>()->color = rt::Color::White();
    }

    void TearDown() override {
        if (window) engine.GetSystem<rt::RenderSystem>().SetBackend(nullptr);
        window.reset();
    }

    rt::MeshRenderer* Add(const char* name, const char* mesh, glm::vec3 pos, rt::Color color,
                          rt::Material::Blend blend = rt::Material::Blend::Opaque) {
        rt::GameObject* go = rt::GameObject::Create(name);
        go->transform().SetPosition(pos);
        auto* r = go->AddComponent<rt::MeshRenderer>();
        if (*mesh) r->SetMesh(mesh);
        r->material().color = color;
        r->material().blend = blend;
        return r;
    }

    rt::FrameImage Draw() {
        engine.Step();
        rt::FrameImage img;
        EXPECT_TRUE(gl->ReadPixels(img));
        EXPECT_EQ(img.width, kW);
        EXPECT_EQ(img.height, kH);
        return img;
    }

    static Rgb At(const rt::FrameImage& img, int x, int y) {
        const std::uint8_t* p = img.At(x, y);
        return {p[0], p[1], p[2]};
    }
    static Rgb At(const rt::FrameImage& img, glm::vec3 screen) {
        return At(img, static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    static void ExpectClose(Rgb got, Rgb want, int tol, const char* what) {
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[static_cast<size_t>(i)], want[static_cast<size_t>(i)], tol) << what << " channel " << i;
    }
    static bool Reddish(Rgb c) { return c[0] > 150 && c[1] < 60 && c[2] < 60; }

    // A coverage texture (as glyph pages are) on an interface quad: full coverage shows the quad's
    // colour, none leaves the clear colour, half blends the two.
    void ExpectCoverageDrawnAsTintedAlpha() {
        auto tex = std::make_shared<rt::Texture>();
        tex->format = rt::Texture::Format::Coverage;
        tex->width = 3;
        tex->height = 1;
        tex->rgba = {255, 0, 128};
        tex->filter = rt::Texture::Filter::Nearest;
        tex->repeat = false;
        struct Label : rt::Component {
            rt::TexturePtr tex;
            void Update() override {
                rt::Quad2D q;
                q.min = {0, 0};
                q.max = {90, 30};
                q.color = {1, 1, 0, 1};
                q.texture = tex;
                rt::DrawList::Interface().push_back(q);
            }
        };
        rt::GameObject::Create("Label")->AddComponent<Label>()->tex = tex;
        const rt::FrameImage img = Draw();
        ExpectClose(At(img, 15, 15), {255, 255, 0}, 2, "full coverage");
        ExpectClose(At(img, 45, 15), clear, 2, "no coverage");
        ExpectClose(At(img, 75, 15), {(255 + clear[0]) / 2, (255 + clear[1]) / 2, clear[2] / 2}, 4, "half coverage");
    }

    rt::Engine engine;
    std::unique_ptr<rt::Window> window;
    rt::GlBackend* gl = nullptr;
    rt::Camera* camera = nullptr;
    rt::RenderSettings* settings = nullptr;
    const Rgb clear{26, 51, 204};
};

TEST_F(GlRenderTest, LitBoxAtTheCentreClearColourAtTheCorners) {
    Add("Red box", "box", {0, 0, 0}, {1, 0, 0, 1});
    const rt::FrameImage img = Draw();
    const Rgb centre = At(img, kW / 2, kH / 2);
    EXPECT_TRUE(Reddish(centre)) << centre[0] << "," << centre[1] << "," << centre[2];
    EXPECT_GT(centre[0], 240);  // ambient 0.3 + full sun on the face toward the light
    for (auto [x, y] : {std::pair{0, 0}, {kW - 1, 0}, {0, kH - 1}, {kW - 1, kH - 1}}) ExpectClose(At(img, x, y), clear, 2, "corner");
}

// The dialect phones use: the same shaders must build and draw under GLES 3.0.
class GlesRenderTest : public GlRenderTest {
protected:
    bool gles() const override { return true; }
};

TEST_F(GlRenderTest, CoverageTexturesDrawAsTintedAlpha) { ExpectCoverageDrawnAsTintedAlpha(); }
TEST_F(GlesRenderTest, CoverageTexturesDrawAsTintedAlpha) { ExpectCoverageDrawnAsTintedAlpha(); }

TEST_F(GlesRenderTest, LitBoxAtTheCentreClearColourAtTheCorners) {
    Add("Red box", "box", {0, 0, 0}, {1, 0, 0, 1});
    Add("Glass", "quad(width=0.5, height=0.5)", {0, 0, -1}, {1, 1, 1, 0.5f}, rt::Material::Blend::Transparent);
    const rt::FrameImage img = Draw();
    EXPECT_TRUE(Reddish(At(img, kW / 2 + 14, kH / 2)));
    EXPECT_GT(At(img, kW / 2, kH / 2)[1], 100);
    ExpectClose(At(img, 0, 0), clear, 2, "corner");
}

TEST_F(GlRenderTest, ObjectsAppearWhereTheCameraProjectsThem) {
    camera->transform().SetPosition({1, 2, -8});
    camera->transform().LookAt({0, 0, 0});
    Add("Green", "box(size=0.6)", {2, 1, 1}, {0, 1, 0, 1});
    Add("Red", "sphere(radius=0.4)", {-2, -0.5f, 0}, {1, 0, 0, 1});
    const rt::FrameImage img = Draw();
    const glm::vec3 green = camera->WorldToScreenPoint({2, 1, 1});
    const glm::vec3 red = camera->WorldToScreenPoint({-2, -0.5f, 0});
    ASSERT_GT(green.x, red.x);  // +x is to the right
    const Rgb g = At(img, green), r = At(img, red);
    EXPECT_TRUE(g[1] > 100 && g[0] < 40 && g[2] < 40) << g[0] << "," << g[1] << "," << g[2];
    EXPECT_TRUE(r[0] > 100 && r[1] < 40 && r[2] < 40) << r[0] << "," << r[1] << "," << r[2];
    // Where each would be if the view were mirrored there is only the clear colour.
    ExpectClose(At(img, glm::vec3(kW - green.x, green.y, 0)), clear, 2, "mirror of green");
}

TEST_F(GlRenderTest, RenderersSharingMeshAndMaterialKeepTheirOwnPlaceAndTint) {
    auto shared = std::make_shared<rt::Material>();
    shared->shader = "unlit";
    const glm::vec3 spots[] = {{-2, 1, 0}, {0, -1, 0}, {2, 1, 0}};
    const rt::Color tints[] = {{0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        auto* r = Add("Box", "box(size=0.5)", spots[i], rt::Color::White());
        r->sharedMaterial = shared;
        r->color = tints[i];
    }
    const rt::FrameImage img = Draw();
    for (int i = 0; i < 3; ++i) {
        const rt::Color t = tints[i];
        ExpectClose(At(img, camera->WorldToScreenPoint(spots[i])),
                    {static_cast<int>(t.r * 255), static_cast<int>(t.g * 255), static_cast<int>(t.b * 255)}, 2, "instance");
    }
    ExpectClose(At(img, kW / 2, kH / 2), clear, 2, "between them");
}

// A smooth shape of many segments is lit per corner: across its face, also where the light
// passes its edge, each pixel must still show the light of its own angle to the sun.
TEST_F(GlRenderTest, ASmoothShapeLitPerCornerShowsEachPixelsOwnLight) {
    Add("Column", "cylinder(radius=1, height=2, segments=32, smooth=1)", {0, 0, 0}, rt::Color::White());
    rt::GameObject* sun = rt::GameObject::Find("Sun");
    ASSERT_NE(sun, nullptr);
    sun->transform().SetEulerAngles({0.f, 55.f, 0.f});  // from the left, so its edge is in view
    const rt::FrameImage img = Draw();
    const glm::vec3 light = glm::normalize(sun->transform().forward());
    const glm::mat4 toWorld = glm::inverse(camera->projectionMatrix() * camera->viewMatrix());
    const glm::vec3 eye = camera->transform().position();
    int checked = 0, shaded = 0;
    for (int x = 0; x < kW; ++x) {
        // The pixel's ray, met with the round column it stands for.
        const float ndcX = (static_cast<float>(x) + 0.5f) / kW * 2.f - 1.f;
        const glm::vec4 far = toWorld * glm::vec4(ndcX, 0.f, 1.f, 1.f);
        const glm::vec3 dir = glm::normalize(glm::vec3(far) / far.w - eye);
        const float b = eye.x * dir.x + eye.z * dir.z, a = dir.x * dir.x + dir.z * dir.z;
        const float disc = b * b - a * (eye.x * eye.x + eye.z * eye.z - 1.f);
        if (disc <= 0.f) continue;
        const glm::vec3 hit = eye + dir * ((-b - std::sqrt(disc)) / a);
        // Near the outline the facets stand off the round column; the light is checked inside it.
        if (std::abs(hit.x) > 0.85f) continue;
        const float diffuse = std::max(glm::dot(glm::vec3(hit.x, 0.f, hit.z), -light), 0.f);
        const int want = std::min(255, static_cast<int>(std::lround((0.3f + diffuse) * 255.f)));
        const Rgb got = At(img, x, kH / 2);
        EXPECT_NEAR(got[0], want, 3) << "column " << x << " at " << hit.x;
        ++checked;
        if (diffuse == 0.f) ++shaded;
    }
    EXPECT_GT(checked, 40);
    EXPECT_GT(shaded, 3);  // the edge of the light is among the pixels checked
}

TEST_F(GlRenderTest, FogHiddenRenderersAndFarClip) {
    rt::MeshRenderer* box = Add("Red box", "box", {0, 0, 0}, {1, 0, 0, 1});
    settings->fog = true;
    settings->fogColor = {0.9f, 0.9f, 0.9f, 1.f};
    settings->fogStartDistance = 1.f;
    settings->fogEndDistance = 4.f;  // the box is 5.5 away: all fog
    ExpectClose(At(Draw(), kW / 2, kH / 2), {230, 230, 230}, 2, "fogged");
    settings->fogEndDistance = 60.f;
    settings->fogStartDistance = 50.f;
    EXPECT_TRUE(Reddish(At(Draw(), kW / 2, kH / 2)));
    // A wall whose corners are far in the fog is still clear where it is near.
    box->Hide();
    rt::MeshRenderer* wall = Add("Wall", "quad(width=400, height=400)", {0, 0, 0}, {1, 0, 0, 1});
    wall->material().shader = "unlit";
    settings->fogStartDistance = 10.f;
    settings->fogEndDistance = 20.f;
    ExpectClose(At(Draw(), kW / 2, kH / 2), {255, 0, 0}, 2, "near part of a large face");
    wall->Hide();
    ExpectClose(At(Draw(), kW / 2, kH / 2), clear, 2, "hidden");
    box->Show();
    camera->farClipPlane = 4.f;
    ExpectClose(At(Draw(), kW / 2, kH / 2), clear, 2, "beyond the far clip");
}

TEST_F(GlRenderTest, TransparentPassBillboardsAndTexture) {
    Add("Red box", "box", {0, 0, 0}, {1, 0, 0, 1});
    Add("Glass", "quad(width=0.5, height=0.5)", {0, 0, -1}, {1, 1, 1, 0.5f}, rt::Material::Blend::Transparent);
    rt::MeshRenderer* tiles = Add("Tiles", "quad(width=2, height=2)", {-2.5f, 0, 0}, rt::Color::White());
    tiles->material().shader = "unlit";
    tiles->material().mainTexture = rt::TextureGen::Checker({1, 1, 0, 1}, {0, 0, 0, 1}, 8, 2);
    rt::Billboard spark;
    spark.position = {2.3f, 0, 0};
    spark.size = {0.6f, 0.6f};
    spark.color = {1, 1, 1, 1};
    rt::Billboard tile = spark;  // textured: square
    tile.position = {2.3f, 1.2f, 0};
    tile.texture = rt::TextureGen::Solid({0, 1, 0, 1});
    struct Emitter : rt::Component {
        rt::Billboard a, b;
        void Update() override {
            rt::DrawList::Billboards().push_back(a);
            rt::DrawList::Billboards().push_back(b);
        }
    };
    auto* emitter = rt::GameObject::Create("Sparks")->AddComponent<Emitter>();
    emitter->a = spark;
    emitter->b = tile;

    const rt::FrameImage img = Draw();
    const Rgb glass = At(img, kW / 2, kH / 2);
    EXPECT_GT(glass[0], 240);
    EXPECT_TRUE(glass[1] > 100 && glass[1] < 160 && glass[2] > 100 && glass[2] < 160) << glass[1] << "," << glass[2];
    EXPECT_TRUE(Reddish(At(img, kW / 2 + 14, kH / 2)));  // box beside the glass
    const Rgb s = At(img, camera->WorldToScreenPoint(spark.position));
    ExpectClose(s, {255, 255, 255}, 8, "billboard");
    // Without a texture a billboard is a soft round dot: its square's corners stay clear.
    const glm::vec3 corner{0.27f, 0.27f, 0.f};
    ExpectClose(At(img, camera->WorldToScreenPoint(spark.position + corner)), clear, 2, "untextured corner");
    ExpectClose(At(img, camera->WorldToScreenPoint(tile.position + corner)), {0, 255, 0}, 2, "textured corner");
    // Both checker colours show on the textured quad (unlit: exact colours).
    const glm::vec3 lo = camera->WorldToScreenPoint({-3.f, -0.5f, 0}), hi = camera->WorldToScreenPoint({-3.f, 0.5f, 0});
    const Rgb a = At(img, lo), b = At(img, hi);
    EXPECT_NE(a, b);
    for (Rgb c : {a, b}) EXPECT_TRUE(c == Rgb({255, 255, 0}) || c == Rgb({0, 0, 0})) << c[0] << "," << c[1] << "," << c[2];
}

// A texture tiled so finely that many texels fall in each pixel is read from its smaller levels:
// the stripes blend to their average rather than showing one band or the black of a texture whose
// levels are missing.
TEST_F(GlRenderTest, FinelyTiledTextureShowsTheAverageOfItsTexels) {
    rt::MeshRenderer* far = Add("Tiles", "quad(width=2, height=2)", {0, 0, 0}, rt::Color::White());
    far->material().shader = "unlit";
    far->material().mainTexture = rt::TextureGen::Stripes({1, 1, 0, 1}, {0, 0, 0, 1}, 64, 4);
    far->material().mainTextureScale = {64.f, 64.f};
    const rt::FrameImage img = Draw();
    ExpectClose(At(img, kW / 2, kH / 2), {128, 128, 0}, 4, "finely tiled stripes");
}

// A shader reads the material's float of the name it declares: the lightning strip's zigzag follows
// "_StartSeed" (the same seed draws the same bolt, another seed another one), from either side of
// the strip, and a shader that declares no such float ignores it.
TEST_F(GlRenderTest, ShadersReadTheMaterialsNamedFloats) {
    settings->clearColor = {0, 0, 0, 1};
    rt::MeshRenderer* bolt = Add("Bolt", "quad(width=2, height=4)", {0, 0, 0}, {0.5f, 0.6f, 1.f, 1.f}, rt::Material::Blend::Additive);
    bolt->material().shader = "lightning";
    auto lit = [&](const rt::FrameImage& img) {
        std::vector<int> out;  // the brightest column of each row across the strip
        for (int y = kH / 2 - 50; y < kH / 2 + 50; y += 5) {
            int best = 0, at = -1;
            for (int x = 0; x < kW; ++x)
                if (const int v = At(img, x, y)[2]; v > best) best = v, at = x;
            out.push_back(at);
        }
        return out;
    };
    bolt->material().SetFloat("_StartSeed", 17.f);
    const rt::FrameImage first = Draw();
    const Rgb core = At(first, lit(first)[10], kH / 2);
    EXPECT_GT(core[0] + core[1] + core[2], 600) << "a white-hot core";
    EXPECT_EQ(lit(Draw()), lit(first)) << "the same seed, the same bolt";
    bolt->material().SetFloat("_StartSeed", 431.f);
    EXPECT_NE(lit(Draw()), lit(first)) << "another seed, another bolt";
    bolt->transform().SetEulerAngles({0.f, 180.f, 0.f});
    const std::vector<int> behind = lit(Draw());
    EXPECT_GE(std::count_if(behind.begin(), behind.end(), [](int x) { return x >= 0; }), 15) << "seen from behind";

    bolt->transform().SetEulerAngles({0.f, 0.f, 0.f});
    bolt->material().shader = "unlit";
    bolt->material().blend = rt::Material::Blend::Opaque;
    const rt::FrameImage plain = Draw();
    ExpectClose(At(plain, kW / 2 - 20, kH / 2), {128, 153, 255}, 2, "an unlit strip, seed or not");
    ExpectClose(At(plain, kW / 2 + 20, kH / 2 + 30), {128, 153, 255}, 2, "an unlit strip, seed or not");
}

TEST_F(GlRenderTest, InterfaceFromTheLowerLeftAndOverlayInFront) {
    Add("Red box", "box", {0, 0, 0}, {1, 0, 0, 1});
    struct Hud : rt::Component {
        void Update() override {
            rt::Quad2D q;
            q.min = {10, 10};
            q.max = {40, 30};
            q.color = {1, 1, 0, 1};
            rt::DrawList::Interface().push_back(q);
        }
        void OnGUI() override {
            rt::Quad2D fade;
            fade.min = {0, 0};
            fade.max = {kW / 2.f, static_cast<float>(kH)};
            fade.color = {0, 0, 0, 0.5f};
            rt::DrawList::Overlay().push_back(fade);
        }
    };
    rt::GameObject::Create("Hud")->AddComponent<Hud>();
    const rt::FrameImage img = Draw();
    ExpectClose(At(img, 20, 20), {128, 128, 0}, 3, "yellow quad under the half fade");
    ExpectClose(At(img, 20, kH - 20), {13, 26, 102}, 3, "top left: clear colour under the fade");
    ExpectClose(At(img, kW - 5, 5), clear, 2, "right half: no fade");
}

TEST_F(GlRenderTest, GpuCopiesFollowTheirAssetsAcrossContexts) {
    auto mesh = rt::Primitives::Box();
    auto tex = rt::TextureGen::Solid({0, 1, 0, 1});
    rt::MeshRenderer* r = Add("Box", "", {0, 0, 0}, rt::Color::White());
    r->SetMesh(mesh);
    r->material().shader = "unlit";
    r->material().mainTexture = tex;
    ExpectClose(At(Draw(), kW / 2, kH / 2), {0, 255, 0}, 2, "first context");
    EXPECT_EQ(gl->gpuMeshCount(), 1);
    EXPECT_EQ(gl->gpuTextureCount(), 1);
    // Pixels changed in place reach the GPU.
    tex->rgba = rt::TextureGen::Solid({1, 0, 1, 1})->rgba;
    tex->MarkChanged();
    ExpectClose(At(Draw(), kW / 2, kH / 2), {255, 0, 255}, 2, "changed texture");

    // A new context: the assets' old GPU ids mean nothing there and must not be used.
    engine.GetSystem<rt::RenderSystem>().SetBackend(nullptr);
    window.reset();
    rt::WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.hidden = true;
    std::string error;
    window = rt::Window::Open(o, error);
    ASSERT_TRUE(window) << error;
    auto backend = rt::GlBackend::Create(window->contextAlive(), error);
    ASSERT_TRUE(backend) << error;
    gl = backend.get();
    engine.GetSystem<rt::RenderSystem>().SetBackend(std::move(backend));
    ExpectClose(At(Draw(), kW / 2, kH / 2), {255, 0, 255}, 2, "second context");

    // Once the assets are gone their GPU copies are freed within a few seconds.
    rt::Destroy(&r->gameObject());
    mesh.reset();
    tex.reset();
    engine.StepFrames(130);
    EXPECT_EQ(gl->gpuMeshCount(), 0);
    EXPECT_EQ(gl->gpuTextureCount(), 0);
}

// The software renderer's thread count is chosen only while the window opens: the environment is
// left as the player had it (nothing set is passed on to programs the game starts; a count the
// player set is kept).
TEST_F(GlRenderTest, OpeningAWindowLeavesTheEnvironmentAsItWas) {
    const char* had = std::getenv("LP_NUM_THREADS");
    const std::string saved = had ? had : "";
    engine.GetSystem<rt::RenderSystem>().SetBackend(nullptr);
    window.reset();
    rt::WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.hidden = true;
    std::string error;
    for (const char* value : {static_cast<const char*>(nullptr), "3"}) {
        if (value) setenv("LP_NUM_THREADS", value, 1);
        else unsetenv("LP_NUM_THREADS");
        window = rt::Window::Open(o, error);
        ASSERT_TRUE(window) << error;
        const char* now = std::getenv("LP_NUM_THREADS");
        if (value) EXPECT_STREQ(now, value);
        else EXPECT_EQ(now, nullptr);
        window.reset();
    }
    if (had) setenv("LP_NUM_THREADS", saved.c_str(), 1);
    else unsetenv("LP_NUM_THREADS");
}

// The one screen size is the window's: as it opens, and as it is attached to an engine that
// believed otherwise.
TEST_F(GlRenderTest, TheWindowsSizeIsTheScreens) {
    EXPECT_EQ(glm::ivec2(rt::Screen::width(), rt::Screen::height()), glm::ivec2(kW, kH));
    rt::Screen::SetSize(1280, 720);
    auto& input = engine.GetSystem<rt::WindowSystem>();
    input.Attach(window.get());
    EXPECT_EQ(glm::ivec2(rt::Screen::width(), rt::Screen::height()), glm::ivec2(kW, kH));
    rt::Screen::SetSize(1280, 720);
    engine.Step();
    EXPECT_EQ(glm::ivec2(rt::Screen::width(), rt::Screen::height()), glm::ivec2(kW, kH)) << "kept every frame";
    input.Attach(nullptr);
}

TEST_F(GlRenderTest, ScreenshotIsAPngOfTheFrame) {
    Add("Red box", "box", {0, 0, 0}, {1, 0, 0, 1});
    const rt::FrameImage img = Draw();
    const std::string path = ::testing::TempDir() + "quendral_shot.png";
    std::string error;
    ASSERT_TRUE(rt::Screenshot::WritePng(img, path, error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(be32(16), kW);
    EXPECT_EQ(be32(20), kH);
    std::remove(path.c_str());
    EXPECT_FALSE(rt::Screenshot::WritePng(img, "/nonexistent-dir/x.png", error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

}  // namespace
