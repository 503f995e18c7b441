// The character's name as a player types it: the input, cut into frames at NUL bytes, is typed into
// a name field like the character-creation one (16 code points; '\b' deletes, 0x01 and 0x02 press
// the left and right arrows), then stored as a new character's name and read back as the game reads
// it. What the store holds must be well-formed UTF-8 without control characters, within its length,
// and shown in a label without a crash.
#include "character/CharacterCreationContinue.h"
#include "core/ConstStrings.h"
#include "core/StoredValues.h"
#include "runtime/input/Input.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

rt::GameObject* Element(const std::string& name, rt::GameObject* parent) {
    auto* go = rt::GameObject::Create(name, &parent->transform());
    auto* r = go->AddComponent<rt::RectTransform>();
    r->anchorMin = r->anchorMax = r->pivot = {0.f, 0.f};
    r->sizeDelta = {300.f, 40.f};
    return go;
}

bool Sound(std::string_view name) {
    for (std::size_t at = 0; at < name.size();) {
        std::size_t length = 0;
        if (!rt::Utf8::Valid(name, at, length)) return false;
        const char32_t cp = rt::Utf8::Next(name, at);
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rt::Log::SetQuiet(true);
    const std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Prefs::Install(store.get());
    {
        rt::Engine engine;
        rt::Input::Reset();
        auto* canvasObject = rt::GameObject::Create("Canvas");
        canvasObject->AddComponent<rt::Canvas>();
        auto* fieldObject = Element("Name", canvasObject);
        auto* field = fieldObject->AddComponent<rt::InputField>();
        field->characterLimit = 16;
        field->textComponent = Element("Text", fieldObject)->AddComponent<rt::Text>();
        field->ActivateInputField();
        engine.Step();

        const std::string_view input(reinterpret_cast<const char*>(data), size);
        for (std::size_t start = 0; start <= input.size();) {
            std::size_t end = input.find('\0', start);
            if (end == std::string_view::npos) end = input.size();
            std::string typed;
            for (char c : input.substr(start, end - start)) {
                if (c == '\x01') rt::Input::SetKey(rt::Key::LeftArrow, true);
                else if (c == '\x02') rt::Input::SetKey(rt::Key::RightArrow, true);
                else typed += c;
            }
            rt::Input::AddText(typed);
            engine.Step();
            rt::Input::SetKey(rt::Key::LeftArrow, false);
            rt::Input::SetKey(rt::Key::RightArrow, false);
            start = end + 1;
        }
        if (rt::Utf8::CodePointCount(field->text) > 16) __builtin_trap();
        if (CharacterCreationContinue::IsValidName(field->text, "Enter a name")) {
            CharacterCreationContinue::StoreNewCharacter(field->text);
            const std::string stored = StoredValues::GetString(ConstStrings::CharacterName);
            if (!Sound(stored) || stored.size() > 64) __builtin_trap();
            field->textComponent->text = stored;
            engine.Step();
        }
        rt::Input::Reset();
    }
    rt::Prefs::Install(nullptr);
    return 0;
}
