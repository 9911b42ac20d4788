/*
 * Assembles a slider and a modal dialog from the kit's elements and painted images. In both,
 * nesting and creation order carry meaning: the slider is handed its fill and handle rects once
 * they exist, and a dialog's card is found again by its child position. Decorative images give up
 * their raycasts so that input reaches the graphic meant to take it.
 */
#include "scenes/ui/Widgets.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace scenes::ui {

ty::Slider& MakeSlider(ty::GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                       glm::vec4 fillColour, float value) {
    ty::GameObject& go = Element(parent, name, position, size);
    // The control's own graphic is an invisible hit area a little taller than the track.
    ty::Image& hit = Paint(go, color::kClear);
    auto& slider = go.AddComponent<ty::Slider>();
    slider.targetGraphic = ty::Ref<ty::Graphic>(&hit);

    // All parts scale from the control's height: at 40 units the track is 13.6 high with a corner
    // radius of 6.8, which makes its ends fully round.
    const float track = size.y * 0.34f;
    ty::GameObject& bg = Element(go, "Background", glm::vec2(0.0f, 0.5f), glm::vec2(1.0f, 0.5f), glm::vec2(0.0f),
                                 glm::vec2(0.0f, track));
    Paint(bg, color::kTrack, track * 0.5f).raycastTarget = false;

    ty::GameObject& fillArea = Element(go, "Fill Area", glm::vec2(0.0f, 0.5f), glm::vec2(1.0f, 0.5f),
                                       glm::vec2(0.0f), glm::vec2(0.0f, track));
    ty::GameObject& fill = Element(fillArea, "Fill", glm::vec2(0.0f), glm::vec2(0.0f, 1.0f), glm::vec2(0.0f),
                                   glm::vec2(0.0f));
    Paint(fill, fillColour, track * 0.5f).raycastTarget = false;

    // The handle slides across the control inset by its radius, so it never sticks out.
    const float knob = size.y;
    // The anchors stretch over the whole control and the negative width takes one knob off: a 300
    // x 40 slider gets an area 260 wide, 20 in from each end.
    ty::GameObject& area = Element(go, "Handle Slide Area", glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.0f),
                                   glm::vec2(-knob, 0.0f));
    ty::GameObject& handle = Element(area, "Handle", glm::vec2(0.0f), glm::vec2(0.0f, 1.0f), glm::vec2(0.0f),
                                     glm::vec2(knob, 0.0f));
    Paint(handle, color::kWhite, -1.0f).raycastTarget = false;
    Decal(handle, "Dot", glm::vec2(0.0f), glm::vec2(knob * 0.45f), fillColour, -1.0f);

    // Both rects are assigned before the value, so the slider already holds them when it arrives.
    slider.fillRect = ty::Ref<ty::RectTransform>(fill.GetComponent<ty::RectTransform>());
    slider.handleRect = ty::Ref<ty::RectTransform>(handle.GetComponent<ty::RectTransform>());
    slider.SetValueWithoutNotify(value);
    return slider;
}

ty::GameObject& Dialog(ty::GameObject& parent, const std::string& name, const std::string& title, glm::vec2 size) {
    ty::GameObject& shade = Fill(parent, name);
    Paint(shade, color::kShade);  // raycast target: swallows taps on what lies behind
    ty::GameObject& card = Element(shade, "Card", glm::vec2(0.0f), size);
    Paint(card, color::kCard, 28.0f);
    // Anchored to the card's top edge; centre offset -40 with height 80 fills exactly the top 80
    // units.
    ty::GameObject& header = Element(card, "Header", glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f),
                                     glm::vec2(0.0f, -40.0f), glm::vec2(0.0f, 80.0f));
    Paint(header, color::kCardHeader, 28.0f).raycastTarget = false;
    // Square off the header's lower corners where it meets the card body.
    ty::GameObject& seam = Element(header, "Seam", glm::vec2(0.0f, 0.0f), glm::vec2(1.0f, 0.0f),
                                   glm::vec2(0.0f, 14.0f), glm::vec2(0.0f, 28.0f));
    // The seam's 28 units equal the header's corner radius, so change the two together.
    Paint(seam, color::kCardHeader).raycastTarget = false;
    Label(header, "Title", title, glm::vec2(0.0f), glm::vec2(size.x - 160.0f, 60.0f), 36, color::kWhite, true);
    return shade;
}

// Relies on `Dialog` creating the card as the shade's first child; nothing may be inserted before
// it.
ty::GameObject& CardOf(ty::GameObject& dialog) { return dialog.transform().GetChild(0)->gameObject(); }

}  // namespace scenes::ui
