// The recording's text form, the recorder and the player.
#include "runtime/input/InputRecording.h"

#include "runtime/log/Log.h"
#include "runtime/platform/Screen.h"
#include "runtime/random/Random.h"
#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace rt {
namespace {

// Turns a run's input into text and back, gathers it live, and plays it back. While recording, a
// recorder gathers each frame's events through the input tap, with the frame's length, screen
// changes and quit request, and Stop turns them into a Recording that Serialize and Save write
// out. Load and Parse check such text before a player restores the starting input and injects the
// events frame by frame. Random states travel as numbered header entries: Begin stores one per run
// in the registered recorders, or takes the next one from the active player.
constexpr std::string_view kMagic = "quendral-recording 1";
// More wheel notches than any hand turns in a frame.
constexpr float kMaxScrollNotches = 1000.f;

// Bytes outside printable ASCII, spaces and '%' become %XX, so a value is one word.
std::string Escape(std::string_view s) {
    // The unsigned loop variable matters here: as a signed char, a UTF-8 byte such as 0xC3 would
    // be negative, and its upper half would index before this table. Unsigned, it gives "%C3".
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    if (s.empty()) return "%";  // a lone '%' is the empty text
    for (unsigned char c : s) {
        if (c > 0x20 && c < 0x7f && c != '%') out += static_cast<char>(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Gives -1 for anything that is not a hex digit; small letters are read too, though Escape writes
// capitals.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Undoes Escape, and gives nullopt for a '%' that two hex digits do not follow, so "a%20b" becomes
// "a b" while "a%2" is refused.
std::optional<std::string> Unescape(std::string_view s) {
    if (s == "%") return std::string();
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both digits must lie inside the view: for "%41" the size is 3 and index 2 is the last
        // one, while "%4" stops here before reading past its end.
        if (i + 2 >= s.size()) return std::nullopt;
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// Floats travel in hexadecimal, which reads back bit for bit and knows no locale.
std::string F(float v) {
    // Ample for any float in shortest hex form; 1 becomes "1p+0" and 0.5 becomes "1p-1".
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
    return ec == std::errc() ? std::string(buf, p) : "0";
}

std::optional<float> ParseF(std::string_view s) {
    float v = 0.f;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::hex);
    // The whole word must be used up, so "1p+0x" fails. from_chars also accepts "inf" and "nan",
    // which the last test keeps out of positions and tracks.
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Reads a whole decimal word as T. Overflow, trailing characters, a leading '+' and, for unsigned
// types, a minus sign all give nullopt.
template <class T>
std::optional<T> ParseI(std::string_view s) {
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Splits at spaces only and treats a run of them as one gap. The words are views into the line, so
// the text being parsed must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) w.push_back(line.substr(start, i - start));
    }
    return w;
}

// These letters are part of the file format and must agree with the cases in ReadEvent; changing
// one makes older recordings unreadable or gives them another meaning.
char KindLetter(InputEvent::Kind k) {
    switch (k) {
        case InputEvent::Kind::Key: return 'k';
        case InputEvent::Kind::MouseMove: return 'm';
        case InputEvent::Kind::MouseButton: return 'b';
        case InputEvent::Kind::Finger: return 't';
        case InputEvent::Kind::Acceleration: return 'a';
        case InputEvent::Kind::Text: return 'x';
        case InputEvent::Kind::PadButton: return 'p';
        case InputEvent::Kind::PadAxis: return 's';
        case InputEvent::Kind::Focus: return 'o';
        case InputEvent::Kind::MouseInWindow: return 'i';
        case InputEvent::Kind::Scroll: return 'w';
    }
    return '?';
}

// Writes only the fields its kind uses, in the order ReadEvent expects them. Pressing S on the
// keyboard, key 19, gives "e k 19 1 0"; the same event in the starting state begins with 'i'
// instead.
void WriteEvent(std::string& out, const InputEvent& e, char line = 'e') {
    out += line;
    out += ' ';
    out += KindLetter(e.kind);
    switch (e.kind) {
        case InputEvent::Kind::Key:
            // The source is a byte, but to_string takes it as an int, so it comes out as the digit
            // 0 or 1 and not as a raw character.
            out += ' ' + std::to_string(e.code) + ' ' + std::to_string(e.state) + ' ' + std::to_string(e.source);
            break;
        case InputEvent::Kind::MouseMove: out += ' ' + F(e.value.x) + ' ' + F(e.value.y); break;
        case InputEvent::Kind::MouseButton:
        case InputEvent::Kind::PadButton: out += ' ' + std::to_string(e.code) + ' ' + std::to_string(e.state); break;
        case InputEvent::Kind::Finger:
            out += ' ' + std::to_string(e.code) + ' ' + std::to_string(e.state) + ' ' + F(e.value.x) + ' ' + F(e.value.y);
            break;
        case InputEvent::Kind::Acceleration: out += ' ' + F(e.value.x) + ' ' + F(e.value.y) + ' ' + F(e.value.z); break;
        case InputEvent::Kind::Text: out += ' ' + Escape(e.text); break;
        case InputEvent::Kind::PadAxis: out += ' ' + std::to_string(e.code) + ' ' + F(e.value.x); break;
        case InputEvent::Kind::Focus:
        case InputEvent::Kind::MouseInWindow: out += ' ' + std::to_string(e.state); break;
        case InputEvent::Kind::Scroll: out += ' ' + F(e.value.x) + ' ' + F(e.value.y); break;
    }
    out += '\n';
}

// One "e ..." line; nullopt when it is not a well-formed event.
std::optional<InputEvent> ReadEvent(const std::vector<std::string_view>& w) {
    // Word 0 is the line's own letter, which the caller has already looked at, so this serves both
    // 'e' and 'i' lines. Word 1 is the kind and the arguments start at word 2.
    if (w.size() < 2 || w[1].size() != 1) return std::nullopt;
    InputEvent e;
    // Demands exactly n arguments. Int and Flt index the words unchecked, so each case has to call
    // this before them.
    const auto want = [&](size_t n) { return w.size() == n + 2; };
    const auto Int = [&](size_t i, int lo, int hi) -> std::optional<int> {
        auto v = ParseI<int>(w[i + 2]);
        if (!v || *v < lo || *v > hi) return std::nullopt;
        return v;
    };
    const auto Flt = [&](size_t i) { return ParseF(w[i + 2]); };
    switch (w[1][0]) {
        case 'k': {
            e.kind = InputEvent::Kind::Key;
            if (!want(3)) return std::nullopt;
            // Count itself is not a key, hence the minus one; the range keeps a damaged file from
            // producing a code outside the enum.
            auto c = Int(0, 0, static_cast<int>(Key::Count) - 1), s = Int(1, 0, 1), src = Int(2, 0, 1);
            if (!c || !s || !src) return std::nullopt;
            e.code = *c;
            e.state = *s;
            e.source = static_cast<std::uint8_t>(*src);
            return e;
        }
        case 'm': {
            e.kind = InputEvent::Kind::MouseMove;
            if (!want(2)) return std::nullopt;
            auto x = Flt(0), y = Flt(1);
            if (!x || !y) return std::nullopt;
            e.value = {*x, *y, 0.f};
            return e;
        }
        case 'b':
        case 'p': {
            e.kind = w[1][0] == 'b' ? InputEvent::Kind::MouseButton : InputEvent::Kind::PadButton;
            if (!want(2)) return std::nullopt;
            // Mouse buttons run from 0 to 2, pad buttons from 0 to 14, the last entry before
            // Count.
            const int most = w[1][0] == 'b' ? 2 : static_cast<int>(GamepadButton::Count) - 1;
            auto c = Int(0, 0, most), s = Int(1, 0, 1);
            if (!c || !s) return std::nullopt;
            e.code = *c;
            e.state = *s;
            return e;
        }
        case 't': {
            e.kind = InputEvent::Kind::Finger;
            if (!want(4)) return std::nullopt;
            // A finger's state has three values, down, move and up, where keys and buttons have
            // two.
            auto c = Int(0, 0, 63), s = Int(1, 0, 2);
            auto x = Flt(2), y = Flt(3);
            if (!c || !s || !x || !y) return std::nullopt;
            e.code = *c;
            e.state = *s;
            e.value = {*x, *y, 0.f};
            return e;
        }
        case 'a': {
            e.kind = InputEvent::Kind::Acceleration;
            if (!want(3)) return std::nullopt;
            auto x = Flt(0), y = Flt(1), z = Flt(2);
            if (!x || !y || !z) return std::nullopt;
            e.value = {*x, *y, *z};
            return e;
        }
        case 'x': {
            e.kind = InputEvent::Kind::Text;
            if (!want(1)) return std::nullopt;
            auto t = Unescape(w[2]);
            // The limit counts decoded bytes; the escaped word in the file can be up to three
            // times as long.
            if (!t || t->size() > Recording::kMaxTextBytes) return std::nullopt;
            e.text = std::move(*t);
            return e;
        }
        case 's': {
            e.kind = InputEvent::Kind::PadAxis;
            if (!want(2)) return std::nullopt;
            auto c = Int(0, 0, static_cast<int>(GamepadAxis::Count) - 1);
            auto v = Flt(1);
            if (!c || !v || *v < -1.f || *v > 1.f) return std::nullopt;
            e.code = *c;
            e.value = {*v, 0.f, 0.f};
            return e;
        }
        case 'o':
        case 'i': {
            e.kind = w[1][0] == 'o' ? InputEvent::Kind::Focus : InputEvent::Kind::MouseInWindow;
            if (!want(1)) return std::nullopt;
            auto s = Int(0, 0, 1);
            if (!s) return std::nullopt;
            e.state = *s;
            return e;
        }
        case 'w': {
            e.kind = InputEvent::Kind::Scroll;
            if (!want(2)) return std::nullopt;
            auto x = Flt(0), y = Flt(1);
            if (!x || !y || std::abs(*x) > kMaxScrollNotches || std::abs(*y) > kMaxScrollNotches) return std::nullopt;
            e.value = {*x, *y, 0.f};
            return e;
        }
        default: return std::nullopt;
    }
}

// Recorders that get each run's random state. A static inside the function exists from the first
// call on, whatever the order in which other statics are built. The pointers are not owned, so a
// recorder must leave the list before it dies.
std::vector<InputRecorder*>& SeedRecorders() {
    static std::vector<InputRecorder*> r;
    return r;
}

// The player in charge of the replay, not owned; null when there is none.
InputPlayer* g_player = nullptr;

}  // namespace

// --- Recording

std::string Recording::Get(std::string_view key, std::string_view def) const {
    // Searches in order, so if a parsed file holds the same key twice the first one wins; Set
    // changes that same entry.
    for (const auto& [k, v] : header)
        if (k == key) return v;
    return std::string(def);
}

bool Recording::Has(std::string_view key) const {
    return std::any_of(header.begin(), header.end(), [&](const auto& h) { return h.first == key; });
}

// Replaces the value in place or appends, which keeps the header's order stable between saves.
void Recording::Set(std::string_view key, std::string_view value) {
    for (auto& [k, v] : header)
        if (k == key) {
            v = std::string(value);
            return;
        }
    header.emplace_back(std::string(key), std::string(value));
}

// The pointer leads into the tracks themselves, so a later SetTrack may change the values behind
// it or move them. Null means there is no track of that name.
const std::vector<float>* Recording::Track(std::string_view name) const {
    for (const auto& [n, v] : tracks)
        if (n == name) return &v;
    return nullptr;
}

void Recording::SetTrack(std::string_view name, std::vector<float> values) {
    for (auto& [n, v] : tracks)
        if (n == name) {
            v = std::move(values);
            return;
        }
    tracks.emplace_back(std::string(name), std::move(values));
}

// The order of sections matters to Parse: starting inputs must come before the first frame, and
// each event must follow the frame it belongs to. The final "end" proves that the text is whole.
std::string Recording::Serialize() const {
    std::string out(kMagic);
    out += '\n';
    for (const auto& [k, v] : header) out += "h " + Escape(k) + ' ' + Escape(v) + '\n';
    for (const auto& p : prefs) {
        // The kind letter keeps the stored type, so an integer 1 and a float 1 come back as what
        // they were.
        if (const int* i = std::get_if<int>(&p.value)) out += "p i " + Escape(p.key) + ' ' + std::to_string(*i) + '\n';
        else if (const float* f = std::get_if<float>(&p.value)) out += "p f " + Escape(p.key) + ' ' + F(*f) + '\n';
        else out += "p s " + Escape(p.key) + ' ' + Escape(std::get<std::string>(p.value)) + '\n';
    }
    for (const InputEvent& e : initial) WriteEvent(out, e, 'i');
    for (const Frame& f : frames) {
        out += "f " + std::to_string(f.nanos);
        // A width of zero means that the size did not change at this frame, and nothing is
        // written.
        if (f.screenWidth > 0) out += " screen " + std::to_string(f.screenWidth) + ' ' + std::to_string(f.screenHeight);
        if (f.quitFirst) out += " quit";
        out += '\n';
        for (const InputEvent& e : f.events) WriteEvent(out, e);
    }
    for (const auto& [name, values] : tracks) {
        out += "r " + Escape(name) + ' ' + std::to_string(values.size());
        for (float v : values) out += ' ' + F(v);
        out += '\n';
    }
    out += "end\n";
    return out;
}

// Reads line by line and gives up at the first thing it does not understand, leaving the reason
// and line number in error. Nothing partly read is returned.
std::optional<Recording> Recording::Parse(std::string_view text, std::string& error) {
    Recording r;
    size_t lineNo = 0, pos = 0;
    bool ended = false;
    const auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        // For a last line without a newline this steps one past the size, which ends the loop just
        // as well.
        pos = eol + 1;
        ++lineNo;
        // Accepts files whose line ends were turned into CR LF; otherwise the '\r' would stick to
        // the last word and fail its parsing.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (lineNo == 1) {
            if (line != kMagic) return fail("not a recording of this version (expected \"" + std::string(kMagic) + "\")");
            continue;
        }
        // Stands before the skip of blank lines, so even an empty line after "end" is refused; the
        // newline that closes "end" does not start another line.
        if (ended) return fail("text after \"end\"");
        const auto w = Words(line);
        if (w.empty()) continue;
        if (w[0] == "end" && w.size() == 1) {
            ended = true;
        } else if (w[0] == "h") {
            if (w.size() != 3) return fail("a header line is \"h KEY VALUE\"");
            auto k = Unescape(w[1]), v = Unescape(w[2]);
            if (!k || !v) return fail("bad escape in a header line");
            r.header.emplace_back(std::move(*k), std::move(*v));
        } else if (w[0] == "p") {
            if (w.size() != 4 || w[1].size() != 1) return fail("a stored key is \"p i|f|s KEY VALUE\"");
            auto key = Unescape(w[2]);
            if (!key) return fail("bad escape in a stored key");
            // The 0 only gives the value something to hold until the kind letter below decides
            // between int, float and text.
            PrefStore::Entry e{std::move(*key), 0};
            if (w[1] == "i") {
                auto v = ParseI<int>(w[3]);
                if (!v) return fail("not an integer");
                e.value = *v;
            } else if (w[1] == "f") {
                auto v = ParseF(w[3]);
                if (!v) return fail("not a number");
                e.value = *v;
            } else if (w[1] == "s") {
                auto v = Unescape(w[3]);
                if (!v) return fail("bad escape in a stored text");
                e.value = std::move(*v);
            } else {
                return fail("unknown kind of stored key");
            }
            r.prefs.push_back(std::move(e));
        } else if (w[0] == "f") {
            if (w.size() < 2) return fail("a frame is \"f NANOS [screen W H] [quit]\"");
            auto n = ParseI<std::int64_t>(w[1]);
            // Ten seconds, in nanoseconds, is the longest frame accepted.
            if (!n || *n < 0 || *n > 10'000'000'000LL) return fail("a frame's duration is out of range");
            Frame f;
            f.nanos = *n;
            for (size_t i = 2; i < w.size(); ++i) {
                if (w[i] == "quit") {
                    f.quitFirst = true;
                } else if (w[i] == "screen" && i + 2 < w.size()) {
                    auto sw = ParseI<int>(w[i + 1]), sh = ParseI<int>(w[i + 2]);
                    if (!sw || !sh || *sw < 1 || *sh < 1 || *sw > 16384 || *sh > 16384) return fail("bad screen size");
                    f.screenWidth = *sw;
                    f.screenHeight = *sh;
                    i += 2;
                } else {
                    return fail("unknown frame word \"" + std::string(w[i]) + "\"");
                }
            }
            r.frames.push_back(std::move(f));
        } else if (w[0] == "i") {
            // The starting state is restored once, before the first frame is fed, so it has no
            // meaning later in the file.
            if (!r.frames.empty()) return fail("a starting input after the first frame");
            auto e = ReadEvent(w);
            if (!e) return fail("not a well-formed event");
            if (r.initial.size() >= kMaxEventsPerFrame) return fail("too many starting inputs");
            r.initial.push_back(std::move(*e));
        } else if (w[0] == "e") {
            if (r.frames.empty()) return fail("an event before the first frame");
            auto e = ReadEvent(w);
            if (!e) return fail("not a well-formed event");
            auto& events = r.frames.back().events;
            if (events.size() >= kMaxEventsPerFrame) return fail("too many events in one frame");
            events.push_back(std::move(*e));
        } else if (w[0] == "r") {
            if (w.size() < 3) return fail("a track is \"r NAME COUNT VALUES...\"");
            auto name = Unescape(w[1]);
            auto count = ParseI<size_t>(w[2]);
            // "r speed 2 1p+0 1p-1" has five words, and 5 - 3 matches the count of 2. Checking
            // this first also means the reserve below never asks for more than the line really
            // holds.
            if (!name || !count || *count != w.size() - 3) return fail("a track's count does not match its values");
            std::vector<float> values;
            values.reserve(*count);
            for (size_t i = 3; i < w.size(); ++i) {
                auto v = ParseF(w[i]);
                if (!v) return fail("not a number in a track");
                values.push_back(*v);
            }
            r.tracks.emplace_back(std::move(*name), std::move(values));
        } else {
            return fail("unknown line \"" + std::string(w[0]) + "\"");
        }
    }
    // No line was read at all, so the message has no line number to give.
    if (lineNo == 0) {
        error = "empty";
        return std::nullopt;
    }
    // A file cut off exactly between two lines would otherwise pass as a shorter but valid
    // recording.
    if (!ended) {
        error = "cut short (no \"end\" line)";
        return std::nullopt;
    }
    return r;
}

bool Recording::Save(const std::filesystem::path& file, std::string& error) const {
    // Written beside and renamed over, so a crash never leaves half a recording under the name.
    std::filesystem::path tmp = file;
    // Appends to the full name, so "run.rec" gives "run.rec.part" in the same folder, where a
    // rename need not cross file systems.
    tmp += ".part";
    {
        // The inner block closes the stream before the rename, since Windows can refuse to rename
        // a file that is still open.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + tmp.string();
            return false;
        }
        const std::string text = Serialize();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Pushes buffered bytes out now, so that a full disk shows up in the check below, while
        // the old file is still untouched.
        out.flush();
        if (!out) {
            error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        error = "cannot write " + file.string() + ": " + ec.message();
        // Reuses ec only after its message has been copied into error; a failure to remove the
        // leftover is ignored.
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

std::optional<Recording> Recording::Load(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // The size is checked before reading, so a huge file picked by mistake is not pulled into
    // memory.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read " + file.string() + ": " + ec.message();
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        error = file.string() + " is too large to be a recording";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The size can be known for a file that may not be opened; the stream has then failed without
    // reaching the end.
    if (!in && !in.eof()) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::string why;
    auto r = Parse(text.str(), why);
    if (!r) error = file.string() + ": " + why;
    return r;
}

// --- Recorder

InputRecorder::~InputRecorder() {
    // Both lists hold plain pointers to this object, so it leaves them even if Stop was never
    // called. In that case the gathered frames are lost, as only Stop moves them into the
    // recording.
    Input::RemoveTap(this);
    RunRandom::RemoveRecorder(this);
}

// Keeps the header, stored keys and tracks of the recording passed in, while its frames and
// starting inputs are replaced.
void InputRecorder::Start(Recording start) {
    recording_ = std::move(start);
    recording_.frames.clear();
    recording_.initial = Input::StateAsEvents();
    frames_.clear();
    events_.clear();
    frames_.reserve(4096);
    events_.reserve(4096);
    // What the run starts from: the values a first reading must differ from to be kept.
    lastMouse_ = glm::vec3(glm::vec2(Input::mousePosition()), 0.f);
    lastAccel_ = Input::acceleration();
    for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
        lastAxes_[static_cast<size_t>(a)] = {Input::GetGamepadAxis(static_cast<GamepadAxis>(a)), 0.f, 0.f};
    active_ = true;
    sawQuit_ = false;
    // No real screen has size zero, so the first frame differs and records its size.
    screenW_ = screenH_ = 0;
    Input::AddTap(this);
    RunRandom::AddRecorder(this);
}

// A frame's length is known only when the next one starts or recording stops. One that began at
// 5,000,000 and is closed at 21,000,000 gets 16,000,000 ns. Before the first frame there is
// nothing to close.
void InputRecorder::CloseFrame() {
    if (frames_.empty()) return;
    frames_.back().nanos = Time::RealNanos() - frameStartReal_;
}

void InputRecorder::Stop() {
    // A second call changes nothing; without this it would replace the finished frames with an
    // empty list.
    if (!active_) return;
    CloseFrame();
    active_ = false;
    Input::RemoveTap(this);
    RunRandom::RemoveRecorder(this);
    recording_.frames.clear();
    recording_.frames.reserve(frames_.size());
    for (const FrameInfo& info : frames_) {
        Recording::Frame& f = recording_.frames.emplace_back();
        f.nanos = info.nanos;
        f.screenWidth = info.screenWidth;
        f.screenHeight = info.screenHeight;
        f.quitFirst = info.quitFirst;
        // Events of all frames sit in one list and each frame keeps its start and count: first 12
        // with count 3 takes events 12 to 14. This spares a separate allocation per frame while
        // the run is live.
        f.events.assign(events_.begin() + info.first, events_.begin() + info.first + info.count);
    }
    frames_.clear();
    frames_.shrink_to_fit();
    events_.clear();
    events_.shrink_to_fit();
}

void InputRecorder::OnFrameEvents(const std::vector<InputEvent>& events) {
    if (!active_) return;
    // Must come before the new frame is added, because it writes to the last one in the list.
    CloseFrame();
    FrameInfo& f = frames_.emplace_back();
    f.first = static_cast<std::uint32_t>(events_.size());
    // A mouse, tilt or stick reading only sets a value: the frame's last one counts, and only when
    // it differs from the last kept (the autopilot and the sensors repeat themselves every frame).
    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        const bool isValue = e.kind == InputEvent::Kind::MouseMove || e.kind == InputEvent::Kind::Acceleration ||
                             e.kind == InputEvent::Kind::PadAxis;
        if (isValue) {
            // Compares the code too, so two different axes moved in one frame are both kept, while
            // of three mouse moves only the third survives.
            const bool later = std::any_of(events.begin() + static_cast<std::ptrdiff_t>(i) + 1, events.end(),
                                           [&](const InputEvent& o) { return o.kind == e.kind && o.code == e.code; });
            if (later) continue;
            // Each kind has its own last value, and each of the six axes as well. The clamp keeps
            // an odd code inside the array.
            glm::vec3& last = e.kind == InputEvent::Kind::MouseMove      ? lastMouse_
                              : e.kind == InputEvent::Kind::Acceleration ? lastAccel_
                                                                        : lastAxes_[static_cast<size_t>(std::clamp(e.code, 0, 5))];
            if (e.value == last) continue;
            last = e.value;
        }
        // Keys, buttons, fingers, text and wheel turns are kept one by one in their order, as a
        // press and release within one frame, or two wheel turns, would lose their meaning if
        // merged.
        events_.push_back(e);
    }
    f.count = static_cast<std::uint32_t>(events_.size()) - f.first;
    frameStartReal_ = Time::RealNanos();
    // Stored only at a change; on other frames the size stays zero, which Serialize leaves out.
    if (Screen::width() != screenW_ || Screen::height() != screenH_) {
        screenW_ = f.screenWidth = Screen::width();
        screenH_ = f.screenHeight = Screen::height();
    }
    // The request may stay set on later frames, so sawQuit_ makes sure that only the first frame
    // to see it is marked. There may also be no engine at all.
    if (Engine* e = Engine::TryGet(); e && e->quitRequested() && !sawQuit_) {
        sawQuit_ = true;
        f.quitFirst = true;
    }
}

// --- Player

InputPlayer::InputPlayer(Recording recording) : recording_(std::move(recording)) {
    g_player = this;
    // From here on the window's events are dropped, so live input cannot mix with the replayed
    // events.
    Input::SetBlocked(true);
}

InputPlayer::~InputPlayer() {
    // Another player may have taken over since, and its pointer must not be cleared.
    if (g_player == this) g_player = nullptr;
    Input::SetBlocked(false);
}

InputPlayer* InputPlayer::Active() { return g_player; }

// Injects the next frame's events, which take effect at the next BeginFrame, so it has to be
// called before that. The caller gets the frame back for its length, screen size and quit mark,
// and must not ask for more frames than were recorded. The reference lives as long as the player.
const Recording::Frame& InputPlayer::Feed() {
    // Comes before the first events, so that they meet the same held keys and positions as in the
    // recorded run.
    if (next_ == 0) Input::Restore(recording_.initial);
    const Recording::Frame& f = recording_.frames[next_++];
    for (const InputEvent& e : f.events) Input::Inject(e);
    return f;
}

std::optional<std::string> InputPlayer::NextRandomState() {
    // Runs are numbered from 1 in the header, while nextRandom_ counts those already taken. A
    // missing entry does not advance the count.
    const std::string key = RunRandom::HeaderKey(nextRandom_ + 1);
    if (!recording_.Has(key)) return std::nullopt;
    ++nextRandom_;
    return recording_.Get(key);
}

// --- Random states of runs

std::string RunRandom::Begin() {
    if (InputPlayer* p = InputPlayer::Active()) {
        std::optional<std::string> state = p->NextRandomState();
        // A missing or unreadable state is reported but does not stop the run, which goes on with
        // the generator as it stands.
        if (!state || !Random::LoadState(*state))
            Log::Error("The recording being replayed has no random state for this run; the replay may part from it");
    }
    // Taken after any load, so a recorder running during a replay stores the state this run really
    // starts from.
    std::string state = Random::SaveState();
    for (InputRecorder* r : SeedRecorders()) {
        // Finds the first free number: with runs 1 and 2 stored, this one becomes 3. Starting at 1
        // matches the order in which NextRandomState asks for them.
        size_t n = 1;
        while (r->recording().Has(HeaderKey(n))) ++n;
        r->recording().Set(HeaderKey(n), state);
    }
    return state;
}

void RunRandom::AddRecorder(InputRecorder* recorder) {
    auto& r = SeedRecorders();
    // Registered twice, a recorder would store two states for one run, and the numbers of later
    // runs would no longer match in a replay.
    if (std::find(r.begin(), r.end(), recorder) == r.end()) r.push_back(recorder);
}

// Does nothing for a recorder that is not listed, so the destructor may call it again after Stop.
void RunRandom::RemoveRecorder(InputRecorder* recorder) { std::erase(SeedRecorders(), recorder); }

}  // namespace rt
