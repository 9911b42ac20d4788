#pragma once
// The widget kit: the building blocks every UI of the program is made of, the game's screens and
// the simulated ad networks' views alike — sprite shapes, elements, images, labels and buttons.
// Everything is laid out in canvas reference units (1280 x 720).
//
// Two placements exist. "Centred" builders take a position of the element's centre from the
// parent's centre (or from an anchor box, for Element). "Pinned" builders take an anchor point
// that is also the element's pivot, so (20, -20) from the top-left anchor puts the element's
// top-left corner 20 in and 20 down.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Inspector.h"
#include "platform/ui/Text.h"

namespace ty {
class Button;
class Component;
class GameObject;
class Image;
class Sprite;
}  // namespace ty

namespace ty::ui {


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

// Sprite shapes: rounded rectangle (corner radius in canvas units), circle, rounded outline.
std::shared_ptr<ty::Sprite> RoundedSprite(const std::string& name, float radius, glm::vec4 tint = glm::vec4(1.0f));
std::shared_ptr<ty::Sprite> CircleSprite(const std::string& name, glm::vec4 tint = glm::vec4(1.0f));
std::shared_ptr<ty::Sprite> OutlineSprite(const std::string& name, float radius, float width,
                                          glm::vec4 tint = glm::vec4(1.0f));

// An empty element: anchors (min, max), centre offset from the anchor box and size.
ty::GameObject& Element(ty::GameObject& parent, const std::string& name, glm::vec2 anchorMin,
                        glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size);
// An empty element, centred.
ty::GameObject& Element(ty::GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size);
// An empty element, pinned.
ty::GameObject& Pinned(ty::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size);
// An empty element filling its parent.
ty::GameObject& Fill(ty::GameObject& parent, const std::string& name);

// A plain or rounded image on the element (radius 0: square corners, < 0: circle).
ty::Image& Paint(ty::GameObject& go, glm::vec4 colour, float radius = 0.0f);
// A centred decoration: a plain or rounded image that never takes pointer presses.
ty::Image& Decal(ty::GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                 glm::vec4 colour, float radius = 0.0f);
// A pinned image with the given sprite; it takes pointer presses unless told otherwise.
ty::Image& Box(ty::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
               glm::vec2 size, glm::vec4 colour, std::shared_ptr<ty::Sprite> sprite);

// Labels shrink their type to fit and never take pointer presses. Pinned:
ty::Text& Label(ty::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                glm::vec2 size, const std::string& text, int fontSize, glm::vec4 colour = glm::vec4(1.0f),
                ty::TextAnchor align = ty::TextAnchor::MiddleCenter, bool bold = true);
// Centred (the front end's order of arguments):
ty::Text& Label(ty::GameObject& parent, const std::string& name, const std::string& text, glm::vec2 position,
                glm::vec2 size, int fontSize, glm::vec4 colour, bool bold = false,
                ty::TextAnchor align = ty::TextAnchor::MiddleCenter);

// The front end's button: centred, corners rounded to its size, darker when pressed, with the
// caption on its first child "Text" filling it.
ty::Button& MakeButton(ty::GameObject& parent, const std::string& name, const std::string& caption,
                       glm::vec2 position, glm::vec2 size, glm::vec4 colour, glm::vec4 textColour,
                       int fontSize = 30);
// The level's button: pinned, fixed corner radius, with a centred caption child "<name>Caption"
// (none for an empty caption).
ty::Button& PushButton(ty::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, glm::vec4 colour, const std::string& caption, int fontSize = 30,
                       glm::vec4 captionColour = glm::vec4(1.0f));
// A click on the button calls `op` on `target` through the inspector table, with an optional
// argument, as a scene's bindings do; a target gone by then is skipped. The operation is looked
// up here, while the scene is built: one that does not exist or takes another argument kind
// throws std::invalid_argument naming the class and the operation, so the scene build fails.
void Bind(ty::Button& button, ty::Component& target, const std::string& op, ty::OpArg arg = {});

// An image with `sprite` on the element, taking presses only when `takesPresses`.
ty::Image& Paint(ty::GameObject& go, glm::vec4 colour, std::shared_ptr<ty::Sprite> sprite, bool takesPresses);

}  // namespace ty::ui
