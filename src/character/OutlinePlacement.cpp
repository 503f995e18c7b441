// Placing highlights.
#include "character/OutlinePlacement.h"

#include <string>

#include "character/GenderTracker.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/RectTransform.h"

namespace OutlinePlacement {

// Resolves which selector a highlight belongs on and moves it there. NameFor gives the name,
// MoveOntoSibling looks it up beside the highlight, and MoveOnto does the move, by anchors when
// both objects have a RectTransform and by world position otherwise.
void MoveOnto(rt::GameObject& highlight, const rt::GameObject& target) {
    auto* mine = highlight.GetComponent<rt::RectTransform>();
    const auto* theirs = target.GetComponent<rt::RectTransform>();
    if (mine && theirs) {
        mine->anchorMin = theirs->anchorMin;
        mine->anchorMax = theirs->anchorMax;
        // The highlight keeps its size and centres on the selector (sizes as point anchors give them).
        const glm::vec2 half(0.5f);
        // With equal anchors, a selector at x 100 with pivot 0 and width 80 has its centre at 140.
        // A highlight 100 wide with pivot 1 then gets x 190, and its own centre is 190 - 50 = 140.
        mine->anchoredPosition = theirs->anchoredPosition + (half - theirs->pivot) * theirs->sizeDelta -
                                 (half - mine->pivot) * mine->sizeDelta;
        return;
    }
    const glm::vec3 to = target.transform().position();
    glm::vec3 at = highlight.transform().position();
    at.x = to.x;
    at.y = to.y;
    highlight.transform().SetPosition(at);
}

bool MoveOntoSibling(rt::GameObject& highlight, std::string_view targetName) {
    rt::Transform* parent = highlight.transform().parent();
    rt::Transform* target = nullptr;
    if (parent)
        for (rt::Transform* t : parent->children())
            if (t->gameObject().name == targetName && &t->gameObject() != &highlight) {
                // The first match in child order wins when names repeat.
                target = t;
                break;
            }
    if (!target) {
        rt::Log::Error("Highlight '" + highlight.name + "': no selector named '" + std::string(targetName) +
                       "' beside it");
        // The highlight has not been touched at this point, so it stays on its former place.
        return false;
    }
    MoveOnto(highlight, target->gameObject());
    return true;
}

std::string_view NameFor(const char* key, std::string_view maleDefault, std::string_view femaleDefault,
                         std::string& storage) {
    // Presence of the key decides, not its content: the gender default serves only while nothing
    // is stored.
    if (rt::Prefs::HasKey(key)) {
        // The caller's string holds the text because the result is a view, valid only while that
        // string lives unchanged.
        storage = rt::Prefs::GetString(key, "");
        return storage;
    }
    return GenderTracker::StoredIsFemale() ? femaleDefault : maleDefault;
}

}  // namespace OutlinePlacement
