// Keyboard and controller navigation of menu panels.
#include "runtime/ui/MenuPanel.h"

#include "runtime/input/Input.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rt {
namespace {
// Keeps a list of enabled panels in engine module state and lets only the last one act on input.
// Update gathers stick, arrow keys, d-pad and buttons into one direction plus submit and cancel
// flags, and Handle turns these into focus moves, clicks or the cancel event. The controls to
// choose from are collected afresh from the hierarchy for each move, so nothing needs updating
// when controls come and go. FocusFrame reads the panel's focus when it draws.
const bool registered = RegisterComponent<MenuPanel>("MenuPanel")
                            .Field("firstSelected", &MenuPanel::firstSelected)
                            .Field("onCancel", &MenuPanel::onCancel)
                            .Field("cancelOnEscape", &MenuPanel::cancelOnEscape)
                            .Field("focusColor", &MenuPanel::focusColor)
                            .Field("focusWidth", &MenuPanel::focusWidth)
                            .Done() &&
                        RegisterComponent<FocusFrame>("FocusFrame").Base<Graphic>().Done();

constexpr const char* kFrameName = "MenuFocus";
constexpr float kStickPush = 0.5f;
constexpr float kStickFirstRepeat = 0.35f;
constexpr float kStickRepeat = 0.15f;

// The panels' shared state, kept by the engine so that no test or scene inherits another's.
struct Menus {
    std::vector<MenuPanel*> shown;  // oldest first
    std::int64_t handledFrame = -1;  // one keypress works one panel
    bool held = false;
    std::int64_t releasedFrame = -1;
};

Menus* State() {
    Engine* e = Engine::TryGet();
    return e ? &e->ModuleState<Menus>() : nullptr;
}

const Rect* RectOf(const Selectable& s) {
    const auto* r = s.gameObject().GetComponent<RectTransform>();
    return r ? &r->screenRect() : nullptr;
}

bool EditingText() {
    Engine* e = Engine::TryGet();
    UiSystem* ui = e ? e->FindSystem<UiSystem>() : nullptr;
    return ui && ui->focused();
}

}  // namespace

MenuPanel::MenuPanel(const MenuPanel& other)
    : Component(other), firstSelected(other.firstSelected), onCancel(other.onCancel),
      cancelOnEscape(other.cancelOnEscape), focusColor(other.focusColor), focusWidth(other.focusWidth) {}

MenuPanel* MenuPanel::Top() {
    Menus* m = State();
    return m && !m->shown.empty() ? m->shown.back() : nullptr;
}

void MenuPanel::HoldKeys(bool held) {
    Menus* m = State();
    if (!m) return;
    // The key that ends the wait is not the panels' too.
    if (m->held && !held) m->releasedFrame = Time::frameCount();
    m->held = held;
}

void MenuPanel::Awake() {
    // A child that already has this name and a FocusFrame is reused, so no second frame is made.
    // The link to the panel is not a registered field and has to be set here in both cases.
    if (Transform* t = transform().Find(kFrameName))
        if (auto* f = t->gameObject().GetComponent<FocusFrame>()) {
            f->panel = this;
            return;
        }
    GameObject* frame = GameObject::Create(kFrameName, &transform());
    auto* rect = frame->AddComponent<RectTransform>();
    rect->SetStretch();
    frame->AddComponent<FocusFrame>()->panel = this;
}

void MenuPanel::OnEnable() {
    if (Menus* m = State()) {
        // Removed first so that the panel is listed once and moves to the top.
        std::erase(m->shown, this);
        m->shown.push_back(this);
    }
    shown_ = false;
    focused_.reset();
    lastMouse_ = glm::vec2(Input::mousePosition());
}

void MenuPanel::OnDisable() {
    // The list holds raw pointers, so a disabled panel must leave it.
    if (Menus* m = State()) std::erase(m->shown, this);
}

void MenuPanel::Focus(Selectable* s) {
    focused_ = s;
    shown_ = s != nullptr;
}

// A control without a RectTransform or with an empty rectangle is refused; FirstCandidate and Move
// rely on this when they dereference RectOf.
bool MenuPanel::Candidate(Selectable& s) const {
    if (!s.IsInteractable() || !s.gameObject().activeInHierarchy()) return false;
    const Rect* r = RectOf(s);
    return r && r->width > 0.f && r->height > 0.f;
}

void MenuPanel::Collect(GameObject& object, std::vector<Selectable*>& out) const {
    for (const auto& c : object.components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && Candidate(*s)) out.push_back(s);
    for (Transform* child : object.transform().children()) {
        GameObject& go = child->gameObject();
        // A panel inside this one navigates itself.
        if (go.activeSelf() && !go.GetComponent<MenuPanel>()) Collect(go, out);
    }
}

Selectable* MenuPanel::FirstCandidate() {
    if (Selectable* s = firstSelected.get(); s && Candidate(*s)) return s;
    std::vector<Selectable*> all;
    Collect(gameObject(), all);
    Selectable* best = nullptr;
    float bestScore = 0.f;
    for (Selectable* s : all) {
        const glm::vec2 c = RectOf(*s)->center();
        // The lowest score wins, and y points up: (100, 500) scores -900 and beats (100, 400) at
        // -700 and (400, 500) at -600. On a tie the control collected first stays.
        const float score = c.x - 2.f * c.y;  // upper left first, rows before columns
        if (!best || score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    return best;
}

// The direction must not be zero, since it is normalized; Handle checks this. Without a usable
// focus, the first candidate is focused instead of moving.
void MenuPanel::Move(glm::vec2 direction) {
    Selectable* from = focused_.get();
    if (!from || !Candidate(*from)) {
        Focus(FirstCandidate());
        return;
    }
    std::vector<Selectable*> all;
    Collect(gameObject(), all);
    const glm::vec2 origin = RectOf(*from)->center();
    const glm::vec2 dir = glm::normalize(direction);
    Selectable* best = nullptr;
    float bestScore = 0.f;
    for (Selectable* s : all) {
        if (s == from) continue;
        const glm::vec2 d = RectOf(*s)->center() - origin;
        const float along = d.x * dir.x + d.y * dir.y;
        // Skips controls behind the focused one, or no more than a pixel ahead of it along the
        // direction.
        if (along <= 1.f) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Sideways distance counts double, which favours aligned controls: moving right, an offset
        // of (100, 0) scores 100 and beats (60, 40) at 60 + 80 = 140.
        const float score = along + 2.f * across;
        if (!best || score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    Focus(best ? best : from);
}

void MenuPanel::Submit() {
    Selectable* s = focused_.get();
    if (!s || !Candidate(*s)) return;
    // As a pointer would: press, release, click (a text field takes the keyboard on its click).
    Ref<Selectable> keep(s);
    // The press or the release may remove or disable the control, so it is tested again before
    // each later step.
    s->PointerDown();
    if (keep) keep->PointerUp();
    if (keep && keep->IsInteractable()) keep->PointerClick();
}

// A push past half way steps at once, again after 0.35 s and then every 0.15 s while held. The
// larger axis wins, x on a tie. Changing direction or letting go restarts the sequence.
glm::vec2 MenuPanel::StickStep() {
    const glm::vec2 stick(Input::GetGamepadAxis(GamepadAxis::LeftX), Input::GetGamepadAxis(GamepadAxis::LeftY));
    glm::vec2 pushed(0.f);
    if (std::abs(stick.x) >= kStickPush && std::abs(stick.x) >= std::abs(stick.y)) pushed.x = stick.x > 0.f ? 1.f : -1.f;
    else if (std::abs(stick.y) >= kStickPush) pushed.y = stick.y > 0.f ? 1.f : -1.f;
    if (pushed == glm::vec2(0.f)) {
        stickHeld_ = pushed;
        return pushed;
    }
    if (pushed != stickHeld_) {
        stickHeld_ = pushed;
        stickWait_ = kStickFirstRepeat;
        return pushed;
    }
    // Menus run while the game is paused: the wait is in real time.
    stickWait_ -= Time::unscaledDeltaTime();
    if (stickWait_ > 0.f) return glm::vec2(0.f);
    stickWait_ = kStickRepeat;
    return pushed;
}

void MenuPanel::Update() {
    const bool editing = EditingText();
    // The Return that ends a text edit may already have cleared the field's focus by now.
    // Remembering last frame's state keeps that press from also clicking a control.
    const bool wasEditing = fieldWasFocused_;
    fieldWasFocused_ = editing;
    const glm::vec2 mouse(Input::mousePosition());
    if (mouse != lastMouse_ || Input::touchCount() > 0) shown_ = false;  // a pointer took over
    lastMouse_ = mouse;
    // Runs before the early return below, so a stick held while another panel was on top does not
    // count as a new push later.
    const glm::vec2 stick = StickStep();
    Menus* menus = State();
    const std::int64_t frame = Time::frameCount();
    // Top() equal to this panel also means that menus is not null.
    if (Top() != this || menus->handledFrame == frame || menus->held || menus->releasedFrame == frame) return;
    if (focused_ && !Candidate(*focused_)) focused_.reset();

    // Later assignments win: the d-pad over the arrow keys, and those over the stick.
    glm::vec2 dir = stick;
    if (!editing && !wasEditing) {
        if (Input::GetKeyDown(Key::LeftArrow)) dir = {-1.f, 0.f};
        if (Input::GetKeyDown(Key::RightArrow)) dir = {1.f, 0.f};
        if (Input::GetKeyDown(Key::UpArrow)) dir = {0.f, 1.f};
        if (Input::GetKeyDown(Key::DownArrow)) dir = {0.f, -1.f};
    }
    if (Input::GetGamepadButtonDown(GamepadButton::DPadLeft)) dir = {-1.f, 0.f};
    if (Input::GetGamepadButtonDown(GamepadButton::DPadRight)) dir = {1.f, 0.f};
    if (Input::GetGamepadButtonDown(GamepadButton::DPadUp)) dir = {0.f, 1.f};
    if (Input::GetGamepadButtonDown(GamepadButton::DPadDown)) dir = {0.f, -1.f};
    const bool submit = (!editing && !wasEditing && Input::GetKeyDown(Key::Return)) ||
                        Input::GetGamepadButtonDown(GamepadButton::A);
    const bool cancel = (cancelOnEscape && !editing && Input::GetKeyDown(Key::Escape)) ||
                        Input::GetGamepadButtonDown(GamepadButton::B);
    if (dir != glm::vec2(0.f) || submit || cancel) {
        // Marked before Handle, because a click or cancel may put another panel on top whose
        // Update still runs this frame.
        menus->handledFrame = frame;
        Handle(dir, submit, cancel);
    }
    if (focused_ && shown_) focused_->MarkHovered(Time::frameCount());
}

void MenuPanel::Handle(glm::vec2 dir, bool submit, bool cancel) {

    if (dir != glm::vec2(0.f)) {
        // The first press only shows where the focus is.
        if (!shown_ || !focused_) Focus(focused_ ? focused_.get() : FirstCandidate());
        else Move(dir);
    }
    if (submit) {
        // With nothing focused, a submit only picks the first control; it takes another one to
        // click it.
        if (!focused_) Focus(FirstCandidate());
        else {
            shown_ = true;
            Submit();
        }
    }
    if (cancel) onCancel.Invoke();
}

void FocusFrame::Emit(std::vector<Quad2D>& out, const Rect&, glm::vec2 scale) {
    MenuPanel* p = panel.get();
    if (!p || !p->focusShown()) return;
    Selectable* s = p->focused();
    if (!s || !s->gameObject().activeInHierarchy()) return;
    const Rect* r = RectOf(*s);
    if (!r) return;
    // Canvas units to pixels, at least one: a width of 4 at scale 1.5 gives 6.
    const float w = std::max(1.f, p->focusWidth * std::abs(scale.x));
    const glm::vec2 lo = r->min() - glm::vec2(w), hi = r->max() + glm::vec2(w);
    const Color c{p->focusColor.r, p->focusColor.g, p->focusColor.b, p->focusColor.a * drawColor().a};
    const auto bar = [&](glm::vec2 a, glm::vec2 b) {
        Quad2D& q = out.emplace_back();
        q.min = a;
        q.max = b;
        q.color = c;
    };
    // The side bars stop short of the top and bottom ones, so a translucent colour is not laid
    // twice at the corners. With w = 4 around (100, 100) to (200, 140), the bottom bar covers y 96
    // to 100 and the sides y 100 to 140.
    bar(lo, {hi.x, lo.y + w});
    bar({lo.x, hi.y - w}, hi);
    bar({lo.x, lo.y + w}, {lo.x + w, hi.y - w});
    bar({hi.x - w, lo.y + w}, {hi.x, hi.y - w});
}

}  // namespace rt
