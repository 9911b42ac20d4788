/*
 * Builds UI objects in code by layering small steps: one group of builders creates a child object
 * with a RectTransform, another adds an Image or Text to an object, and the rest chain the two. A
 * button is such an image with a Button component on the same object and its caption on a child.
 * The functions return references to what they added, so callers adjust colours, sprites or
 * raycast flags afterwards. Nothing is kept here between calls; the scene objects hold the result.
 * Bind comes last, once the button and its target component both exist.
 */
#include "platform/ui/WidgetKit.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace ty::ui {


namespace {

// Every caption and label: type shrinks to fit down to half size, presses pass through.
ty::Text& Write(ty::GameObject& go, const std::string& text, int fontSize, glm::vec4 colour, ty::TextAnchor align,
                bool bold) {
    auto& t = go.AddComponent<ty::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = colour;
    t.bold = bold;
    t.alignment = align;
    t.bestFit = true;
    // Integer half with a floor of 10: size 30 may shrink to 15, while size 14 stops at 10 rather
    // than 7.
    t.minSize = std::max(10, fontSize / 2);
    // Raycasts then find the graphic beneath the text, so a label lying over a control does not
    // block it.
    t.raycastTarget = false;
    return t;
}

}  // namespace

std::shared_ptr<ty::Sprite> RoundedSprite(const std::string& name, float radius, glm::vec4 tint) {
    auto s = ty::Sprite::Create(name, "shape:rounded", glm::vec2(0.0f));
    // The border carries shape parameters here rather than nine-slice edges: x is the corner
    // radius.
    s->border = glm::vec4(radius, 0.0f, 0.0f, 0.0f);
    s->color = tint;
    return s;
}

std::shared_ptr<ty::Sprite> CircleSprite(const std::string& name, glm::vec4 tint) {
    auto s = ty::Sprite::Create(name, "shape:circle", glm::vec2(0.0f));
    s->color = tint;
    return s;
}

std::shared_ptr<ty::Sprite> OutlineSprite(const std::string& name, float radius, float width, glm::vec4 tint) {
    auto s = ty::Sprite::Create(name, "shape:outline", glm::vec2(0.0f));
    // Same convention as the rounded shape, with the line width added in y; swapping the two would
    // exchange radius and thickness.
    s->border = glm::vec4(radius, width, 0.0f, 0.0f);
    s->color = tint;
    return s;
}

ty::GameObject& Element(ty::GameObject& parent, const std::string& name, glm::vec2 anchorMin,
                        glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
    ty::GameObject& go = parent.CreateChild(name);
    auto& rt = go.AddComponent<ty::RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return go;
}

ty::GameObject& Element(ty::GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
    return Element(parent, name, anchor::kCentre, anchor::kCentre, position, size);
}

ty::GameObject& Pinned(ty::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size) {
    ty::GameObject& go = Element(parent, name, anchor, anchor, position, size);
    // Element leaves the pivot alone, so it is set here to make the position refer to the matching
    // corner or edge. With anchor (1, 0) and position (-20, 20), the bottom right corner sits 20
    // in and 20 up from the parent's.
    ty::RectTransform::Of(go).pivot = anchor;
    return go;
}

ty::GameObject& Fill(ty::GameObject& parent, const std::string& name) {
    ty::GameObject& go = parent.CreateChild(name);
    go.AddComponent<ty::RectTransform>().Stretch();
    return go;
}

ty::Image& Paint(ty::GameObject& go, glm::vec4 colour, float radius) {
    auto& img = go.AddComponent<ty::Image>();
    img.color = colour;
    // The sign of radius picks the shape, and exactly 0 assigns no sprite. The sprites keep their
    // white default tint, leaving img.color as the one place that sets the colour.
    if (radius > 0.0f) img.sprite = RoundedSprite("rounded", radius);
    else if (radius < 0.0f) img.sprite = CircleSprite("circle");
    return img;
}

ty::Image& Decal(ty::GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                 glm::vec4 colour, float radius) {
    ty::Image& img = Paint(Element(parent, name, position, size), colour, radius);
    img.raycastTarget = false;
    return img;
}

ty::Image& Box(ty::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
               glm::vec2 size, glm::vec4 colour, std::shared_ptr<ty::Sprite> sprite) {
    auto& img = Pinned(parent, name, anchor, position, size).AddComponent<ty::Image>();
    img.color = colour;
    img.sprite = std::move(sprite);
    return img;
}

ty::Text& Label(ty::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                glm::vec2 size, const std::string& text, int fontSize, glm::vec4 colour, ty::TextAnchor align,
                bool bold) {
    return Write(Pinned(parent, name, anchor, position, size), text, fontSize, colour, align, bold);
}

ty::Text& Label(ty::GameObject& parent, const std::string& name, const std::string& text, glm::vec2 position,
                glm::vec2 size, int fontSize, glm::vec4 colour, bool bold, ty::TextAnchor align) {
    return Write(Element(parent, name, position, size), text, fontSize, colour, align, bold);
}

ty::Button& MakeButton(ty::GameObject& parent, const std::string& name, const std::string& caption,
                       glm::vec2 position, glm::vec2 size, glm::vec4 colour, glm::vec4 textColour, int fontSize) {
    ty::GameObject& go = Element(parent, name, position, size);
    // The radius follows the shorter side, so wide buttons keep moderate corners: 300 x 80 gives
    // 80 * 0.3 = 24.
    ty::Image& face = Paint(go, colour, std::min(size.x, size.y) * 0.3f);
    auto& button = go.AddComponent<ty::Button>();
    // The state tints act on the face image; the caption is a separate graphic and keeps its own
    // colour.
    button.targetGraphic = ty::Ref<ty::Graphic>(&face);
    button.colors.pressedColor = glm::vec4(0.82f, 0.82f, 0.82f, 1.0f);
    button.colors.disabledColor = glm::vec4(0.6f, 0.6f, 0.6f, 0.55f);
    Write(Fill(go, "Text"), caption, fontSize, textColour, ty::TextAnchor::MiddleCenter, true);
    return button;
}

ty::Button& PushButton(ty::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, glm::vec4 colour, const std::string& caption, int fontSize,
                       glm::vec4 captionColour) {
    ty::Image& image = Box(parent, name, anchor, position, size, colour, RoundedSprite(name, 18.0f));
    auto& button = image.gameObject().AddComponent<ty::Button>();
    // The caption box is inset by 8 units left and right and 4 above and below: a 200 x 60 button
    // gets 184 x 52. That size is fixed here, so resizing the button later does not resize the
    // caption, unlike MakeButton's stretched one.
    if (!caption.empty())
        Label(image.gameObject(), name + "Caption", anchor::kCentre, glm::vec2(0.0f), size - glm::vec2(16.0f, 8.0f),
              caption, fontSize, captionColour);
    return button;
}

// The lookup precedes AddListener, so a failed binding throws with the button's listeners
// untouched. Binding adds to earlier listeners instead of replacing them, so two calls make one
// click run two operations.
void Bind(ty::Button& button, ty::Component& target, const std::string& op, ty::OpArg arg) {
    std::string error;
    const ty::OpInfo* found = ty::Inspector::FindOp(target, op, arg, error);
    if (!found)
        throw std::invalid_argument("button '" + button.gameObject().name() + "' bound to '" + op + "': " + error);
    // A copy: the inspector table may be replaced while the scene lives.
    button.onClick.AddListener([ref = ty::Ref<ty::Component>(&target), call = *found, arg] {
        // The lambda holds a Ref and resolves it at click time, because the target may be
        // destroyed while the button lives on; a plain reference would then dangle.
        if (ty::Component* c = ref.TryGet()) ty::Inspector::Invoke(*c, call, arg);
    });
}

ty::Image& Paint(ty::GameObject& go, glm::vec4 colour, std::shared_ptr<ty::Sprite> sprite, bool takesPresses) {
    auto& img = go.AddComponent<ty::Image>();
    img.color = colour;
    img.sprite = std::move(sprite);
    img.raycastTarget = takesPresses;
    return img;
}

}  // namespace ty::ui
