// OpenGL drawing through libepoxy. One shader dialect serves desktop GL 3.3 core and GLES 3.0.
#include "runtime/render/GlBackend.h"

#include "runtime/log/Log.h"
#include "runtime/render/TextureGen.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <set>

namespace rt {
namespace {

// The lit family, one program per variant (see the kVertexLight bits), made on first use.
// VERTEX_LIGHT finds the light's angle at the corners (meshes whose faces' corners face nearly the
// same way, see CornersAgree, and unlit materials); TEXTURED samples the main texture; FOG mixes in
// the fog by depth along the view. Depth is straight across a face, so the fog's share found at
// the corners is each pixel's own, clamped per pixel.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: the model matrix, the normal matrix and the colour.
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProj;
out vec4 vColor;
#ifdef TEXTURED
uniform vec4 uUv;
out vec2 vUv;
#endif
#ifdef FOG
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform vec3 uFog;  // start, end
out float vFog;
#endif
#ifdef VERTEX_LIGHT
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
flat out vec3 vShade;
#else
out vec3 vNormal;
#endif
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    gl_Position = uViewProj * world;
    vec3 n = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
#ifdef VERTEX_LIGHT
    // The light of the corner's angle, unclamped: blended across the face it is the light of the
    // blended normal (short of that normal's length). The clamp to no light, where the light
    // passes the edge of a shape, is the pixel's: at least the colour in shade.
    float diffuse = dot(normalize(n), -uLightDir);
    vColor = vec4(iColor.rgb * mix(vec3(1.0), uAmbient + uLightColor * diffuse, uLit), iColor.a);
    vShade = iColor.rgb * mix(vec3(1.0), uAmbient, uLit);
#else
    vNormal = n;
    vColor = iColor;
#endif
#ifdef TEXTURED
    vUv = aUv * uUv.xy + uUv.zw;
#endif
#ifdef FOG
    vFog = (uFog.y - dot(world.xyz - uCameraPos, uCameraForward)) / (uFog.y - uFog.x);
#endif
}
)";

const char* kLitFragment = R"(
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef FOG
in float vFog;
uniform vec3 uFogColor;
#endif
#ifdef VERTEX_LIGHT
flat in vec3 vShade;
#else
in vec3 vNormal;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
#endif
out vec4 fragColor;
void main() {
#ifdef VERTEX_LIGHT
    vec4 lit = vec4(max(vColor.rgb, vShade), vColor.a);
#else
    float diffuse = max(dot(normalize(vNormal), -uLightDir), 0.0);
    vec4 lit = vec4(vColor.rgb * mix(vec3(1.0), uAmbient + uLightColor * diffuse, uLit), vColor.a);
#endif
#ifdef TEXTURED
    vec4 albedo = texture(uTex, vUv) * lit;
#else
    vec4 albedo = lit;
#endif
    vec3 c = albedo.rgb;
#ifdef FOG
    c = mix(uFogColor, c, clamp(vFog, 0.0, 1.0));
#endif
    fragColor = vec4(c, albedo.a);
}
)";

// The lightning strip's vertex stage: the world position for its fog.
const char* kStripVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec4 uUv;
out vec2 vUv;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    gl_Position = uViewProj * world;
    vUv = aUv * uUv.xy + uUv.zw;
    vWorld = world.xyz;
    vColor = iColor;
}
)";

// Camera-facing and screen-space quads; FOG for billboards in a fogged world.
const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
#ifdef FOG
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform vec3 uFog;
out float vFog;
#endif
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    vUv = aUv;
    vColor = aColor;
#ifdef FOG
    vFog = (uFog.y - dot(aPos - uCameraPos, uCameraForward)) / (uFog.y - uFog.x);
#endif
}
)";

const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
#ifdef FOG
in float vFog;
uniform vec3 uFogColor;
#endif
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
#ifdef FOG
    c.rgb = mix(uFogColor, c.rgb, clamp(vFog, 0.0, 1.0));
#endif
    fragColor = c;
}
)";

// The "lightning" shader: a jagged white-hot line down the middle of a strip (v runs along it),
// pinned at both ends, in the material's colour as it glows off. Its zigzag comes from the
// material's "_StartSeed", so each seed draws another bolt. Meant for additive materials.
const char* kLightningFragment = R"(
in vec2 vUv;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform vec3 uFog;
uniform vec3 uFogColor;
uniform float _StartSeed;
out vec4 fragColor;
float hash(float n) { return fract(sin(n) * 43758.5453); }
float wave(float x) {
    float i = floor(x);
    float f = fract(x);
    return mix(hash(i), hash(i + 1.0), f) * 2.0 - 1.0;
}
void main() {
    float s = mod(_StartSeed, 1000.0);
    float y = vUv.y;
    float pin = sin(3.14159265 * y);
    float off = (wave(y * 7.0 + s) * 0.26 + wave(y * 23.0 + s * 1.7) * 0.09) * pin;
    float dx = abs(vUv.x - 0.5 - off);
    float core = 1.0 - smoothstep(0.025, 0.07, dx);
    float glow = exp(-dx * 11.0) * 0.85;
    vec3 c = mix(vColor.rgb, vec3(1.0), core);
    float dist = dot(vWorld - uCameraPos, uCameraForward);
    if (uFog.z > 0.5) c = mix(uFogColor, c, clamp((uFog.y - dist) / (uFog.y - uFog.x), 0.0, 1.0));
    fragColor = vec4(c, clamp(core + glow, 0.0, 1.0) * vColor.a);
}
)";

struct SpriteVertex {
    glm::vec3 pos;
    glm::vec2 uv;
    glm::vec4 color;
};

struct Instance {
    glm::mat4 model;
    glm::mat3 normal;
    glm::vec4 color;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    bool cornerLight = false;  // lit per corner with no visible difference (see CornersAgree)
    const Mesh* raw = nullptr;
    std::weak_ptr<const Mesh> owner;
};

struct GpuTexture {
    GLuint id = 0;
    bool transparent = false;  // every pixel's alpha is 0: whatever it covers stays as it was
    const Texture* raw = nullptr;
    std::weak_ptr<const Texture> owner;
};

struct Program {
    GLuint id = 0;
    bool failed = false;  // linking was tried and failed: not tried again
    GLint viewProj = -1, uv = -1, cameraPos = -1, cameraForward = -1, tex = -1, lightDir = -1,
          lightColor = -1, ambient = -1, fog = -1, fogColor = -1, lit = -1;
    // Where the program reads a material's named float (-1: it does not), looked up once a name.
    std::vector<std::pair<std::string, GLint>> floatUniforms;

    GLint FloatUniform(const std::string& name) {
        for (const auto& [n, location] : floatUniforms)
            if (n == name) return location;
        return floatUniforms.emplace_back(name, glGetUniformLocation(id, name.c_str())).second;
    }
};

// Variants of the lit program, as bits of its index.
constexpr unsigned kVertexLight = 1, kTextured = 2, kFog = 4, kLitVariants = 8;

GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    const GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// `header` is the dialect's version line followed by the variant's defines.
bool Link(Program& p, const std::string& header, const char* vs, const char* fs, std::string& error) {
    const GLuint v = Compile(GL_VERTEX_SHADER, header + vs, error);
    if (!v) return false;
    const GLuint f = Compile(GL_FRAGMENT_SHADER, header + fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        glDeleteProgram(p.id);
        p.id = 0;
        return false;
    }
    auto loc = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProj = loc("uViewProj");
    p.uv = loc("uUv");
    p.cameraPos = loc("uCameraPos");
    p.cameraForward = loc("uCameraForward");
    p.tex = loc("uTex");
    p.lightDir = loc("uLightDir");
    p.lightColor = loc("uLightColor");
    p.ambient = loc("uAmbient");
    p.fog = loc("uFog");
    p.fogColor = loc("uFogColor");
    p.lit = loc("uLit");
    glUseProgram(p.id);
    glUniform1i(p.tex, 0);
    return true;
}

// Whether the corners of every triangle face within kCornerSpreadDegrees of one another. The
// light's angle blended from such corners is the blended normal's, short by at most
// 1 - cos(spread / 2) of full light, half a percent (about one level of 255): flat faces, and
// smooth shapes of many segments such as the tower, are lit the same per corner as per pixel, for
// less work per pixel.
constexpr float kCornerSpreadDegrees = 12.f;

bool CornersAgree(const Mesh& m) {
    const float least = std::cos(glm::radians(kCornerSpreadDegrees));
    auto agree = [&](glm::vec3 a, glm::vec3 b) {
        if (a == b) return true;
        const float la = glm::length(a), lb = glm::length(b);
        return la > 0.f && lb > 0.f && glm::dot(a, b) >= least * la * lb;
    };
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.vertices[m.indices[t]].normal, b = m.vertices[m.indices[t + 1]].normal,
                        c = m.vertices[m.indices[t + 2]].normal;
        if (!agree(a, b) || !agree(b, c) || !agree(a, c)) return false;
    }
    return true;
}

}  // namespace

struct GlBackend::Impl {
    std::weak_ptr<void> contextAlive;
    std::string description;
    std::string version;  // the dialect's first lines, before a variant's defines
    Program lit[kLitVariants];
    Program sprite, spriteFog, lightning;
    // Instance attributes point at the start of the instance buffer once per mesh, and a draw names
    // its first instance (without this, each draw points them anew).
    bool baseInstance = false;
    // The world pass under way: its frame, the program in use and the fog colour of the blend.
    const RenderFrame* frame = nullptr;
    Program* bound = nullptr;
    glm::vec3 fogColor{0.f};
    GLuint white = 0;
    GLuint softDot = 0;  // billboards without a texture
    GLuint spriteVao = 0, spriteVbo = 0;
    size_t spriteCapacity = 0;
    std::vector<GpuMesh> meshes;      // slot = gpuId - 1
    std::vector<GpuTexture> textures;
    std::vector<unsigned> freeMeshSlots, freeTextureSlots;
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    std::vector<Instance> instances;
    struct Run {
        Program* program;
        size_t mesh;  // slot in `meshes`, which may grow while runs are gathered
        const DrawItem* head;
        size_t first, count;
    };
    std::vector<Run> runs;
    std::vector<SpriteVertex> spriteVerts;
    std::vector<GLuint> runTextures;
    std::vector<GLsizei> runCounts;
    std::vector<int> runBlend;
    std::vector<size_t> order;
    std::set<const void*> reported;
    int frames = 0;
    int drawCalls = 0;
    int errorsReported = 0;

    void ReportOnce(const void* key, const std::string& message) {
        if (reported.insert(key).second) Log::Error(message);
    }

    void CheckErrors(const char* where) {
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
            if (errorsReported < 5) {
                ++errorsReported;
                Log::Error(std::string("GL error ") + std::to_string(e) + " in " + where);
            }
    }

    // The program linked on first use; null (logged once) when it does not link.
    Program* Made(Program& p, const char* defines, const char* vs, const char* fs, const char* what) {
        if (p.id) return &p;
        if (p.failed) return nullptr;
        std::string error;
        if (!Link(p, version + defines, vs, fs, error)) {
            p.failed = true;
            ReportOnce(&p, std::string("The ") + what + " shader cannot be used; what it draws is left out: " + error);
            return nullptr;
        }
        bound = nullptr;  // linking left the new program in use
        return &p;
    }

    Program* LitProgram(unsigned key) {
        static const char* const kDefines[kLitVariants] = {
            "",
            "#define VERTEX_LIGHT\n",
            "#define TEXTURED\n",
            "#define VERTEX_LIGHT\n#define TEXTURED\n",
            "#define FOG\n",
            "#define VERTEX_LIGHT\n#define FOG\n",
            "#define TEXTURED\n#define FOG\n",
            "#define VERTEX_LIGHT\n#define TEXTURED\n#define FOG\n"};
        return Made(lit[key], kDefines[key], kLitVertex, kLitFragment, "lit");
    }

    // The program that draws `item` of mesh `g`: the lightning strip, or the lit variant that needs
    // no more than the item does (light per corner where corners agree, no texture read without a
    // texture, no fog for what lies wholly nearer than where the fog begins).
    Program* ProgramFor(const DrawItem& item, const GpuMesh& g) {
        const Material& mat = *item.material;
        if (mat.shader == "lightning") return Made(lightning, "", kStripVertex, kLightningFragment, "lightning");
        unsigned key = 0;
        if (g.cornerLight || mat.shader == "unlit") key |= kVertexLight;
        if (mat.mainTexture) key |= kTextured;
        if (frame->fog && item.farthest > frame->fogStart) key |= kFog;
        return LitProgram(key);
    }

    // The GPU copy of a texture, made or refreshed as needed.
    const GpuTexture& TextureOf(const TexturePtr& t) {
        const unsigned slot = t->gpuId;
        if (slot > 0 && slot <= textures.size()) {
            GpuTexture& g = textures[slot - 1];
            if (g.raw == t.get() && !g.owner.expired()) {
                if (t->gpuVersion != t->version) Upload(g, *t);
                return g;
            }
        }
        unsigned s;
        if (!freeTextureSlots.empty()) {
            s = freeTextureSlots.back();
            freeTextureSlots.pop_back();
        } else {
            textures.emplace_back();
            s = static_cast<unsigned>(textures.size());
        }
        GpuTexture& g = textures[s - 1];
        g = GpuTexture{};
        glGenTextures(1, &g.id);
        g.raw = t.get();
        g.owner = t;
        t->gpuId = s;
        Upload(g, *t);
        return g;
    }

    GLuint TextureId(const TexturePtr& t) { return t ? TextureOf(t).id : white; }

    void Upload(GpuTexture& g, const rt::Texture& t) {
        t.gpuVersion = t.version;
        glBindTexture(GL_TEXTURE_2D, g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const auto bpp = static_cast<size_t>(t.bytesPerPixel());
        const bool sound = t.width > 0 && t.height > 0 &&
                           t.rgba.size() == static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * bpp;
        static const std::uint8_t kWhite[4] = {255, 255, 255, 255};
        if (!sound) ReportOnce(&t, "Texture '" + t.name + "' has no pixels of its stated size; drawn white");
        // Coverage is kept in red and read as white with that alpha.
        const bool coverage = sound && bpp == 1;
        const GLint swizzle[4] = {coverage ? GL_ONE : GL_RED, coverage ? GL_ONE : GL_GREEN, coverage ? GL_ONE : GL_BLUE,
                                  coverage ? GL_RED : GL_ALPHA};
        const GLenum channels[4] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A};
        for (int c = 0; c < 4; ++c) glTexParameteri(GL_TEXTURE_2D, channels[c], swizzle[c]);
        glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, sound ? t.width : 1, sound ? t.height : 1, 0,
                     coverage ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, sound ? t.rgba.data() : kWhite);
        g.transparent = sound;
        for (size_t i = bpp - 1; g.transparent && i < t.rgba.size(); i += bpp) g.transparent = t.rgba[i] == 0;
        const bool nearest = t.filter == rt::Texture::Filter::Nearest;
        const bool mip = !nearest && t.repeat && sound;
        if (mip) UploadLevels(t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
        const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }

    // The mipmap levels below level 0, made here rather than by glGenerateMipmap: the software
    // renderer compiles a drawing program for its first call, a tenth of a second of start-up, and
    // its levels hold the very texels these do.
    static void UploadLevels(const rt::Texture& t) {
        const auto pow2 = [](int n) { return (n & (n - 1)) == 0; };
        // The levels are averaged here for four channels only.
        if (!pow2(t.width) || !pow2(t.height) || t.bytesPerPixel() != 4) {
            glGenerateMipmap(GL_TEXTURE_2D);
            return;
        }
        std::vector<std::uint8_t> level = TextureGen::HalfSize(t.rgba, t.width, t.height);
        for (int i = 1, w = t.width, h = t.height; w > 1 || h > 1; ++i) {
            w = std::max(w / 2, 1);
            h = std::max(h / 2, 1);
            glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
            if (w > 1 || h > 1) level = TextureGen::HalfSize(level, w, h);
        }
    }

    // Points the instance attributes (3 to 10) of the bound vertex array at instance `first` of the
    // instance buffer.
    void PointInstances(size_t first) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const auto base = static_cast<std::uintptr_t>(first * sizeof(Instance));
        auto at = [&](size_t offset) { return reinterpret_cast<void*>(base + offset); };
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, model) + c * sizeof(glm::vec4)));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, normal) + c * sizeof(glm::vec3)));
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, color)));
    }

    const GpuMesh* MeshOf(const Mesh& m) {
        const unsigned slot = m.gpuId;
        if (slot > 0 && slot <= meshes.size()) {
            GpuMesh& g = meshes[slot - 1];
            if (g.raw == &m && !g.owner.expired()) {
                if (m.gpuVersion != m.version) Upload(g, m);
                return &g;
            }
        }
        std::weak_ptr<const Mesh> owner = m.weak_from_this();
        if (owner.expired()) {
            ReportOnce(&m, "Mesh '" + m.name + "' is not held by a shared pointer; not drawn");
            return nullptr;
        }
        unsigned s;
        if (!freeMeshSlots.empty()) {
            s = freeMeshSlots.back();
            freeMeshSlots.pop_back();
        } else {
            meshes.emplace_back();
            s = static_cast<unsigned>(meshes.size());
        }
        GpuMesh& g = meshes[s - 1];
        g = GpuMesh{};
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
        for (GLuint a = 3; a <= 10; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        if (baseInstance) PointInstances(0);
        g.raw = &m;
        g.owner = owner;
        m.gpuId = s;
        Upload(g, m);
        return &g;
    }

    void Upload(GpuMesh& g, const Mesh& m) {
        m.gpuVersion = m.version;
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
                     GL_STATIC_DRAW);
        // Indices past the vertices would read outside the buffer: draw none of a broken mesh.
        const bool sound = std::all_of(m.indices.begin(), m.indices.end(),
                                       [&](std::uint32_t i) { return i < m.vertices.size(); });
        if (!sound) ReportOnce(&m, "Mesh '" + m.name + "' has indices past its vertices; not drawn");
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(sound ? m.indices.size() * sizeof(std::uint32_t) : 0), m.indices.data(),
                     GL_STATIC_DRAW);
        g.count = sound ? static_cast<GLsizei>(m.indices.size() / 3 * 3) : 0;
        g.cornerLight = sound && CornersAgree(m);
    }

    // Frees the GPU copies of assets that no longer exist.
    void Sweep() {
        for (size_t i = 0; i < meshes.size(); ++i) {
            GpuMesh& g = meshes[i];
            if (g.vao && g.owner.expired()) {
                glDeleteVertexArrays(1, &g.vao);
                glDeleteBuffers(1, &g.vbo);
                glDeleteBuffers(1, &g.ebo);
                g = GpuMesh{};
                freeMeshSlots.push_back(static_cast<unsigned>(i + 1));
            }
        }
        for (size_t i = 0; i < textures.size(); ++i) {
            GpuTexture& g = textures[i];
            if (g.id && g.owner.expired()) {
                glDeleteTextures(1, &g.id);
                g = GpuTexture{};
                freeTextureSlots.push_back(static_cast<unsigned>(i + 1));
            }
        }
    }

    void SetFog(const Program& p, const RenderFrame& f, bool on, glm::vec3 color) {
        glUniform3f(p.fog, f.fogStart, f.fogEnd, on ? 1.f : 0.f);
        glUniform3fv(p.fogColor, 1, glm::value_ptr(color));
    }

    // Collects the instance data of every item of the frame into one buffer.
    void UploadInstances(const RenderFrame& f) {
        instances.clear();
        for (const auto* list : {&f.opaque, &f.transparent})
            for (const rt::DrawItem& item : *list) {
                Instance& in = instances.emplace_back(Instance{item.model, item.normalMatrix, item.color});
                for (int c = 0; c < 3; ++c) in.model[c] *= item.stretch[c];
            }
        if (instances.empty()) return;
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        if (instances.size() > instanceCapacity) {
            instanceCapacity = std::max(instances.size(), instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(Instance)), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data());
    }

    // Draws items [first, first + count) of the instance buffer, which share mesh, material and
    // winding, in one call.
    void DrawRun(const Run& run, bool& frontCw) {
        const GpuMesh& g = meshes[run.mesh];
        const DrawItem& item = *run.head;
        const Material& mat = *item.material;
        Program& p = Use(*run.program);
        if (p.tex >= 0) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureId(mat.mainTexture));
        }
        if (p.uv >= 0)
            glUniform4f(p.uv, mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x, mat.mainTextureOffset.y);
        if (p.lit >= 0) glUniform1f(p.lit, mat.shader == "unlit" ? 0.f : 1.f);
        for (const auto& [name, value] : mat.floats)
            if (const GLint location = p.FloatUniform(name); location >= 0) glUniform1f(location, value);
        // A bolt is a flat strip seen from either side.
        if (&p == &lightning) glDisable(GL_CULL_FACE);
        // The z flip of the view mirrors the world, so outward faces reach GL clockwise; a
        // mirroring model matrix flips them back.
        const bool wantCw = !item.mirrored;
        if (wantCw != frontCw) {
            glFrontFace(wantCw ? GL_CW : GL_CCW);
            frontCw = wantCw;
        }
        glBindVertexArray(g.vao);
        const auto count = static_cast<GLsizei>(run.count);
        if (baseInstance) {
            glDrawElementsInstancedBaseInstance(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, count,
                                                static_cast<GLuint>(run.first));
        } else {
            PointInstances(run.first);
            glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, count);
        }
        if (&p == &lightning) glEnable(GL_CULL_FACE);
        ++drawCalls;
    }

    // The run of `count` items from `first` (of the instance buffer) drawn as `item`, if it can be.
    bool MakeRun(const DrawItem& item, size_t first, size_t count, Run& run) {
        const GpuMesh* g = MeshOf(*item.mesh);
        if (!g || g->count == 0) return false;
        Program* p = ProgramFor(item, *g);
        if (!p) return false;
        run = {p, static_cast<size_t>(g - meshes.data()), &item, first, count};
        return true;
    }

    // Binds `p` for the world pass, giving it the frame's camera, light and fog when it was not bound.
    Program& Use(Program& p) {
        if (bound == &p) return p;
        bound = &p;
        const RenderFrame& f = *frame;
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
        glUniform3fv(p.cameraPos, 1, glm::value_ptr(f.cameraPosition));
        glUniform3fv(p.cameraForward, 1, glm::value_ptr(f.cameraForward));
        glUniform3fv(p.lightDir, 1, glm::value_ptr(f.lightDirection));
        glUniform3fv(p.lightColor, 1, glm::value_ptr(f.lightColor));
        glUniform3fv(p.ambient, 1, glm::value_ptr(f.ambient));
        SetFog(p, f, f.fog, fogColor);
        return p;
    }

    void EnsureSpriteCapacity(size_t count) {
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        if (count > spriteCapacity) {
            spriteCapacity = std::max(count, spriteCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity * sizeof(SpriteVertex)), nullptr,
                         GL_DYNAMIC_DRAW);
        }
    }

    // Uploads spriteVerts and draws the recorded runs (texture, vertex count, blend kind) with `p`.
    // With `fog`, additive runs fade to nothing in it and blended ones to its colour.
    void FlushSprites(const Program& p, const RenderFrame* fog) {
        if (spriteVerts.empty()) return;
        EnsureSpriteCapacity(spriteVerts.size());
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(spriteVerts.size() * sizeof(SpriteVertex)),
                        spriteVerts.data());
        GLint first = 0;
        int blend = -1;
        for (size_t i = 0; i < runCounts.size(); ++i) {
            if (runBlend[i] != blend) {
                blend = runBlend[i];
                if (blend == 1) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                if (fog) SetFog(p, *fog, true, blend == 1 ? glm::vec3(0.f) : fog->fogColor);
            }
            glBindTexture(GL_TEXTURE_2D, runTextures[i]);
            glDrawArrays(GL_TRIANGLES, first, runCounts[i]);
            first += runCounts[i];
            ++drawCalls;
        }
        spriteVerts.clear();
        runTextures.clear();
        runCounts.clear();
        runBlend.clear();
    }

    void AddSprite(const glm::vec3 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, GLuint tex, int blend) {
        const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
        for (int k : {0, 1, 2, 0, 2, 3}) spriteVerts.push_back({corners[k], uvs[k], color});
        if (!runTextures.empty() && runTextures.back() == tex && runBlend.back() == blend) runCounts.back() += 6;
        else {
            runTextures.push_back(tex);
            runCounts.push_back(6);
            runBlend.push_back(blend);
        }
    }

    void DrawBillboards(const RenderFrame& f) {
        const std::vector<Billboard>& list = *f.billboards;
        if (list.empty()) return;
        order.resize(list.size());
        std::iota(order.begin(), order.end(), size_t{0});
        // Back to front; ties keep list order (stable_sort would allocate every frame).
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const float da = glm::dot(list[a].position - f.cameraPosition, f.cameraForward);
            const float db = glm::dot(list[b].position - f.cameraPosition, f.cameraForward);
            return da != db ? da > db : a < b;
        });
        Program* p = f.fog ? Made(spriteFog, "#define FOG\n", kSpriteVertex, kSpriteFragment, "fogged sprite") : &sprite;
        if (!p) return;
        glUseProgram(p->id);
        bound = p;
        glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
        glUniform3fv(p->cameraPos, 1, glm::value_ptr(f.cameraPosition));
        glUniform3fv(p->cameraForward, 1, glm::value_ptr(f.cameraForward));
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        for (size_t i : order) {
            const Billboard& b = list[i];
            // Neither blending nor adding changes a pixel at alpha 0.
            if (b.color.a <= 0.f) continue;
            GLuint tex = softDot;
            if (b.texture) {
                const GpuTexture& t = TextureOf(b.texture);
                if (t.transparent) continue;
                tex = t.id;
            }
            const float rad = glm::radians(b.rotationDegrees);
            const float c = std::cos(rad), s = std::sin(rad);
            const glm::vec3 right = (f.cameraRight * c + f.cameraUp * s) * (b.size.x * 0.5f);
            const glm::vec3 up = (f.cameraUp * c - f.cameraRight * s) * (b.size.y * 0.5f);
            const glm::vec3 corners[4] = {b.position - right - up, b.position + right - up, b.position + right + up,
                                          b.position - right + up};
            AddSprite(corners, {0.f, 0.f}, {1.f, 1.f}, b.color.ToVec4(), tex, b.additive ? 1 : 0);
        }
        FlushSprites(*p, f.fog ? &f : nullptr);
        glDepthMask(GL_TRUE);
    }
};

GlBackend::GlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<GlBackend> GlBackend::Create(std::weak_ptr<void> contextAlive, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->contextAlive = std::move(contextAlive);
    const bool desktop = epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    if (version < 30) {
        error = "OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) + " is too old (3.3 or GLES 3.0 needed)";
        return nullptr;
    }
    impl->version = desktop ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
    // The other programs are made as the first thing that needs them is drawn.
    if (!Link(impl->sprite, impl->version, kSpriteVertex, kSpriteFragment, error)) return nullptr;
    impl->baseInstance = desktop && (version >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance"));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    impl->description = std::string(renderer ? renderer : "?") + ", " + (desktop ? "OpenGL " : "") + (ver ? ver : "?");

    glGenTextures(1, &impl->white);
    glBindTexture(GL_TEXTURE_2D, impl->white);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // White with alpha falling off smoothly from the centre to the rim.
    constexpr int kDot = 32;
    std::vector<std::uint8_t> dot(kDot * kDot * 4, 255);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kDot * 2.f - 1.f, dy = (static_cast<float>(y) + 0.5f) / kDot * 2.f - 1.f;
            const float t = std::clamp(1.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            dot[static_cast<size_t>(y * kDot + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(t * t * (3.f - 2.f * t) * 255.f));
        }
    glGenTextures(1, &impl->softDot);
    glBindTexture(GL_TEXTURE_2D, impl->softDot);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kDot, kDot, 0, GL_RGBA, GL_UNSIGNED_BYTE, dot.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenBuffers(1, &impl->instanceVbo);
    glGenVertexArrays(1, &impl->spriteVao);
    glGenBuffers(1, &impl->spriteVbo);
    glBindVertexArray(impl->spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl->spriteVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    impl->EnsureSpriteCapacity(6 * 256);
    glBindVertexArray(0);
    impl->CheckErrors("set-up");
    return std::unique_ptr<GlBackend>(new GlBackend(std::move(impl)));
}

GlBackend::~GlBackend() {
    Impl& d = *impl_;
    // With the context gone its objects went with it.
    if (d.contextAlive.expired()) return;
    for (GpuMesh& g : d.meshes)
        if (g.vao) {
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ebo);
        }
    for (GpuTexture& g : d.textures)
        if (g.id) glDeleteTextures(1, &g.id);
    glDeleteTextures(1, &d.white);
    glDeleteTextures(1, &d.softDot);
    glDeleteBuffers(1, &d.spriteVbo);
    glDeleteBuffers(1, &d.instanceVbo);
    glDeleteVertexArrays(1, &d.spriteVao);
    for (Program* p : {&d.sprite, &d.spriteFog, &d.lightning})
        if (p->id) glDeleteProgram(p->id);
    for (Program& p : d.lit)
        if (p.id) glDeleteProgram(p.id);
}

const std::string& GlBackend::description() const { return impl_->description; }
int GlBackend::drawCalls() const { return impl_->drawCalls; }

int GlBackend::gpuMeshCount() const {
    return static_cast<int>(std::count_if(impl_->meshes.begin(), impl_->meshes.end(), [](const GpuMesh& g) { return g.vao != 0; }));
}

int GlBackend::gpuTextureCount() const {
    return static_cast<int>(
        std::count_if(impl_->textures.begin(), impl_->textures.end(), [](const GpuTexture& g) { return g.id != 0; }));
}

void GlBackend::DrawWorld(const RenderFrame& f) {
    Impl& d = *impl_;
    d.drawCalls = 0;
    if (++d.frames % 120 == 0) d.Sweep();
    glViewport(0, 0, f.width, f.height);
    glDepthMask(GL_TRUE);
    glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!f.hasCamera) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    bool frontCw = true;
    glDisable(GL_BLEND);

    d.frame = &f;
    d.bound = nullptr;
    d.fogColor = f.fogColor;
    d.UploadInstances(f);
    // The render system orders opaque items so that those sharing mesh, material and winding
    // are neighbours: each such run is one instanced draw (split where the fog begins). The runs
    // are drawn program by program.
    d.runs.clear();
    for (size_t i = 0; i < f.opaque.size();) {
        const rt::DrawItem& head = f.opaque[i];
        const bool fogged = f.fog && head.farthest > f.fogStart;
        size_t n = 1;
        while (i + n < f.opaque.size() && f.opaque[i + n].mesh == head.mesh && f.opaque[i + n].material == head.material &&
               f.opaque[i + n].mirrored == head.mirrored && (f.fog && f.opaque[i + n].farthest > f.fogStart) == fogged)
            ++n;
        if (Impl::Run run; d.MakeRun(head, i, n, run)) d.runs.push_back(run);
        i += n;
    }
    std::sort(d.runs.begin(), d.runs.end(), [](const Impl::Run& a, const Impl::Run& b) {
        return a.program != b.program ? a.program < b.program : a.first < b.first;
    });
    for (const Impl::Run& run : d.runs) d.DrawRun(run, frontCw);

    if (!f.transparent.empty()) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        int blend = -1;
        size_t index = f.opaque.size();
        for (const rt::DrawItem& item : f.transparent) {
            const size_t at = index++;
            // Neither blending nor adding changes a pixel at alpha 0.
            if (item.color.a <= 0.f) continue;
            Impl::Run run;
            if (!d.MakeRun(item, at, 1, run)) continue;
            const int b = item.material->blend == Material::Blend::Additive ? 1 : 0;
            if (b != blend) {
                blend = b;
                if (b == 1) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                // Additive light fades to nothing in fog; another program takes the colour when bound.
                d.fogColor = b == 1 ? glm::vec3(0.f) : f.fogColor;
                if (d.bound) d.SetFog(*d.bound, f, f.fog, d.fogColor);
            }
            d.DrawRun(run, frontCw);
        }
        glDepthMask(GL_TRUE);
    }
    if (f.billboards) d.DrawBillboards(f);
    glBindVertexArray(0);
    d.CheckErrors("the world pass");
}

void GlBackend::DrawQuads(const std::vector<Quad2D>& quads, int width, int height) {
    Impl& d = *impl_;
    for (const Quad2D& q : quads) {
        // A quad of alpha 0 (in its colour or in every pixel of its texture) changes no pixel.
        if (q.color.a <= 0.f) continue;
        GLuint tex = d.white;
        if (q.texture) {
            const GpuTexture& t = d.TextureOf(q.texture);
            if (t.transparent) continue;
            tex = t.id;
        }
        const glm::vec3 corners[4] = {{q.min.x, q.min.y, 0.f}, {q.max.x, q.min.y, 0.f}, {q.max.x, q.max.y, 0.f}, {q.min.x, q.max.y, 0.f}};
        d.AddSprite(corners, q.uvMin, q.uvMax, q.color.ToVec4(), tex, 0);
    }
    if (d.spriteVerts.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glUseProgram(d.sprite.id);
    d.bound = &d.sprite;
    const glm::mat4 ortho = glm::ortho(0.f, static_cast<float>(width), 0.f, static_cast<float>(height), -1.f, 1.f);
    glUniformMatrix4fv(d.sprite.viewProj, 1, GL_FALSE, glm::value_ptr(ortho));
    glActiveTexture(GL_TEXTURE0);
    d.FlushSprites(d.sprite, nullptr);
    glBindVertexArray(0);
    d.CheckErrors("the screen-space pass");
}

bool GlBackend::ReadPixels(FrameImage& out) {
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    if (vp[2] <= 0 || vp[3] <= 0) return false;
    out.width = vp[2];
    out.height = vp[3];
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    impl_->CheckErrors("reading pixels");
    return true;
}

void GlBackend::Finish() { glFinish(); }

}  // namespace rt
