// Showing an encouragement as text.
#include "levels/NewEncouragement.h"

#include "levels/Encouragement.h"
#include "levels/Loading.h"
#include "runtime/log/Log.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Text.h"

namespace {
// Picks one message at random from the list that suits the destination level and shows it in a
// label. Start does it all in one pass: Loading supplies the level, Encouragement chooses among
// the three lists and draws an index, and the parent is switched on only when there is a message
// to show.
const bool registered =
    rt::RegisterComponent<NewEncouragement>("NewEncouragement")
        .Field("m_EncouragementParent", &NewEncouragement::m_EncouragementParent)
        .Field("m_EncouragementText", &NewEncouragement::m_EncouragementText)
        .Field("m_PreLevelCompletionEncouragements", &NewEncouragement::m_PreLevelCompletionEncouragements)
        .Field("m_PreDragonEncouragements", &NewEncouragement::m_PreDragonEncouragements)
        .Field("m_AfterDragonEncouragements", &NewEncouragement::m_AfterDragonEncouragements)
        .Done();
}

void NewEncouragement::Start() {
    m_DestinationLevel = Loading::m_DestinationLevel;
    const auto& list = Encouragement::ListOf(m_DestinationLevel, m_PreLevelCompletionEncouragements,
                                             m_PreDragonEncouragements, m_AfterDragonEncouragements);
    m_RandomNumber = Encouragement::DrawIndex(list.size());
    // A negative index means that nothing was drawn. It must not reach the cast below, which would
    // turn it into a huge index.
    if (m_RandomNumber < 0) {
        rt::Log::Error("NewEncouragement on '" + gameObject().name + "': no encouragement for '" + m_DestinationLevel +
                       "'");
        return;
    }
    if (m_EncouragementParent) m_EncouragementParent->SetActive(true);
    if (m_EncouragementText) m_EncouragementText->SetText(list[static_cast<size_t>(m_RandomNumber)]);
}
