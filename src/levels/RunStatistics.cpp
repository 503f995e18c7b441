// A run's share of the statistics.
#include "levels/RunStatistics.h"

#include "climb/PlayerEntity.h"
#include "climb/PlayerHeightReader.h"
#include "climb/RunRecap.h"
#include "core/GameStatistics.h"
#include "core/Mediator.h"
#include "levels/RunRecorder.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

namespace {
// Feeds a run's figures into GameStatistics. Start notes the mode, date and starting height and
// counts the run; Update adds playing time while the player lives, counts the death with its
// cause, and flushes at intervals. EndRun offers the height and flushes one last time.
const bool registered =
    rt::RegisterComponent<RunStatistics>("RunStatistics").Field("flushSeconds", &RunStatistics::flushSeconds).Done();
}

void RunStatistics::Start() {
    started_ = true;
    mode_ = rt::Engine::Get().activeSceneName();
    // Without a recorder the date stays empty, and OfferHeight then reports to the mode's best
    // alone.
    if (const RunRecorder* run = RunRecorder::Current()) date_ = run->date();
    startHeight_ = PlayerHeightReader::PlayerMaxHeight();
    RunRecap::Reset();
    GameStatistics::Add(GameStatistics::kRuns);
}

void RunStatistics::Update() {
    const Mediator* m = Mediator::Instance();
    const PlayerEntity* p = m ? m->Player.get() : nullptr;
    // Scaled time adds nothing while the time scale is zero, whereas the flush clock below runs on
    // unscaled time and keeps going.
    if (p && !p->m_IsDead) GameStatistics::Add(GameStatistics::kTimePlayed, rt::Time::deltaTime());
    // m_IsDead can stay true for many frames, so the flag keeps the death from being counted
    // again.
    if (p && p->m_IsDead && !deathCounted_) {
        deathCounted_ = true;
        switch (RunRecap::cause()) {
            case RunRecap::Cause::Rock: GameStatistics::Add(GameStatistics::kDeathsRock); break;
            case RunRecap::Cause::Lava: GameStatistics::Add(GameStatistics::kDeathsLava); break;
            case RunRecap::Cause::Fall: GameStatistics::Add(GameStatistics::kDeathsFall); break;
        }
        OfferHeight();
        GameStatistics::Flush();
        sinceFlush_ = 0.f;
    }
    sinceFlush_ += rt::Time::unscaledDeltaTime();
    if (sinceFlush_ >= flushSeconds) {
        sinceFlush_ = 0.f;
        GameStatistics::Flush();
    }
}

void RunStatistics::OfferHeight() {
    const float climbed = PlayerHeightReader::PlayerMaxHeight() - startHeight_;
    GameStatistics::OfferHeight(mode_, climbed);
    if (!date_.empty()) GameStatistics::OfferHeight(DailyMode(mode_, date_), climbed);
}

void RunStatistics::EndRun() {
    // Destruction and quitting can both arrive, and a component that never started has no starting
    // height to measure from.
    if (ended_ || !started_) return;
    ended_ = true;
    OfferHeight();
    GameStatistics::Flush();
}
