// A one-line text entry. A click focuses it; while focused it takes the frame's typed text
// (a backspace deletes the code point before the caret; the arrow keys move the caret; Return
// ends the edit), up to a limit of code points. Its text shows in a Text label; the placeholder
// shows while the text is empty. A press elsewhere or Return ends the edit and fires onEndEdit.
#pragma once

#include "runtime/scene/Event.h"
#include "runtime/ui/Selectable.h"
#include "runtime/ui/Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace rt {

class InputField : public Selectable {
public:
    // The text typed so far. Code may assign it directly; SetText also applies the limit.
    std::string text;
    // Most code points the text may hold; 0 for no limit.
    int characterLimit = 0;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    Color caretColor{0.2f, 0.2f, 0.2f, 1.f};
    float caretWidth = 2.f;      // canvas units
    float caretBlinkRate = 0.85f;  // blinks per second; 0 keeps it lit
    Event onValueChanged;
    Event onEndEdit;

    InputField() = default;
    // A copy keeps the settings, the text and the authored calls; not the focus nor the
    // listeners added by code.
    InputField(const InputField& other);

    // Replaces the text (bad UTF-8 and control characters removed, the limit applied), puts the
    // caret at its end and fires onValueChanged when it changed.
    void SetText(const std::string& value);
    bool isFocused() const { return focused_; }
    // Byte offset of the caret in the text.
    size_t caretPosition() const { return caret_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnEnable() override;
    void OnDisable() override;
    void PointerClick() override { ActivateInputField(); }

    // --- Driven by the UI system.
    void BeginEdit();
    // Fires onEndEdit.
    void EndEdit();
    // Drops the focus without events (the field was disabled).
    void LoseFocus() { focused_ = false; }
    // Applies this frame's typing and keys; true when the edit was ended by Return.
    bool ProcessTyping(std::string_view typed);
    // Puts the text into the label and shows or hides the placeholder.
    void BeforeDraw() override;
    // The caret's quad for the label's last layout, if it shows this frame.
    bool CaretQuad(Quad2D& out) const;

private:
    bool Insert(char32_t cp);
    void ClampCaret();

    bool focused_ = false;
    size_t caret_ = 0;
    float blinkStart_ = 0.f;
    std::string shown_;
    bool shownValid_ = false;
};

}  // namespace rt
