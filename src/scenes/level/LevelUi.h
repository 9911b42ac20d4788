#pragma once
// Widget helpers for the level scene's UI: one palette and a few builders so every screen of the
// level shares its colours, corner radii and type sizes. Positions are canvas reference units
// (1280 x 720) measured from an anchor point of the parent; the element's pivot is that same
// anchor, so (20, -20) from the top-left anchor puts the element's top-left corner 20 in and 20
// down.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/Text.h"

namespace ty {
class Button;
class GameObject;
class Image;
class Sprite;
}  // namespace ty

namespace scenes::level {

namespace palette {
inline constexpr glm::vec4 kHudBack{0.07f, 0.09f, 0.13f, 0.78f};
inline constexpr glm::vec4 kCard{0.11f, 0.14f, 0.2f, 0.97f};
inline constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr glm::vec4 kAccent{1.0f, 0.76f, 0.16f, 1.0f};
inline constexpr glm::vec4 kGo{0.27f, 0.78f, 0.42f, 1.0f};
inline constexpr glm::vec4 kStop{0.9f, 0.3f, 0.28f, 1.0f};
inline constexpr glm::vec4 kBlue{0.26f, 0.55f, 0.95f, 1.0f};
inline constexpr glm::vec4 kNeutral{0.32f, 0.37f, 0.46f, 1.0f};
inline constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kTextDark{0.1f, 0.1f, 0.12f, 1.0f};
inline constexpr glm::vec4 kTextSoft{0.78f, 0.82f, 0.9f, 1.0f};
}  // namespace palette

namespace anchor {
inline constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
inline constexpr glm::vec2 kTop{0.5f, 1.0f};
inline constexpr glm::vec2 kTopRight{1.0f, 1.0f};
inline constexpr glm::vec2 kLeft{0.0f, 0.5f};
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
inline constexpr glm::vec2 kRight{1.0f, 0.5f};
inline constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr glm::vec2 kBottom{0.5f, 0.0f};
inline constexpr glm::vec2 kBottomRight{1.0f, 0.0f};
}  // namespace anchor

std::shared_ptr<ty::Sprite> RoundedSprite(const std::string& name, float radius, glm::vec4 tint = glm::vec4(1.0f));
std::shared_ptr<ty::Sprite> CircleSprite(const std::string& name, glm::vec4 tint = glm::vec4(1.0f));
std::shared_ptr<ty::Sprite> OutlineSprite(const std::string& name, float radius, float width,
                                          glm::vec4 tint = glm::vec4(1.0f));

// An element with a RectTransform only (a group).
ty::GameObject& Group(ty::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                      glm::vec2 size);
// A group that fills its parent.
ty::GameObject& Fill(ty::GameObject& parent, const std::string& name);
// An image element (rounded by default).
ty::Image& Box(ty::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
               glm::vec2 size, glm::vec4 color, std::shared_ptr<ty::Sprite> sprite);
// A label; it never takes pointer presses.
ty::Text& Label(ty::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                glm::vec2 size, const std::string& text, int fontSize, glm::vec4 color = palette::kText,
                ty::TextAnchor align = ty::TextAnchor::MiddleCenter, bool bold = true);
// A rounded push button with a centred caption.
ty::Button& PushButton(ty::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                       glm::vec2 size, glm::vec4 color, const std::string& caption, int fontSize = 30,
                       glm::vec4 captionColor = palette::kText);

}  // namespace scenes::level
