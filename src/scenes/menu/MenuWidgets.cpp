/*
 * Builds menu UI as trees of child objects. Element creates each object and gives it a
 * RectTransform; Paint and Label then put an image or text on it, and the buttons, sliders,
 * dialogs and coin pill are assembled from those pieces. Helpers return references to what they
 * added, so callers adjust or wire it afterwards, as with Bind, which attaches a click to a named
 * operation looked up when the press happens. The one piece of state kept between calls is the
 * circle sprite.
 */
#include "scenes/menu/MenuWidgets.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace scenes::menu {

std::shared_ptr<ty::Sprite> Rounded(float radius) {
    // The radius is stored in the sprite's border.x, so each call makes its own sprite; one shared
    // between two radii would change both shapes.
    auto s = ty::Sprite::Create("rounded", "shape:rounded", glm::vec2(0.0f));
    s->border = glm::vec4(radius, 0.0f, 0.0f, 0.0f);
    return s;
}

std::shared_ptr<ty::Sprite> Circle() {
    // Created on first use and shared by every circle from then on. Colour belongs to the Image,
    // so changing this sprite would alter all circles at once.
    static const auto s = ty::Sprite::Create("circle", "shape:circle", glm::vec2(0.0f));
    return s;
}

ty::GameObject& Element(ty::GameObject& parent, const std::string& name, glm::vec2 anchorMin,
                        glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
    ty::GameObject& go = parent.CreateChild(name);
    auto& rt = go.AddComponent<ty::RectTransform>();
    // sizeDelta is measured against the anchor span: with equal anchors it is the plain size, with
    // stretched anchors it is added to the parent's extent, so 0 fills and a negative value
    // insets.
    rt.SetAnchors(anchorMin, anchorMax);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return go;
}

ty::GameObject& Element(ty::GameObject& parent, const std::string& name, glm::vec2 position,
                        glm::vec2 size) {
    return Element(parent, name, glm::vec2(0.5f), glm::vec2(0.5f), position, size);
}

ty::GameObject& Fill(ty::GameObject& parent, const std::string& name) {
    return Element(parent, name, glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.0f), glm::vec2(0.0f));
}

ty::Image& Paint(ty::GameObject& go, glm::vec4 colour, float radius) {
    auto& img = go.AddComponent<ty::Image>();
    img.color = colour;
    // raycastTarget is left alone here, so a caller painting mere decoration has to switch it off
    // itself or the image may take presses meant for the control beneath.
    if (radius > 0.0f) img.sprite = Rounded(radius);
    else if (radius < 0.0f) img.sprite = Circle();
    return img;
}

ty::Image& Box(ty::GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
               glm::vec4 colour, float radius) {
    ty::Image& img = Paint(Element(parent, name, position, size), colour, radius);
    img.raycastTarget = false;
    return img;
}

ty::Text& Label(ty::GameObject& parent, const std::string& name, const std::string& text,
                glm::vec2 position, glm::vec2 size, int fontSize, glm::vec4 colour, bool bold,
                int alignment) {
    ty::GameObject& go = Element(parent, name, position, size);
    auto& t = go.AddComponent<ty::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = colour;
    t.bold = bold;
    // The int is cast without a range check, so it must be a valid TextAnchor value.
    t.alignment = static_cast<ty::TextAnchor>(alignment);
    t.bestFit = true;
    // Best fit may shrink the text to half its size but not below 10: 36 gives 18, while 16 gives
    // 10 rather than 8.
    t.minSize = std::max(10, fontSize / 2);
    t.raycastTarget = false;
    return t;
}

ty::Button& MakeButton(ty::GameObject& parent, const std::string& name, const std::string& caption,
                       glm::vec2 position, glm::vec2 size, glm::vec4 colour, glm::vec4 textColour,
                       int fontSize) {
    ty::GameObject& go = Element(parent, name, position, size);
    // Corners follow the shorter side, so a 200 x 60 button gets a radius of 18 and keeps its look
    // at other proportions.
    ty::Image& face = Paint(go, colour, std::min(size.x, size.y) * 0.3f);
    auto& button = go.AddComponent<ty::Button>();
    button.targetGraphic = ty::Ref<ty::Graphic>(&face);
    button.colors.pressedColor = glm::vec4(0.82f, 0.82f, 0.82f, 1.0f);
    button.colors.disabledColor = glm::vec4(0.6f, 0.6f, 0.6f, 0.55f);
    // The caption covers the whole face, which is why its raycast is turned off below: presses
    // must reach the image that the button uses as its target graphic.
    ty::GameObject& text = Fill(go, "Text");
    auto& t = text.AddComponent<ty::Text>();
    t.text = caption;
    t.fontSize = fontSize;
    t.color = textColour;
    t.bold = true;
    t.alignment = ty::TextAnchor::MiddleCenter;
    t.bestFit = true;
    t.minSize = std::max(10, fontSize / 2);
    t.raycastTarget = false;
    return button;
}

void Bind(ty::Button& button, ty::Component& target, const std::string& op, ty::OpArg arg) {
    // The listener outlives this call, so it holds a Ref and copies of op and arg. A click after
    // the target is gone does nothing. An operation name that cannot be called is not noticed
    // here; it is logged at each click.
    ty::Ref<ty::Component> ref(&target);
    button.onClick.AddListener([ref, op, arg] {
        ty::Component* c = ref.TryGet();
        if (!c) return;
        std::string error;
        if (!ty::Inspector::Call(*c, op, arg, error)) ty::Log::Error("button binding " + op + ": " + error);
    });
}

ty::Slider& MakeSlider(ty::GameObject& parent, const std::string& name, glm::vec2 position,
                       glm::vec2 size, glm::vec4 fillColour, float value) {
    // Of all the slider's graphics only this root one keeps its raycast setting; track, fill,
    // handle and dot turn theirs off so that drags land on the slider itself.
    ty::GameObject& go = Element(parent, name, position, size);
    // The control's own graphic is an invisible hit area a little taller than the track.
    ty::Image& hit = Paint(go, color::kClear);
    auto& slider = go.AddComponent<ty::Slider>();
    slider.targetGraphic = ty::Ref<ty::Graphic>(&hit);

    // With a height of 40 the track is 13.6 thick with corner radius 6.8, the handle 40 across and
    // its dot 18.
    const float track = size.y * 0.34f;
    ty::GameObject& bg = Element(go, "Background", glm::vec2(0.0f, 0.5f), glm::vec2(1.0f, 0.5f),
                                 glm::vec2(0.0f), glm::vec2(0.0f, track));
    Paint(bg, color::kTrack, track * 0.5f).raycastTarget = false;

    ty::GameObject& fillArea = Element(go, "Fill Area", glm::vec2(0.0f, 0.5f), glm::vec2(1.0f, 0.5f),
                                       glm::vec2(0.0f), glm::vec2(0.0f, track));
    // Built with zero width at the left edge; its extent is left to the slider, which gets it as
    // fillRect.
    ty::GameObject& fill = Element(fillArea, "Fill", glm::vec2(0.0f), glm::vec2(0.0f, 1.0f),
                                   glm::vec2(0.0f), glm::vec2(0.0f));
    Paint(fill, fillColour, track * 0.5f).raycastTarget = false;

    // The handle slides across the control inset by its radius, so it never sticks out.
    const float knob = size.y;
    // For a 300 x 40 slider this area is 260 wide, from 20 to 280, so a handle centred on either
    // end just touches 0 or 300.
    ty::GameObject& area = Element(go, "Handle Slide Area", glm::vec2(0.0f), glm::vec2(1.0f),
                                   glm::vec2(0.0f), glm::vec2(-knob, 0.0f));
    ty::GameObject& handle = Element(area, "Handle", glm::vec2(0.0f), glm::vec2(0.0f, 1.0f),
                                     glm::vec2(0.0f), glm::vec2(knob, 0.0f));
    Paint(handle, color::kWhite, -1.0f).raycastTarget = false;
    Box(handle, "Dot", glm::vec2(0.0f), glm::vec2(knob * 0.45f), fillColour, -1.0f);

    slider.fillRect = ty::Ref<ty::RectTransform>(fill.GetComponent<ty::RectTransform>());
    slider.handleRect = ty::Ref<ty::RectTransform>(handle.GetComponent<ty::RectTransform>());
    // Set after both rects are wired, and without notifying, so that showing the starting value
    // doesn't run change listeners.
    slider.SetValueWithoutNotify(value);
    return slider;
}

ty::GameObject& Dialog(ty::GameObject& parent, const std::string& name, const std::string& title,
                       glm::vec2 size) {
    ty::GameObject& shade = Fill(parent, name);
    Paint(shade, color::kShade);  // raycast target: swallows taps on what lies behind
    // The card has to stay the first child of the shade, because CardOf finds it by index.
    ty::GameObject& card = Element(shade, "Card", glm::vec2(0.0f), size);
    Paint(card, color::kCard, 28.0f);
    // Anchored to the card's top edge: 80 high with its centre 40 below, it lies flush with the
    // top and spans the full width.
    ty::GameObject& header = Element(card, "Header", glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f),
                                     glm::vec2(0.0f, -40.0f), glm::vec2(0.0f, 80.0f));
    Paint(header, color::kCardHeader, 28.0f).raycastTarget = false;
    // Square off the header's lower corners where it meets the card body.
    ty::GameObject& seam = Element(header, "Seam", glm::vec2(0.0f, 0.0f), glm::vec2(1.0f, 0.0f),
                                   glm::vec2(0.0f, 14.0f), glm::vec2(0.0f, 28.0f));
    Paint(seam, color::kCardHeader).raycastTarget = false;
    // Leaves 80 units free on each side of the title; a 600 wide card gives it 440.
    Label(header, "Title", title, glm::vec2(0.0f), glm::vec2(size.x - 160.0f, 60.0f), 36,
          color::kWhite, true);
    return shade;
}

// Expects an object made by Dialog. There is no check for a missing child, and anything moved
// ahead of the card would be returned in its place.
ty::GameObject& CardOf(ty::GameObject& dialog) { return dialog.transform().GetChild(0)->gameObject(); }

ty::Text& CoinPill(ty::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position) {
    // The same anchor serves as min and max, so the size stays fixed at 220 x 60; the radius of 30
    // is half the height and makes the ends fully round.
    ty::GameObject& pill = Element(parent, name, anchor, anchor, position, glm::vec2(220.0f, 60.0f));
    Paint(pill, glm::vec4(0.0f, 0.0f, 0.0f, 0.45f), 30.0f).raycastTarget = false;
    // Centred 32 from the pill's left end and 46 across, the coin covers 9 to 55.
    ty::GameObject& coin = Element(pill, "Coin", glm::vec2(0.0f, 0.5f), glm::vec2(0.0f, 0.5f),
                                   glm::vec2(32.0f, 0.0f), glm::vec2(46.0f));
    Paint(coin, color::kAmber, -1.0f).raycastTarget = false;
    Box(coin, "Inner", glm::vec2(0.0f), glm::vec2(30.0f), glm::vec4(1.0f, 0.84f, 0.35f, 1.0f), -1.0f);
    Label(coin, "Mark", "$", glm::vec2(0.0f, 1.0f), glm::vec2(30.0f), 24, glm::vec4(0.72f, 0.45f, 0.0f, 1.0f), true);
    // The label's centre sits at 110 + 28 = 138, so it runs from 68 to 208, clear of the coin and
    // of the right end. Callers update the balance through the returned text.
    return Label(pill, "coinsamount", "0", glm::vec2(28.0f, 0.0f), glm::vec2(140.0f, 50.0f), 30,
                 color::kWhite, true, 3 /* middle left */);
}

}  // namespace scenes::menu
