// Text entry: typing, caret and focus.
#include "runtime/ui/InputField.h"

#include "runtime/input/Input.h"
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"
#include "runtime/ui/UiSystem.h"
#include "runtime/ui/Utf8.h"

#include <cmath>

namespace rt {
namespace {
// Edits a UTF-8 string at a byte-offset caret and mirrors it into a label. Activation asks the
// UiSystem for the focus; BeginEdit and EndEdit then switch the editing state. ProcessTyping
// applies the typed text first and the keys after it, and reports whether the edit ended.
// BeforeDraw pushes the text to the label, and CaretQuad reads the label's layout, so the layout
// has to be current by then.
const bool registered = RegisterComponent<InputField>("InputField")
                            .Base<Selectable>()
                            .Field("text", &InputField::text)
                            .Field("characterLimit", &InputField::characterLimit)
                            .Field("textComponent", &InputField::textComponent)
                            .Field("placeholder", &InputField::placeholder)
                            .Field("caretColor", &InputField::caretColor)
                            .Field("caretWidth", &InputField::caretWidth)
                            .Field("caretBlinkRate", &InputField::caretBlinkRate)
                            .Field("onValueChanged", &InputField::onValueChanged)
                            .Field("onEndEdit", &InputField::onEndEdit)
                            .Method("SetText", &InputField::SetText)
                            .Method("ActivateInputField", &InputField::ActivateInputField)
                            .Method("DeactivateInputField", &InputField::DeactivateInputField)
                            .Done();

// Refuses control characters (below 0x20, DEL, 0x80 to 0x9F) and the replacement character. Line
// breaks fall under this too, which keeps the text to one line.
bool Typeable(char32_t cp) {
    return cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0) && cp != Utf8::kReplacement;
}
}  // namespace

InputField::InputField(const InputField& other)
    : Selectable(other), text(other.text), characterLimit(other.characterLimit),
      textComponent(other.textComponent), placeholder(other.placeholder), caretColor(other.caretColor),
      caretWidth(other.caretWidth), caretBlinkRate(other.caretBlinkRate) {
    onValueChanged.calls = other.onValueChanged.calls;
    onEndEdit.calls = other.onEndEdit.calls;
}

void InputField::SetText(const std::string& value) {
    std::string clean;
    size_t count = 0;
    for (size_t pos = 0; pos < value.size();) {
        const size_t start = pos;
        const char32_t cp = Utf8::Next(value, pos);
        if (!Typeable(cp)) continue;
        // Only kept code points count toward the limit: with a limit of 3, "a", newline, "bcd"
        // becomes "abc".
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        clean.append(value, start, pos - start);
        ++count;
    }
    // Set before the equality test, so the caret goes to the end even when the text is unchanged
    // and no event fires.
    caret_ = clean.size();
    if (clean == text) return;
    text = std::move(clean);
    onValueChanged.Invoke();
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    Engine::Get().GetSystem<UiSystem>().Focus(this);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    if (UiSystem* ui = Engine::Get().FindSystem<UiSystem>()) ui->Unfocus(this);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    // Makes the next BeforeDraw fill the label even if the text equals what was last shown.
    shownValid_ = false;
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused_)
        if (Engine* e = Engine::TryGet())
            if (UiSystem* ui = e->FindSystem<UiSystem>()) ui->DropFocus(this);
    // Cleared here as well, since the engine or the UI system may not be there to do it.
    focused_ = false;
}

void InputField::BeginEdit() {
    focused_ = true;
    caret_ = text.size();
    blinkStart_ = Time::realtimeSinceStartup();
}

void InputField::EndEdit() {
    // Cleared before the event, so listeners already see the field as unfocused.
    focused_ = false;
    onEndEdit.Invoke();
}

// Brings the caret back into the text and onto the start of a code point. In a text starting with
// the bytes C3 A9, a caret at 1 sits on a continuation byte (10xxxxxx) and steps back to 0.
void InputField::ClampCaret() {
    if (caret_ > text.size()) caret_ = text.size();
    // Text assigned directly may have moved the code point boundaries.
    while (caret_ > 0 && caret_ < text.size() && (static_cast<unsigned char>(text[caret_]) & 0xC0) == 0x80) --caret_;
}

bool InputField::Insert(char32_t cp) {
    // The limit counts code points while the caret counts bytes. A text already at or over the
    // limit is left as it is.
    if (characterLimit > 0 && Utf8::CodePointCount(text) >= static_cast<size_t>(characterLimit)) return false;
    std::string bytes;
    Utf8::Append(bytes, cp);
    text.insert(caret_, bytes);
    caret_ += bytes.size();
    return true;
}

// A line break stops the loop, so typed characters after it are discarded. However many edits one
// call makes, onValueChanged fires at most once, after all of them and before the caller learns
// that the edit ended.
bool InputField::ProcessTyping(std::string_view typed) {
    ClampCaret();
    bool changed = false, ended = false, dropped = false;
    for (size_t pos = 0; pos < typed.size() && !ended;) {
        size_t len = 0;
        // Asked before Next, which moves pos past the sequence.
        const bool valid = Utf8::Valid(typed, pos, len);
        const char32_t cp = Utf8::Next(typed, pos);
        if (!valid) {
            dropped = true;
        } else if (cp == U'\b') {
            if (caret_ > 0) {
                const size_t start = Utf8::PreviousBoundary(text, caret_);
                text.erase(start, caret_ - start);
                caret_ = start;
                changed = true;
            }
        } else if (cp == U'\r' || cp == U'\n') {
            ended = true;
        } else if (Typeable(cp)) {
            changed |= Insert(cp);
        }
    }
    if (dropped) Log::Error("Input field '" + gameObject().name + "': ignored typed bytes that are not UTF-8");
    if (Input::GetKeyDown(Key::LeftArrow) && caret_ > 0) caret_ = Utf8::PreviousBoundary(text, caret_);
    if (Input::GetKeyDown(Key::RightArrow)) caret_ = Utf8::NextBoundary(text, caret_);
    if (Input::GetKeyDown(Key::Delete) && caret_ < text.size()) {
        text.erase(caret_, Utf8::NextBoundary(text, caret_) - caret_);
        changed = true;
    }
    if (Input::GetKeyDown(Key::Return)) ended = true;
    // Restarts the blink in its lit half, so the caret stays visible during typing.
    if (changed || !typed.empty()) blinkStart_ = Time::realtimeSinceStartup();
    if (changed) onValueChanged.Invoke();
    return ended;
}

void InputField::BeforeDraw() {
    if (Text* label = textComponent.get()) {
        // The label is set only when the text differs from the last one pushed, not on each draw.
        if (!shownValid_ || shown_ != text) {
            shown_ = text;
            shownValid_ = true;
            label->SetText(text);
        }
    }
    if (Graphic* ph = placeholder.get()) {
        const bool show = text.empty();
        if (ph->enabled() != show) ph->SetEnabled(show);
    }
}

bool InputField::CaretQuad(Quad2D& out) const {
    const Text* label = textComponent.get();
    if (!focused_ || !label || !label->atlas()) return false;
    // The caret is lit for the first half of each period: at 0.85 blinks per second a period is
    // about 1.18 s, with about 0.59 s lit.
    if (caretBlinkRate > 0.f) {
        const float period = 1.f / caretBlinkRate;
        const float phase = std::fmod(Time::realtimeSinceStartup() - blinkStart_, period);
        if (phase > period * 0.5f) return false;
    }
    const TextLayout::Caret c = label->layout().CaretAt(std::min(caret_, text.size()));
    // Turns canvas units into pixels by comparing the atlas size with the font size: 30 pixels for
    // a font size of 20 gives 1.5, so a width of 2 becomes 3 pixels. The width never drops below
    // one pixel.
    const float scale = label->layout().lineHeight() > 0.f && label->fontSize > 0
                            ? static_cast<float>(label->atlas()->pixelSize()) / static_cast<float>(label->fontSize)
                            : 1.f;
    out.min = label->layoutOrigin() + c.bottom;
    out.max = out.min + glm::vec2(std::max(1.f, std::round(caretWidth * scale)), c.height);
    out.uvMin = {0.f, 0.f};
    out.uvMax = {1.f, 1.f};
    out.color = caretColor;
    out.texture = nullptr;
    return true;
}

}  // namespace rt
