#pragma once
// Textures by name. The procedural ones are made on first request, identically in windowed and
// headless runs, so game code can hold and compare the same handles everywhere.
//
// Built-in names: "white", "asphalt", "concrete", "lines" (asphalt with a painted bay edge),
// "bay" (asphalt with a U-shaped painted bay), "stripes" (red-white diagonal), "finish_white",
// "finish_yellow", "finish_green" (the finish pad in its three states), "water", "grass",
// "checker", "panel" (rounded 9-slice UI panel), "circle" (soft UI disc); for the settings around
// the courses "lawn" (mown grass, 10 m a tile), "corrugated" (container ribs, 1 m), "pavement"
// (paving slabs, 4 m), "facade" (one window, 3 m; white wall to be tinted) and "light_pool" (a
// lamp's light on the ground, alpha).
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace ty {

class TextureLibrary {
public:
    // The named texture; unknown names log a warning and give the "checker" texture.
    static TexturePtr Get(const std::string& name);
    static bool Has(const std::string& name);
    // A texture for a sprite's key: one in the library, else a PNG or JPEG under the assets
    // directory (loaded once and kept under the key); nullptr when neither exists.
    static TexturePtr Find(const std::string& key);
    // Adds or replaces a texture under its name (downloaded pictures, game-made textures).
    static void Add(const std::string& name, TexturePtr texture);
    static std::vector<std::string> BuiltInNames();
    // Forgets every texture (tests; handles already held stay valid).
    static void Clear();
};

}  // namespace ty
