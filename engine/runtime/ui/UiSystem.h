// Runs the interface in the frame: in the update step it lays the canvases out, hit-tests the
// frame's pointer presses and releases (topmost first) and feeds typing to the focused input
// field; after LateUpdate it lays out again and appends every canvas's quads to
// DrawList::Interface(). Canvases register themselves when enabled. While a field is being
// edited it asks the Screen for text input (a phone's on-screen keyboard).
//
// Pointers: the mouse's left button (not on phones, where the window turns touches into mouse
// events too) and every touch, each pressing at most one control at a time.
#pragma once

#include "runtime/render/DrawList.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Rect.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <typeinfo>
#include <vector>

namespace rt {

class Canvas;
class Graphic;
class InputField;
class Selectable;
class UiComponent;

class UiSystem : public System {
public:
    static constexpr SystemPlace kPlace = SystemPlace::Interface;
    void AfterSequences(float dt) override;
    void AfterLateUpdate() override;

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

    // The frame's pointer and keyboard input, handled once per frame: from the first canvas to
    // run its Update, or after the timed sequences when none did.
    void HandleInput();
    // Lays every canvas out (rectangles, hit areas) without drawing.
    void Layout();
    // Lays out and appends every canvas's quads to `out`.
    void Emit(std::vector<Quad2D>& out);

    // Against the latest layout: the topmost graphic that catches pointers at a window pixel,
    // and the control that would receive a press there.
    Graphic* RaycastGraphic(glm::vec2 pixel);
    Selectable* SelectableAt(glm::vec2 pixel);
    bool IsPointerOverUi(glm::vec2 pixel) { return RaycastGraphic(pixel) != nullptr; }

    // Drops the hit areas of the last layout (a widget went away); the next query lays out anew.
    void Invalidate() { layoutValid_ = false; }

    InputField* focused() const { return focused_.get(); }
    // Moves the keyboard focus to `field` (ending the edit of the one before).
    void Focus(InputField* field);
    // Ends the edit of `field` if it has the focus (fires its onEndEdit).
    void Unfocus(InputField* field);
    // Forgets the focus of a field that went away, without events.
    void DropFocus(InputField* field);

    static constexpr int kMousePointer = -1;

private:
    struct Hit {
        Graphic* graphic;
        Selectable* handler;
        Rect rect;
    };
    struct Pointer {
        int id;
        bool down;
        glm::vec2 position;
        Ref<Selectable> pressed;
    };
    struct Frame {
        glm::vec2 origin{0.f};  // pixels of the element's lower left
        glm::vec2 scale{1.f};   // pixels per unit of the element's space
        glm::vec2 size{0.f};    // units
    };

    // The component as an interface component, or null: dynamic_cast once per concrete type,
    // then a lookup by type identity (dynamic_cast compares type names and dominated the pass).
    UiComponent* AsUi(Component* c);
    void Run(std::vector<Quad2D>* out);
    void CollectCanvases();
    void Visit(GameObject& object, const Frame& parent, Selectable* handler, std::vector<Quad2D>* out, bool root);
    void EnsureLayout();
    const Hit* TopmostAt(glm::vec2 pixel);
    void HandleTyping();
    void Press(int id, glm::vec2 pixel);
    void Release(int id, glm::vec2 pixel, bool click);
    Pointer& PointerFor(int id);
    Pointer* FindPointer(int id);

    struct KnownType {
        const std::type_info* type;
        bool ui;
    };
    std::vector<KnownType> knownTypes_;
    std::vector<Canvas*> canvases_;  // in the order they were enabled
    std::vector<Canvas*> order_;     // root canvases of this pass, by sorting order
    std::vector<Hit> hits_;          // pointer targets in drawing order; valid within the frame
    std::vector<Pointer> pointers_;
    Ref<InputField> focused_;
    Ref<Selectable> hoveredAfterDraw_;
    glm::vec2 hoverPosition_{-1.f};
    std::int64_t handledFrame_ = -1;
    bool layoutValid_ = false;
    std::int64_t layoutFrame_ = -1;
    float realDelta_ = 0.f;
};

}  // namespace rt
