// TrueType faces through stb_truetype (its one implementation in the project lives here).
#include "runtime/ui/Font.h"

#include "runtime/data/ContentPath.h"
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"
#include "runtime/ui/FontAtlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

namespace rt {

// Loads TrueType faces by name and answers metric and bitmap questions about them for FontAtlas.
// Get looks in the registry held by the engine, then tries files through LoadNamed and FromMemory,
// and on failure falls back and remembers the result under the requested name. AtlasForSize keeps
// a small per-face list of atlases, which call back into the metric methods here. Those methods
// branch on a null Impl, the mark of the built-in box face.
struct Font::Impl {
    // info keeps pointers into this buffer, so it must not be resized, replaced or freed while the
    // face is in use.
    std::vector<std::uint8_t> bytes;
    stbtt_fontinfo info{};
};

namespace {

constexpr size_t kMaxFontFileBytes = 64u << 20;
constexpr size_t kCachedSizes = 8;

struct Registry {
    std::map<std::string, std::shared_ptr<Font>, std::less<>> faces;
    std::string searchDir;
};

Registry& R() { return Engine::Get().ModuleState<Registry>(); }

// The order is the priority, since LoadNamed takes the first file that parses: the configured
// directory wins over the content fonts, and these over the system's.
std::vector<std::string> SearchDirectories() {
    std::vector<std::string> dirs;
    if (!R().searchDir.empty()) dirs.push_back(R().searchDir);
    dirs.push_back(ContentPath::DefaultDir() + "/fonts");
    dirs.push_back("/usr/share/fonts/truetype/dejavu");
    dirs.push_back("/usr/share/fonts/TTF");
    dirs.push_back("/usr/share/fonts/dejavu");
    dirs.push_back("/usr/local/share/fonts");
    return dirs;
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size <= 0 || static_cast<size_t>(size) > kMaxFontFileBytes) return false;
    in.seekg(0);
    out.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), size);
    return static_cast<bool>(in);
}

// A plain name is looked up as <dir>/<name>.ttf; only an explicit .ttf path is opened as given.
bool IsPlainName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

// Tries the candidates in order and appends each path to looked for the caller's error message. An
// unreadable file is passed over silently, one that fails to parse is logged, and both let the
// search go on. A name with other characters and no .ttf ending gives no candidates, so looked
// stays empty.
std::shared_ptr<Font> LoadNamed(std::string_view name, std::string& looked) {
    std::vector<std::string> candidates;
    if (name.size() > 4 && name.substr(name.size() - 4) == ".ttf") {
        candidates.emplace_back(name);
    } else if (IsPlainName(name)) {
        for (const auto& dir : SearchDirectories()) candidates.push_back(dir + "/" + std::string(name) + ".ttf");
    }
    for (const auto& path : candidates) {
        if (!looked.empty()) looked += ", ";
        looked += path;
        std::vector<std::uint8_t> bytes;
        if (!ReadFile(path, bytes)) continue;
        if (auto font = Font::FromMemory(std::string(name), std::move(bytes))) return font;
        Log::Error("Font file '" + path + "' is not a readable TrueType font");
    }
    return nullptr;
}

}  // namespace

Font::Font(std::string name, std::unique_ptr<Impl> impl) : name_(std::move(name)), impl_(std::move(impl)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::FromMemory(std::string name, std::vector<std::uint8_t> bytes) {
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    if (impl->bytes.size() < 12) return nullptr;
    const int offset = stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
    if (offset < 0 || static_cast<size_t>(offset) >= impl->bytes.size()) return nullptr;
    if (!stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) return nullptr;
    return std::shared_ptr<Font>(new Font(std::move(name), std::move(impl)));
}

std::shared_ptr<Font> Font::Boxes() {
    static const std::shared_ptr<Font> boxes(new Font("boxes", nullptr));
    return boxes;
}

std::shared_ptr<Font> Font::Get(std::string_view name) {
    if (name.empty()) name = kDefaultName;
    auto& faces = R().faces;
    if (auto it = faces.find(name); it != faces.end()) return it->second;

    std::string looked;
    std::shared_ptr<Font> font = LoadNamed(name, looked);
    if (!font) {
        if (name != kDefaultName) {
            Log::Error("Font '" + std::string(name) + "' not found (looked in " + looked + "); using " +
                       std::string(kDefaultName));
            // Recurses at most once, because the inner call has the default name and takes the
            // other branch.
            font = Get(kDefaultName);
        } else {
            Log::Error("Font '" + std::string(name) + "' not found (looked in " + looked +
                       "); text is drawn as boxes. Install fonts-dejavu-core.");
            font = Boxes();
        }
    }
    // A fallback is stored under the requested name too, so later requests for a missing font
    // neither search the disk nor log again until ClearCache.
    faces.emplace(std::string(name), font);
    return font;
}

void Font::ClearCache() { R().faces.clear(); }
void Font::SetSearchDirectory(std::string dir) { R().searchDir = std::move(dir); }

std::shared_ptr<FontAtlas> Font::AtlasForSize(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    ++useCounter_;
    for (auto& c : atlases_)
        if (c.pixelSize == pixelSize) {
            c.lastUse = useCounter_;
            return c.atlas;
        }
    if (atlases_.size() >= kCachedSizes) {
        // Drop the least recently asked-for size that no text holds any more.
        auto victim = atlases_.end();
        // A use count of 1 means that only this list holds the atlas. Dropping one that text still
        // holds would let a second atlas of the same size be baked beside it, so if all are held
        // the list grows past its limit.
        for (auto it = atlases_.begin(); it != atlases_.end(); ++it)
            if (it->atlas.use_count() == 1 && (victim == atlases_.end() || it->lastUse < victim->lastUse)) victim = it;
        if (victim != atlases_.end()) atlases_.erase(victim);
    }
    // shared_from_this needs a Font already owned by a shared_ptr, as those from FromMemory and
    // Boxes are; the atlas keeps only a weak one, so no ownership cycle forms.
    auto atlas = std::make_shared<FontAtlas>(shared_from_this(), pixelSize);
    atlases_.push_back({pixelSize, atlas, useCounter_});
    return atlas;
}

// --- Metrics. The box face measures in ems: ascent 0.8, descent 0.2, boxes 0.55 wide.

float Font::ScaleForPixelSize(int pixelSize) const {
    // For boxes the scale is simply pixels per em, so the fractions below multiply out directly:
    // at 20 pixels the ascent is 16 and the descent -4.
    if (!impl_) return static_cast<float>(pixelSize);
    return stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
}

Font::VMetrics Font::Metrics(float scale) const {
    if (!impl_) return {0.8f * scale, -0.2f * scale, 0.1f * scale};
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    return {static_cast<float>(ascent) * scale, static_cast<float>(descent) * scale, static_cast<float>(gap) * scale};
}

int Font::GlyphIndex(char32_t cp) const {
    // Glyph 0 stands for blanks and 1 for the box, a code that Advance and Rasterise rely on.
    if (!impl_) return cp <= U' ' || cp == 0x7F || cp == 0xA0 ? 0 : 1;
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
}

float Font::Advance(int glyph, float scale) const {
    if (!impl_) return (glyph == 0 ? 0.3f : 0.55f) * scale;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    return static_cast<float>(advance) * scale;
}

float Font::Kerning(int glyph1, int glyph2, float scale) const {
    if (!impl_) return 0.f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, glyph1, glyph2)) * scale;
}

bool Font::Rasterise(int glyph, float scale, std::vector<std::uint8_t>& coverage, int& width, int& height,
                     int& xOffset, int& yOffset) const {
    if (!impl_) {
        if (glyph == 0) return false;
        // At scale 20 the box is 9 by 12 pixels, 1 pixel right of the pen, with its top 12 above
        // the baseline. The minimum of 1 keeps it from vanishing at tiny sizes.
        width = std::max(1, static_cast<int>(std::lround(0.45f * scale)));
        height = std::max(1, static_cast<int>(std::lround(0.6f * scale)));
        xOffset = std::max(0, static_cast<int>(std::lround(0.05f * scale)));
        yOffset = -height;
        coverage.assign(static_cast<size_t>(width * height), 255);
        return true;
    }
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    width = x1 - x0;
    height = y1 - y0;
    // Blank glyphs such as the space end here, with width and height written but coverage left as
    // it was.
    if (width <= 0 || height <= 0) return false;
    coverage.assign(static_cast<size_t>(width * height), 0);
    stbtt_MakeGlyphBitmap(&impl_->info, coverage.data(), width, height, width, scale, scale, glyph);
    xOffset = x0;
    yOffset = y0;
    return true;
}

}  // namespace rt
