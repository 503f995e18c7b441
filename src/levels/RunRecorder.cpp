// Seeding, recording and keeping the best endless run.
#include "levels/RunRecorder.h"

#include "climb/PlayerEntity.h"
#include "climb/PlayerHeightReader.h"
#include "core/Mediator.h"
#include "levels/DailyTower.h"
#include "levels/RunReplay.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

#include <charconv>
#include <cmath>

namespace {
// Records a run from Awake to Finish and stores it if it beats the kept best. Awake fixes the
// mode, date and seed and starts the recorder, Start notes the height and time that climbed and
// elapsed measure from, and Update samples the avatar's height into track_. Finish, reached by
// death, destruction or quitting, stops the recorder before KeepIfBest writes the recording and
// the ghost as two saved strings. LoadGhost parses the second one back.
const bool registered = rt::RegisterComponent<RunRecorder>("RunRecorder")
                            .Field("keepBest", &RunRecorder::keepBest)
                            .Field("dailySeed", &RunRecorder::dailySeed)
                            .Field("sampleSeconds", &RunRecorder::sampleSeconds)
                            .Done();

// A kept best larger than this is not stored (a run of many hours); the log says so.
constexpr size_t kMaxStoredBytes = 48u << 20;

// std::to_chars gives the shortest text that reads back as the same float, whatever the locale:
// 0.1f becomes "0.1".
std::string Number(float v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : "0";
}

std::optional<float> ReadNumber(std::string_view w) {
    float v = 0.f;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // The whole word must be a number, so "1.5x" fails; "inf" and "nan" do parse, and the isfinite
    // test refuses them.
    if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::string RunRecorder::BestRunKey(std::string_view mode) { return "best_run." + std::string(mode); }
std::string RunRecorder::BestGhostKey(std::string_view mode) { return "best_ghost." + std::string(mode); }

bool RunRecorder::KeptOutOfRecordings(std::string_view key) {
    // The kept runs would nest in every new one; the device identifier the metrics server gave
    // says who played, and a run needs neither.
    return key.starts_with("best_run.") || key.starts_with("best_ghost.") || key == "did";
}

void RunRecorder::Awake() {
    current_ = this;
    mode_ = rt::Engine::Get().activeSceneName();
    if (dailySeed) {
        date_ = DailyTower::Today();
        seed_ = DailyTower::SeedFor(date_).value_or(0);
        rt::Random::Seed(seed_);
    }
    // Only a daily run names its seed. The empty text of any other run fails to parse in
    // RunReplay::Begin, which then leaves the random numbers unseeded.
    rt::Recording start = RunReplay::StartOf(mode_, dailySeed ? std::to_string(seed_) : "");
    if (!date_.empty()) start.Set("date", date_);
    track_.reserve(4096);
    recorder_.Start(std::move(start));
    // Into this recording and any other that listens; from the recording when one is replayed.
    rt::RunRandom::Begin();
}

void RunRecorder::Start() {
    startHeight_ = PlayerHeightReader::PlayerMaxHeight();
    startTime_ = rt::Time::time();
}

float RunRecorder::climbed() const { return PlayerHeightReader::PlayerMaxHeight() - startHeight_; }
float RunRecorder::elapsed() const { return rt::Time::time() - startTime_; }

void RunRecorder::Update() {
    if (finished_) return;
    const Mediator* m = Mediator::Instance();
    const PlayerEntity* p = m ? m->Player.get() : nullptr;
    if (!p) return;
    sampleClock_ += rt::Time::deltaTime();
    // The floor keeps the loop below from running forever on a step of zero; KeepIfBest writes the
    // interval with the same floor, so the ghost's pace matches the samples.
    const float step = std::max(sampleSeconds, 0.01f);
    // The first sample is taken at once and spends no time from the clock. Later, with a step of
    // 0.1 and 0.016 on the clock, a slow frame of 0.25 makes 0.266: two samples of the same height
    // are added and 0.066 is carried over.
    while (sampleClock_ >= step || track_.empty()) {
        if (!track_.empty()) sampleClock_ -= step;
        track_.push_back(p->transform().position().y);
        if (sampleClock_ < step) break;
    }
    // Tested after sampling, so that a sample due in the frame of death still joins the track.
    if (p->m_IsDead) Finish();
}

void RunRecorder::Finish() {
    // Death is usually followed by OnDestroy or OnApplicationQuit, which call this again; only the
    // first call counts.
    if (finished_) return;
    finished_ = true;
    recorder_.Stop();
    // Another recorder's Awake may have taken the slot since, and its entry must stay.
    if (current_.get() == this) current_.reset();
    if (keepBest) KeepIfBest();
}

void RunRecorder::KeepIfBest() {
    const float height = climbed();
    // Written as a negation so that a NaN height is refused too.
    if (!(height > 0.f)) return;
    const std::optional<Ghost> best = LoadGhost(mode_);
    // A daily best counts for its own day only.
    if (best && best->date == date_ && best->climbed >= height) return;
    rt::Recording& rec = recorder_.recording();
    rec.Set("climbed", Number(height));
    rec.SetTrack("ghost_y", track_);
    const std::string text = rec.Serialize();
    if (text.size() > kMaxStoredBytes) {
        rt::Log::Info("The best run's recording is too long to keep (" + std::to_string(text.size()) + " bytes)");
        // Emptied rather than left alone, since the old recording would no longer match the new
        // ghost written below.
        rt::Prefs::SetString(BestRunKey(mode_), "");
    } else {
        rt::Prefs::SetString(BestRunKey(mode_), text);
    }
    // The word order is the one LoadGhost expects: "1", date, interval, height climbed, samples.
    // An empty date is written as "-" because the parser skips empty words, and the later ones
    // would shift down by one.
    std::string ghost = "1 " + (date_.empty() ? std::string("-") : date_) + " " + Number(std::max(sampleSeconds, 0.01f)) +
                        " " + Number(height);
    // Hundredths are enough for the path and keep the text short: 12.3456 is stored as 12.35.
    for (float y : track_) ghost += " " + Number(std::round(y * 100.f) / 100.f);
    rt::Prefs::SetString(BestGhostKey(mode_), ghost);
    rt::Log::Info("New best " + mode_ + " run: " + Number(height) + " climbed");
}

std::optional<RunRecorder::Ghost> RunRecorder::LoadGhost(std::string_view mode) {
    const std::string text = rt::Prefs::GetString(BestGhostKey(mode));
    if (text.empty()) return std::nullopt;
    // The words are views into `text`, so it must outlive them; the date is copied into the ghost
    // for that reason.
    std::vector<std::string_view> words;
    std::string_view rest(text);
    while (!rest.empty()) {
        const size_t sp = rest.find(' ');
        if (sp != 0) words.push_back(rest.substr(0, sp));
        if (sp == std::string_view::npos) break;
        rest.remove_prefix(sp + 1);
    }
    const auto bad = [&]() -> std::optional<Ghost> {
        rt::Log::Error("The kept best " + std::string(mode) + " run's path is damaged; no ghost");
        return std::nullopt;
    };
    if (words.size() < 4 || words[0] != "1") return bad();
    Ghost g;
    if (words[1] != "-") g.date = std::string(words[1]);
    auto interval = ReadNumber(words[2]);
    auto climbed = ReadNumber(words[3]);
    if (!interval || *interval <= 0.f || !climbed) return bad();
    g.interval = *interval;
    g.climbed = *climbed;
    g.heights.reserve(words.size() - 4);
    for (size_t i = 4; i < words.size(); ++i) {
        auto y = ReadNumber(words[i]);
        // One unreadable sample discards the whole ghost, since dropping it alone would shift the
        // timing of those after it.
        if (!y) return bad();
        g.heights.push_back(*y);
    }
    return g;
}
