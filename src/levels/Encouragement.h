// One encouraging message on the loading screen, chosen by where the player is going: one list
// before the first level is done (and for the endless climb), one before the first dragon, one
// after it. Each list's messages are scene objects; the chosen one is shown.
#pragma once

#include <string>
#include <vector>

#include "runtime/scene/Component.h"

class Encouragement : public rt::Component {
public:
    enum class List { PreLevelCompletion, PreDragon, AfterDragon };

    std::vector<rt::Ref<rt::GameObject>> m_PreLevelCompletionEncouragements;
    std::vector<rt::Ref<rt::GameObject>> m_PreDragonEncouragements;
    std::vector<rt::Ref<rt::GameObject>> m_AfterDragonEncouragements;
    int m_RandomNumber = 0;
    std::string m_DestinationLevel;

    void Start() override;

    static List ListFor(const std::string& destination);
    // The list of the three for `destination`.
    template <class L>
    static const L& ListOf(const std::string& destination, const L& preLevelCompletion, const L& preDragon,
                           const L& afterDragon) {
        switch (ListFor(destination)) {
            case List::PreLevelCompletion: return preLevelCompletion;
            case List::PreDragon: return preDragon;
            case List::AfterDragon: break;
        }
        return afterDragon;
    }
    // Uniform over 0 .. size - 2: the last entry of a list of two or more is never drawn, and one
    // entry gives 0. -1 for an empty list.
    static int DrawIndex(size_t size);
};
