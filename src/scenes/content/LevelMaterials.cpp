/*
 * Turns the material of a level object into a ty::Material. MaterialOf picks a starting preset by
 * name through MaterialPreset, then lays the object's own fields over it, so a field that is left
 * out keeps the preset's value. The JSON types are taken as given here, which relies on the loader
 * having validated the level first.
 */
#include "scenes/content/LevelMaterials.h"

#include "platform/render/TextureLibrary.h"
#include "scenes/content/JsonCheck.h"

namespace content {

using json = nlohmann::json;
using glm::vec3;
using glm::vec4;

ty::Material MaterialPreset(const std::string& name) {
    // The tint defaults to white so that a texture shows its own colours.
    auto tex = [](const char* t, vec4 c = vec4(1.0f)) {
        return ty::Material(c, ty::TextureLibrary::Get(t));
    };
    auto col = [](float r, float g, float b) { return ty::Material(vec4(r, g, b, 1.0f)); };
    if (name == "stripes") return tex("stripes");
    if (name == "concrete") return tex("concrete");
    if (name == "asphalt") return tex("asphalt");
    if (name == "water") {
        ty::Material m = tex("water");
        m.specular = 0.9f;
        m.shininess = 64.0f;
        return m;
    }
    if (name == "grass") return tex("grass");
    if (name == "checker") return tex("checker");
    if (name == "white" || name == "paint") return col(0.95f, 0.95f, 0.92f);
    if (name == "yellow") return col(0.98f, 0.78f, 0.1f);
    if (name == "red") return col(0.85f, 0.12f, 0.1f);
    if (name == "blue") return col(0.15f, 0.35f, 0.8f);
    if (name == "green") return col(0.2f, 0.6f, 0.25f);
    if (name == "orange") return col(0.98f, 0.5f, 0.1f);
    if (name == "black") return col(0.07f, 0.07f, 0.08f);
    if (name == "gray") return col(0.5f, 0.5f, 0.52f);
    if (name == "wood") return col(0.55f, 0.38f, 0.2f);
    if (name == "bark") return col(0.38f, 0.25f, 0.14f);
    if (name == "leaves") return col(0.18f, 0.5f, 0.2f);
    if (name == "brick") return col(0.62f, 0.28f, 0.2f);
    if (name == "glass") {
        ty::Material m = col(0.3f, 0.45f, 0.55f);
        m.specular = 0.9f;
        return m;
    }
    if (name == "metal") {
        ty::Material m = col(0.62f, 0.64f, 0.67f);
        m.specular = 0.7f;
        m.shininess = 48.0f;
        return m;
    }
    if (name == "lamp") {
        ty::Material m = col(1.0f, 0.95f, 0.7f);
        m.emission = vec3(0.9f, 0.85f, 0.6f);
        return m;
    }
    return col(1.0f, 0.0f, 1.0f);
}

// `fallback` counts only when the "material" key is absent. A material object without a "preset"
// starts from white instead.
ty::Material MaterialOf(const json& obj, const std::string& fallback) {
    if (!obj.contains("material")) return MaterialPreset(fallback);
    const json& m = obj["material"];
    if (m.is_string()) return MaterialPreset(m.get<std::string>());
    ty::Material mat = MaterialPreset(m.value("preset", std::string("white")));
    if (m.contains("texture")) {
        mat.SetMainTexture(ty::TextureLibrary::Get(m["texture"].get<std::string>()));
        // Without this the preset's colour would tint the new texture: preset "red" with texture
        // "grass" would give red grass. A "color" in the object is applied just below, while the
        // preset's specular and shininess stay in force.
        if (!m.contains("color")) mat.color = vec4(1.0f);
    }
    if (m.contains("color")) mat.color = JsonCheck::Color(m["color"], "");
    if (m.contains("tiling")) mat.mainTextureScale = JsonCheck::Vec2(m["tiling"], "");
    // Emission has no alpha, so the fourth component is dropped.
    if (m.contains("emission")) mat.emission = vec3(JsonCheck::Color(m["emission"], ""));
    if (m.contains("unlit")) mat.unlit = m["unlit"].get<bool>();
    return mat;
}

}  // namespace content
