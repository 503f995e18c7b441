// The input state, built from queued events at each frame start.
#include "runtime/input/Input.h"

#include <algorithm>
#include <array>
#include <variant>

namespace rt {
namespace {

constexpr int kKeys = static_cast<int>(Key::Count);
constexpr int kMouseButtons = 3;

struct KeyEvent { Key key; bool down; };
struct MouseMove { glm::vec2 pos; };
struct MouseFocus { bool inside; };
struct MouseButtonEvent { int button; bool down; };
struct FingerEvent { int id; glm::vec2 pos; int kind; };  // 0 down, 1 move, 2 up
struct TextEvent { std::string text; };
struct ScrollEvent { glm::vec2 notches; };
using Event = std::variant<KeyEvent, MouseMove, MouseFocus, MouseButtonEvent, FingerEvent, TextEvent, ScrollEvent>;

struct State {
    std::array<bool, kKeys> held{}, down{}, up{};
    std::array<bool, kMouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
    glm::vec2 mouse{0.f};
    bool mouseInside = true;
    glm::vec2 scroll{0.f};
    glm::vec3 accel{0.f, 0.f, -1.f};
    std::vector<Touch> touches;
    std::string text;
    std::vector<Event> queue;
};

State& S() {
    static State s;
    return s;
}

int Index(Key k) { return std::clamp(static_cast<int>(k), 0, kKeys - 1); }

Key ButtonKey(std::string_view name) {
    if (name == "Jump") return Key::Space;
    if (name == "Submit") return Key::Return;
    if (name == "Cancel") return Key::Escape;
    return Key::None;
}

void ApplyFinger(State& s, const FingerEvent& e) {
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.id; });
    if (e.kind == 0) {
        if (it == s.touches.end()) {
            s.touches.push_back({e.id, e.pos, glm::vec2(0.f), TouchPhase::Began});
        } else {
            it->deltaPosition += e.pos - it->position;
            it->position = e.pos;
            it->phase = TouchPhase::Began;
        }
        return;
    }
    if (it == s.touches.end()) return;
    it->deltaPosition += e.pos - it->position;
    it->position = e.pos;
    if (e.kind == 2)
        it->phase = TouchPhase::Ended;
    else if (it->phase != TouchPhase::Began && it->phase != TouchPhase::Ended)
        it->phase = TouchPhase::Moved;
}

}  // namespace

bool Input::GetKey(Key key) { return S().held[Index(key)]; }
bool Input::GetKeyDown(Key key) { return S().down[Index(key)]; }
bool Input::GetKeyUp(Key key) { return S().up[Index(key)]; }

bool Input::GetButton(std::string_view b) { return ButtonKey(b) != Key::None && GetKey(ButtonKey(b)); }
bool Input::GetButtonDown(std::string_view b) { return ButtonKey(b) != Key::None && GetKeyDown(ButtonKey(b)); }
bool Input::GetButtonUp(std::string_view b) { return ButtonKey(b) != Key::None && GetKeyUp(ButtonKey(b)); }

glm::vec3 Input::mousePosition() { return {S().mouse, 0.f}; }
bool Input::mouseInWindow() { return S().mouseInside; }
static bool MouseFlag(const std::array<bool, kMouseButtons>& a, int b) { return b >= 0 && b < kMouseButtons && a[b]; }
bool Input::GetMouseButton(int b) { return MouseFlag(S().mouseHeld, b); }
bool Input::GetMouseButtonDown(int b) { return MouseFlag(S().mouseDown, b); }
bool Input::GetMouseButtonUp(int b) { return MouseFlag(S().mouseUp, b); }
glm::vec2 Input::mouseScrollDelta() { return S().scroll; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}
const std::vector<Touch>& Input::touches() { return S().touches; }
glm::vec3 Input::acceleration() { return S().accel; }
const std::string& Input::inputString() { return S().text; }

void Input::SetKey(Key key, bool down) { S().queue.emplace_back(KeyEvent{key, down}); }
void Input::SetMousePosition(glm::vec2 p) { S().queue.emplace_back(MouseMove{p}); }
void Input::SetMouseInWindow(bool inside) { S().queue.emplace_back(MouseFocus{inside}); }
void Input::SetMouseButton(int button, bool down) { S().queue.emplace_back(MouseButtonEvent{button, down}); }
void Input::AddMouseScroll(glm::vec2 notches) { S().queue.emplace_back(ScrollEvent{notches}); }
void Input::FingerDown(int id, glm::vec2 p) { S().queue.emplace_back(FingerEvent{id, p, 0}); }
void Input::FingerMove(int id, glm::vec2 p) { S().queue.emplace_back(FingerEvent{id, p, 1}); }
void Input::FingerUp(int id, glm::vec2 p) { S().queue.emplace_back(FingerEvent{id, p, 2}); }
void Input::SetAcceleration(glm::vec3 g) { S().accel = g; }
void Input::AddText(std::string_view utf8) { S().queue.emplace_back(TextEvent{std::string(utf8)}); }

void Input::BeginFrame() {
    State& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.scroll = glm::vec2(0.f);
    s.text.clear();
    // Touches that ended last frame are gone; the rest hold still until an event moves them.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.f);
    }
    for (const Event& ev : s.queue) {
        if (auto* k = std::get_if<KeyEvent>(&ev)) {
            const int i = Index(k->key);
            if (k->down && !s.held[i]) s.down[i] = true;
            if (!k->down && s.held[i]) s.up[i] = true;
            s.held[i] = k->down;
        } else if (auto* m = std::get_if<MouseMove>(&ev)) {
            s.mouse = m->pos;
        } else if (auto* focus = std::get_if<MouseFocus>(&ev)) {
            s.mouseInside = focus->inside;
        } else if (auto* b = std::get_if<MouseButtonEvent>(&ev)) {
            if (b->button < 0 || b->button >= kMouseButtons) continue;
            if (b->down && !s.mouseHeld[b->button]) s.mouseDown[b->button] = true;
            if (!b->down && s.mouseHeld[b->button]) s.mouseUp[b->button] = true;
            s.mouseHeld[b->button] = b->down;
        } else if (auto* f = std::get_if<FingerEvent>(&ev)) {
            ApplyFinger(s, *f);
        } else if (auto* t = std::get_if<TextEvent>(&ev)) {
            s.text += t->text;
        } else if (auto* w = std::get_if<ScrollEvent>(&ev)) {
            s.scroll += w->notches;
        }
    }
    s.queue.clear();
}

void Input::Reset() { S() = State{}; }

}  // namespace rt
