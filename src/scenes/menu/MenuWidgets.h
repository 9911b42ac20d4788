#pragma once
// Building blocks of the front-end screens (boot splash and menu): one palette, rounded panels,
// labels, buttons bound to component operations by name, sliders. Everything is laid out in
// the canvas reference resolution (1280 x 720).
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Inspector.h"

namespace ty {
class Button;
class Component;
class GameObject;
class Image;
class Slider;
class Sprite;
class Text;
}  // namespace ty

namespace scenes::menu {

// The front end's colours.
namespace color {
inline constexpr glm::vec4 kNight{0.07f, 0.10f, 0.18f, 1.0f};      // screen backdrop
inline constexpr glm::vec4 kNightDim{0.07f, 0.10f, 0.18f, 0.82f};  // shade over the 3D view
inline constexpr glm::vec4 kCard{0.97f, 0.97f, 0.99f, 1.0f};       // dialog body
inline constexpr glm::vec4 kCardHeader{0.14f, 0.20f, 0.33f, 1.0f};
inline constexpr glm::vec4 kInk{0.12f, 0.15f, 0.22f, 1.0f};        // text on light
inline constexpr glm::vec4 kInkSoft{0.38f, 0.42f, 0.52f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kAmber{1.0f, 0.72f, 0.11f, 1.0f};       // primary action
inline constexpr glm::vec4 kTeal{0.13f, 0.69f, 0.76f, 1.0f};       // secondary action
inline constexpr glm::vec4 kGreen{0.30f, 0.75f, 0.33f, 1.0f};      // rewards, "on"
inline constexpr glm::vec4 kRed{0.90f, 0.29f, 0.24f, 1.0f};        // quit, "off"
inline constexpr glm::vec4 kSlate{0.27f, 0.32f, 0.43f, 1.0f};      // neutral, locked
inline constexpr glm::vec4 kTrack{0.82f, 0.85f, 0.90f, 1.0f};      // slider track
inline constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.6f};         // behind dialogs
inline constexpr glm::vec4 kClear{1.0f, 1.0f, 1.0f, 0.0f};
}  // namespace color

// Shared sprites: rounded rectangle (corner radius in canvas units), circle.
std::shared_ptr<ty::Sprite> Rounded(float radius);
std::shared_ptr<ty::Sprite> Circle();

// An empty element: anchors (min, max), centre offset from the anchor and size.
ty::GameObject& Element(ty::GameObject& parent, const std::string& name, glm::vec2 anchorMin,
                        glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size);
// An element anchored at the parent's centre.
ty::GameObject& Element(ty::GameObject& parent, const std::string& name, glm::vec2 position,
                        glm::vec2 size);
// An element filling its parent.
ty::GameObject& Fill(ty::GameObject& parent, const std::string& name);

// A plain or rounded image on the element (radius 0: square corners, < 0: circle).
ty::Image& Paint(ty::GameObject& go, glm::vec4 colour, float radius = 0.0f);
ty::Image& Box(ty::GameObject& parent, const std::string& name, glm::vec2 position,
               glm::vec2 size, glm::vec4 colour, float radius = 0.0f);

ty::Text& Label(ty::GameObject& parent, const std::string& name, const std::string& text,
                glm::vec2 position, glm::vec2 size, int fontSize, glm::vec4 colour,
                bool bold = false, int alignment = 4 /* middle centre */);

// A rounded button with a caption on its first child. The click calls `op` on `target`
// through the inspector table, with an optional argument, as the scene's bindings do.
ty::Button& MakeButton(ty::GameObject& parent, const std::string& name, const std::string& caption,
                       glm::vec2 position, glm::vec2 size, glm::vec4 colour, glm::vec4 textColour,
                       int fontSize = 30);
void Bind(ty::Button& button, ty::Component& target, const std::string& op, ty::OpArg arg = {});

// A horizontal slider 0..1 with a track, a fill and a round handle.
ty::Slider& MakeSlider(ty::GameObject& parent, const std::string& name, glm::vec2 position,
                       glm::vec2 size, glm::vec4 fillColour, float value);

// A dialog: a full-screen shade (blocks what is behind it) holding a card with a header
// strip and a title. Returns the shade (the panel object); the card is its first child.
ty::GameObject& Dialog(ty::GameObject& parent, const std::string& name, const std::string& title,
                       glm::vec2 size);
ty::GameObject& CardOf(ty::GameObject& dialog);

// The coin pill of a top bar: a coin disc and the balance label (returned).
ty::Text& CoinPill(ty::GameObject& parent, const std::string& name, glm::vec2 anchor,
                   glm::vec2 position);

}  // namespace scenes::menu
