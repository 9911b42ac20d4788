/*
 * Builds the level screens' widgets as children of a given parent and returns references, so a
 * caller can adjust the result. Placement at an anchor goes through Group, which Box and Label
 * extend with an image or a text; PushButton then stacks a Button and a Label on a Box. The sprite
 * builders choose a shape by its "shape:" name and carry its measurements in the sprite's border.
 */
#include "scenes/level/LevelUi.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace scenes::level {

std::shared_ptr<ty::Sprite> RoundedSprite(const std::string& name, float radius, glm::vec4 tint) {
    auto s = ty::Sprite::Create(name, "shape:rounded", {0.0f, 0.0f});
    // The corner radius travels in the border's first component; the other three stay zero.
    s->border = {radius, 0.0f, 0.0f, 0.0f};
    s->color = tint;
    return s;
}

std::shared_ptr<ty::Sprite> CircleSprite(const std::string& name, glm::vec4 tint) {
    auto s = ty::Sprite::Create(name, "shape:circle", {0.0f, 0.0f});
    s->color = tint;
    return s;
}

std::shared_ptr<ty::Sprite> OutlineSprite(const std::string& name, float radius, float width, glm::vec4 tint) {
    auto s = ty::Sprite::Create(name, "shape:outline", {0.0f, 0.0f});
    // An outline also needs a line width, which takes the border's second component.
    s->border = {radius, width, 0.0f, 0.0f};
    s->color = tint;
    return s;
}

ty::GameObject& Group(ty::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                      glm::vec2 size) {
    ty::GameObject& go = parent.CreateChild(name);
    auto& rt = go.AddComponent<ty::RectTransform>();
    // With both anchors on one point the parent's size adds nothing, so sizeDelta is the element's
    // own size. Anchor (1, 1) with pos (-20, -20) puts the top-right corner 20 in and 20 down.
    rt.SetAnchors(anchor, anchor);
    rt.pivot = anchor;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return go;
}

ty::GameObject& Fill(ty::GameObject& parent, const std::string& name) {
    ty::GameObject& go = parent.CreateChild(name);
    go.AddComponent<ty::RectTransform>().Stretch();
    return go;
}

ty::Image& Box(ty::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
               glm::vec2 size, glm::vec4 color, std::shared_ptr<ty::Sprite> sprite) {
    ty::GameObject& go = Group(parent, name, anchor, pos, size);
    auto& image = go.AddComponent<ty::Image>();
    image.color = color;
    image.sprite = std::move(sprite);
    return image;
}

ty::Text& Label(ty::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                glm::vec2 size, const std::string& text, int fontSize, glm::vec4 color, ty::TextAnchor align,
                bool bold) {
    ty::GameObject& go = Group(parent, name, anchor, pos, size);
    auto& label = go.AddComponent<ty::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = align;
    label.bold = bold;
    label.bestFit = true;
    // Best fit may shrink the text to half its size, but not below 10: 30 gives 15, 16 gives 10.
    label.minSize = std::max(10, fontSize / 2);
    label.raycastTarget = false;
    return label;
}

ty::Button& PushButton(ty::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                       glm::vec2 size, glm::vec4 color, const std::string& caption, int fontSize,
                       glm::vec4 captionColor) {
    ty::Image& image = Box(parent, name, anchor, pos, size, color, RoundedSprite(name, 18.0f));
    auto& button = image.gameObject().AddComponent<ty::Button>();
    // An empty caption adds no label. Otherwise the label is inset: a 200 x 60 button leaves it
    // 184 x 52, centred.
    if (!caption.empty())
        Label(image.gameObject(), name + "Caption", anchor::kCentre, {0.0f, 0.0f}, size - glm::vec2(16.0f, 8.0f),
              caption, fontSize, captionColor);
    return button;
}

}  // namespace scenes::level
