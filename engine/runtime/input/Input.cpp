// The input state, built from queued events at each frame start.
#include "runtime/input/Input.h"

#include <algorithm>
#include <array>

namespace rt {
namespace {

// Collects input as queued events and turns them into a per-frame snapshot that the getters read.
// Most setters only append to the queue; BeginFrame clears last frame's edges, shows the batch to
// the taps and applies it in order, so the getters hold still between frame starts. Key bindings
// are resolved when an event is queued, not when it is applied. All of it lives in one shared
// state, which can also be saved as events and restored from them.
constexpr int kKeys = static_cast<int>(Key::Count);
constexpr int kMouseButtons = 3;
constexpr int kPadButtons = static_cast<int>(GamepadButton::Count);
constexpr int kPadAxes = static_cast<int>(GamepadAxis::Count);

struct State {
    // Which sources hold each key (a bit per InputEvent::Source): a key held on the keyboard and
    // by a pad button stays down until both let go.
    std::array<std::uint8_t, kKeys> heldBy{};
    // Edges last one frame. A press and release in the same batch set both down and up while the
    // key already reads as not held, so a quick tap is still seen.
    std::array<bool, kKeys> down{}, up{};
    std::array<bool, kMouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
    std::array<bool, kPadButtons> padHeld{}, padDown{}, padUp{};
    std::array<float, kPadAxes> padAxes{};
    bool padConnected = false;
    bool focus = true;
    bool focusLost = false;
    glm::vec2 mouse{0.f};
    bool mouseInside = true;
    glm::vec2 scroll{0.f};
    glm::vec3 accel{0.f, 0.f, -1.f};
    std::vector<Touch> touches;
    std::string text;
    // The queue gathers events for the next frame start, while applying holds the batch now being
    // worked through. The two swap buffers each frame, so their storage is reused.
    std::vector<InputEvent> queue;
    std::vector<InputEvent> applying;
    // Bindings; pressedAs remembers what each physical key went down as, so a binding changed
    // while the key is held still lets go of the right key.
    std::array<Key, kKeys> remap{};
    std::array<Key, kKeys> pressedAs{};
    std::array<Key, kPadButtons> padKeys{};
    // Not owned: BeginFrame calls through these pointers, so a tap must be removed before it is
    // destroyed.
    std::vector<InputTap*> taps;
    bool blocked = false;
};

State& S() {
    static State s;
    return s;
}

// Clamps instead of refusing, so a code outside the enum lands on the first or last slot and can
// never index past the arrays.
int Index(Key k) { return std::clamp(static_cast<int>(k), 0, kKeys - 1); }
bool ValidPad(int b) { return b >= 0 && b < kPadButtons; }

Key ButtonKey(std::string_view name) {
    if (name == "Jump") return Key::Space;
    if (name == "Submit") return Key::Return;
    if (name == "Cancel") return Key::Escape;
    return Key::None;
}

// Blocking takes effect here, on arrival: events queued before the block still apply at the next
// frame start, and those that come during it are dropped, not held back.
void Queue(InputEvent e) {
    if (!S().blocked) S().queue.push_back(std::move(e));
}

void QueueKey(Key key, bool down, std::uint8_t source) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.code = static_cast<int>(key);
    e.state = down ? 1 : 0;
    e.source = source;
    Queue(std::move(e));
}

// The kind travels in the event's state: 0 is down, 1 is move, 2 is up. ApplyFinger and
// StateAsEvents rely on the same numbers.
void QueueFinger(int id, glm::vec2 p, int kind) {
    InputEvent e;
    e.kind = InputEvent::Kind::Finger;
    e.code = id;
    e.state = kind;
    e.value = {p, 0.f};
    Queue(std::move(e));
}

// Several events for one finger in a frame add up. Moves from x 10 to 12 and then to 15 leave a
// delta of 5, with the position at 15.
void ApplyFinger(State& s, int id, glm::vec2 pos, int kind) {
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == id; });
    // A second down for a finger already listed restarts that entry, so an id never appears twice
    // in the list.
    if (kind == 0) {
        if (it == s.touches.end()) {
            s.touches.push_back({id, pos, glm::vec2(0.f), TouchPhase::Began});
        } else {
            it->deltaPosition += pos - it->position;
            it->position = pos;
            it->phase = TouchPhase::Began;
        }
        return;
    }
    // A move or release for a finger that never went down is ignored.
    if (it == s.touches.end()) return;
    it->deltaPosition += pos - it->position;
    it->position = pos;
    // Release wins over any earlier phase. A move does not hide a Began or Ended from the same
    // frame, so game code that reads once per frame still sees the start or the end.
    if (kind == 2)
        it->phase = TouchPhase::Ended;
    else if (it->phase != TouchPhase::Began && it->phase != TouchPhase::Ended)
        it->phase = TouchPhase::Moved;
}

void Apply(State& s, const InputEvent& ev) {
    switch (ev.kind) {
        case InputEvent::Kind::Key: {
            const int i = Index(static_cast<Key>(ev.code));
            // The mask keeps the shift within the eight bits of heldBy; source 2, for example,
            // becomes bit value 4.
            const std::uint8_t bit = static_cast<std::uint8_t>(1u << (ev.source & 7u));
            const bool was = s.heldBy[i] != 0;
            if (ev.state) s.heldBy[i] |= bit;
            else s.heldBy[i] &= static_cast<std::uint8_t>(~bit);
            const bool now = s.heldBy[i] != 0;
            // Edges come from the combined state, not from single events. If the keyboard holds
            // Space and a pad button bound to it goes down, there is no second down edge, and
            // letting go of one of them gives no up edge. Key repeats are swallowed the same way.
            if (now && !was) s.down[i] = true;
            if (!now && was) s.up[i] = true;
            break;
        }
        case InputEvent::Kind::MouseMove: s.mouse = glm::vec2(ev.value); break;
        case InputEvent::Kind::MouseButton: {
            const int b = ev.code;
            if (b < 0 || b >= kMouseButtons) break;
            // An edge needs a real change, so a repeated press or a release without a press sets
            // no flag.
            if (ev.state && !s.mouseHeld[b]) s.mouseDown[b] = true;
            if (!ev.state && s.mouseHeld[b]) s.mouseUp[b] = true;
            s.mouseHeld[b] = ev.state != 0;
            break;
        }
        case InputEvent::Kind::Finger: ApplyFinger(s, ev.code, glm::vec2(ev.value), ev.state); break;
        case InputEvent::Kind::Acceleration: s.accel = ev.value; break;
        case InputEvent::Kind::Text: s.text += ev.text; break;
        case InputEvent::Kind::PadButton: {
            const int b = ev.code;
            if (!ValidPad(b)) break;
            if (ev.state && !s.padHeld[b]) s.padDown[b] = true;
            if (!ev.state && s.padHeld[b]) s.padUp[b] = true;
            s.padHeld[b] = ev.state != 0;
            break;
        }
        case InputEvent::Kind::PadAxis:
            // Axis values stay until the next event for that axis; BeginFrame does not reset them.
            if (ev.code >= 0 && ev.code < kPadAxes) s.padAxes[static_cast<size_t>(ev.code)] = std::clamp(ev.value.x, -1.f, 1.f);
            break;
        case InputEvent::Kind::Focus:
            // Only the change from focused to unfocused counts. If focus returns within the same
            // batch, this flag stays set although the focus reads true again.
            if (s.focus && !ev.state) s.focusLost = true;
            s.focus = ev.state != 0;
            break;
        case InputEvent::Kind::MouseInWindow: s.mouseInside = ev.state != 0; break;
        // Scroll adds up over the frame, so notches of 1 and 2 read as 3, whereas for the mouse
        // position the last event wins.
        case InputEvent::Kind::Scroll: s.scroll += glm::vec2(ev.value); break;
    }
}

}  // namespace

bool Input::GetKey(Key key) { return S().heldBy[Index(key)] != 0; }
bool Input::GetKeyDown(Key key) { return S().down[Index(key)]; }
bool Input::GetKeyUp(Key key) { return S().up[Index(key)]; }

// The check against Key::None makes an unknown button name read as false instead of reporting the
// state of the None slot.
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
// An index outside the list gives a default Touch, so a caller with a stale count reads no invalid
// memory.
Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}
const std::vector<Touch>& Input::touches() { return S().touches; }
glm::vec3 Input::acceleration() { return S().accel; }
const std::string& Input::inputString() { return S().text; }

bool Input::GetGamepadButton(GamepadButton b) { return ValidPad(static_cast<int>(b)) && S().padHeld[static_cast<size_t>(b)]; }
bool Input::GetGamepadButtonDown(GamepadButton b) { return ValidPad(static_cast<int>(b)) && S().padDown[static_cast<size_t>(b)]; }
bool Input::GetGamepadButtonUp(GamepadButton b) { return ValidPad(static_cast<int>(b)) && S().padUp[static_cast<size_t>(b)]; }
float Input::GetGamepadAxis(GamepadAxis a) {
    const int i = static_cast<int>(a);
    return i >= 0 && i < kPadAxes ? S().padAxes[static_cast<size_t>(i)] : 0.f;
}
bool Input::gamepadConnected() { return S().padConnected; }
// Takes effect at once: it bypasses the queue, the block and the taps, and StateAsEvents does not
// record it.
void Input::SetGamepadConnected(bool connected) { S().padConnected = connected; }

bool Input::hasFocus() { return S().focus; }
bool Input::focusLostThisFrame() { return S().focusLost; }

// Say A is remapped to B and pressed: B is queued and remembered for A. If A is then remapped to C
// while held, its release still goes to B, so B does not stay stuck down. A release with no
// remembered press goes out under the key's own name.
void Input::SetKey(Key key, bool down) {
    State& s = S();
    const int i = Index(key);
    Key acts = key;
    if (down) {
        if (s.remap[i] != Key::None) acts = s.remap[i];
        s.pressedAs[i] = acts;
    } else if (s.pressedAs[i] != Key::None) {
        acts = s.pressedAs[i];
        s.pressedAs[i] = Key::None;
    }
    QueueKey(acts, down, InputEvent::Keyboard);
}

void Input::SetMousePosition(glm::vec2 p) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseMove;
    e.value = {p, 0.f};
    Queue(std::move(e));
}

void Input::SetMouseInWindow(bool inside) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseInWindow;
    e.state = inside ? 1 : 0;
    Queue(std::move(e));
}

void Input::AddMouseScroll(glm::vec2 notches) {
    InputEvent e;
    e.kind = InputEvent::Kind::Scroll;
    e.value = {notches, 0.f};
    Queue(std::move(e));
}

void Input::SetMouseButton(int button, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseButton;
    e.code = button;
    e.state = down ? 1 : 0;
    Queue(std::move(e));
}

void Input::FingerDown(int id, glm::vec2 p) { QueueFinger(id, p, 0); }
void Input::FingerMove(int id, glm::vec2 p) { QueueFinger(id, p, 1); }
void Input::FingerUp(int id, glm::vec2 p) { QueueFinger(id, p, 2); }

void Input::SetAcceleration(glm::vec3 g) {
    InputEvent e;
    e.kind = InputEvent::Kind::Acceleration;
    e.value = g;
    Queue(std::move(e));
}

void Input::AddText(std::string_view utf8) {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = std::string(utf8);
    Queue(std::move(e));
}

void Input::SetGamepadButton(GamepadButton button, bool down) {
    const int b = static_cast<int>(button);
    if (!ValidPad(b)) return;
    InputEvent e;
    e.kind = InputEvent::Kind::PadButton;
    e.code = b;
    e.state = down ? 1 : 0;
    Queue(std::move(e));
    // The bound key follows as a separate event with its own source bit, so the button shows up
    // both as pad state and as a key.
    if (const Key k = S().padKeys[static_cast<size_t>(b)]; k != Key::None) QueueKey(k, down, InputEvent::Gamepad);
}

void Input::SetGamepadAxis(GamepadAxis axis, float value) {
    InputEvent e;
    e.kind = InputEvent::Kind::PadAxis;
    e.code = static_cast<int>(axis);
    e.value = {value, 0.f, 0.f};
    Queue(std::move(e));
}

void Input::SetFocus(bool focused) {
    InputEvent e;
    e.kind = InputEvent::Kind::Focus;
    e.state = focused ? 1 : 0;
    Queue(std::move(e));
}

// Mapping a key to itself is stored as None, the mark for no remap. Keys already held are not
// touched, because their release goes by pressedAs.
void Input::RemapKey(Key physical, Key acts) { S().remap[Index(physical)] = acts == physical ? Key::None : acts; }
void Input::ClearKeyRemaps() { S().remap.fill(Key::None); }
void Input::BindGamepadButton(GamepadButton button, Key key) {
    if (ValidPad(static_cast<int>(button))) S().padKeys[static_cast<size_t>(button)] = key;
}
void Input::ClearGamepadBindings() { S().padKeys.fill(Key::None); }

void Input::SetBlocked(bool blocked) { S().blocked = blocked; }
bool Input::blocked() { return S().blocked; }
// Skips the block on purpose, so events can still be fed in while the ordinary setters are shut
// out. They take their turn in the queue and reach the taps like the others.
void Input::Inject(const InputEvent& event) { S().queue.push_back(event); }
void Input::AddTap(InputTap* tap) {
    // A tap added twice is kept once, so it gets each batch a single time.
    if (std::find(S().taps.begin(), S().taps.end(), tap) == S().taps.end()) S().taps.push_back(tap);
}
void Input::RemoveTap(InputTap* tap) { std::erase(S().taps, tap); }

// Must run once per frame before game code reads input. The edges are cleared before the new batch
// is applied; the other way round would wipe the new edges unseen.
void Input::BeginFrame() {
    State& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.padDown.fill(false);
    s.padUp.fill(false);
    s.focusLost = false;
    s.scroll = glm::vec2(0.f);
    s.text.clear();
    // Touches that ended last frame are gone; the rest hold still until an event moves them.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // The phase is reset before events are applied, which lets ApplyFinger tell a Began of this
    // frame from one of an earlier frame.
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.f);
    }
    // Swapped out first: a tap may feed events for the next frame.
    s.applying.clear();
    // After the swap the queue is empty, and whatever arrives while the batch is handled waits for
    // the next frame.
    s.applying.swap(s.queue);
    // Taps see the batch before it changes any state, so getters called from a tap still give the
    // old held keys. Going by index allows a tap to add another during the call, which may move
    // the vector's storage; the new one is then called in this frame too.
    for (size_t i = 0; i < s.taps.size(); ++i) s.taps[i]->OnFrameEvents(s.applying);
    for (const InputEvent& ev : s.applying) Apply(s, ev);
}

// Describes the held state as events that rebuild it from a fresh state. Edges, scroll, typed
// text, bindings and the pad connection are left out, and keys, buttons and axes are listed only
// when held or off zero.
std::vector<InputEvent> Input::StateAsEvents() {
    const State& s = S();
    std::vector<InputEvent> out;
    const auto add = [&](InputEvent::Kind kind, int code, int state, glm::vec3 value, std::uint8_t source) {
        InputEvent& e = out.emplace_back();
        e.kind = kind;
        e.code = code;
        e.state = state;
        e.value = value;
        e.source = source;
    };
    add(InputEvent::Kind::MouseMove, 0, 0, {s.mouse, 0.f}, 0);
    add(InputEvent::Kind::Acceleration, 0, 0, s.accel, 0);
    // One event per source, so a key held by both keyboard and pad needs both releases after a
    // restore as well.
    for (int k = 0; k < kKeys; ++k)
        for (std::uint8_t src = 0; src < 8; ++src)
            if (s.heldBy[static_cast<size_t>(k)] & (1u << src)) add(InputEvent::Kind::Key, k, 1, glm::vec3(0.f), src);
    for (int b = 0; b < kMouseButtons; ++b)
        if (s.mouseHeld[static_cast<size_t>(b)]) add(InputEvent::Kind::MouseButton, b, 1, glm::vec3(0.f), 0);
    // Written as a finger down, so a restored touch begins anew at its current position with no
    // delta.
    for (const Touch& t : s.touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            add(InputEvent::Kind::Finger, t.fingerId, 0, {t.position, 0.f}, 0);
    for (int b = 0; b < kPadButtons; ++b)
        if (s.padHeld[static_cast<size_t>(b)]) add(InputEvent::Kind::PadButton, b, 1, glm::vec3(0.f), 0);
    for (int a = 0; a < kPadAxes; ++a)
        if (const float v = s.padAxes[static_cast<size_t>(a)]; v != 0.f) add(InputEvent::Kind::PadAxis, a, 0, {v, 0.f, 0.f}, 0);
    add(InputEvent::Kind::Focus, 0, s.focus ? 1 : 0, glm::vec3(0.f), 0);
    add(InputEvent::Kind::MouseInWindow, 0, s.mouseInside ? 1 : 0, glm::vec3(0.f), 0);
    return out;
}

// Applies directly, past the queue, the block and the taps. It adds to what is there: a key held
// now but absent from the list stays held, since the list names no released keys.
void Input::Restore(const std::vector<InputEvent>& state) {
    State& s = S();
    // The next frame start clears the edges this leaves.
    for (const InputEvent& ev : state) Apply(s, ev);
}

// Also drops the taps, the bindings, the block and any queued events, so these must be set up
// again afterwards.
void Input::Reset() { S() = State{}; }

}  // namespace rt
