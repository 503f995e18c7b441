// Draws the game's icon: the turning tower with a platform of each kind, a coin and the caped
// climber mid-jump, on a rounded square of evening sky. Every size is drawn from the shapes, with
// 4x4 samples a pixel, so small sizes stay clean.
//   quendral_icon SIZE FILE.png
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgba Shade(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

bool InRoundedBox(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    const float cx = std::clamp(x, x0 + radius, x1 - radius);
    const float cy = std::clamp(y, y0 + radius, y1 - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}
bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.f;
}
// Inside the triangle a, b, c (either winding).
bool InTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    const float d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by);
    const float d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy);
    const float d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

constexpr float kTowerLeft = 0.34f, kTowerRight = 0.66f;

// A platform slab jutting from the tower: its top, its darker edge below.
bool Platform(float x, float y, float cx, float cy, float halfWidth, Rgba top, Rgba& out) {
    if (InEllipse(x, y, cx, cy, halfWidth, 0.045f)) {
        out = top;
        return true;
    }
    if (InEllipse(x, y, cx, cy + 0.03f, halfWidth, 0.045f)) {
        out = Shade(top, 0.62f);
        return true;
    }
    return false;
}

// The colour at (x, y) in the unit square, y down; transparent outside the icon.
Rgba Sample(float x, float y) {
    if (!InRoundedBox(x, y, 0.02f, 0.02f, 0.98f, 0.98f, 0.18f)) return {0, 0, 0, 0};
    Rgba c = Mix({0.16f, 0.18f, 0.42f, 1}, {0.98f, 0.62f, 0.38f, 1}, std::clamp((y - 0.05f) / 0.95f, 0.f, 1.f));
    // A pale moon behind the tower's top.
    if (InEllipse(x, y, 0.78f, 0.2f, 0.09f, 0.09f)) c = {0.99f, 0.95f, 0.8f, 1};

    // The tower: stone courses, lit from the left, rounder toward its edges.
    if (x >= kTowerLeft && x <= kTowerRight && y >= 0.1f) {
        const float u = (x - kTowerLeft) / (kTowerRight - kTowerLeft);
        const float light = 0.55f + 0.5f * std::sin(u * 3.14159f) - 0.18f * u;
        const int course = static_cast<int>((y - 0.1f) / 0.07f);
        const float offset = (course % 2) * 0.5f;
        const float along = u * 3.f + offset;
        const bool mortar = std::fmod(y - 0.1f, 0.07f) < 0.012f || std::fmod(along, 1.f) < 0.05f;
        c = Shade(mortar ? Rgba{0.42f, 0.38f, 0.36f, 1} : Rgba{0.72f, 0.66f, 0.58f, 1}, light);
    }
    // The battlement on top.
    if (y >= 0.06f && y < 0.1f && x >= kTowerLeft - 0.02f && x <= kTowerRight + 0.02f &&
        std::fmod(x - kTowerLeft + 0.02f, 0.09f) < 0.06f)
        c = {0.52f, 0.47f, 0.42f, 1};

    Rgba p{};
    if (Platform(x, y, 0.3f, 0.82f, 0.2f, {0.36f, 0.74f, 0.3f, 1}, p)) c = p;   // stone, safe
    if (Platform(x, y, 0.72f, 0.6f, 0.18f, {0.66f, 0.45f, 0.24f, 1}, p)) c = p;  // a plank that breaks
    if (Platform(x, y, 0.27f, 0.4f, 0.15f, {0.95f, 0.42f, 0.1f, 1}, p)) c = p;   // lava rock
    // A coin above the plank.
    if (InEllipse(x, y, 0.74f, 0.44f, 0.045f, 0.06f)) c = InEllipse(x, y, 0.74f, 0.44f, 0.025f, 0.04f)
                                                              ? Rgba{1.f, 0.86f, 0.3f, 1}
                                                              : Rgba{0.9f, 0.66f, 0.1f, 1};

    // The climber, jumping from the stone platform: cape, body, head, legs.
    if (InTriangle(x, y, 0.47f, 0.56f, 0.6f, 0.57f, 0.4f, 0.74f)) c = {0.82f, 0.12f, 0.16f, 1};
    if (InRoundedBox(x, y, 0.47f, 0.56f, 0.57f, 0.68f, 0.02f)) c = {0.2f, 0.42f, 0.86f, 1};
    if (InRoundedBox(x, y, 0.475f, 0.68f, 0.51f, 0.76f, 0.01f) || InRoundedBox(x, y, 0.53f, 0.66f, 0.565f, 0.73f, 0.01f))
        c = {0.25f, 0.2f, 0.18f, 1};
    if (InEllipse(x, y, 0.52f, 0.51f, 0.045f, 0.045f)) c = {0.96f, 0.78f, 0.62f, 1};
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE FILE.png\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "%s: SIZE from 16 to 1024\n", argv[0]);
        return 2;
    }
    constexpr int kSamples = 4;
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Rgba s = Sample((px + (sx + 0.5f) / kSamples) / size, (py + (sy + 0.5f) / kSamples) / size);
                    // Colours weighted by coverage, so edges blend with transparency, not black.
                    sum = {sum.r + s.r * s.a, sum.g + s.g * s.a, sum.b + s.b * s.a, sum.a + s.a};
                }
            unsigned char* out = &pixels[(static_cast<size_t>(py) * size + px) * 4];
            const float alpha = sum.a / (kSamples * kSamples);
            const float k = sum.a > 0 ? 1.f / sum.a : 0.f;
            const float rgb[3] = {sum.r * k, sum.g * k, sum.b * k};
            for (int i = 0; i < 3; ++i) out[i] = static_cast<unsigned char>(std::clamp(rgb[i], 0.f, 1.f) * 255.f + 0.5f);
            out[3] = static_cast<unsigned char>(alpha * 255.f + 0.5f);
        }
    if (!stbi_write_png(argv[2], size, size, 4, pixels.data(), size * 4)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
