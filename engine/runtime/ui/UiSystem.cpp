// Layout, hit testing, pointer and keyboard dispatch, and drawing of the interface canvases.
#include "runtime/ui/UiSystem.h"

#include "runtime/input/Input.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Selectable.h"
#include "runtime/ui/Slider.h"

#include <algorithm>

namespace rt {
namespace {

// Walks the object trees of the enabled root canvases, turning their rectangles into pixel hit
// areas and, when given an output list, quads as well. HandleInput works once per frame: it
// rebuilds the layout if a pointer did something, sends mouse edges and touches through Press and
// Release, then feeds typing to the focused field. Emit walks again to draw and remembers the
// control under the mouse, so that a quiet next frame can skip the layout. Hit areas hold plain
// pointers, so Press and Release clear layoutValid_ before calling into a control, and queries go
// through EnsureLayout.
Rect ScreenRectOf(glm::vec2 origin, glm::vec2 scale, glm::vec2 size) {
    // A negative scale puts b before a, hence the min and max: origin 100, scale -2 and size 30
    // give b = 40 and a span of 40 to 100.
    const glm::vec2 a = origin, b = origin + scale * size;
    return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
}

// A canvas below an enabled one is reached by that one's Visit; listing it as a root too would lay
// it out and draw it twice. Its own sortingOrder therefore has no effect while it is nested.
bool UnderEnabledCanvas(const Canvas& canvas) {
    for (const Transform* t = canvas.transform().parent(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* other = dynamic_cast<const Canvas*>(c.get()); other && other->isActiveAndEnabled()) return true;
    return false;
}

}  // namespace

void UiSystem::AddCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
    layoutValid_ = false;
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    std::erase(canvases_, canvas);
    std::erase(order_, canvas);
    layoutValid_ = false;
}

// --- Frame phases

void UiSystem::AfterSequences(float) {
    if (handledFrame_ != Time::frameCount()) HandleInput();
}

void UiSystem::AfterLateUpdate() { Emit(DrawList::Interface()); }

void UiSystem::Layout() { Run(nullptr); }

void UiSystem::Emit(std::vector<Quad2D>& out) {
    // Unscaled time, so control visuals advance at the same rate whatever the time scale. Visit
    // reads it only when drawing, which is why Layout leaves it alone.
    realDelta_ = Time::unscaledDeltaTime();
    Run(&out);
    // What the mouse hovers as drawn, for the next frame's highlight when nothing else needs a
    // fresh layout then.
    hoverPosition_ = glm::vec2(Input::mousePosition());
    hoveredAfterDraw_ = Platform::IsMobile() ? Ref<Selectable>() : Ref<Selectable>(SelectableAt(hoverPosition_));
}

// --- Layout

void UiSystem::CollectCanvases() {
    order_.clear();
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && !UnderEnabledCanvas(*c)) order_.push_back(c);
    // Insertion sort: stable, and allocates nothing.
    for (size_t i = 1; i < order_.size(); ++i)
        for (size_t j = i; j > 0 && order_[j - 1]->sortingOrder > order_[j]->sortingOrder; --j)
            std::swap(order_[j - 1], order_[j]);
}

// `c` must not be null, since typeid dereferences it. Types are matched by the address of their
// type_info; a type that had two such objects would only get a second entry with the same answer.
UiComponent* UiSystem::AsUi(Component* c) {
    const std::type_info* type = &typeid(*c);
    for (const KnownType& k : knownTypes_)
        if (k.type == type) return k.ui ? static_cast<UiComponent*>(c) : nullptr;
    auto* u = dynamic_cast<UiComponent*>(c);
    knownTypes_.push_back({type, u != nullptr});
    return u;
}

void UiSystem::Run(std::vector<Quad2D>* out) {
    // Any Hit pointer obtained from TopmostAt is stale from here on.
    hits_.clear();
    CollectCanvases();
    const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    for (Canvas* canvas : order_) {
        const float s = canvas->ScaleFor(screen);
        canvas->SetCurrentScale(s);
        Frame frame;
        frame.scale = glm::vec2(s);
        // Size in canvas units, so that size times scale covers the whole screen: 1920x1080 at a
        // scale of 1.5 gives 1280x720 units.
        frame.size = screen / s;
        Visit(canvas->gameObject(), frame, nullptr, out, true);
    }
    layoutValid_ = true;
    layoutFrame_ = Time::frameCount();
}

// Goes through the components twice, because the rectangle, the control and the slider must be
// known before any graphic is handled, whatever order the components are in. Parents come before
// children, so hits_ ends up in drawing order.
void UiSystem::Visit(GameObject& object, const Frame& parent, Selectable* handler, std::vector<Quad2D>* out,
                     bool root) {
    RectTransform* rect = nullptr;
    Selectable* selectable = nullptr;
    Slider* slider = nullptr;
    for (const auto& c : object.components()) {
        UiComponent* u = AsUi(c.get());
        if (!u) continue;
        switch (u->uiRole()) {
            case UiComponent::Role::Layout:
                if (!rect) rect = static_cast<RectTransform*>(u);
                break;
            case UiComponent::Role::Selectable:
                if (!selectable && u->isActiveAndEnabled()) selectable = static_cast<Selectable*>(u);
                break;
            case UiComponent::Role::Slider:
                if (!slider && u->isActiveAndEnabled()) slider = static_cast<Slider*>(u);
                break;
            default: break;
        }
    }

    Frame frame = parent;
    // A root keeps the full-screen frame made in Run. An object without a rectangle passes its
    // parent's frame on unchanged, so its children are placed in the parent's area.
    if (rect && !root) {
        const RectTransform::Placement p = rect->PlaceIn(parent.size);
        const glm::vec3 s3 = object.transform().localScale();
        const glm::vec2 local(s3.x, s3.y);
        frame.size = p.size;
        frame.scale = parent.scale * local;
        // Scaling happens about the pivot. With parent origin 0 and scale 2, pivotPoint 100, size
        // 40 and pivot 0.5, a local scale of 1 spans 160 to 240 pixels and one of 0.5 spans 180 to
        // 220, both centred on 200.
        frame.origin = parent.origin + parent.scale * (p.pivotPoint - local * p.size * rect->pivot);
    }
    const Rect screen = ScreenRectOf(frame.origin, frame.scale, frame.size);
    if (rect) rect->SetLayoutResult(screen, frame.size);

    InputField* focusedField = focused_.get();
    if (selectable) {
        // Graphics here and below now report to this control, until a nested one takes over. A
        // disabled control is not picked up, so the handler from further up stays in force.
        handler = selectable;
        // Only while drawing: the extra layout passes that input needs would otherwise advance the
        // visuals more than once a frame.
        if (out) {
            selectable->BeforeDraw();
            selectable->UpdateVisual(realDelta_);
        }
    }
    // Done in every pass and before the children are visited, so changes it makes to their
    // rectangles count in this same pass.
    if (slider) slider->ApplyFill();

    for (const auto& c : object.components()) {
        UiComponent* u = AsUi(c.get());
        if (!u || u->uiRole() != UiComponent::Role::Graphic || !u->isActiveAndEnabled()) continue;
        auto* g = static_cast<Graphic*>(u);
        // Recorded even without a handler, so a plain graphic in front still blocks the controls
        // behind it.
        if (g->raycastTarget) hits_.push_back({g, handler, screen});
        if (!out) continue;
        g->Emit(*out, screen, frame.scale);
        // The caret follows its text's quads directly, so graphics drawn later can still cover it.
        if (focusedField && focusedField->textComponent.get() == g) {
            Quad2D caret;
            if (focusedField->CaretQuad(caret)) out->push_back(std::move(caret));
        }
    }

    for (Transform* child : object.transform().children()) {
        GameObject& go = child->gameObject();
        // activeSelf is enough, since inactive ancestors have already ended the descent.
        if (go.activeSelf()) Visit(go, frame, handler, out, false);
    }
}

void UiSystem::EnsureLayout() {
    // Hit areas hold plain pointers, good only within the frame they were made in.
    if (!layoutValid_ || layoutFrame_ != Time::frameCount()) Layout();
}

const UiSystem::Hit* UiSystem::TopmostAt(glm::vec2 pixel) {
    // Searched backwards, because the graphic drawn last lies on top.
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (it->rect.Contains(pixel)) return &*it;
    return nullptr;
}

Graphic* UiSystem::RaycastGraphic(glm::vec2 pixel) {
    EnsureLayout();
    const Hit* hit = TopmostAt(pixel);
    return hit ? hit->graphic : nullptr;
}

Selectable* UiSystem::SelectableAt(glm::vec2 pixel) {
    EnsureLayout();
    const Hit* hit = TopmostAt(pixel);
    return hit ? hit->handler : nullptr;
}

// --- Pointers

UiSystem::Pointer* UiSystem::FindPointer(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

UiSystem::Pointer& UiSystem::PointerFor(int id) {
    if (Pointer* p = FindPointer(id)) return *p;
    // This may move the array, so references to other pointers do not survive it. Entries stay
    // after a release with `down` false and are reused by id.
    return pointers_.emplace_back(Pointer{id, false, glm::vec2(0.f), {}});
}

void UiSystem::Press(int id, glm::vec2 pixel) {
    PointerFor(id);
    EnsureLayout();
    const Hit* hit = TopmostAt(pixel);
    Selectable* target = hit ? hit->handler : nullptr;
    {
        Pointer& p = *FindPointer(id);
        p.down = true;
        p.position = pixel;
        p.pressed.reset();
    }
    // A press anywhere but on the field being edited ends its edit.
    if (InputField* field = focused_.get(); field && field != target) Unfocus(field);
    // A control that is not interactable still stops the press from reaching what lies below it.
    if (!target || !target->IsInteractable()) return;
    // Looked up by id again, because ending the edit above runs other code, which may have grown
    // pointers_.
    FindPointer(id)->pressed = Ref<Selectable>(target);
    layoutValid_ = false;
    target->PointerDown();
}

// Without `click` the control gets PointerUp only. A release for a pointer that is not down is
// ignored.
void UiSystem::Release(int id, glm::vec2 pixel, bool click) {
    Pointer* p = FindPointer(id);
    if (!p || !p->down) return;
    p->down = false;
    p->position = pixel;
    // Taken out of the pointer before any callback, so a nested release of the same id finds
    // nothing to do. The local reference is tested again before the click, in case PointerUp made
    // the control go away.
    Ref<Selectable> pressed = std::move(p->pressed);
    p->pressed.reset();
    Selectable* target = pressed.get();
    if (!target) return;
    EnsureLayout();
    const Hit* hit = TopmostAt(pixel);
    // Decided before PointerUp, which may move or hide things; a click needs the release to land
    // on the same control as the press.
    const bool over = hit && hit->handler == target;
    layoutValid_ = false;
    target->PointerUp();
    // The release handler may have switched the control off.
    if (click && over && pressed && target->IsInteractable()) target->PointerClick();
}

void UiSystem::HandleInput() {
    const std::int64_t frame = Time::frameCount();
    if (handledFrame_ == frame) return;
    // Set before the work starts, so a callback that leads back here returns at once.
    handledFrame_ = frame;
    const bool mouse = !Platform::IsMobile();
    // A pointer that is merely held counts too, since its control has to be marked pressed anew
    // each frame.
    const bool pointerEvents = (mouse && (Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) ||
                                          glm::vec2(Input::mousePosition()) != hoverPosition_)) ||
                               !Input::touches().empty() ||
                               std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.down; });
    if (!pointerEvents) {
        // Nothing new to hit-test (the mouse rests where it was when the last frame was drawn):
        // skip the layout pass.
        if (Selectable* hovered = hoveredAfterDraw_.get()) hovered->MarkHovered(frame);
        HandleTyping();
        return;
    }
    layoutValid_ = false;
    EnsureLayout();

    if (mouse) {
        const glm::vec2 mouse(Input::mousePosition());
        const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
        if (down && up) {
            // Both edges in one frame: the button's state now tells which came last.
            if (Input::GetMouseButton(0)) {
                Release(kMousePointer, mouse, true);
                Press(kMousePointer, mouse);
            } else {
                Press(kMousePointer, mouse);
                Release(kMousePointer, mouse, true);
            }
        } else if (down) {
            Press(kMousePointer, mouse);
        } else if (up) {
            Release(kMousePointer, mouse, true);
        }
        // Kept current so that the pressed check at the end tests where the mouse is now, not
        // where it went down.
        if (Pointer* p = FindPointer(kMousePointer)) p->position = mouse;
        if (Selectable* hovered = SelectableAt(mouse)) hovered->MarkHovered(frame);
    }

    const auto& touches = Input::touches();
    for (size_t i = 0; i < touches.size(); ++i) {
        const Touch t = touches[i];
        Pointer* tracked = FindPointer(t.fingerId);
        const bool isDown = tracked && tracked->down;
        switch (t.phase) {
            case TouchPhase::Began:
                // The finger's earlier touch never reported its end, so it is closed without a
                // click before the new press.
                if (isDown) Release(t.fingerId, t.position, false);
                Press(t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
                // A tap that began and ended within one frame arrives as an end only.
                if (!isDown) Press(t.fingerId, t.position);
                Release(t.fingerId, t.position, true);
                break;
            case TouchPhase::Canceled: Release(t.fingerId, t.position, false); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (tracked) tracked->position = t.position;
                break;
        }
    }
    // Touches that vanished without an end (input reset) release without a click.
    for (size_t i = 0; i < pointers_.size(); ++i) {
        // A copy, and an index loop, because callbacks in Release may grow pointers_.
        const Pointer p = pointers_[i];
        if (p.id == kMousePointer || !p.down) continue;
        const bool present = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == p.id; });
        if (!present) Release(p.id, p.position, false);
    }

    for (Pointer& p : pointers_) {
        if (!p.down) continue;
        Selectable* s = p.pressed.get();
        // Dragging off the control stops the pressed mark, and dragging back onto it resumes it,
        // as `pressed` is kept until the release.
        if (s && SelectableAt(p.position) == s) s->MarkPressed(frame);
    }

    // Typing comes after the pointers, so a field that lost its focus to a press no longer
    // receives this frame's characters.
    HandleTyping();
}

void UiSystem::HandleTyping() {
    InputField* field = focused_.get();
    if (!field) return;
    if (!field->IsInteractable()) {
        // Ends without EndEdit, unlike the path through Unfocus below.
        DropFocus(field);
        return;
    }
    if (field->ProcessTyping(Input::inputString())) Unfocus(field);
    layoutValid_ = false;
}

// --- Focus

void UiSystem::Focus(InputField* field) {
    if (focused_.get() == field) return;
    // The old field goes first because Unfocus switches text input off; the call at the end then
    // switches it on for the new one.
    if (InputField* old = focused_.get()) Unfocus(old);
    focused_ = Ref<InputField>(field);
    field->BeginEdit();
    Screen::SetTextInputWanted(true);
}

void UiSystem::Unfocus(InputField* field) {
    if (!field || focused_.get() != field) return;
    // Cleared before EndEdit, so a handler that unfocuses again does nothing. Text input is also
    // switched off first, so a handler that focuses another field keeps it on.
    focused_.reset();
    Screen::SetTextInputWanted(false);
    field->EndEdit();
}

void UiSystem::DropFocus(InputField* field) {
    if (!field || focused_.get() != field) return;
    focused_.reset();
    field->LoseFocus();
    Screen::SetTextInputWanted(false);
}

}  // namespace rt
