// Shop icons: flat shapes in a unit square (y up), rasterised with 4x4 samples a pixel, then laid over
// a dark outline grown from their coverage.
#include "economy/ShopIcon.h"

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "runtime/render/AssetRecipe.h"
#include "runtime/render/TextureGen.h"
#include "runtime/scene/Color.h"

namespace {

using rt::Color;
using V = glm::vec2;

// Clear erases what lies below it (holes, the inside of a ring).
enum class Paint { Main, Trim, Dark, Light, White, Gold, Ink, Clear };

// Turns a texture recipe into an icon: FromRecipe reads the size, colours and shape word, a
// drawing function appends Shape records to one vector through a Pen, and Rasterise samples that
// vector into an RGBA texture. The order of the vector is the order of stacking, later entries
// lying on top, so moving a call in a drawing function changes what hides what. Shapes hold icon
// coordinates from 0 to 1 and a Paint role instead of a colour, so one drawing serves whatever
// main and trim colours the recipe gives.
struct Shape {
    enum class Kind { Ellipse, Box, Poly } kind = Kind::Box;
    Paint paint = Paint::Main;
    V centre{0.f}, half{0.f};  // Ellipse: centre and radii; Box: centre and half extents
    float radius = 0.f;        // Box: corner radius
    float clipBelow = -1.f;    // nothing of the shape below this height
    std::vector<V> points;     // Poly

    // Tests one sample point in icon coordinates. The default clipBelow of -1 lies under the whole
    // icon and so cuts nothing.
    bool Covers(V p) const {
        if (p.y < clipBelow) return false;
        switch (kind) {
            case Kind::Ellipse: {
                // Scales the ellipse to a unit circle; both radii must be non-zero.
                const V d = (p - centre) / half;
                return d.x * d.x + d.y * d.y <= 1.f;
            }
            case Kind::Box: {
                // Distance test for a rounded box: the box shrunk by the radius, then grown again
                // by a circle of that radius. With half extents 0.1 and radius 0.04, the middle of
                // a side gives q = (0.04, -0.06) and distance 0.04, just on the edge, while the
                // square corner gives q = (0.04, 0.04) and distance 0.057, outside, which rounds
                // it off.
                const V q = glm::abs(p - centre) - half + V(radius);
                const V outside = glm::max(q, V(0.f));
                return std::sqrt(outside.x * outside.x + outside.y * outside.y) + std::min(std::max(q.x, q.y), 0.f) <=
                       radius;
            }
            case Kind::Poly: {
                bool inside = false;
                // Even-odd rule: a ray to the right of p flips inside at each edge it crosses, so
                // the winding of the points does not matter. j trails i by one and starts at the
                // last point, which closes the polygon.
                for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                    const V a = points[i], b = points[j];
                    // The first test holds only when the edge's ends lie on different sides of
                    // p.y, so b.y - a.y below cannot be zero for a horizontal edge.
                    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                        inside = !inside;
                }
                return inside;
            }
        }
        return false;
    }
};

// Geometry keeps its defaults; the Pen methods fill in what their kind uses.
Shape Make(Shape::Kind kind, Paint paint) {
    Shape s;
    s.kind = kind;
    s.paint = paint;
    return s;
}

// Adds shapes placed in a sub-square of the icon (for several hearts, or room for pips).
class Pen {
public:
    // Keeps a reference to the vector, which must outlive the pen and any pen made from it by Sub.
    Pen(std::vector<Shape>& out, V origin = V(0.f), float scale = 1.f) : out_(out), origin_(origin), scale_(scale) {}

    // Places the new origin in this pen's own coordinates and multiplies the scales, so nested
    // pens compose. Under Sub(0.11, 0.19, 0.78) the point (0.5, 0.5) lands on (0.5, 0.58).
    Pen Sub(float x, float y, float scale) const { return Pen(out_, At({x, y}), scale_ * scale); }

    void Ellipse(float cx, float cy, float rx, float ry, Paint paint, float clipBelow = -1.f) const {
        Shape s = Make(Shape::Kind::Ellipse, paint);
        s.centre = At({cx, cy});
        s.half = V(rx, ry) * scale_;
        // The cut height is moved and scaled with the pen like the rest of the shape; a negative
        // one stays at -1, because scaling it could bring it into the icon.
        s.clipBelow = clipBelow < 0.f ? -1.f : At({0.f, clipBelow}).y;
        out_.push_back(std::move(s));
    }
    void Circle(float cx, float cy, float r, Paint paint) const { Ellipse(cx, cy, r, r, paint); }
    void Box(float x0, float y0, float x1, float y1, Paint paint, float corner = 0.f) const {
        Shape s = Make(Shape::Kind::Box, paint);
        s.centre = At({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
        // Takes x0 <= x1 and y0 <= y1; swapped corners would give negative half extents.
        s.half = V(x1 - x0, y1 - y0) * (0.5f * scale_);
        // A corner larger than the box's smaller half extent would break the distance test in
        // Covers, so it is capped there.
        s.radius = std::min({corner * scale_, s.half.x, s.half.y});
        out_.push_back(std::move(s));
    }
    void Poly(std::initializer_list<V> points, Paint paint) const {
        Shape s = Make(Shape::Kind::Poly, paint);
        for (V p : points) s.points.push_back(At(p));
        out_.push_back(std::move(s));
    }
    // The same polygon mirrored about x = 0.5 as well.
    void Pair(std::initializer_list<V> points, Paint paint) const {
        Poly(points, paint);
        std::vector<V> mirrored;
        // Mirrored before At is applied, so the axis is the middle of the pen's own square, also
        // for a pen made by Sub.
        for (V p : points) mirrored.push_back({1.f - p.x, p.y});
        Shape s = Make(Shape::Kind::Poly, paint);
        for (V p : mirrored) s.points.push_back(At(p));
        out_.push_back(std::move(s));
    }
    void Star(float cx, float cy, float r, Paint paint) const {
        Shape s = Make(Shape::Kind::Poly, paint);
        for (int i = 0; i < 10; ++i) {
            // Starts at a quarter turn, so the first tip points straight up, then steps by 36
            // degrees. Even steps are tips at r and odd ones notches at 0.45 r: ten points for
            // five tips.
            const float angle = 1.5707963f + static_cast<float>(i) * 0.62831853f;
            const float k = i % 2 == 0 ? r : r * 0.45f;
            s.points.push_back(At({cx + k * std::cos(angle), cy + k * std::sin(angle)}));
        }
        out_.push_back(std::move(s));
    }

private:
    // Maps the pen's unit square to the icon. Lengths such as radii take the scale without the
    // origin.
    V At(V p) const { return origin_ + p * scale_; }

    std::vector<Shape>& out_;
    V origin_;
    float scale_;
};

void Heart(const Pen& p) {
    p.Circle(0.32f, 0.60f, 0.20f, Paint::Main);
    p.Circle(0.68f, 0.60f, 0.20f, Paint::Main);
    // The upper corners sit just inside the rims of the two circles: at height 0.53 the left
    // circle reaches x = 0.133 and the triangle starts at 0.134, so the outline runs on without a
    // step.
    p.Poly({{0.134f, 0.53f}, {0.866f, 0.53f}, {0.5f, 0.08f}}, Paint::Main);
    p.Ellipse(0.28f, 0.66f, 0.07f, 0.055f, Paint::Light);
}

void Bolt(const Pen& p) {
    p.Poly({{0.60f, 0.97f}, {0.20f, 0.47f}, {0.45f, 0.47f}, {0.33f, 0.03f}, {0.82f, 0.57f}, {0.56f, 0.57f},
            {0.74f, 0.97f}},
           Paint::Main);
    // A narrow strip inside the bolt, drawn after it to show as a highlight.
    p.Poly({{0.62f, 0.92f}, {0.32f, 0.52f}, {0.40f, 0.52f}, {0.67f, 0.92f}}, Paint::Light);
}

void Dash(const Pen& p) {
    p.Poly({{0.5f, 0.96f}, {0.16f, 0.60f}, {0.37f, 0.60f}, {0.37f, 0.30f}, {0.63f, 0.30f}, {0.63f, 0.60f},
            {0.84f, 0.60f}},
           Paint::Main);
    p.Box(0.40f, 0.04f, 0.60f, 0.24f, Paint::Trim, 0.04f);
    p.Box(0.16f, 0.10f, 0.26f, 0.50f, Paint::Trim, 0.05f);
    p.Box(0.74f, 0.10f, 0.84f, 0.50f, Paint::Trim, 0.05f);
}

// A row of gold pips under a shape drawn in the upper part.
void WithPips(const Pen& p, int pips, const std::function<void(const Pen&)>& shape) {
    // No pips: the shape gets the full square.
    if (pips <= 0) {
        shape(p);
        return;
    }
    // The smaller square starts at height 0.19, above the pips, whose tops reach 0.08 + 0.06 =
    // 0.14.
    shape(p.Sub(0.11f, 0.19f, 0.78f));
    const float step = 0.17f;
    // Centres the row on x = 0.5. Three pips stand at 0.33, 0.50 and 0.67; five run from 0.16 to
    // 0.84, which still fits the icon with their radius of 0.06.
    const float first = 0.5f - step * static_cast<float>(pips - 1) * 0.5f;
    for (int i = 0; i < pips; ++i) p.Circle(first + step * static_cast<float>(i), 0.08f, 0.06f, Paint::Gold);
}

// The paint is a parameter because overalls uses this outline as a shirt in the trim colour, while
// tunic and jacket use it as the main garment.
void TShirt(const Pen& p, Paint paint) {
    p.Poly({{0.30f, 0.08f}, {0.30f, 0.60f}, {0.15f, 0.50f}, {0.05f, 0.66f}, {0.30f, 0.88f}, {0.42f, 0.88f},
            {0.50f, 0.80f}, {0.58f, 0.88f}, {0.70f, 0.88f}, {0.95f, 0.66f}, {0.85f, 0.50f}, {0.70f, 0.60f},
            {0.70f, 0.08f}},
           paint);
}

// hem is the height of the skirt's lower edge and width is half its breadth: 0.06 and 0.36 give a
// skirt from x = 0.14 to 0.86. The bodice and then the waistband follow the skirt, so that the
// band covers the seam between them.
void Skirted(const Pen& p, float hem, float width) {
    p.Poly({{0.37f, 0.52f}, {0.5f - width, hem}, {0.5f + width, hem}, {0.63f, 0.52f}}, Paint::Main);
    p.Poly({{0.5f - width, hem}, {0.5f - width * 0.96f, hem + 0.06f}, {0.5f + width * 0.96f, hem + 0.06f},
            {0.5f + width, hem}},
           Paint::Trim);
    p.Box(0.37f, 0.50f, 0.63f, 0.84f, Paint::Main, 0.05f);
    p.Box(0.36f, 0.48f, 0.64f, 0.56f, Paint::Trim);
}

// Built on the first call and kept, so lookups share one map. std::less<> lets find take a
// string_view without making a string. Heart, bolt and dash are not in here because they take a
// count or pips; FromRecipe handles them before it looks in this map.
const std::map<std::string, std::function<void(const Pen&)>, std::less<>>& Shapes() {
    static const std::map<std::string, std::function<void(const Pen&)>, std::less<>> shapes = {
        {"coin",
         [](const Pen& p) {
             // The smaller, lighter disc leaves a rim 0.11 wide in the main colour.
             p.Circle(0.5f, 0.5f, 0.44f, Paint::Main);
             p.Circle(0.5f, 0.5f, 0.33f, Paint::Light);
             p.Star(0.5f, 0.49f, 0.2f, Paint::Main);
         }},
        {"tophat",
         [](const Pen& p) {
             p.Box(0.27f, 0.22f, 0.73f, 0.86f, Paint::Main, 0.03f);
             p.Box(0.27f, 0.28f, 0.73f, 0.40f, Paint::Trim);
             p.Ellipse(0.5f, 0.86f, 0.23f, 0.05f, Paint::Light);
             // The brim comes last and hides the straight lower edge of the hat's body.
             p.Ellipse(0.5f, 0.22f, 0.45f, 0.09f, Paint::Main);
         }},
        {"cap",
         [](const Pen& p) {
             // Clipping at the ellipse's own centre height leaves the upper half, a dome with a
             // flat base; beanie and sunhat use the same device.
             p.Ellipse(0.44f, 0.34f, 0.32f, 0.36f, Paint::Main, 0.34f);
             p.Box(0.12f, 0.30f, 0.76f, 0.38f, Paint::Dark, 0.02f);
             p.Ellipse(0.72f, 0.31f, 0.25f, 0.07f, Paint::Trim, 0.24f);
             p.Circle(0.44f, 0.71f, 0.05f, Paint::Trim);
         }},
        {"crown",
         [](const Pen& p) {
             p.Poly({{0.12f, 0.24f}, {0.12f, 0.72f}, {0.31f, 0.50f}, {0.5f, 0.82f}, {0.69f, 0.50f}, {0.88f, 0.72f},
                     {0.88f, 0.24f}},
                    Paint::Main);
             p.Box(0.12f, 0.22f, 0.88f, 0.36f, Paint::Dark);
             for (float x : {0.28f, 0.5f, 0.72f}) p.Circle(x, 0.29f, 0.05f, Paint::Trim);
             for (float x : {0.12f, 0.88f}) p.Circle(x, 0.74f, 0.045f, Paint::Trim);
             p.Circle(0.5f, 0.84f, 0.05f, Paint::Trim);
         }},
        {"wizard",
         [](const Pen& p) {
             p.Poly({{0.56f, 0.97f}, {0.24f, 0.24f}, {0.76f, 0.24f}}, Paint::Main);
             // Covers the cone's flat base, which ends at height 0.24, inside the brim.
             p.Ellipse(0.5f, 0.22f, 0.45f, 0.09f, Paint::Dark);
             p.Star(0.5f, 0.50f, 0.11f, Paint::Trim);
             p.Star(0.58f, 0.74f, 0.05f, Paint::Trim);
         }},
        {"beanie",
         [](const Pen& p) {
             p.Ellipse(0.5f, 0.28f, 0.34f, 0.42f, Paint::Main, 0.28f);
             for (float x : {0.36f, 0.5f, 0.64f}) p.Box(x - 0.025f, 0.34f, x + 0.025f, 0.60f, Paint::Dark, 0.02f);
             // Drawn after the ribs, whose lower ends at 0.34 vanish under this band's top at
             // 0.36.
             p.Box(0.14f, 0.18f, 0.86f, 0.36f, Paint::Trim, 0.05f);
             p.Circle(0.5f, 0.76f, 0.09f, Paint::Light);
         }},
        {"cowboy",
         [](const Pen& p) {
             p.Poly({{0.30f, 0.30f}, {0.27f, 0.70f}, {0.40f, 0.77f}, {0.5f, 0.68f}, {0.60f, 0.77f}, {0.73f, 0.70f},
                     {0.70f, 0.30f}},
                    Paint::Main);
             p.Box(0.29f, 0.30f, 0.71f, 0.39f, Paint::Trim);
             p.Ellipse(0.5f, 0.27f, 0.40f, 0.08f, Paint::Main);
             p.Ellipse(0.09f, 0.33f, 0.06f, 0.09f, Paint::Main);
             p.Ellipse(0.91f, 0.33f, 0.06f, 0.09f, Paint::Main);
         }},
        {"sunhat",
         [](const Pen& p) {
             p.Ellipse(0.5f, 0.30f, 0.46f, 0.12f, Paint::Main);
             p.Ellipse(0.5f, 0.34f, 0.25f, 0.26f, Paint::Main, 0.34f);
             p.Box(0.25f, 0.34f, 0.75f, 0.43f, Paint::Trim);
             for (V d : {V(-0.06f, 0.f), V(0.06f, 0.f), V(0.f, 0.06f), V(0.f, -0.06f)})
                 p.Circle(0.68f + d.x, 0.44f + d.y, 0.05f, Paint::White);
             // Last of the flower, so the centre lies on top of the four overlapping petals.
             p.Circle(0.68f, 0.44f, 0.035f, Paint::Gold);
         }},
        {"tiara",
         [](const Pen& p) {
             p.Ellipse(0.5f, 0.18f, 0.42f, 0.24f, Paint::Main, 0.18f);
             // Leaves a band about 0.07 thick of the half ellipse drawn before it. Clear affects
             // what is already in the list, so the spikes and gems must follow it or they would be
             // cut as well.
             p.Ellipse(0.5f, 0.18f, 0.35f, 0.17f, Paint::Clear, 0.18f);
             p.Poly({{0.38f, 0.36f}, {0.5f, 0.80f}, {0.62f, 0.36f}}, Paint::Main);
             p.Pair({{0.18f, 0.28f}, {0.27f, 0.60f}, {0.36f, 0.36f}}, Paint::Main);
             p.Ellipse(0.5f, 0.52f, 0.06f, 0.08f, Paint::Trim);
             p.Pair({{0.24f, 0.40f}, {0.27f, 0.46f}, {0.30f, 0.40f}, {0.27f, 0.34f}}, Paint::Trim);
         }},
        {"helmet",
         [](const Pen& p) {
             // Comes first so that the dome covers the plume's lower end.
             p.Poly({{0.50f, 0.80f}, {0.66f, 0.98f}, {0.80f, 0.92f}, {0.58f, 0.74f}}, Paint::Trim);
             p.Ellipse(0.5f, 0.44f, 0.34f, 0.40f, Paint::Main, 0.30f);
             p.Box(0.16f, 0.14f, 0.84f, 0.46f, Paint::Main, 0.06f);
             p.Box(0.26f, 0.44f, 0.74f, 0.53f, Paint::Ink, 0.02f);
             p.Box(0.47f, 0.16f, 0.53f, 0.40f, Paint::Light);
         }},
        {"tunic",
         [](const Pen& p) {
             TShirt(p, Paint::Main);
             p.Poly({{0.42f, 0.88f}, {0.50f, 0.70f}, {0.58f, 0.88f}}, Paint::Dark);
             p.Box(0.30f, 0.30f, 0.70f, 0.39f, Paint::Trim);
             p.Box(0.45f, 0.29f, 0.55f, 0.40f, Paint::Gold, 0.01f);
         }},
        {"jacket",
         [](const Pen& p) {
             TShirt(p, Paint::Main);
             // The white opening goes on before the lapels, which then overlap its sloping sides.
             p.Poly({{0.42f, 0.88f}, {0.50f, 0.50f}, {0.58f, 0.88f}}, Paint::White);
             p.Pair({{0.42f, 0.88f}, {0.37f, 0.76f}, {0.50f, 0.50f}}, Paint::Trim);
             p.Box(0.485f, 0.08f, 0.515f, 0.50f, Paint::Dark);
             for (float y : {0.20f, 0.34f}) p.Circle(0.44f, y, 0.025f, Paint::Gold);
         }},
        {"armour",
         [](const Pen& p) {
             p.Box(0.24f, 0.10f, 0.76f, 0.80f, Paint::Main, 0.14f);
             // The shoulder plates overlap the breastplate's upper corners and have to follow it.
             p.Box(0.08f, 0.58f, 0.36f, 0.80f, Paint::Light, 0.09f);
             p.Box(0.64f, 0.58f, 0.92f, 0.80f, Paint::Light, 0.09f);
             p.Poly({{0.5f, 0.64f}, {0.62f, 0.46f}, {0.5f, 0.26f}, {0.38f, 0.46f}}, Paint::Trim);
             p.Box(0.24f, 0.10f, 0.76f, 0.17f, Paint::Dark, 0.03f);
         }},
        {"robe",
         [](const Pen& p) {
             // The sleeves go under the body, which hides their inner ends; their cuffs are added
             // last.
             p.Pair({{0.36f, 0.84f}, {0.08f, 0.46f}, {0.21f, 0.40f}, {0.38f, 0.62f}}, Paint::Main);
             p.Poly({{0.22f, 0.04f}, {0.35f, 0.86f}, {0.65f, 0.86f}, {0.78f, 0.04f}}, Paint::Main);
             p.Poly({{0.35f, 0.84f}, {0.41f, 0.84f}, {0.72f, 0.20f}, {0.66f, 0.16f}}, Paint::Trim);
             p.Ellipse(0.5f, 0.86f, 0.15f, 0.06f, Paint::Dark);
             p.Pair({{0.08f, 0.46f}, {0.21f, 0.40f}, {0.19f, 0.36f}, {0.06f, 0.42f}}, Paint::Trim);
         }},
        {"overalls",
         [](const Pen& p) {
             // The shirt in the trim colour lies underneath; legs, bib and straps in the main
             // colour then cover most of its front.
             TShirt(p, Paint::Trim);
             p.Box(0.30f, 0.04f, 0.48f, 0.50f, Paint::Main, 0.02f);
             p.Box(0.52f, 0.04f, 0.70f, 0.50f, Paint::Main, 0.02f);
             p.Box(0.30f, 0.36f, 0.70f, 0.68f, Paint::Main, 0.03f);
             p.Box(0.33f, 0.66f, 0.39f, 0.88f, Paint::Main);
             p.Box(0.61f, 0.66f, 0.67f, 0.88f, Paint::Main);
             p.Box(0.42f, 0.46f, 0.58f, 0.58f, Paint::Dark, 0.02f);
             for (float x : {0.36f, 0.64f}) p.Circle(x, 0.64f, 0.025f, Paint::Gold);
         }},
        {"dress",
         [](const Pen& p) {
             // A higher hem and narrower skirt than the gown's, with two straps added above the
             // bodice.
             Skirted(p, 0.06f, 0.36f);
             p.Box(0.38f, 0.82f, 0.43f, 0.94f, Paint::Main);
             p.Box(0.57f, 0.82f, 0.62f, 0.94f, Paint::Main);
         }},
        {"gown",
         [](const Pen& p) {
             Skirted(p, 0.02f, 0.42f);
             p.Ellipse(0.36f, 0.78f, 0.07f, 0.06f, Paint::Light);
             p.Ellipse(0.64f, 0.78f, 0.07f, 0.06f, Paint::Light);
             p.Circle(0.5f, 0.70f, 0.04f, Paint::Gold);
         }},
    };
    return shapes;
}

// Linear blend: t = 0 gives a and t = 1 gives b. The result is opaque whatever alpha the inputs
// have.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f};
}

Color PaintColor(Paint paint, Color main, Color trim) {
    switch (paint) {
        case Paint::Main: return main;
        case Paint::Trim: return trim;
        // Shades follow the recipe's main colour: a channel of 0.85 becomes 0.51 here and about
        // 0.92 for Light.
        case Paint::Dark: return Mix(main, Color(0.f, 0.f, 0.f), 0.4f);
        case Paint::Light: return Mix(main, Color::White(), 0.45f);
        case Paint::White: return Color::White();
        case Paint::Gold: return Color(0.96f, 0.77f, 0.26f);
        case Paint::Ink: return Color(0.12f, 0.16f, 0.22f);
        case Paint::Clear: return Color(0.f, 0.f, 0.f, 0.f);
    }
    return main;
}

// Clamping first keeps the cast in range, and rounding to nearest turns 0.5 into 128 where a plain
// cast would give 127.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Works in two passes. The first stores coverage and average colour for each pixel; the second
// grows the outline from the finished coverage, so it needs the whole alpha array and must not
// alter it. Row 0 is the bottom of the icon, as y points up.
rt::TexturePtr Rasterise(const std::vector<Shape>& shapes, int size, Color main, Color trim, std::string name) {
    constexpr int kSamples = 4;
    const Color ink(0.10f, 0.11f, 0.16f);
    const size_t n = static_cast<size_t>(size) * static_cast<size_t>(size);
    std::vector<float> alpha(n, 0.f);
    std::vector<Color> colour(n, Color(0.f, 0.f, 0.f, 0.f));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0.f, g = 0.f, b = 0.f;
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples lie at the centres of a 4x4 grid in the pixel, at 0.125, 0.375,
                    // 0.625 and 0.875 of its side, then divided by size to reach icon coordinates.
                    const V p((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(size),
                              (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(size));
                    // Goes from the top shape down, and the first one that covers the sample
                    // decides it. A Clear shape ends the search without a hit, which leaves a hole
                    // even where a lower shape would have covered the point.
                    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
                        if (!it->Covers(p)) continue;
                        if (it->paint != Paint::Clear) {
                            const Color c = PaintColor(it->paint, main, trim);
                            r += c.r;
                            g += c.g;
                            b += c.b;
                            ++hits;
                        }
                        break;
                    }
                }
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x);
            alpha[i] = static_cast<float>(hits) / (kSamples * kSamples);
            // Averaged over the hits, not all 16 samples: 4 red hits give alpha 0.25 with full
            // red. Dividing by 16 would darken the edges, as coverage is already held in alpha.
            if (hits > 0) colour[i] = Color(r / static_cast<float>(hits), g / static_cast<float>(hits), b / static_cast<float>(hits));
        }

    auto t = std::make_shared<rt::Texture>();
    t->name = std::move(name);
    t->width = t->height = size;
    t->repeat = false;
    // Starts fully transparent, which is what pixels skipped in the second pass keep.
    t->rgba.assign(n * 4, 0);
    // The outline's width grows with the icon: 3 pixels at size 96, 18 at 512, and at least 1
    // below size 28, where the division gives 0.
    const int reach = std::max(1, size / 28);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The outline: the most coverage within reach, under the shape itself.
            float outline = 0.f;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    // Keeps to a disc rather than a square, so the outline is equally wide in all
                    // directions, and stays within the array at the borders.
                    if (dx * dx + dy * dy > reach * reach || xx < 0 || yy < 0 || xx >= size || yy >= size) continue;
                    outline = std::max(outline, alpha[static_cast<size_t>(yy) * static_cast<size_t>(size) + static_cast<size_t>(xx)]);
                }
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x);
            const float a = alpha[i];
            // Standard "over" blending with the shape above the ink. For a = 0.25 and outline = 1
            // the ink adds 0.75 and the pixel is opaque, one quarter shape colour and three
            // quarters ink.
            const float out = a + outline * (1.f - a);
            std::uint8_t* px = &t->rgba[i * 4];
            // Skips pixels out of reach of the shape and avoids dividing by zero below.
            if (out <= 0.f) continue;
            const float under = outline * (1.f - a);
            // Divided by out because the texture stores colour not multiplied by its alpha.
            px[0] = Byte((colour[i].r * a + ink.r * under) / out);
            px[1] = Byte((colour[i].g * a + ink.g * under) / out);
            px[2] = Byte((colour[i].b * a + ink.b * under) / out);
            px[3] = Byte(out);
        }
    return t;
}

// Makes "icon" recipes reach ShopIcon::FromRecipe; it runs during static initialisation.
const bool registered = rt::TextureGen::AddKind("icon", ShopIcon::FromRecipe);

}  // namespace

// Returns null with error filled in when the recipe is refused. The count matters to heart alone
// and pips to bolt and dash; other shapes accept these arguments without using them.
rt::TexturePtr ShopIcon::FromRecipe(const rt::AssetRecipe& recipe, std::string& error) {
    recipe.AllowOnly({"shape", "a", "b", "size", "count", "pips"});
    const int size = recipe.Int("size", 96, 8, 512);
    const Color main = recipe.ColorOf("a", Color(0.85f, 0.19f, 0.17f));
    const Color trim = recipe.ColorOf("b", Color(0.96f, 0.77f, 0.26f));
    const int count = recipe.Int("count", 1, 1, 3);
    const int pips = recipe.Int("pips", 0, 0, 5);
    // One test after the reads covers them all, and comes before the values are used to size or
    // index anything.
    if (!recipe.error().empty()) {
        error = recipe.error();
        return nullptr;
    }
    if (!recipe.Has("shape")) {
        error = "an icon needs a shape";
        return nullptr;
    }
    std::vector<Shape> shapes;
    // Appends to shapes, so the drawing has to be finished before Rasterise reads the vector.
    const Pen pen(shapes);
    const std::string_view word = recipe.Word("shape");
    if (word == "heart") {
        // Lower left corners of the squares for several hearts, by count - 1 and then heart. At
        // scale 0.6 a pair spans x 0.01 to 0.61 and 0.39 to 0.99, overlapping with the second in
        // front. A count above 3 would read past the table, so the range given for count must grow
        // with it.
        static const V kPlaces[3][3] = {{{0.f, 0.f}}, {{0.01f, 0.22f}, {0.39f, 0.22f}}, {{0.21f, 0.40f}, {0.01f, 0.04f}, {0.41f, 0.04f}}};
        // A lone heart fills the whole square and bypasses the table; the loop below therefore
        // requires more than one.
        if (count == 1) Heart(pen);
        for (int i = 0; i < count && count > 1; ++i)
            Heart(pen.Sub(kPlaces[count - 1][i].x, kPlaces[count - 1][i].y, 0.6f));
    } else if (word == "bolt") {
        WithPips(pen, pips, Bolt);
    } else if (word == "dash") {
        WithPips(pen, pips, Dash);
    } else if (auto it = Shapes().find(word); it != Shapes().end()) {
        it->second(pen);
    } else {
        std::string known = "heart, bolt, dash";
        // Lists the map's own keys, so a shape added there appears in this message by itself; the
        // three named above must be kept by hand.
        for (const auto& [name, draw] : Shapes()) known += ", " + name;
        error = "unknown icon shape '" + std::string(word) + "' (" + known + ")";
        return nullptr;
    }
    return Rasterise(shapes, size, main, trim, "icon");
}
