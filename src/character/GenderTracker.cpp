// The current gender and its change event.
#include "character/GenderTracker.h"

#include <algorithm>

#include "core/ConstStrings.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered =
    rt::RegisterEnum<GenderTracker::Genders>("Genders", {{"Male", 0}, {"Female", 1}}) &&
    rt::RegisterComponent<GenderTracker>("GenderTracker")
        .Method("SetGender", static_cast<void (GenderTracker::*)(int)>(&GenderTracker::SetGender))
        .Done();
}  // namespace

int GenderChangeEvent::Add(std::function<void()> handler) {
    const int token = nextToken_++;
    handlers_.emplace_back(token, std::move(handler));
    return token;
}

void GenderChangeEvent::Remove(int token) {
    std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
}

void GenderChangeEvent::Raise() const {
    // A copy: handlers may subscribe or unsubscribe (a screen closing) while they are told. One
    // removed meanwhile is not called; one added meanwhile waits for the next change.
    const auto handlers = handlers_;
    for (const auto& [token, handler] : handlers) {
        const bool stillThere = std::any_of(handlers_.begin(), handlers_.end(),
                                            [t = token](const auto& h) { return h.first == t; });
        if (stillThere && handler) handler();
    }
}

void GenderTracker::gender(Genders value) {
    gender_ = value;
    rt::Prefs::SetInt(ConstStrings::CharacterGender, static_cast<int>(value));
    OnGenderChange.Raise();
}

void GenderTracker::Start() {
    const int stored = rt::Prefs::GetInt(ConstStrings::CharacterGender, ConstStrings::Male);
    if (stored == ConstStrings::Female)
        gender(Genders::Female);
    else if (stored == ConstStrings::Male)
        gender(Genders::Male);
}

bool GenderTracker::StoredIsFemale() {
    return rt::Prefs::GetInt(ConstStrings::CharacterGender, ConstStrings::Male) != ConstStrings::Male;
}
