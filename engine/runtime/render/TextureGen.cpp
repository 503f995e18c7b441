// Procedural textures.
#include "runtime/render/TextureGen.h"

#include "runtime/render/AssetRecipe.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace rt {
namespace {

// Fills textures on the CPU with patterns; the pattern functions here start from Make and write
// their pixels through Put. FromRecipe parses a text, chooses the pattern by its kind and reads
// the parameters with their defaults and ranges. MadeAhead runs FromRecipe on a worker thread for
// a batch of recipes, and Take hands each result to the first asker, waiting if it is still being
// made. One mutex guards the state that the worker and the askers share.
TexturePtr Make(std::string name, int w, int h) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    // The size may change here, so the pattern functions go on with the texture's own width and
    // height. A size of 0 becomes 1, which keeps later divisions by the width valid.
    t->width = std::clamp(w, 1, TextureGen::kMaxSize);
    t->height = std::clamp(h, 1, TextureGen::kMaxSize);
    t->rgba.assign(static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4, 0);
    return t;
}

// Clamping first keeps the conversion within a byte, for shades above 1 too; 0.5 becomes 127.5 and
// rounds to 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

void Put(Texture& t, int x, int y, Color c) {
    std::uint8_t* p = &t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
    p[0] = Byte(c.r);
    p[1] = Byte(c.g);
    p[2] = Byte(c.b);
    p[3] = Byte(c.a);
}

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Unsigned arithmetic wraps by definition, so the same cell and seed give the same value on every
// run.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// The low 24 bits fit a float exactly; the result runs from 0 to 1, both included.
float Unit(std::uint32_t h) { return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff); }

// The slope is 0 at both ends, so neighbouring noise cells meet without a visible crease.
float Smooth(float t) { return t * t * (3.f - 2.f * t); }

// Value noise on a lattice that wraps every `period` cells, so the texture tiles.
float ValueNoise(float x, float y, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = Smooth(x - static_cast<float>(x0)), fy = Smooth(y - static_cast<float>(y0));
    auto at = [&](int ix, int iy) {
        // The remainder of a negative number is negative in C++, hence the second step: with
        // period 8, -1 becomes 7, and 8 becomes 0.
        const auto wx = static_cast<std::uint32_t>(((ix % period) + period) % period);
        const auto wy = static_cast<std::uint32_t>(((iy % period) + period) % period);
        return Unit(Hash(wx, wy, seed));
    };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return a + (b - a) * fy;
}

// Kinds added by the game; registered at start-up, so they hold no per-run state.
std::map<std::string, TextureGen::KindMaker, std::less<>>& AddedKinds() {
    // Being local, the map is built on first use, so kinds can be added from static initialisers
    // in whatever order those run.
    static std::map<std::string, TextureGen::KindMaker, std::less<>> kinds;
    return kinds;
}

// Filters what the worker makes. Added kinds stay with their askers, so the worker does not touch
// the unlocked AddedKinds map. The list must match the branches of FromRecipe; a kind absent from
// it is simply not made ahead.
bool BuiltIn(std::string_view recipe) {
    std::string error;
    const auto parsed = AssetRecipe::Parse(recipe, error);
    if (!parsed) return false;
    for (const char* kind : {"solid", "gradient", "checker", "stripes", "bricks", "noise"})
        if (parsed->kind() == kind) return true;
    return false;
}

// The textures made ahead, each handed over to its first asker.
class MadeAhead {
public:
    static MadeAhead& Get() {
        static MadeAhead made;
        return made;
    }

    ~MadeAhead() {
        {
            // The lock is released before joining, because the worker needs it to see the flag. It
            // completes the texture in hand and skips the rest.
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        if (worker_.joinable()) worker_.join();
    }

    // Once the last batch is made, another may start in its place.
    void Start(std::function<std::vector<std::string>()> recipes) {
        const std::lock_guard lock(mutex_);
        // While a batch is running, a new request is dropped, not queued.
        if (worker_.joinable() && !finished_) return;
        if (worker_.joinable()) worker_.join();  // it takes the lock no more
        entries_.clear();
        listed_ = finished_ = false;
        // The callback itself runs on the worker, so listing the recipes does not hold up the
        // caller; whatever it reads must allow that.
        worker_ = std::thread([this, recipes = std::move(recipes)] { Work(recipes()); });
    }

    TexturePtr Take(std::string_view recipe) {
        std::unique_lock lock(mutex_);
        if (!worker_.joinable()) return nullptr;
        // Until the list is in, nobody can tell whether this recipe will come, so even an unlisted
        // one waits for that. The entry is looked up anew on each wake-up, as another asker may
        // have taken it meanwhile.
        done_.wait(lock, [&] {
            const auto it = entries_.find(recipe);
            return listed_ && (it == entries_.end() || it->second.made);
        });
        const auto it = entries_.find(recipe);
        if (it == entries_.end()) return nullptr;
        TexturePtr t = std::move(it->second.texture);
        // A second asker finds no entry and gets null, as does the asker of a recipe that failed;
        // both then have to make the texture themselves.
        entries_.erase(it);
        return t;
    }

private:
    struct Entry {
        bool made = false;
        TexturePtr texture;
    };

    void Work(std::vector<std::string> recipes) {
        std::vector<std::string> mine;
        {
            const std::lock_guard lock(mutex_);
            // The insertion fails for a recipe listed twice, so it is made once.
            for (std::string& r : recipes)
                if (BuiltIn(r) && entries_.emplace(r, Entry{}).second) mine.push_back(std::move(r));
            listed_ = true;
        }
        done_.notify_all();
        for (const std::string& r : mine) {
            std::string error;
            // A recipe that fails is made again by its asker, who reports why.
            TexturePtr t = stopping() ? nullptr : TextureGen::FromRecipe(r, error);
            {
                const std::lock_guard lock(mutex_);
                if (const auto it = entries_.find(r); it != entries_.end()) it->second = {true, std::move(t)};
            }
            done_.notify_all();
        }
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }

    bool stopping() {
        const std::lock_guard lock(mutex_);
        return stopping_;
    }

    std::mutex mutex_;
    std::condition_variable done_;
    std::thread worker_;
    std::map<std::string, Entry, std::less<>> entries_;
    bool listed_ = true;
    bool finished_ = true;
    bool stopping_ = false;
};

}  // namespace

void TextureGen::MakeAhead(std::function<std::vector<std::string>()> recipes) { MadeAhead::Get().Start(std::move(recipes)); }

TexturePtr TextureGen::TakeMadeAhead(std::string_view recipe) { return MadeAhead::Get().Take(recipe); }

bool TextureGen::AddKind(std::string kind, KindMaker maker) {
    // Adding a name again replaces its maker. A built-in name has no effect in FromRecipe, which
    // tests its own kinds first.
    AddedKinds()[std::move(kind)] = std::move(maker);
    return true;
}

TexturePtr TextureGen::Solid(Color color, int size) {
    TexturePtr t = Make("solid", size, size);
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) Put(*t, x, y, color);
    return t;
}

TexturePtr TextureGen::Gradient(Color bottom, Color top, int width, int height) {
    TexturePtr t = Make("gradient", width, height);
    // With repeat on, linear filtering would blend the top row into the bottom one at the edges.
    t->repeat = false;
    for (int y = 0; y < t->height; ++y) {
        // Dividing by height - 1 makes the last row exactly `top`: row 63 of 64 gives 1. A single
        // row would divide by zero and takes `bottom`.
        const float k = t->height > 1 ? static_cast<float>(y) / static_cast<float>(t->height - 1) : 0.f;
        for (int x = 0; x < t->width; ++x) Put(*t, x, y, Lerp(bottom, top, k));
    }
    return t;
}

TexturePtr TextureGen::Checker(Color a, Color b, int size, int cells) {
    TexturePtr t = Make("checker", size, size);
    cells = std::clamp(cells, 1, t->width);
    t->filter = Texture::Filter::Nearest;
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) {
            // Multiplying before dividing spreads the cells evenly even when they don't divide the
            // size. With size 64 and 8 cells, x = 7 is in cell 0 and x = 8 in cell 1.
            const int cx = x * cells / t->width, cy = y * cells / t->height;
            Put(*t, x, y, (cx + cy) % 2 == 0 ? a : b);
        }
    return t;
}

TexturePtr TextureGen::Stripes(Color a, Color b, int size, int count, bool vertical) {
    TexturePtr t = Make("stripes", size, size);
    // Each stripe needs at least one pixel, hence half the width. The inner max keeps the upper
    // limit from falling below 1 for a texture one pixel wide.
    count = std::clamp(count, 1, std::max(1, t->width / 2));
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) {
            const int along = vertical ? x : y;
            // `count` is the number of colour pairs: size 64 and count 4 give eight bands of 8
            // pixels, and pixel 8 is the first in `b`.
            Put(*t, x, y, (along * count * 2 / t->width) % 2 == 0 ? a : b);
        }
    return t;
}

TexturePtr TextureGen::Bricks(Color brick, Color mortar, int size, int rows, int columns, int mortarPixels,
                              float variation) {
    TexturePtr t = Make("bricks", size, size);
    const int n = t->width;
    rows = std::clamp(rows, 1, n);
    columns = std::clamp(columns, 1, n);
    mortarPixels = std::clamp(mortarPixels, 0, n);
    const float courseHeight = static_cast<float>(n) / static_cast<float>(rows);
    const float brickWidth = static_cast<float>(n) / static_cast<float>(columns);
    for (int y = 0; y < n; ++y) {
        // The min keeps a rounding error at the far edge from producing a row too many; the column
        // below is limited in the same way.
        const int row = std::min(static_cast<int>(static_cast<float>(y) / courseHeight), rows - 1);
        const float inCourse = static_cast<float>(y) - static_cast<float>(row) * courseHeight;
        // Odd rows move by half a brick, 16 pixels for 4 columns in 128. The wrap below lets a
        // brick cut by one side edge go on at the other with the same column, and so the same
        // shade.
        const float offset = (row % 2) * brickWidth * 0.5f;
        for (int x = 0; x < n; ++x) {
            const float xs = std::fmod(static_cast<float>(x) + offset, static_cast<float>(n));
            const int col = std::min(static_cast<int>(xs / brickWidth), columns - 1);
            const float inBrick = xs - static_cast<float>(col) * brickWidth;
            // Mortar lies on the low side of each brick in both directions, so a joint is
            // `mortarPixels` thick and not twice that.
            if (inCourse < static_cast<float>(mortarPixels) || inBrick < static_cast<float>(mortarPixels)) {
                Put(*t, x, y, mortar);
                continue;
            }
            // Hashing column and row gives a whole brick one shade, between 1 - variation and 1 +
            // variation: a hash value of 0.75 with variation 0.12 gives 1.06.
            const float k = 1.f + variation * (2.f * Unit(Hash(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row), 7u)) - 1.f);
            Put(*t, x, y, Shade(brick, k));
        }
    }
    return t;
}

TexturePtr TextureGen::Noise(Color a, Color b, int size, int cells, int octaves, std::uint32_t seed) {
    TexturePtr t = Make("noise", size, size);
    cells = std::clamp(cells, 1, t->width);
    octaves = std::clamp(octaves, 1, 8);
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) {
            float sum = 0.f, weight = 0.f, amp = 1.f;
            int period = cells;
            for (int o = 0; o < octaves; ++o) {
                // Exactly `period` lattice cells span the texture in each octave, so the wrap in
                // ValueNoise falls on its edge and the pattern tiles.
                const float fx = static_cast<float>(x) * static_cast<float>(period) / static_cast<float>(t->width);
                const float fy = static_cast<float>(y) * static_cast<float>(period) / static_cast<float>(t->height);
                // Each octave has twice the cells and half the strength of the one before. The
                // shifted seed keeps the octaves from repeating the same lattice values.
                sum += amp * ValueNoise(fx, fy, period, seed + static_cast<std::uint32_t>(o) * 101u);
                weight += amp;
                amp *= 0.5f;
                period *= 2;
            }
            // Dividing by the total weight, 1.75 for three octaves, brings the sum back to between
            // 0 and 1.
            Put(*t, x, y, Lerp(a, b, sum / weight));
        }
    return t;
}

// Averages blocks of 2 by 2 pixels, channel by channel. The input must hold four bytes a pixel and
// have sides of at least 1; an odd last row or column is left out unless it is the sole one, so
// width 5 gives 2.
std::vector<std::uint8_t> TextureGen::HalfSize(const std::vector<std::uint8_t>& rgba, int width, int height) {
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    std::vector<std::uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 +
                                          static_cast<size_t>(c)]);
    };
    for (int y = 0; y < h; ++y) {
        // In a texture one pixel high both rows are the same one, so the average stays within the
        // buffer.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            for (int c = 0; c < 4; ++c) {
                // Adding 1 rounds halves up: 10 and 20 over 30 and 40 give 15 and 35, then 25.
                const unsigned low = (at(x0, y0, c) + at(x1, y0, c) + 1) / 2, high = (at(x0, y1, c) + at(x1, y1, c) + 1) / 2;
                out[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)] =
                    static_cast<std::uint8_t>((low + high + 1) / 2);
            }
        }
    }
    return out;
}

TexturePtr TextureGen::FromRecipe(std::string_view text, std::string& error) {
    auto parsed = AssetRecipe::Parse(text, error);
    if (!parsed) return nullptr;
    const AssetRecipe& s = *parsed;
    const Color white = Color::White(), grey{0.6f, 0.6f, 0.6f, 1.f};
    TexturePtr t;
    if (s.kind() == "solid") {
        s.AllowOnly({"color", "size"});
        t = Solid(s.ColorOf("color", white), s.Int("size", 4, 1, kMaxSize));
    } else if (s.kind() == "gradient") {
        s.AllowOnly({"bottom", "top", "width", "height"});
        t = Gradient(s.ColorOf("bottom", Color::Black()), s.ColorOf("top", white), s.Int("width", 4, 1, kMaxSize),
                     s.Int("height", 64, 1, kMaxSize));
    } else if (s.kind() == "checker") {
        s.AllowOnly({"a", "b", "size", "cells"});
        t = Checker(s.ColorOf("a", white), s.ColorOf("b", grey), s.Int("size", 64, 1, kMaxSize), s.Int("cells", 8, 1, kMaxSize));
    } else if (s.kind() == "stripes") {
        s.AllowOnly({"a", "b", "size", "count", "vertical"});
        t = Stripes(s.ColorOf("a", white), s.ColorOf("b", grey), s.Int("size", 64, 1, kMaxSize), s.Int("count", 4, 1, kMaxSize),
                    s.Flag("vertical", false));
    } else if (s.kind() == "bricks") {
        s.AllowOnly({"brick", "mortar", "size", "rows", "columns", "mortar_px", "variation"});
        t = Bricks(s.ColorOf("brick", Color(0.62f, 0.32f, 0.24f)), s.ColorOf("mortar", Color(0.82f, 0.78f, 0.7f)),
                   s.Int("size", 128, 1, kMaxSize), s.Int("rows", 8, 1, kMaxSize), s.Int("columns", 4, 1, kMaxSize),
                   s.Int("mortar_px", 2, 0, kMaxSize), s.Number("variation", 0.12f));
    } else if (s.kind() == "noise") {
        s.AllowOnly({"a", "b", "size", "cells", "octaves", "seed"});
        t = Noise(s.ColorOf("a", Color::Black()), s.ColorOf("b", white), s.Int("size", 64, 1, kMaxSize), s.Int("cells", 8, 1, kMaxSize),
                  s.Int("octaves", 3, 1, 8), static_cast<std::uint32_t>(s.Int("seed", 1, 0, 1 << 30)));
    } else if (auto added = AddedKinds().find(s.kind()); added != AddedKinds().end()) {
        // A maker that returns null ends the call with whatever it left in `error`.
        t = added->second(s, error);
        if (!t) return nullptr;
    } else {
        std::string kinds = "solid, gradient, checker, stripes, bricks, noise";
        for (const auto& [name, maker] : AddedKinds()) kinds += ", " + name;
        error = "unknown texture kind '" + s.kind() + "' (" + kinds + ")";
        return nullptr;
    }
    // Problems with the parameters gather in the recipe while a branch reads them, so this one
    // check serves every kind and discards a texture made from a faulty recipe.
    if (!s.error().empty()) {
        error = "texture '" + std::string(text) + "': " + s.error();
        return nullptr;
    }
    // The full recipe replaces the plain kind name given by Make.
    t->name = std::string(text);
    return t;
}

}  // namespace rt
