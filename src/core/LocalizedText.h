// Puts the text of a key of the text table into the label on its object, in the player's
// language, and again whenever the language changes. Without a key the label keeps its own text.
#pragma once

#include "runtime/scene/Component.h"

#include <string>

class LocalizedText : public rt::Component {
public:
    std::string key;

    void Awake() override;
    void OnEnable() override;

    // Shows the key's text now.
    void Refresh();
    // Every shown label follows a new language (hidden ones follow when they show).
    static void RefreshAll();

private:
    int shownRevision_ = -1;
};
