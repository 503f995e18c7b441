// Recipe files to clips.
#include "runtime/audio/SoundBank.h"

#include "runtime/audio/Synth.h"
#include "runtime/data/ContentPath.h"
#include "runtime/log/Log.h"

#include <nlohmann/json.hpp>
#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <variant>

namespace rt {
namespace {

using Json = nlohmann::json;
// Turns sound files and JSON recipes into audio clips. Read lists a folder, decodes its
// recordings, parses its recipes and shares out a budget of samples; MakeClip synthesises a
// recipe; Assemble drops failures and repeated names. Synthesise runs these in one go, while
// DefaultBank keeps the content's bank for the whole process and puts music off until Make asks
// for it. Parsing reports through one error string that keeps the first failure; empty means
// success. Parallel jobs each write to a slot of their own, so the slots are sized before the
// workers start.
constexpr std::uintmax_t kMaxRecipeBytes = 1u << 20;
constexpr std::uintmax_t kMaxRecordingBytes = 256u << 20;
// 16-bit samples a recording may decode to: 64 MB, six minutes of stereo at 44.1 kHz.
constexpr size_t kMaxRecordingSamples = 32u << 20;
// Far beyond authored recipes; they bound the work a recipe's lists can ask for.
constexpr size_t kMaxLayers = 64;
constexpr size_t kMaxParts = 64;  // instruments, hits, tracks
constexpr size_t kMaxSections = 4096;

// Reads the members of one JSON object, refusing unknown keys so that a typo is not silently a
// default. Errors name the path of the value.
class Reader {
public:
    // The error string is shared by the readers of one recipe. Once it is set, Take returns null,
    // so the remaining reads do nothing and the caller can check once at the end.
    Reader(const Json& object, std::string path, std::string& error) : j_(object), path_(std::move(path)), error_(error) {
        if (!j_.is_object()) Fail(path_ + ": not an object");
    }
    // Unknown keys are looked for here, when every field has been asked for. A reader must
    // therefore live until its last Take, and a field must be read even if its value is not used.
    // After an earlier error the check is skipped, since unread keys would look unknown.
    ~Reader() {
        if (!error_.empty() || !j_.is_object()) return;
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (!known_.count(it.key())) {
                Fail(path_ + "." + it.key() + ": unknown field");
                return;
            }
    }
    bool ok() const { return error_.empty(); }

    // An absent key leaves `out` as it was, so defaults come from the recipe structs. The range is
    // checked as a double before narrowing to float.
    void Number(const char* key, float& out, float lo, float hi) {
        const Json* v = Take(key);
        if (!v) return;
        if (!v->is_number()) return Fail(Path(key) + ": not a number");
        const double d = v->get<double>();
        if (!(d >= lo && d <= hi)) return Fail(Path(key) + ": must lie between " + Num(lo) + " and " + Num(hi));
        out = static_cast<float>(d);
    }
    // Goes through Number, so a fraction within the range is accepted and cut: 2.7 becomes 2. On
    // an error `out` keeps its value.
    void Integer(const char* key, int& out, int lo, int hi) {
        float f = static_cast<float>(out);
        Number(key, f, static_cast<float>(lo), static_cast<float>(hi));
        out = static_cast<int>(f);
    }
    void Bool(const char* key, bool& out) {
        const Json* v = Take(key);
        if (!v) return;
        if (!v->is_boolean()) return Fail(Path(key) + ": not true or false");
        out = v->get<bool>();
    }
    void Text(const char* key, std::string& out) {
        const Json* v = Take(key);
        if (!v) return;
        if (!v->is_string()) return Fail(Path(key) + ": not a text");
        out = v->get<std::string>();
    }
    // An absent or empty name keeps the default waveform; a name not in the table is an error.
    void Wave(const char* key, Waveform& out) {
        std::string name;
        Text(key, name);
        if (name.empty() || !ok()) return;
        static const std::pair<const char*, Waveform> kWaves[] = {{"square", Waveform::Square},
                                                                  {"saw", Waveform::Saw},
                                                                  {"sine", Waveform::Sine},
                                                                  {"triangle", Waveform::Triangle},
                                                                  {"noise", Waveform::Noise}};
        for (const auto& [n, w] : kWaves)
            if (name == n) {
                out = w;
                return;
            }
        Fail(Path(key) + ": '" + name + "' is not square, saw, sine, triangle or noise");
    }
    // The one place where a key becomes known, which happens even when the key is absent or an
    // error is already set. The pointer leads into the JSON document and lasts as long as that
    // does.
    const Json* Take(const char* key) {
        known_.insert(key);
        if (!ok()) return nullptr;
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    std::string Path(const std::string& key) const { return path_ + "." + key; }
    // Later failures are dropped, so the message names the first thing that went wrong, not what
    // followed from it.
    void Fail(std::string text) {
        if (error_.empty()) error_ = std::move(text);
    }

private:
    // A stream prints 0.9 as "0.9", where std::to_string would give "0.900000".
    static std::string Num(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }
    const Json& j_;
    std::string path_;
    std::string& error_;
    std::set<std::string> known_;
};

// Fields missing from the JSON keep the defaults of SynthLayer. The reader ends with this
// function, so a misspelt field is in `error` before the caller goes on to the next layer.
void ReadLayer(const Json& j, const std::string& path, SynthLayer& l, std::string& error) {
    Reader r(j, path, error);
    r.Wave("wave", l.wave);
    r.Number("delay", l.delay, 0.f, 30.f);
    r.Number("attack", l.attack, 0.f, 30.f);
    r.Number("sustain", l.sustain, 0.f, 30.f);
    r.Number("punch", l.punch, 0.f, 4.f);
    r.Number("decay", l.decay, 0.f, 30.f);
    r.Number("frequency", l.frequency, 1.f, 20000.f);
    r.Number("slide", l.slide, -64.f, 64.f);
    r.Number("slideAccel", l.slideAccel, -256.f, 256.f);
    r.Number("minFrequency", l.minFrequency, 1.f, 20000.f);
    r.Number("maxFrequency", l.maxFrequency, 1.f, 20000.f);
    r.Number("vibratoDepth", l.vibratoDepth, 0.f, 24.f);
    r.Number("vibratoRate", l.vibratoRate, 0.f, 100.f);
    r.Number("arpeggioTime", l.arpeggioTime, 0.f, 30.f);
    r.Number("arpeggioRatio", l.arpeggioRatio, 0.05f, 20.f);
    r.Number("repeat", l.repeat, 0.f, 30.f);
    r.Number("duty", l.duty, 0.f, 1.f);
    r.Number("dutySweep", l.dutySweep, -10.f, 10.f);
    r.Number("lowpass", l.lowpass, 0.f, 20000.f);
    r.Number("lowpassSweep", l.lowpassSweep, -64.f, 64.f);
    r.Number("resonance", l.resonance, 0.f, 0.9f);
    r.Number("highpass", l.highpass, 0.f, 20000.f);
    r.Number("tremoloDepth", l.tremoloDepth, 0.f, 1.f);
    r.Number("tremoloRate", l.tremoloRate, 0.f, 100.f);
    r.Number("gain", l.gain, 0.f, 4.f);
}

// Serves whole effect recipes and the hits inside music. A hit gets its name from its key, so with
// `top` false the fields "name" and "type" are refused as unknown.
void ReadEffect(const Json& j, const std::string& path, EffectRecipe& e, std::string& error, bool top) {
    Reader r(j, path, error);
    if (top) {
        r.Text("name", e.name);
        std::string type;
        // Parse has already acted on the type; it is read here to make the key known.
        r.Text("type", type);
    }
    r.Integer("sampleRate", e.sampleRate, 8000, 96000);
    r.Number("peak", e.peak, 0.f, 1.f);
    r.Bool("loop", e.loop);
    r.Number("length", e.length, 0.f, 60.f);
    r.Number("echoDelay", e.echoDelay, 0.f, 2.f);
    r.Number("echoFeedback", e.echoFeedback, 0.f, 0.9f);
    // Read as a float, which is exact for whole numbers up to the limit of 1e6. A fraction is cut:
    // 7.9 gives 7.
    float seed = 1.f;
    r.Number("seed", seed, 0.f, 1e6f);
    e.seed = static_cast<std::uint32_t>(seed);
    const Json* layers = r.Take("layers");
    if (!r.ok()) return;
    // Unlike the other fields, the layers have no default: a missing or an empty list is an error.
    if (!layers || !layers->is_array() || layers->empty()) return r.Fail(r.Path("layers") + ": needs a list of layers");
    if (layers->size() > kMaxLayers) return r.Fail(r.Path("layers") + ": more than " + std::to_string(kMaxLayers));
    // Stops at the first bad layer, whose index is part of the path in the message, as in
    // recipe.layers[2].
    for (size_t i = 0; i < layers->size() && error.empty(); ++i) {
        SynthLayer l;
        ReadLayer((*layers)[i], r.Path("layers") + "[" + std::to_string(i) + "]", l, error);
        e.layers.push_back(l);
    }
    if (e.loop && e.length <= 0.f) r.Fail(path + ".length: a loop needs its length");
}

void ReadInstrument(const Json& j, const std::string& path, Instrument& ins, std::string& error) {
    Reader r(j, path, error);
    r.Wave("wave", ins.wave);
    r.Number("duty", ins.duty, 0.05f, 0.95f);
    r.Number("attack", ins.attack, 0.f, 10.f);
    r.Number("decay", ins.decay, 0.f, 10.f);
    r.Number("sustainLevel", ins.sustainLevel, 0.f, 1.f);
    r.Number("release", ins.release, 0.f, 10.f);
    r.Number("vibratoDepth", ins.vibratoDepth, 0.f, 12.f);
    r.Number("vibratoRate", ins.vibratoRate, 0.f, 50.f);
    r.Number("vibratoDelay", ins.vibratoDelay, 0.f, 10.f);
    r.Number("lowpass", ins.lowpass, 0.f, 20000.f);
    r.Number("detune", ins.detune, -100.f, 100.f);
    r.Number("slideFrom", ins.slideFrom, 0.f, 24.f);
    r.Number("slideTime", ins.slideTime, 0.f, 2.f);
    r.Number("gain", ins.gain, 0.f, 4.f);
}

// Instruments are read before tracks, because each track's instrument is looked up among them.
// Sizes are checked before a list is walked, so an oversized one costs no work.
void ReadMusic(const Json& j, const std::string& path, MusicRecipe& m, std::string& error) {
    Reader r(j, path, error);
    r.Text("name", m.name);
    std::string type;
    // Read to make the key known; Parse has already chosen by it.
    r.Text("type", type);
    r.Integer("sampleRate", m.sampleRate, 8000, 96000);
    r.Number("bpm", m.bpm, 20.f, 400.f);
    r.Integer("stepsPerBeat", m.stepsPerBeat, 1, 16);
    r.Number("swing", m.swing, 0.f, 0.5f);
    r.Number("peak", m.peak, 0.f, 1.f);
    r.Bool("loop", m.loop);
    r.Number("echoDelay", m.echoDelay, 0.f, 2.f);
    r.Number("echoFeedback", m.echoFeedback, 0.f, 0.9f);
    // Sets the error itself and returns true when the caller should leave.
    auto tooMany = [&](const char* key, const Json& list, size_t most) {
        if (list.size() <= most) return false;
        r.Fail(r.Path(key) + ": more than " + std::to_string(most));
        return true;
    };
    if (const Json* ins = r.Take("instruments")) {
        if (!ins->is_object()) return r.Fail(r.Path("instruments") + ": not an object");
        if (tooMany("instruments", *ins, kMaxParts)) return;
        for (auto it = ins->begin(); it != ins->end() && error.empty(); ++it)
            ReadInstrument(*it, r.Path("instruments") + "." + it.key(), m.instruments[it.key()], error);
    }
    if (const Json* hits = r.Take("hits")) {
        if (!hits->is_object()) return r.Fail(r.Path("hits") + ": not an object");
        if (tooMany("hits", *hits, kMaxParts)) return;
        for (auto it = hits->begin(); it != hits->end() && error.empty(); ++it)
            ReadEffect(*it, r.Path("hits") + "." + it.key(), m.hits[it.key()], error, false);
    }
    if (const Json* order = r.Take("order")) {
        if (!order->is_array()) return r.Fail(r.Path("order") + ": not a list of section names");
        if (tooMany("order", *order, kMaxSections)) return;
        for (const Json& s : *order) {
            if (!s.is_string()) return r.Fail(r.Path("order") + ": not a list of section names");
            // Names are taken as they stand: they are not matched against the patterns of the
            // tracks here.
            m.order.push_back(s.get<std::string>());
        }
    }
    const Json* tracks = r.Take("tracks");
    if (!r.ok()) return;
    if (!tracks || !tracks->is_array()) return r.Fail(r.Path("tracks") + ": needs a list of tracks");
    if (tooMany("tracks", *tracks, kMaxParts)) return;
    for (size_t i = 0; i < tracks->size() && error.empty(); ++i) {
        const std::string tp = r.Path("tracks") + "[" + std::to_string(i) + "]";
        MusicTrack t;
        // Made anew for each track, so its check for unknown fields runs at the end of the pass
        // and the loop condition sees the result.
        Reader tr((*tracks)[i], tp, error);
        tr.Text("instrument", t.instrument);
        tr.Number("volume", t.volume, 0.f, 4.f);
        tr.Integer("transpose", t.transpose, -48, 48);
        if (const Json* p = tr.Take("patterns")) {
            if (!p->is_object()) return tr.Fail(tr.Path("patterns") + ": not an object");
            for (auto it = p->begin(); it != p->end(); ++it) {
                if (!it->is_string()) return tr.Fail(tr.Path("patterns") + "." + it.key() + ": not a text");
                t.patterns[it.key()] = it->get<std::string>();
            }
        }
        // "hits" is a reserved name that stands for the recipe's own hits, so it needs no entry
        // among the instruments.
        if (t.instrument != "hits" && error.empty() && !m.instruments.count(t.instrument))
            tr.Fail(tr.Path("instrument") + ": no instrument '" + t.instrument + "'");
        m.tracks.push_back(std::move(t));
    }
    // Checked last, so a missing order and an empty one give the same message.
    if (error.empty() && m.order.empty()) r.Fail(r.Path("order") + ": needs at least one section");
}

// False, with `error` saying why, when the file cannot be read or is larger than `limit`.
bool FitsIn(const std::filesystem::path& file, std::uintmax_t limit, const std::string& tooLarge, std::string& error) {
    // With an error code, a missing file is reported through `error` instead of an exception.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot be read";
        return false;
    }
    // A file of exactly `limit` bytes still passes.
    if (size > limit) {
        error = tooLarge;
        return false;
    }
    return true;
}

// The size is checked before the contents are read into memory. An empty file gives an empty text
// here, which Parse then refuses as invalid JSON.
bool ReadFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    if (!FitsIn(file, kMaxRecipeBytes, "is larger than a recipe can be", error)) return false;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    if (!in.good() && !in.eof()) {
        error = "cannot be read";
        return false;
    }
    text = s.str();
    return true;
}

// A recipe read from its text, not yet synthesised.
struct Recipe {
    // The alternative held is the recipe's type from here on: MakeClip picks the synthesis by it,
    // and DefaultBank::Build tells music from effects.
    std::variant<EffectRecipe, MusicRecipe> what;
    std::int64_t samples = 0;  // of its clip, at most
};

// Reads and checks without rendering a sample. Read relies on this: it needs `samples` to share
// out the bank before any clip is made.
bool Parse(std::string_view text, Recipe& out, std::string& error) {
    error.clear();
    // The last two arguments turn exceptions off, so that bad input comes back as a discarded
    // value, and let recipes contain comments.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false, true);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "not a recipe object";
        return false;
    }
    // A recipe without a type is an effect.
    std::string type = "effect";
    if (auto it = j.find("type"); it != j.end()) {
        if (!it->is_string()) {
            error = "recipe.type: not a text";
            return false;
        }
        type = it->get<std::string>();
    }
    std::string name;
    if (type == "effect") {
        EffectRecipe e;
        ReadEffect(j, "recipe", e, error, true);
        if (!error.empty()) return false;
        // Refused before synthesis, because layers that each pass their own limits can still add
        // up to too much work.
        if (Synth::Work(e) > Synth::kMaxWork) {
            error = "recipe: the effect asks for more than " + std::to_string(Synth::kMaxWork) + " oscillator samples";
            return false;
        }
        name = e.name;
        out.samples = Synth::Samples(e);
        out.what = std::move(e);
    } else if (type == "music") {
        MusicRecipe m;
        ReadMusic(j, "recipe", m, error);
        if (!error.empty()) return false;
        name = m.name;
        out.samples = Synth::Samples(m);
        out.what = std::move(m);
    } else {
        error = "recipe.type: '" + type + "' is not effect or music";
        return false;
    }
    // Checked for both types, since the name is what a clip is registered under and what repeated
    // sounds are told apart by.
    if (name.empty()) {
        error = "recipe.name: missing";
        return false;
    }
    return true;
}

// Renders the recipe on the calling thread. Music can still fail here, on problems found while
// rendering; the first is reported and null returned.
AudioClipPtr MakeClip(const Recipe& recipe, std::string& error) {
    std::vector<float> samples;
    std::string name;
    int rate = 0;
    bool loop = false;
    if (const auto* e = std::get_if<EffectRecipe>(&recipe.what)) {
        samples = Synth::Render(*e);
        name = e->name, rate = e->sampleRate, loop = e->loop;
    } else {
        const auto& m = std::get<MusicRecipe>(recipe.what);
        std::vector<std::string> problems;
        samples = Synth::Render(m, &problems);
        if (!problems.empty()) {
            error = "recipe.tracks: " + problems.front();
            return nullptr;
        }
        name = m.name, rate = m.sampleRate, loop = m.loop;
    }
    auto clip = AudioClip::Create(name, rate, samples);
    clip->loopable = loop;
    return clip;
}

// A few workers take jobs from a shared counter, in the given order.
template <class Job>
void Parallel(const std::vector<size_t>& order, Job job) {
    // Each worker draws the next place in `order` with an atomic increment, so each job runs once
    // and a worker with short jobs simply draws more.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k = next++; k < order.size(); k = next++) job(order[k]);
    };
    // hardware_concurrency may return 0 when it does not know; the clamp makes that one worker.
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too. Ten jobs on eight cores use three new
    // threads and the caller; a single job starts none.
    for (size_t w = 1; w < std::min(workers, order.size()); ++w) pool.emplace_back(work);
    work();
    // Joined before returning, because the workers use this function's locals and the caller reads
    // their results next.
    for (std::thread& t : pool) t.join();
}

}  // namespace

AudioClipPtr SoundBank::FromJson(std::string_view text, std::string& error) {
    Recipe recipe;
    return Parse(text, recipe, error) ? MakeClip(recipe, error) : nullptr;
}

// Returns null with `error` set on failure. The messages lack a subject, as in "holds no sound",
// because the caller puts the file's name in front.
AudioClipPtr SoundBank::FromFile(const std::string& path, std::string& error) {
    error.clear();
    if (!FitsIn(path, kMaxRecordingBytes,
                "is larger than a sound file can be (" + std::to_string(kMaxRecordingBytes >> 20) + " MB)", error))
        return nullptr;
    // libsndfile wants the format field zero when a file is opened for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // There is no handle after a failed open; with null the library reports its latest open
        // error.
        error = std::string("is not a sound file that can be read (") + sf_strerror(nullptr) + ")";
        return nullptr;
    }
    // Closes the file on each of the returns below.
    struct Closer {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{file};
    if (info.channels < 1 || info.channels > 2) {
        error = "has " + std::to_string(info.channels) + " channels; only mono and stereo are played";
        return nullptr;
    }
    if (info.samplerate < 8000 || info.samplerate > 192000) {
        error = "has a sample rate of " + std::to_string(info.samplerate) + " Hz; 8000 to 192000 are played";
        return nullptr;
    }
    // Read a piece at a time: the length a header claims is not trusted with an allocation.
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::filesystem::path(path).stem().string();
    clip->frequency = info.samplerate;
    clip->channels = info.channels;
    constexpr sf_count_t kPiece = 8192;
    // Counted in frames by libsndfile, so the buffer needs room for every channel of each frame.
    std::vector<float> piece(static_cast<size_t>(kPiece) * static_cast<size_t>(info.channels));
    for (;;) {
        const sf_count_t got = sf_readf_float(file, piece.data(), kPiece);
        if (got <= 0) break;
        const auto count = static_cast<size_t>(got) * static_cast<size_t>(info.channels);
        // Tested before the samples are added, so the clip does not grow past the limit. Both
        // channels count: a stereo piece of 8192 frames is 16384 samples.
        if (clip->pcm.size() + count > kMaxRecordingSamples) {
            error = "is longer than a sound file can be (" + std::to_string(kMaxRecordingSamples >> 20) +
                    " million samples)";
            return nullptr;
        }
        for (size_t i = 0; i < count; ++i) clip->pcm.push_back(AudioClip::ToPcm(piece[i]));
    }
    // A read of zero frames ends the loop both at the end of the file and on a decoding error;
    // this tells them apart, so a damaged file is refused rather than cut short.
    if (sf_error(file) != SF_ERR_NO_ERROR) {
        error = std::string("cannot be decoded (") + sf_strerror(file) + ")";
        return nullptr;
    }
    if (clip->pcm.empty()) {
        error = "holds no sound";
        return nullptr;
    }
    return clip;
}

// Goes by the extension alone, in any case: "Hit.WAV" counts. The contents are checked when
// FromFile opens the file.
bool SoundBank::IsRecording(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // Taken as unsigned char, because tolower is undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".wav" || ext == ".ogg" || ext == ".flac";
}

namespace {

// A bank as read from its folder: the recordings that decoded, the recipes read, and which of those
// fit in the bank's samples, in file order. Problems are logged as they are found.
struct Plan {
    // What became of one recipe file. `error` is set when it was refused or could not be made;
    // otherwise `clip` is filled in after Read. Assemble takes a null clip as a failure and logs
    // the error.
    struct Entry {
        std::filesystem::path file;
        Recipe recipe;
        AudioClipPtr clip;
        std::string error;
    };
    std::vector<AudioClipPtr> recorded;
    // Names of the recordings kept, which are their file stems. Recipes give way to them.
    std::set<std::string> recordedNames;
    std::vector<Entry> recipes;  // in file order
    std::vector<size_t> toMake;  // those that fit, largest first
};

// Makes no recipe clips: it leaves that to the caller, who goes through toMake. A folder that
// cannot be listed is logged and gives an empty plan.
Plan Read(const std::string& dir, std::int64_t samples) {
    Plan plan;
    std::error_code ec;
    std::vector<std::filesystem::path> files, recordings;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json") files.push_back(it->path());
        else if (SoundBank::IsRecording(it->path().string())) recordings.push_back(it->path());
    }
    if (ec) {
        Log::Error("Sound bank '" + dir + "' cannot be read");
        return plan;
    }
    // A directory lists its files in no set order. Sorting settles which of two equal names wins
    // and which recipes get the budget.
    std::sort(files.begin(), files.end());
    std::sort(recordings.begin(), recordings.end());
    auto stem = [](const std::filesystem::path& p) { return p.stem().string(); };

    // Recordings first: one that decodes stands in for the recipe of its name, which is then not made.
    std::vector<AudioClipPtr> decoded(recordings.size());
    std::vector<std::string> decodeErrors(recordings.size());
    std::vector<size_t> everyRecording(recordings.size());
    for (size_t i = 0; i < recordings.size(); ++i) everyRecording[i] = i;
    // Each job writes to its own index, so no lock is needed; logging waits for the loop below,
    // which runs in file order.
    Parallel(everyRecording, [&](size_t i) { decoded[i] = SoundBank::FromFile(recordings[i].string(), decodeErrors[i]); });
    std::set<std::string> recipeStems;
    for (const auto& r : files) recipeStems.insert(stem(r));
    // Recordings are charged first and are not turned away for size. If they use more than the
    // bank holds, this goes negative and each recipe is refused.
    std::int64_t budget = samples;
    for (size_t i = 0; i < recordings.size(); ++i) {
        const std::string file = recordings[i].filename().string();
        if (!decoded[i]) {
            Log::Error("Sound file " + file + ": " + decodeErrors[i] +
                       (recipeStems.count(stem(recordings[i])) ? "; its recipe is played instead" : "; skipped"));
            continue;
        }
        // Two recordings may share a stem: of "hit.ogg" and "hit.wav" the first in sorted order is
        // kept.
        if (!plan.recordedNames.insert(decoded[i]->name).second) {
            Log::Error("Sound file " + file + ": the name '" + decoded[i]->name + "' is taken; skipped");
            continue;
        }
        budget -= static_cast<std::int64_t>(decoded[i]->pcm.size());
        plan.recorded.push_back(decoded[i]);
    }
    // Matches by the recipe's file stem, before parsing. A recipe whose name inside the file
    // equals a recording's is caught later, in Assemble.
    std::erase_if(files, [&](const std::filesystem::path& p) { return plan.recordedNames.count(stem(p)) > 0; });
    // Sized now, since the workers below hold references to the entries.
    plan.recipes.resize(files.size());
    std::vector<size_t> inOrder(files.size());
    for (size_t i = 0; i < files.size(); ++i) inOrder[i] = i;
    Parallel(inOrder, [&](size_t i) {
        std::string text;
        Plan::Entry& r = plan.recipes[i];
        r.file = files[i];
        if (ReadFile(files[i], text, r.error) && !Parse(text, r.recipe, r.error) && r.error.empty())
            r.error = "cannot be read";
    });
    // The bank's samples are shared out in file order, so the same files always make the same bank.
    for (size_t i = 0; i < files.size(); ++i) {
        Plan::Entry& r = plan.recipes[i];
        if (!r.error.empty()) continue;
        // A recipe that does not fit is passed over, not the end of the sharing. With 100 left,
        // recipes of 60, 50 and 30 give the first and third their place.
        if (r.recipe.samples > budget) {
            r.error = "the sound bank is full (" + std::to_string(samples) + " samples); skipped";
            continue;
        }
        budget -= r.recipe.samples;
        plan.toMake.push_back(i);
    }
    // Largest first (the music), so the workers finish together.
    std::stable_sort(plan.toMake.begin(), plan.toMake.end(), [&](size_t a, size_t b) {
        // This orders the making alone; Assemble walks `recipes`, so the clips stay in file order.
        return plan.recipes[a].recipe.samples > plan.recipes[b].recipe.samples;
    });
    return plan;
}

// The bank's clips in order: recordings, then the recipes' clips in file order; a recipe that
// failed is logged, and a name already taken is skipped.
std::vector<AudioClipPtr> Assemble(Plan& plan) {
    // Takes the recipe clips out of the plan, so it is called once, after the clips have been
    // made.
    std::vector<AudioClipPtr> clips = plan.recorded;
    std::set<std::string> seen = plan.recordedNames;
    for (Plan::Entry& r : plan.recipes) {
        const std::string file = r.file.filename().string();
        if (!r.clip) {
            Log::Error("Sound recipe " + file + ": " + r.error);
            continue;
        }
        // Not logged, because a recording replacing a recipe is intended; two recipes with one
        // name are logged below.
        if (plan.recordedNames.count(r.clip->name)) continue;  // a recording of that name stands in for it
        if (!seen.insert(r.clip->name).second) {
            Log::Error("Sound recipe " + file + ": the name '" + r.clip->name + "' is taken; skipped");
            continue;
        }
        clips.push_back(std::move(r.clip));
    }
    return clips;
}

// The content's bank, made once per process. The effects are made together as it is first needed;
// each piece of music is made the first time something asks for it, so that only the music that
// plays takes room. In the background (SoundBank::MakeInBackground) the effects start at once on a
// worker thread and music asked for is made there while the game goes on.
class DefaultBank {
public:
    // A function-local static: it is built on first use, by one thread even if several call, and
    // destroyed at exit, when its destructor stops the worker.
    static DefaultBank& Get() {
        static DefaultBank bank;
        return bank;
    }

    // The flag is set under the lock so that the worker cannot miss it between testing its
    // condition and going to sleep. The join waits for a build or a piece under way to finish.
    ~DefaultBank() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
    }

    void MakeInBackground() {
        const std::lock_guard lock(mutex_);
        // Does nothing once reading has begun in any way. If Clips came first, there is no worker
        // and music is made on the thread that asks for it.
        if (background_ || state_ != State::Unread) return;
        background_ = true;
        state_ = State::Reading;
        // The folder is found here: the environment is read on the thread that may change it.
        worker_ = std::thread([this, dir = SoundBank::DefaultDir()] { Work(dir); });
    }

    // Every clip, the effects made (waits for them); music may still be pending.
    const std::vector<AudioClipPtr>& Clips() {
        std::unique_lock lock(mutex_);
        if (state_ == State::Unread) {
            // Claimed before the lock is let go, so that one thread builds and the others wait
            // below. The lock must go because Build takes it to publish its result.
            state_ = State::Reading;
            lock.unlock();
            Build(SoundBank::DefaultDir());
            lock.lock();
        }
        // Also waits for a build on the worker thread. The reference can be read without the lock
        // afterwards, because clips_ is not changed once the state is Read.
        wake_.wait(lock, [&] { return state_ == State::Read; });
        return clips_;
    }

    // Has the samples of `clip`, a piece of this bank's music, made: queued for the worker in
    // the background, else now on this thread. Nothing for a clip made already or under way.
    void Make(const AudioClip& clip) {
        Piece* piece = nullptr;
        {
            const std::lock_guard lock(mutex_);
            for (Piece& p : music_)
                if (p.clip.get() == &clip && !p.asked) piece = &p;
            // Leaves for an effect, a recording, a clip from elsewhere and music that was already
            // asked for. The last may still be under way when this returns.
            if (!piece) return;
            // Set under the lock and not cleared again, so two threads asking at once make the
            // piece a single time.
            piece->asked = true;
            if (background_) {
                queue_.push_back(piece);
                wake_.notify_all();
                return;
            }
        }
        // Outside the lock, since synthesis is slow. This path is taken when there is no worker,
        // and the samples are made before it returns.
        MakeMusic(*piece);
    }

private:
    // Moves one way, from Unread through Reading to Read, and is guarded by the mutex.
    enum class State { Unread, Reading, Read };
    struct Piece {
        // The same object the bank's list holds as const; filling it here gives the samples to
        // everyone who has the clip.
        std::shared_ptr<AudioClip> clip;
        Recipe recipe;
        std::string file;
        bool asked = false;
    };

    // Works on locals without the lock and takes it at the end to publish everything together, so
    // others see either nothing or the whole bank.
    void Build(const std::string& dir) {
        Plan plan = Read(dir, SoundBank::kMaxBankSamples);
        std::vector<size_t> effects;
        std::vector<Piece> music;
        for (size_t i : plan.toMake) {
            Plan::Entry& r = plan.recipes[i];
            if (const auto* m = std::get_if<MusicRecipe>(&r.recipe.what)) {
                r.clip = AudioClip::CreatePending(m->name, m->sampleRate, 1, m->loop);
                // The recipe is copied because the plan ends with this function, while the music
                // may be made much later.
                music.push_back({std::const_pointer_cast<AudioClip>(r.clip), r.recipe, r.file.filename().string()});
            } else {
                effects.push_back(i);
            }
        }
        // Effects keep the order of toMake, the largest first. Each job fills the clip or the
        // error of its own entry.
        Parallel(effects, [&](size_t i) { plan.recipes[i].clip = MakeClip(plan.recipes[i].recipe, plan.recipes[i].error); });
        std::vector<AudioClipPtr> clips = Assemble(plan);
        // Only the music that took its name in the bank is ever made.
        std::erase_if(music, [&](const Piece& p) { return std::find(clips.begin(), clips.end(), p.clip) == clips.end(); });
        {
            const std::lock_guard lock(mutex_);
            clips_ = std::move(clips);
            music_ = std::move(music);
            state_ = State::Read;
        }
        wake_.notify_all();
    }

    // Fills the clip even when synthesis fails, with no samples then, so it does not stay pending.
    // Runs without the lock; the `asked` flag keeps a second thread off the same piece.
    static void MakeMusic(Piece& piece) {
        std::string error;
        const AudioClipPtr made = MakeClip(piece.recipe, error);
        if (!made) Log::Error("Sound recipe " + piece.file + ": " + error);
        // The clip just made is this function's own: its samples move over.
        piece.clip->Fill(made ? std::move(std::const_pointer_cast<AudioClip>(made)->pcm) : std::vector<std::int16_t>());
    }

    // Builds the bank first, then makes queued music one piece at a time until the bank is
    // destroyed.
    void Work(const std::string& dir) {
        Build(dir);
        for (;;) {
            Piece* piece = nullptr;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                // Stopping comes before the queue: pieces still waiting at exit are dropped.
                if (stopping_) return;
                piece = queue_.front();
                queue_.pop_front();
            }
            // The lock is free here, so Make can queue more music while a piece is being
            // synthesised.
            MakeMusic(*piece);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    State state_ = State::Unread;
    bool background_ = false;
    bool stopping_ = false;
    std::vector<AudioClipPtr> clips_;
    std::vector<Piece> music_;  // not resized once read: the queue points into it
    std::deque<Piece*> queue_;
    std::thread worker_;
};

}  // namespace

// Makes music at once along with the effects, unlike DefaultBank, so every clip it returns from a
// recipe already has its samples.
std::vector<AudioClipPtr> SoundBank::Synthesise(const std::string& dir, std::int64_t samples) {
    Plan plan = Read(dir, samples);
    Parallel(plan.toMake, [&](size_t i) { plan.recipes[i].clip = MakeClip(plan.recipes[i].recipe, plan.recipes[i].error); });
    return Assemble(plan);
}

// Returns how many clips were registered; files that failed or were skipped are not counted.
int SoundBank::LoadDirectory(const std::string& dir, std::int64_t samples) {
    const std::vector<AudioClipPtr> clips = Synthesise(dir, samples);
    for (const AudioClipPtr& clip : clips) AudioClip::Register(clip);
    return static_cast<int>(clips.size());
}

std::string SoundBank::DefaultDir() { return ContentPath::DefaultDir() + "/sounds"; }

// The first call waits until the effects are made; later ones just register the same clips again.
// Music is registered too, but may still be without samples until Make is called for it.
int SoundBank::LoadDefault() {
    // Synthesis takes a while and its clips depend on nothing but the recipe files, so the
    // content's bank is made once per process and registered in every run that asks for it.
    const std::vector<AudioClipPtr>& clips = DefaultBank::Get().Clips();
    for (const AudioClipPtr& clip : clips) AudioClip::Register(clip);
    return static_cast<int>(clips.size());
}

void SoundBank::MakeInBackground() { DefaultBank::Get().MakeInBackground(); }

// Acts on music of the default bank; clips from LoadDirectory, FromFile or FromJson are not found
// there and are left as they are.
void SoundBank::Make(const AudioClip& clip) { DefaultBank::Get().Make(clip); }

}  // namespace rt
