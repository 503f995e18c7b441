// Works a menu from the keyboard and a game controller: the arrow keys, the d-pad and the left
// stick move a focus between the shown panel's controls (to the nearest one that way), Return or
// the pad's A clicks the focused control, Escape or the pad's B fires the panel's cancel event.
// A frame drawn around the focused control shows it once the keys or the pad are used; the mouse
// hides it again. Of several panels shown, the one shown last takes the keys.
#pragma once

#include "runtime/scene/Color.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Event.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/Selectable.h"

#include <glm/vec2.hpp>

namespace rt {

class MenuPanel : public Component {
public:
    // Focused when the panel shows; empty: the control nearest the panel's upper left.
    Ref<Selectable> firstSelected;
    Event onCancel;
    // Escape fires onCancel; off where Escape already means something (the pause key).
    bool cancelOnEscape = true;
    Color focusColor{1.f, 0.82f, 0.2f, 1.f};
    float focusWidth = 4.f;  // canvas units

    MenuPanel() = default;
    // A copy keeps the settings, not the focus.
    MenuPanel(const MenuPanel& other);

    // The panel that takes the keys now, or null.
    static MenuPanel* Top();
    // While held no panel acts on keys or the pad (a control is waiting for a key to bind).
    static void HoldKeys(bool held);

    Selectable* focused() const { return focused_.get(); }
    bool focusShown() const { return shown_ && focused_; }
    // Moves the focus to `s` and shows it.
    void Focus(Selectable* s);
    // One step of the focus toward `direction` (screen axes, y up); stays when nothing lies that way.
    void Move(glm::vec2 direction);
    // Clicks the focused control.
    void Submit();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Handle(glm::vec2 dir, bool submit, bool cancel);
    Selectable* FirstCandidate();
    bool Candidate(Selectable& s) const;
    void Collect(GameObject& object, std::vector<Selectable*>& out) const;
    // The stick as a direction of at most one step per repeat.
    glm::vec2 StickStep();

    Ref<Selectable> focused_;
    bool shown_ = false;
    glm::vec2 lastMouse_{-1.f};
    glm::vec2 stickHeld_{0.f};
    float stickWait_ = 0.f;
    bool fieldWasFocused_ = false;
};

// Draws the frame around its panel's focused control (made by the panel as its last child).
class FocusFrame : public Graphic {
public:
    Ref<MenuPanel> panel;
    FocusFrame() { raycastTarget = false; }
    void Emit(std::vector<Quad2D>& out, const Rect& pixels, glm::vec2 scale) override;
};

}  // namespace rt
