// Labels from the text table.
#include "core/LocalizedText.h"

#include "runtime/data/StringTable.h"
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Text.h"

namespace {
const bool registered = rt::RegisterComponent<LocalizedText>("LocalizedText").Field("key", &LocalizedText::key).Done();
}

void LocalizedText::Awake() { Refresh(); }

void LocalizedText::OnEnable() {
    if (shownRevision_ != rt::StringTable::revision()) Refresh();
}

void LocalizedText::Refresh() {
    shownRevision_ = rt::StringTable::revision();
    // A template's label that a scene gave no key keeps the text it was given.
    if (key.empty()) return;
    auto* label = GetComponent<rt::Text>();
    if (!label) {
        rt::Log::Error("LocalizedText on '" + gameObject().name + "': no Text on its object");
        return;
    }
    label->SetText(rt::StringTable::Get(key));
}

void LocalizedText::RefreshAll() {
    if (rt::Engine* e = rt::Engine::TryGet())
        for (LocalizedText* t : e->FindObjectsOfType<LocalizedText>()) t->Refresh();
}
