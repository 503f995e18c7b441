// A TrueType face loaded once per name in a run, with glyph atlases baked per pixel size. A missing or
// unreadable font file logs one error and falls back (to DejaVu Sans, then to plain box glyphs),
// so text keeps its layout and stays visible.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class FontAtlas;

class Font : public std::enable_shared_from_this<Font> {
public:
    static constexpr std::string_view kDefaultName = "DejaVuSans";
    // Pixel sizes are clamped to this range; larger text would need atlases of many megabytes.
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 256;

    // The face for a name ("DejaVuSans", "DejaVuSans-Bold", or a path to a .ttf), cached. Never
    // null: a face that cannot be loaded comes back as a fallback.
    static std::shared_ptr<Font> Get(std::string_view name);
    // A face from file bytes (tests, fonts shipped as content); null when the bytes are no font.
    static std::shared_ptr<Font> FromMemory(std::string name, std::vector<std::uint8_t> bytes);
    // The box-glyph face used when no font file can be read.
    static std::shared_ptr<Font> Boxes();
    // Forgets cached faces (tests that change the search path).
    static void ClearCache();
    // Extra directory searched first for fonts by name (content/fonts of the game).
    static void SetSearchDirectory(std::string dir);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    bool isBoxes() const { return impl_ == nullptr; }

    // The atlas for text drawn `pixelSize` pixels per em; kept while in use, a few recent sizes
    // are cached beyond that.
    std::shared_ptr<FontAtlas> AtlasForSize(int pixelSize);

    // --- Used by FontAtlas: metrics and rasterising, in pixels at `scale` (pixels per font unit).
    struct VMetrics {
        float ascent = 0.f, descent = 0.f, lineGap = 0.f;  // descent is negative
    };
    float ScaleForPixelSize(int pixelSize) const;
    VMetrics Metrics(float scale) const;
    int GlyphIndex(char32_t cp) const;
    float Advance(int glyph, float scale) const;
    float Kerning(int glyph1, int glyph2, float scale) const;
    // Coverage bitmap (one byte per pixel, top row first) and its offset from the pen position
    // (x right, y DOWN from the baseline, as TrueType rasterisers give it). False for an empty glyph.
    bool Rasterise(int glyph, float scale, std::vector<std::uint8_t>& coverage, int& width, int& height,
                   int& xOffset, int& yOffset) const;

private:
    struct Impl;
    Font(std::string name, std::unique_ptr<Impl> impl);

    std::string name_;
    std::unique_ptr<Impl> impl_;
    struct CachedAtlas {
        int pixelSize;
        std::shared_ptr<FontAtlas> atlas;
        std::uint64_t lastUse;
    };
    std::vector<CachedAtlas> atlases_;
    std::uint64_t useCounter_ = 0;
};

}  // namespace rt
