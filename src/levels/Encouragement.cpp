// Choosing an encouragement.
#include "levels/Encouragement.h"

#include "levels/Loading.h"
#include "runtime/log/Log.h"
#include "runtime/random/Random.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// On the loading screen, Start copies the shared destination from Loading, has ListOf pick one of
// three message lists through ListFor, and shows one random entry. The destination must therefore
// be set before this screen starts.
const bool registered =
    rt::RegisterComponent<Encouragement>("Encouragement")
        .Field("m_PreLevelCompletionEncouragements", &Encouragement::m_PreLevelCompletionEncouragements)
        .Field("m_PreDragonEncouragements", &Encouragement::m_PreDragonEncouragements)
        .Field("m_AfterDragonEncouragements", &Encouragement::m_AfterDragonEncouragements)
        .Done();
}

// Exact names only: "Level_5", "MainMenu" or an unknown name all fall through to AfterDragon.
Encouragement::List Encouragement::ListFor(const std::string& destination) {
    if (destination == "Endless" || destination == "Level_1") return List::PreLevelCompletion;
    if (destination == "Level_2" || destination == "Level_3" || destination == "Level_4") return List::PreDragon;
    return List::AfterDragon;
}

int Encouragement::DrawIndex(size_t size) {
    // Tested first, since an empty list would otherwise ask for a range from 0 to -1.
    if (size == 0) return -1;
    return rt::Random::Range(0, static_cast<int>(size) - 1);
}

void Encouragement::Start() {
    m_DestinationLevel = Loading::m_DestinationLevel;
    const auto& list = ListOf(m_DestinationLevel, m_PreLevelCompletionEncouragements, m_PreDragonEncouragements,
                              m_AfterDragonEncouragements);
    m_RandomNumber = DrawIndex(list.size());
    if (m_RandomNumber < 0) {
        rt::Log::Error("Encouragement on '" + gameObject().name + "': no encouragement for '" + m_DestinationLevel + "'");
        return;
    }
    // An empty reference in the list shows no message and logs nothing.
    if (const auto& chosen = list[static_cast<size_t>(m_RandomNumber)]) chosen->SetActive(true);
}
