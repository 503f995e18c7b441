// The text table, read once from JSON.
#include "runtime/data/StringTable.h"

#include "runtime/data/ContentPath.h"
#include "runtime/log/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

namespace rt {
namespace {

// Looks up shown texts by key and language in one process-wide table. The table is filled from
// JSON on the first lookup, or earlier by an explicit load, and lookups then read it in memory. A
// lookup tries the current language, then English, then hands back the key itself. Changing the
// language or reading a file raises a revision number that callers can compare to notice stale
// texts.
constexpr const char* kFallback = "en";

struct Table {
    bool loaded = false;
    std::vector<std::pair<std::string, std::string>> languages;
    // key -> language -> text
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> texts;
    // Kept when another file is read, so a chosen language carries over even if the new file does
    // not list it; Get then falls back row by row.
    std::string language = kFallback;
    int revision = 0;
    std::set<std::string, std::less<>> reported;
    // Holds the strings Get returns by reference for unknown keys. Map nodes do not move when
    // others are added, and no code here erases them, so those references stay good.
    std::map<std::string, std::string, std::less<>> missing;  // keys shown as themselves
};

Table& T() {
    static Table t;
    return t;
}

bool Read(Table& t, const std::string& dir, const std::string& rel) {
    t.languages.clear();
    t.texts.clear();
    // Set before anything can fail, so a bad file is tried and logged once instead of on every
    // lookup.
    t.loaded = true;
    // Raised even if the read fails below, since the old texts are already gone by now.
    ++t.revision;
    std::string text, error;
    if (!ContentPath::ReadText(dir, rel, text, error)) {
        Log::Error("Texts: " + error);
        return false;
    }
    const std::string shown = ContentPath::Display(dir, rel);
    // The two flags turn exceptions off, so bad JSON comes back as a discarded value, and let the
    // file hold comments. The ordered type keeps the languages in file order.
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Texts: " + shown + " is not a JSON object");
        return false;
    }
    const auto langs = doc.find("languages");
    const auto texts = doc.find("texts");
    if (langs == doc.end() || !langs->is_object() || texts == doc.end() || !texts->is_object()) {
        Log::Error("Texts: " + shown + " needs a \"languages\" and a \"texts\" object");
        return false;
    }
    for (const auto& [code, name] : langs->items()) {
        if (!name.is_string()) {
            Log::Error("Texts: " + shown + ": languages." + code + " is not a text");
            continue;
        }
        t.languages.emplace_back(code, name.get<std::string>());
    }
    for (const auto& [key, row] : texts->items()) {
        if (!row.is_object()) {
            Log::Error("Texts: " + shown + ": texts." + key + " is not an object of languages");
            continue;
        }
        // The row exists from here on even if none of its texts is usable; Has then reports the
        // key while Get still returns the key itself.
        auto& out = t.texts[key];
        for (const auto& [code, value] : row.items()) {
            if (value.is_string()) out[code] = value.get<std::string>();
            else Log::Error("Texts: " + shown + ": texts." + key + "." + code + " is not a text");
        }
        if (!out.count(kFallback)) Log::Error("Texts: " + shown + ": texts." + key + " has no English text");
    }
    return true;
}

Table& Loaded() {
    Table& t = T();
    if (!t.loaded) Read(t, ContentPath::DefaultDir(), "texts.json");
    return t;
}

}  // namespace

// The reference points into the table: one to a found text lasts only until the next Load clears
// the rows.
const std::string& StringTable::Get(std::string_view key) {
    Table& t = Loaded();
    if (auto row = t.texts.find(key); row != t.texts.end()) {
        if (auto it = row->second.find(t.language); it != row->second.end()) return it->second;
        if (auto it = row->second.find(kFallback); it != row->second.end()) return it->second;
    }
    if (!t.reported.count(key)) {
        t.reported.emplace(key);
        Log::Error("Texts: no text \"" + std::string(key) + "\"");
    }
    auto [it, added] = t.missing.try_emplace(std::string(key), std::string(key));
    return it->second;
}

bool StringTable::Has(std::string_view key) { return Loaded().texts.count(key) > 0; }

std::string StringTable::Format(std::string_view key, const std::vector<std::string>& args) {
    std::string out = Get(key);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search resumes behind the inserted text, so an argument that contains its own mark
        // is not expanded again. With "{0}!" and the argument "{0}" the result is "{0}!", not an
        // endless loop.
        for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + args[i].size()))
            out.replace(at, mark.size(), args[i]);
    }
    return out;
}

const std::vector<std::pair<std::string, std::string>>& StringTable::Languages() { return Loaded().languages; }
const std::string& StringTable::language() { return T().language; }

void StringTable::SetLanguage(std::string_view code) {
    Table& t = Loaded();
    const bool known = std::any_of(t.languages.begin(), t.languages.end(), [&](const auto& l) { return l.first == code; });
    // With "en" current, an unlisted code resolves to "en" and returns below without raising the
    // revision.
    const std::string next = known ? std::string(code) : std::string(kFallback);
    if (next == t.language) return;
    t.language = next;
    ++t.revision;
}

int StringTable::revision() { return T().revision; }

bool StringTable::Load(const std::string& contentDir, const std::string& relativePath) {
    Table& t = T();
    // Forgets which keys were logged, so one that is also absent from the new file is reported
    // again.
    t.reported.clear();
    return Read(t, contentDir, relativePath);
}

}  // namespace rt
