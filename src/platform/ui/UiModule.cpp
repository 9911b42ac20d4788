/*
 * Turns the active canvas tree into one ordered walk and uses it both for drawing and for hit
 * testing, so what is drawn on top is also what takes the touch. In the UI phase it refreshes the
 * controls' looks, dispatches the touches and refreshes again. A press is stored per finger in
 * pressed_ and pressPositions_, which are filled and erased together. Later drags and releases go
 * to that stored control, whatever lies under the finger by then.
 */
#include "platform/ui/UiModule.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace ty {

namespace {

// Depth first in sibling order: parents before children, earlier siblings before later ones —
// the back-to-front order of one canvas.
void VisitActive(GameObject& go, const std::function<void(GameObject&)>& fn) {
    // Returning here leaves out the whole subtree, so children of an object awaiting destruction
    // are neither drawn nor hit.
    if (!go.activeInHierarchy() || go.IsDestroyRequested()) return;
    fn(go);
    // Children may be reordered by what fn does; walk a snapshot.
    std::vector<Transform*> children = go.transform().children();
    for (Transform* child : children) VisitActive(child->gameObject(), fn);
}

}  // namespace

UiModule::UiModule() = default;
UiModule::~UiModule() = default;

UiModule* UiModule::Current() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().GetModule<UiModule>();
}

std::vector<Canvas*> UiModule::SortedCanvases() const {
    std::vector<Canvas*> out;
    if (!Engine::HasCurrent()) return out;
    for (Canvas* c : Engine::Current().FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && !c->IsDestroyRequested() && c->isRootCanvas())
            out.push_back(c);
    // The sort is stable, so canvases with equal keys stay in the order the engine found them. The
    // kind outranks the number: a camera canvas with sortingOrder 50 still comes before (behind)
    // an overlay with 0.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        bool aOverlay = !a->isDrawnByCamera(), bOverlay = !b->isDrawnByCamera();
        if (aOverlay != bOverlay) return bOverlay;  // camera canvases first (further back)
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

std::vector<UiDrawItem> UiModule::CollectDrawList() const {
    std::vector<UiDrawItem> items;
    for (Canvas* c : SortedCanvases())
        VisitActive(c->gameObject(), [&](GameObject& go) {
            // VisitActive has already tested the object, so only the component's own enabled flag
            // is left to check.
            for (Graphic* g : go.GetComponents<Graphic>())
                if (g->enabled()) items.push_back({c, g, g->screenRect(), g->drawColor()});
        });
    return items;
}

std::vector<RaycastResult> UiModule::RaycastAll(glm::vec2 p) const {
    std::vector<RaycastResult> hits;
    for (Canvas* c : SortedCanvases())
        VisitActive(c->gameObject(), [&](GameObject& go) {
            for (Graphic* g : go.GetComponents<Graphic>())
                if (g->Raycast(p)) hits.push_back({&go, g, c});
        });
    // Hits were gathered back to front; after the reversal callers can take front() as the topmost
    // one.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

bool UiModule::IsPointerOverUI(glm::vec2 p) const { return !RaycastAll(p).empty(); }

// A disabled control is passed over and the search goes on to its ancestors. Interactability is
// not tested, so a control that is enabled but not interactable is still returned and callers must
// check it themselves.
Selectable* UiModule::HandlerOf(GameObject& go) {
    for (Transform* t = &go.transform(); t; t = t->parent())
        for (Selectable* s : t->gameObject().GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

glm::vec2 UiModule::ScreenCenterOf(const GameObject& go) {
    return RectTransform::ScreenRectOf(go).center();
}

// The tests run from the object outwards and the first failure sets the reason. The last ones use
// the same RaycastAll and HandlerOf as a real press in DispatchPointers, so both agree on what is
// covered.
bool UiModule::CanTap(GameObject& go, std::string& why) const {
    if (!go.activeInHierarchy()) {
        why = "is inactive";
        return false;
    }
    Selectable* sel = HandlerOf(go);
    if (!sel) {
        // The object is active here, so a Selectable of its own that HandlerOf did not return must
        // be disabled.
        Selectable* own = go.GetComponent<Selectable>();
        why = own ? "is disabled" : "is not a UI control";
        return false;
    }
    if (!sel->interactable()) {
        why = "is not interactable";
        return false;
    }
    Canvas* canvas = Canvas::RootOf(go);
    if (!canvas || !canvas->isActiveAndEnabled()) {
        why = "is not on an active canvas";
        return false;
    }
    glm::vec2 c = ScreenCenterOf(go);
    if (!canvas->screenRect().Contains(c)) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "is off screen (centre %.1f, %.1f)", c.x, c.y);
        why = buf;
        return false;
    }
    std::vector<RaycastResult> hits = RaycastAll(c);
    if (hits.empty()) {
        why = "has no raycast target at its centre";
        return false;
    }
    // Handlers are compared, not objects: a label drawn over its own button resolves to that
    // button and does not count as cover.
    if (HandlerOf(*hits.front().gameObject) != sel) {
        why = "is covered by " + hits.front().gameObject->name();
        return false;
    }
    why.clear();
    return true;
}

Selectable* UiModule::PressedBy(int fingerId) const {
    auto it = pressed_.find(fingerId);
    return it == pressed_.end() ? nullptr : it->second.TryGet();
}

void UiModule::UpdateLayout() {
    for (Canvas* c : SortedCanvases())
        VisitActive(c->gameObject(), [](GameObject& go) {
            for (Selectable* s : go.GetComponents<Selectable>()) {
                if (auto* slider = dynamic_cast<Slider*>(s)) slider->UpdateVisuals();
                if (auto* bar = dynamic_cast<Scrollbar*>(s)) bar->UpdateVisuals();
                // This may switch a child object on or off. VisitActive reads the children after
                // this callback, so the same walk already respects the change.
                if (auto* toggle = dynamic_cast<Toggle*>(s)) toggle->UpdateVisuals();
                if (Graphic* g = s->ResolveTargetGraphic()) g->SetTint(s->CurrentTint());
            }
        });
}

void UiModule::UiEvents() {
    // Runs before dispatch so that touches are tested against the current handles and check
    // objects.
    UpdateLayout();
    DispatchPointers();
    // Clicks may have changed states and values; show them in this frame's drawing.
    UpdateLayout();
}

void UiModule::DispatchPointers() {
    Engine& engine = Engine::Current();
    // Held by value, so the list stays fixed while event handlers run.
    const std::vector<Touch> touches = Input::touches();

    auto release = [&](int finger, const PointerEventData& data, bool mayClick) {
        auto it = pressed_.find(finger);
        if (it == pressed_.end()) return;
        // The finger's entries go before any handler runs, so a handler already finds the finger
        // free. The Ref is kept because OnPointerUp may destroy the control, which is tested again
        // before the click.
        Ref<Selectable> ref = it->second;
        pressed_.erase(it);
        pressPositions_.erase(finger);
        Selectable* s = ref.TryGet();
        if (!s) return;
        s->NotePointerUp();
        engine.SafeCall(*s, "OnPointerUp", [&] { s->OnPointerUp(data); });
        if (!mayClick || !ref.IsAlive() || !s->IsInteractable()) return;
        // A click needs the release to land on the control that took the press. Pressing A and
        // lifting over B gives A its OnPointerUp but neither of them a click.
        std::vector<RaycastResult> hits = RaycastAll(data.position);
        if (!hits.empty() && HandlerOf(*hits.front().gameObject) == s)
            engine.SafeCall(*s, "OnPointerClick", [&] { s->OnPointerClick(data); });
    };

    // A finger that vanished without an Ended phase (input reset) still releases its control.
    std::vector<int> gone;
    for (auto& [finger, ref] : pressed_) {
        bool present = std::any_of(touches.begin(), touches.end(),
                                   [f = finger](const Touch& t) { return t.fingerId == f; });
        if (!present) gone.push_back(finger);
    }
    // Releasing erases from pressed_, so it waits until the loop over that map has ended.
    for (int f : gone) {
        PointerEventData data;
        data.fingerId = f;
        // There is no touch left to read a position from, so the press point serves as both.
        data.pressPosition = data.position = pressPositions_[f];
        release(f, data, false);
    }

    for (const Touch& t : touches) {
        PointerEventData data;
        data.fingerId = t.fingerId;
        data.position = t.position;
        data.delta = t.deltaPosition;
        auto pp = pressPositions_.find(t.fingerId);
        data.pressPosition = pp != pressPositions_.end() ? pp->second : t.position;

        switch (t.phase) {
            case TouchPhase::Began: {
                // A finger id that begins again while still held first lets go of its old control,
                // without a click.
                release(t.fingerId, data, false);
                data.pressPosition = t.position;
                std::vector<RaycastResult> hits = RaycastAll(t.position);
                if (hits.empty()) break;
                // The topmost target takes the press; a control that cannot act swallows it.
                Selectable* s = HandlerOf(*hits.front().gameObject);
                // Nothing is stored for this finger, so its later drags and release reach no
                // control either.
                if (!s || !s->IsInteractable()) break;
                pressed_[t.fingerId] = Ref<Selectable>(s);
                pressPositions_[t.fingerId] = t.position;
                s->NotePointerDown();
                engine.SafeCall(*s, "OnPointerDown", [&] { s->OnPointerDown(data); });
                break;
            }
            case TouchPhase::Moved: {
                Selectable* s = PressedBy(t.fingerId);
                // No raycast is made here: a drag keeps reaching the held control after the finger
                // has left its rectangle, as a slider needs.
                if (s && s->IsInteractable())
                    engine.SafeCall(*s, "OnDrag", [&] { s->OnDrag(data); });
                break;
            }
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                release(t.fingerId, data, true);
                break;
            case TouchPhase::Canceled:
                release(t.fingerId, data, false);
                break;
        }
    }
}

}  // namespace ty
