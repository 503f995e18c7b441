// Story pictures: each shape is a signed distance (negative inside) in a unit square, y up; a pixel
// takes the colour of the last shape that covers it, edges are smoothed over one pixel by their
// distance, and an ink line runs round the union of the shapes.
#include "story/StoryPicture.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/render/AssetRecipe.h"
#include "runtime/render/TextureGen.h"
#include "runtime/scene/Color.h"

namespace {

using rt::Color;
using V = glm::vec2;

struct Shape {
    enum class Kind { Ellipse, Capsule, Polygon } kind;
    Color colour;
    V a{0.f}, b{0.f};  // Ellipse: centre, radii; Capsule: the segment's ends
    float radius = 0.f;
    std::vector<V> points;
    V low{0.f}, high{0.f};  // the bounding box

    void Bound() {
        switch (kind) {
            case Kind::Ellipse: low = a - b, high = a + b; break;
            case Kind::Capsule: low = glm::min(a, b) - V(radius), high = glm::max(a, b) + V(radius); break;
            case Kind::Polygon:
                low = high = points[0];
                for (V q : points) low = glm::min(low, q), high = glm::max(high, q);
                break;
        }
    }
    // Whether `p` lies within `margin` of the bounding box.
    bool Near(V p, float margin) const {
        return p.x > low.x - margin && p.x < high.x + margin && p.y > low.y - margin && p.y < high.y + margin;
    }

    float Distance(V p) const {
        switch (kind) {
            case Kind::Ellipse: {
                // The usual first-order estimate: close to exact near the edge, which is all the
                // smoothing and the ink line look at.
                const V d = p - a;
                const float k0 = glm::length(d / b), k1 = glm::length(d / (b * b));
                return k1 > 0.f ? k0 * (k0 - 1.f) / k1 : -std::min(b.x, b.y);
            }
            case Kind::Capsule: {
                const V pa = p - a, ba = b - a;
                const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
                return glm::length(pa - ba * h) - radius;
            }
            case Kind::Polygon: {
                float d = glm::dot(p - points[0], p - points[0]);
                bool inside = false;
                for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                    const V e = points[j] - points[i], w = p - points[i];
                    const V nearest = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
                    d = std::min(d, glm::dot(nearest, nearest));
                    if ((points[i].y > p.y) != (points[j].y > p.y) &&
                        p.x < e.x * (p.y - points[i].y) / e.y + points[i].x)
                        inside = !inside;
                }
                return inside ? -std::sqrt(d) : std::sqrt(d);
            }
        }
        return 1.f;
    }
};

class Canvas {
public:
    void Ellipse(V centre, V radii, Color c) { Add({Shape::Kind::Ellipse, c, centre, radii, 0.f, {}}); }
    void Capsule(V from, V to, float r, Color c) { Add({Shape::Kind::Capsule, c, from, to, r, {}}); }
    void Polygon(std::vector<V> points, Color c) { Add({Shape::Kind::Polygon, c, {}, {}, 0.f, std::move(points)}); }

    rt::TexturePtr Paint(int size, float inkWidth) const {
        const Color ink(0.09f, 0.08f, 0.12f);
        const float px = 1.f / static_cast<float>(size);
        auto t = std::make_shared<rt::Texture>();
        t->name = "picture";
        t->width = t->height = size;
        t->repeat = false;
        t->rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const V p((static_cast<float>(x) + 0.5f) * px, (static_cast<float>(y) + 0.5f) * px);
                float nearest = 1e9f;
                Color fill = ink;
                float fillCover = 0.f;
                for (const Shape& s : shapes) {
                    // A shape further off than the ink line reaches can neither cover nor ink here.
                    if (!s.Near(p, inkWidth + px)) continue;
                    const float d = s.Distance(p);
                    nearest = std::min(nearest, d);
                    const float cover = std::clamp(0.5f - d / px, 0.f, 1.f);
                    if (cover > 0.f) {
                        // Painted over what lies below, smoothly at the edge.
                        fill = fillCover > 0.f ? Mix(fill, s.colour, cover) : s.colour;
                        fillCover = std::max(fillCover, cover);
                    }
                }
                const float line = std::clamp(0.5f - (nearest - inkWidth) / px, 0.f, 1.f);
                const float alpha = std::max(line, fillCover);
                if (alpha <= 0.f) continue;
                const Color c = Mix(ink, fill, fillCover);
                std::uint8_t* out = &t->rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
                out[0] = Byte(c.r);
                out[1] = Byte(c.g);
                out[2] = Byte(c.b);
                out[3] = Byte(alpha);
            }
        return t;
    }

private:
    void Add(Shape s) {
        s.Bound();
        shapes.push_back(std::move(s));
    }
    static Color Mix(Color a, Color b, float k) {
        return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1.f};
    }
    static std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

    std::vector<Shape> shapes;
};

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, 1.f}; }

// A wing from the shoulder to a tip that the frame swings: raised, level, lowered, level.
void Wing(Canvas& cv, V shoulder, int frame, Color membrane, Color bone, float reach) {
    static const float kAngles[4] = {1.3f, 0.45f, -0.6f, 0.45f};  // radians above the back
    const float a = kAngles[frame];
    const V dir(-std::cos(a) * 0.55f - 0.25f, std::sin(a));
    const V tip = shoulder + glm::normalize(dir) * reach;
    const V elbow = shoulder + (tip - shoulder) * 0.45f + V(0.f, 0.05f);
    const V back = shoulder + V(-0.3f, 0.f);
    // The membrane hangs in scallops between the fingers down to the back: points on the line
    // from the tip to the back, drawn in a little toward the shoulder.
    const auto scallop = [&](float t) {
        const V on = back + (tip - back) * t;
        return on + (shoulder - on) * 0.12f;
    };
    const V f1 = scallop(0.7f);
    const V f2 = scallop(0.38f);
    cv.Polygon({shoulder, elbow, tip, f1, f2, back}, membrane);
    cv.Capsule(shoulder, elbow, 0.016f, bone);
    cv.Capsule(elbow, tip, 0.012f, bone);
    cv.Capsule(elbow, f1, 0.008f, bone);
    cv.Capsule(elbow, f2, 0.008f, bone);
}

void Dragon(Canvas& cv, int frame, Color scale, Color belly) {
    const Color dark = Shade(scale, 0.62f);
    const Color horn(0.93f, 0.87f, 0.72f);
    const Color eye(1.f, 0.82f, 0.18f);
    const V shoulder(0.5f, 0.5f);
    Wing(cv, shoulder + V(0.05f, 0.02f), frame, Shade(belly, 0.55f), dark, 0.42f);  // the far wing
    // Tail, in three tapering pieces with a barb.
    cv.Capsule({0.28f, 0.40f}, {0.16f, 0.31f}, 0.045f, scale);
    cv.Capsule({0.16f, 0.31f}, {0.07f, 0.35f}, 0.03f, scale);
    cv.Capsule({0.07f, 0.35f}, {0.03f, 0.44f}, 0.018f, scale);
    cv.Polygon({{0.01f, 0.43f}, {0.05f, 0.52f}, {0.07f, 0.43f}}, dark);
    // Legs.
    cv.Capsule({0.36f, 0.34f}, {0.33f, 0.2f}, 0.035f, dark);
    cv.Capsule({0.55f, 0.34f}, {0.58f, 0.21f}, 0.035f, dark);
    cv.Capsule({0.30f, 0.2f}, {0.36f, 0.19f}, 0.025f, dark);
    cv.Capsule({0.56f, 0.2f}, {0.62f, 0.2f}, 0.025f, dark);
    // Body and belly.
    cv.Ellipse({0.45f, 0.42f}, {0.2f, 0.12f}, scale);
    cv.Ellipse({0.47f, 0.37f}, {0.15f, 0.055f}, belly);
    // Spines along the back.
    for (int i = 0; i < 4; ++i) {
        const float x = 0.32f + 0.07f * static_cast<float>(i);
        cv.Polygon({{x, 0.52f}, {x + 0.025f, 0.6f}, {x + 0.05f, 0.52f}}, dark);
    }
    // Neck and head.
    cv.Capsule({0.6f, 0.46f}, {0.72f, 0.63f}, 0.055f, scale);
    cv.Polygon({{0.72f, 0.7f}, {0.66f, 0.8f}, {0.75f, 0.72f}}, horn);
    cv.Polygon({{0.76f, 0.71f}, {0.73f, 0.82f}, {0.79f, 0.72f}}, horn);
    cv.Ellipse({0.77f, 0.66f}, {0.075f, 0.055f}, scale);
    cv.Capsule({0.8f, 0.64f}, {0.91f, 0.62f}, 0.035f, scale);
    cv.Ellipse({0.79f, 0.675f}, {0.014f, 0.01f}, eye);
    cv.Capsule({0.84f, 0.615f}, {0.9f, 0.605f}, 0.006f, dark);  // the mouth line
    Wing(cv, shoulder, frame, belly, dark, 0.48f);  // the near wing
}

void Wizard(Canvas& cv, Color robe, Color trim) {
    const Color skin(0.96f, 0.8f, 0.66f);
    const Color beard(0.95f, 0.95f, 0.97f);
    const Color ink(0.12f, 0.1f, 0.16f);
    cv.Polygon({{0.1f, 0.0f}, {0.18f, 0.28f}, {0.5f, 0.36f}, {0.82f, 0.28f}, {0.9f, 0.0f}}, robe);  // shoulders
    cv.Polygon({{0.44f, 0.36f}, {0.5f, 0.0f}, {0.56f, 0.36f}}, trim);
    cv.Ellipse({0.5f, 0.52f}, {0.17f, 0.19f}, skin);
    cv.Polygon({{0.31f, 0.5f}, {0.33f, 0.3f}, {0.42f, 0.14f}, {0.5f, 0.06f}, {0.58f, 0.14f}, {0.67f, 0.3f}, {0.69f, 0.5f},
                {0.6f, 0.42f}, {0.5f, 0.44f}, {0.4f, 0.42f}},
               beard);
    cv.Capsule({0.4f, 0.47f}, {0.47f, 0.45f}, 0.02f, beard);  // the moustache
    cv.Capsule({0.53f, 0.45f}, {0.6f, 0.47f}, 0.02f, beard);
    cv.Ellipse({0.5f, 0.5f}, {0.03f, 0.035f}, Shade(skin, 0.88f));  // nose
    cv.Ellipse({0.43f, 0.57f}, {0.018f, 0.02f}, ink);
    cv.Ellipse({0.57f, 0.57f}, {0.018f, 0.02f}, ink);
    cv.Capsule({0.39f, 0.62f}, {0.46f, 0.63f}, 0.012f, beard);  // brows
    cv.Capsule({0.54f, 0.63f}, {0.61f, 0.62f}, 0.012f, beard);
    // The hat: a bent cone on a wide brim, with stars.
    cv.Polygon({{0.3f, 0.66f}, {0.46f, 0.88f}, {0.62f, 0.98f}, {0.58f, 0.9f}, {0.7f, 0.66f}}, robe);
    cv.Ellipse({0.5f, 0.66f}, {0.3f, 0.05f}, Shade(robe, 0.8f));
    for (const V c : {V(0.47f, 0.76f), V(0.58f, 0.84f)}) {
        std::vector<V> star;
        for (int i = 0; i < 10; ++i) {
            const float angle = 1.5708f + static_cast<float>(i) * 0.6283f;
            const float r = i % 2 == 0 ? 0.035f : 0.015f;
            star.push_back(c + V(r * std::cos(angle), r * std::sin(angle)));
        }
        cv.Polygon(star, trim);
    }
}

const bool registered = rt::TextureGen::AddKind("picture", StoryPicture::FromRecipe);

}  // namespace

rt::TexturePtr StoryPicture::FromRecipe(const rt::AssetRecipe& recipe, std::string& error) {
    recipe.AllowOnly({"of", "frame", "size", "a", "b"});
    const int size = recipe.Int("size", 256, 16, 1024);
    const int frame = recipe.Int("frame", 0, 0, 3);
    const std::string_view of = recipe.Word("of");
    Canvas cv;
    if (of == "dragon") {
        Dragon(cv, frame, recipe.ColorOf("a", Color(0.62f, 0.15f, 0.19f)), recipe.ColorOf("b", Color(0.93f, 0.62f, 0.32f)));
    } else if (of == "wizard") {
        Wizard(cv, recipe.ColorOf("a", Color(0.36f, 0.2f, 0.62f)), recipe.ColorOf("b", Color(0.98f, 0.8f, 0.25f)));
    } else {
        error = of.empty() ? "a picture needs to say what it is of (dragon, wizard)"
                           : "no picture of '" + std::string(of) + "' (dragon, wizard)";
        return nullptr;
    }
    if (!recipe.error().empty()) {
        error = recipe.error();
        return nullptr;
    }
    return cv.Paint(size, 2.5f / static_cast<float>(size));
}
