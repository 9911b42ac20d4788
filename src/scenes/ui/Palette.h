#pragma once
// The colours of every screen the scene builders make: the front end (boot splash and menu) in
// its light-card night style, the level in its dark HUD style. Colours both use live here once.
#include <glm/glm.hpp>

namespace scenes::ui::color {

// Shared.
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.6f};  // dims what lies behind a dialog
inline constexpr glm::vec4 kClear{1.0f, 1.0f, 1.0f, 0.0f};

// Front end.
inline constexpr glm::vec4 kNight{0.07f, 0.10f, 0.18f, 1.0f};      // screen backdrop
inline constexpr glm::vec4 kNightDim{0.07f, 0.10f, 0.18f, 0.82f};  // shade over the 3D view
inline constexpr glm::vec4 kCard{0.97f, 0.97f, 0.99f, 1.0f};       // dialog body
inline constexpr glm::vec4 kCardHeader{0.14f, 0.20f, 0.33f, 1.0f};
inline constexpr glm::vec4 kInk{0.12f, 0.15f, 0.22f, 1.0f};        // text on light
inline constexpr glm::vec4 kInkSoft{0.38f, 0.42f, 0.52f, 1.0f};
inline constexpr glm::vec4 kAmber{1.0f, 0.72f, 0.11f, 1.0f};       // primary action
inline constexpr glm::vec4 kTeal{0.13f, 0.69f, 0.76f, 1.0f};       // secondary action
inline constexpr glm::vec4 kGreen{0.30f, 0.75f, 0.33f, 1.0f};      // rewards, "on"
inline constexpr glm::vec4 kRed{0.90f, 0.29f, 0.24f, 1.0f};        // quit, "off"
inline constexpr glm::vec4 kSlate{0.27f, 0.32f, 0.43f, 1.0f};      // neutral, locked
inline constexpr glm::vec4 kTrack{0.82f, 0.85f, 0.90f, 1.0f};      // slider track

// Level.
inline constexpr glm::vec4 kHudBack{0.07f, 0.09f, 0.13f, 0.78f};  // behind HUD controls
inline constexpr glm::vec4 kHudCard{0.11f, 0.14f, 0.2f, 0.97f};   // pause, fail, complete cards
inline constexpr glm::vec4 kNightEdge{0.85f, 0.9f, 1.0f, 0.6f};    // round dark panels at night
inline constexpr glm::vec4 kAccent{1.0f, 0.76f, 0.16f, 1.0f};
inline constexpr glm::vec4 kGo{0.27f, 0.78f, 0.42f, 1.0f};
inline constexpr glm::vec4 kStop{0.9f, 0.3f, 0.28f, 1.0f};
inline constexpr glm::vec4 kBlue{0.26f, 0.55f, 0.95f, 1.0f};
inline constexpr glm::vec4 kNeutral{0.32f, 0.37f, 0.46f, 1.0f};
inline constexpr glm::vec4 kTextDark{0.1f, 0.1f, 0.12f, 1.0f};
inline constexpr glm::vec4 kTextSoft{0.78f, 0.82f, 0.9f, 1.0f};

}  // namespace scenes::ui::color
