#pragma once
// The house ads of a scene: a Downloader with its three pictures (banner, first rectangle,
// second rectangle) on an overlay canvas above the scene's UI, placed where the ad slots are,
// hidden until a slot shows them, and opening the click-through address when tapped. Until a
// download replaces them they show the game's own "more trucks" pictures, so a player who is
// offline sees a house ad, never an empty box.
namespace ty {
class Scene;
}

namespace scenes {

void BuildHouseAds(ty::Scene& scene);

}  // namespace scenes
