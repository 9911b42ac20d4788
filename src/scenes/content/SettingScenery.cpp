#include "scenes/content/SettingScenery.h"

#include "scenes/content/LevelSchema.h"

// Sections: merging, placing, one function per setting, the entry point.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/TextureLibrary.h"
#include "scenes/content/LevelMaterials.h"
#include "scenes/content/PropMeshes.h"

namespace content {

using glm::vec2;
using glm::vec3;
using glm::vec4;

void GroundRect::Include(vec2 p, float radius) {
    min = glm::min(min, p - vec2(radius));
    max = glm::max(max, p + vec2(radius));
}

// The level files' "lamp" preset, glowing brighter at night.
ty::Material LampHeadMaterial(bool night) {
    ty::Material m = MaterialPreset("lamp");
    if (night) m.emission = vec3(1.0f, 0.9f, 0.62f);
    return m;
}

ty::Material LightPoolMaterial() {
    ty::Material m(vec4(1.0f), ty::TextureLibrary::Get("light_pool"));
    m.unlit = true;
    m.transparent = true;
    return m;
}

namespace {

// How far the ground reaches on every side: past the fog's end, so its edge is never seen.
constexpr float kGroundReach = 400.0f;

// --- merging -------------------------------------------------------------------------------

// One mesh per material for the whole setting, plus the colliders of the solid pieces.
class Scenery {
public:
    Scenery(ty::GameObject& parent, const GroundRect& clear) : parent_(parent), clear_(clear) {}

    // The mesh of one material; pieces placed `at` a point go into the mesh of the stretch of
    // the course's side they stand on, so that what is behind the camera is culled. Only `ground` meshes show
    // shadows: on walls and trees a shadow tap per pixel would cost more than it shows.
    MeshKit& Of(std::string key, const ty::Material& m, bool castShadows = true, std::optional<vec2> at = {},
                bool ground = false) {
        ty::Material own = m;
        if (at) {
            const int side = Side(*at);
            key += " " + std::to_string(side);
            // A whole number of tiles: the same look, but a material of its own, so that the
            // frame's batching keeps the stretches apart and each can be culled.
            own.mainTextureOffset.x += static_cast<float>(side);
        }
        auto it = parts_.find(key);
        if (it == parts_.end())
            it = parts_.emplace(key, Part{own, MeshKit("scenery " + key), castShadows, ground}).first;
        return it->second.kit;
    }
    MeshKit& Plain(vec2 at) { return Of("plain", TrimMaterial(), true, at); }

    // A box collider of `size` standing on `pos`, turned by `yaw` degrees.
    void Solid(vec3 pos, vec3 size, float yaw) {
        ty::GameObject& go = parent_.CreateChild("Solid");
        go.transform().SetLocalPosition(pos);
        go.transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
        auto& c = go.AddComponent<ty::BoxCollider>();
        c.SetSize(size);
        c.SetCenter({0.0f, size.y * 0.5f, 0.0f});
    }

    void Finish() {
        for (auto& [key, part] : parts_) {
            ty::MeshPtr mesh = part.kit.Done();
            if (mesh->vertices.empty()) continue;
            ty::GameObject& go = parent_.CreateChild("Scenery " + key);
            auto& r = go.AddComponent<ty::MeshRenderer>(mesh, part.material);
            r.castShadows = part.castShadows;
            r.receiveShadows = part.ground;
        }
    }

private:
    struct Part {
        ty::Material material;
        MeshKit kit;
        bool castShadows;
        bool ground;
    };
    // The side of the course `p` lies beyond, and a stretch of 40 m along it.
    int Side(vec2 p) const {
        const vec2 mid = (clear_.min + clear_.max) * 0.5f, half = glm::max((clear_.max - clear_.min) * 0.5f, vec2(1.0f));
        const vec2 d = (p - mid) / half;
        const bool alongZ = std::abs(d.x) > std::abs(d.y);
        const int side = alongZ ? (d.x > 0 ? 0 : 1) : (d.y > 0 ? 2 : 3);
        const float along = alongZ ? p.y - mid.y : p.x - mid.x;
        return side * 100 + static_cast<int>(std::floor(along / 40.0f)) + 50;
    }
    ty::GameObject& parent_;
    GroundRect clear_;
    std::map<std::string, Part> parts_;
};

glm::mat4 Pose(vec3 pos, float yaw) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), pos), glm::radians(yaw), vec3(0, 1, 0));
}

// A prop's meshes merged at a pose: the body into its material's mesh with `colour` as tint.
void AddProp(Scenery& s, const std::string& kind, vec3 pos, float yaw, vec4 colour) {
    const PropShape& shape = SceneryPropMeshes(kind);
    const glm::mat4 pose = Pose(pos, yaw);
    if (shape.body) {
        const vec2 at{pos.x, pos.z};
        MeshKit& kit = kind == "container" ? s.Of("container", PropBodyMaterial(kind, vec4(1.0f)), true, at) : s.Plain(at);
        kit.Add(*shape.body, pose, colour);
    }
    if (shape.trim) s.Plain({pos.x, pos.z}).Add(*shape.trim, pose);
}

// --- placing -------------------------------------------------------------------------------

// Deterministic numbers for one course (the same course always gets the same scenery).
struct Dice {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
    int Int(int n) { return std::min(n - 1, static_cast<int>(Next() * static_cast<float>(n))); }
};

// Calls `place(position, yaw)` every `spacing` metres along the four sides of `r` grown by
// `d`; `yaw` turns local +z towards the course. The ends of the short sides are left to the long
// ones so that nothing is placed twice at a corner.
void Around(const GroundRect& r, float d, float spacing, const std::function<void(vec2, float)>& place,
            float inset = 0.0f) {
    const GroundRect g = r.Grown(d);
    auto run = [&](vec2 a, vec2 b, float yaw) {
        const float len = glm::length(b - a);
        const int n = std::max(1, static_cast<int>(len / spacing));
        for (int i = 0; i < n; ++i) place(a + (b - a) * ((static_cast<float>(i) + 0.5f) / static_cast<float>(n)), yaw);
    };
    run({g.max.x, g.min.y}, {g.max.x, g.max.y}, -90.0f);
    run({g.min.x, g.min.y}, {g.min.x, g.max.y}, 90.0f);
    run({g.min.x + inset, g.max.y}, {g.max.x - inset, g.max.y}, 180.0f);
    run({g.min.x + inset, g.min.y}, {g.max.x - inset, g.min.y}, 0.0f);
}

// The footprint of a box of `size` standing at `pos` turned by `yaw` (its bounding rectangle).
GroundRect Footprint(vec2 pos, vec2 size, float yaw) {
    const float c = std::abs(std::cos(glm::radians(yaw))), s = std::abs(std::sin(glm::radians(yaw)));
    const vec2 half(0.5f * (size.x * c + size.y * s), 0.5f * (size.x * s + size.y * c));
    return {pos - half, pos + half};
}

struct Context {
    Scenery& s;
    Dice dice;
    GroundRect ground, clear;
    float solidEdge;
    GroundRect keepOut;             // `clear` and its clearance
    std::vector<GroundRect> taken;  // footprints of the solid pieces placed so far
    // True, and the footprint taken, when a piece there would keep off the course and off
    // every solid piece before it.
    bool Take(vec2 pos, vec2 size, float yaw) {
        const GroundRect f = Footprint(pos, size, yaw);
        if (f.Overlaps(keepOut)) return false;
        for (const GroundRect& t : taken)
            if (f.Overlaps(t)) return false;
        taken.push_back(f);
        return true;
    }
};

// The ground beyond the asphalt: one big plane just below it, the texture tiled in metres.
void GroundPlane(Context& c, const std::string& key, ty::Material m, GroundRect area, float tile, float y = -0.02f) {
    const vec2 size = area.max - area.min, mid = (area.min + area.max) * 0.5f;
    c.s.Of(key, m, false, {}, true).Add(*ty::Meshes::Plane(size.x, size.y, size / tile),
                              glm::translate(glm::mat4(1.0f), {mid.x, y, mid.y}));
}

void Tree(Context& c, vec2 p, float height) {
    const vec4 bark{0.38f, 0.25f, 0.14f, 1}, leaves{0.16f + c.dice.Range(0, 0.05f), 0.44f + c.dice.Range(0, 0.1f), 0.18f, 1};
    const float w = height * 0.45f, trunk = height * 0.3f;
    // Few triangles: every one of the scenery's costs time on the single thread software GL
    // shades vertices on.
    c.s.Plain(p)
        .Box({p.x, trunk * 0.5f, p.y}, {w * 0.14f, trunk, w * 0.14f}, bark)
        .Spire({p.x, trunk * 0.8f, p.y}, w * 0.5f, height * 0.7f, leaves, 6)
        .Spire({p.x, trunk * 0.8f + height * 0.3f, p.y}, w * 0.36f, height * 0.45f, leaves, 6);
}

// A building: walls in the facade texture tinted `colour`, a roof slab with a parapet on top.
void Building(Context& c, vec2 p, vec3 size, float yaw, vec4 colour, bool solid) {
    if (!c.Take(p, {size.x + 0.3f, size.z + 0.3f}, yaw)) return;
    const glm::mat4 pose = Pose({p.x, 0, p.y}, yaw);
    ty::Material facade(vec4(1.0f), ty::TextureLibrary::Get("facade"));
    facade.mainTextureScale = vec2(1.0f / 3.0f);
    c.s.Of("facade", facade, true, p).Add(*ty::Meshes::Box(size), glm::translate(pose, {0, size.y * 0.5f, 0}), colour);
    c.s.Plain(p).Add(*ty::Meshes::Box({size.x + 0.3f, 0.5f, size.z + 0.3f}),
                    glm::translate(pose, {0, size.y + 0.2f, 0}), {0.3f, 0.3f, 0.32f, 1});
    if (solid) c.s.Solid({p.x, 0, p.y}, size, yaw);
}

// A lamp post whose arm reaches towards +z (turned by `yaw`), with its pool of light at night.
void LampPost(Context& c, vec2 p, float yaw, bool night, float height = 6.0f) {
    const glm::mat4 pose = Pose({p.x, 0, p.y}, yaw);
    const vec4 grey{0.45f, 0.46f, 0.48f, 1};
    c.s.Plain(p)
        .Add(*ty::Meshes::Box({0.16f, height, 0.16f}), glm::translate(pose, {0, height * 0.5f, 0}), grey)
        .Add(*ty::Meshes::Box({0.1f, 0.1f, 1.3f}), glm::translate(pose, {0, height, 0.6f}), grey);
    // Lamp heads, their pools and lit windows are few vertices: one mesh each for the whole
    // setting saves more in draw calls than culling would.
    c.s.Of("glow", LampHeadMaterial(night), false)
        .Add(*ty::Meshes::Box({0.3f, 0.12f, 0.55f}), glm::translate(pose, {0, height - 0.1f, 1.1f}));
    if (night)
        c.s.Of("pool", LightPoolMaterial(), false)
            .Add(*ty::Meshes::Plane(kLightPoolSize, kLightPoolSize), glm::translate(pose, {0, 0.03f, 1.1f}));
}

void ParkedCar(Context& c, vec2 p, float yaw) {
    if (!c.Take(p, {1.8f, 4.3f}, yaw)) return;
    const vec3 at{p.x, 0, p.y};
    AddProp(c.s, "car", at, yaw, PropColour("car", at));
    c.s.Solid(at, LevelSchema::DefaultSize("car"), yaw);
}

// Cones in a ring far out: a forest or hills at the end of the view, cheap because far.
void DistantTrees(Context& c, float d) {
    Around(c.clear, d, 9.0f, [&](vec2 p, float) {
        const float h = c.dice.Range(9.0f, 15.0f);
        c.s.Plain(p).Spire({p.x + c.dice.Range(-3, 3), 0, p.y + c.dice.Range(-3, 3)}, h * 0.3f, h,
                           {0.14f, 0.32f, 0.18f, 1}, 4);
    });
}

// --- the settings --------------------------------------------------------------------------

void Yard(Context& c) {
    ty::Material lawn(vec4(1.0f), ty::TextureLibrary::Get("lawn"));
    GroundPlane(c, "lawn", lawn, c.ground.Grown(kGroundReach), 10.0f);
    // The training office with a few staff cars, beside the course's far end.
    const vec2 office{c.clear.max.x + 16.0f, c.clear.max.y - 14.0f};
    Building(c, office, {8.0f, 4.2f, 14.0f}, 0.0f, {0.95f, 0.92f, 0.84f, 1}, true);
    for (int i = 0; i < 3; ++i) ParkedCar(c, office + vec2(-7.0f, -4.0f + 3.2f * static_cast<float>(i)), 90.0f);
    // Two loose rows of trees, and gaps where the dice say so.
    for (float d : {12.0f, 22.0f})
        Around(c.clear, d, 10.0f, [&](vec2 p, float) {
            if (c.dice.Next() < 0.3f) return;
            const vec2 q = p + vec2(c.dice.Range(-2, 2), c.dice.Range(-2, 2));
            if (c.Take(q, vec2(3.0f), 0.0f)) Tree(c, q, c.dice.Range(5.0f, 8.0f));
        });
    DistantTrees(c, 75.0f);
}

void Port(Context& c) {
    // The quay runs to the solid ground's edge on +x; the harbour water lies beyond it.
    const float edge = c.ground.max.x + c.solidEdge;
    GroundRect quay = c.ground.Grown(kGroundReach);
    GroundRect sea = quay;
    quay.max.x = edge;
    sea.min.x = edge;
    ty::Material concrete(vec4(0.92f, 0.92f, 0.9f, 1.0f), ty::TextureLibrary::Get("concrete"));
    GroundPlane(c, "quay", concrete, quay, 8.0f);
    ty::Material water(vec4(0.75f, 0.85f, 0.9f, 1.0f), ty::TextureLibrary::Get("water"));
    // The harbour drifts by itself (a course's water has its WaterTextureOffset); sliding the
    // texture in the renderer keeps the static scenery's batches as they are.
    water.textureScroll = {0.01f, 0.025f};
    GroundPlane(c, "sea", water, sea, 12.0f, -1.4f);
    const float zMin = quay.min.y, zMax = quay.max.y;
    // The quay wall down to the water, a yellow edge line and bollards along it.
    c.s.Of("plain", TrimMaterial())
        .Box({edge + 0.15f, -0.75f, (zMin + zMax) * 0.5f}, {0.3f, 1.5f, zMax - zMin}, {0.45f, 0.45f, 0.44f, 1})
        .Box({edge - 0.2f, 0.005f, (zMin + zMax) * 0.5f}, {0.2f, 0.02f, zMax - zMin}, {0.98f, 0.76f, 0.08f, 1});
    for (float z = c.clear.min.y - 60.0f; z < c.clear.max.y + 60.0f; z += 14.0f)
        AddProp(c.s, "bollard", {edge - 0.6f, 0, z}, 0.0f, vec4(1.0f));
    // Cranes on the quay, booms out over the water.
    const float craneX = edge - 5.0f;
    for (float z = c.clear.min.y - 10.0f; z < c.clear.max.y + 30.0f; z += 34.0f) {
        const vec2 p{craneX + 1.0f, z};
        if (!c.Take(p, {12.0f, 8.0f}, 0.0f)) continue;
        AddProp(c.s, "crane", {p.x, 0, p.y}, 0.0f, PropColour("crane", {p.x, 0, p.y}));
    }
    // Container stacks on the other sides: rows of containers side by side, one to three high.
    // Beyond the first row, a column of containers is one box (fewer triangles).
    const vec3 box = LevelSchema::DefaultSize("container");
    const ty::Material sheet = PropBodyMaterial("container", vec4(1.0f));
    auto stack = [&](vec2 p, float yaw, bool far) {
        const vec2 size{5.0f * 2.5f, 6.1f};
        if (!c.Take(p, size, yaw)) return;
        const glm::mat4 pose = Pose({p.x, 0, p.y}, yaw);
        float top = 0.0f;
        for (int i = 0; i < 5; ++i) {
            const int high = 1 + c.dice.Int(3);
            if (far) {
                const vec3 at = vec3(pose * vec4((static_cast<float>(i) - 2.0f) * 2.5f, 0, 0, 1));
                c.s.Of("container", sheet, true, p)
                    .Add(*ty::Meshes::Box({box.x, box.y * static_cast<float>(high), box.z}),
                         glm::translate(Pose(at, yaw), {0, box.y * 0.5f * static_cast<float>(high), 0}),
                         PropColour("container", at));
            }
            for (int k = 0; k < high && !far; ++k) {
                const vec3 at = vec3(pose * vec4((static_cast<float>(i) - 2.0f) * 2.5f, box.y * static_cast<float>(k), 0, 1));
                AddProp(c.s, "container", at, yaw, PropColour("container", at));
            }
            top = std::max(top, box.y * static_cast<float>(high));
        }
        c.s.Solid({p.x, 0, p.y}, {size.x, top, size.y}, yaw);
    };
    auto landward = [&](float d, float spacing, bool far = false) {
        Around(c.clear, d, spacing, [&](vec2 p, float yaw) {
            if (p.x > c.clear.max.x + 1.0f) return;  // the quay side stays open
            if (c.dice.Next() < 0.2f) return;
            stack(p, yaw, far);
        }, 6.0f);
    };
    landward(9.0f, 15.0f);
    landward(22.0f, 15.0f, true);
    landward(60.0f, 16.0f, true);
    // Warehouses far inland.
    for (int i = 0; i < 4; ++i) {
        const vec2 p{c.clear.min.x - 95.0f, c.clear.min.y + (c.clear.max.y - c.clear.min.y) * (static_cast<float>(i) / 3.0f)};
        Building(c, p, {30.0f, c.dice.Range(10.0f, 16.0f), 36.0f}, 0.0f, {0.62f, 0.66f, 0.72f, 1}, false);
    }
}

void City(Context& c) {
    ty::Material pavement(vec4(1.0f), ty::TextureLibrary::Get("pavement"));
    GroundPlane(c, "pavement", pavement, c.ground.Grown(kGroundReach), 4.0f);
    // A street round the block, with kerbs on both sides and a dashed centre line.
    ty::Material road(vec4(0.92f, 0.92f, 0.92f, 1.0f), ty::TextureLibrary::Get("asphalt"));
    road.mainTextureScale = vec2(1.0f / 8.0f);
    ty::Material kerb(vec4(0.9f, 0.9f, 0.88f, 1.0f), ty::TextureLibrary::Get("concrete"));
    kerb.mainTextureScale = vec2(0.5f);
    const float inner = 5.0f, width = 9.0f;
    const GroundRect in = c.clear.Grown(inner), out = c.clear.Grown(inner + width);
    auto strip = [&](MeshKit& kit, GroundRect a, float y, float h, vec4 colour = vec4(1.0f)) {
        const vec2 size = a.max - a.min, mid = (a.min + a.max) * 0.5f;
        kit.Box({mid.x, y + h * 0.5f, mid.y}, {size.x, h, size.y}, colour);
    };
    MeshKit& roads = c.s.Of("road", road, false, {}, true);
    strip(roads, {{out.min.x, out.min.y}, {in.min.x, out.max.y}}, -0.05f, 0.05f);
    strip(roads, {{in.max.x, out.min.y}, {out.max.x, out.max.y}}, -0.05f, 0.05f);
    strip(roads, {{in.min.x, out.min.y}, {in.max.x, in.min.y}}, -0.05f, 0.05f);
    strip(roads, {{in.min.x, in.max.y}, {in.max.x, out.max.y}}, -0.05f, 0.05f);
    MeshKit& kerbs = c.s.Of("kerb", kerb);
    for (const GroundRect& r : {in, out}) {
        const float t = 0.3f;
        strip(kerbs, {{r.min.x - t, r.min.y - t}, {r.min.x, r.max.y + t}}, -0.05f, 0.2f);
        strip(kerbs, {{r.max.x, r.min.y - t}, {r.max.x + t, r.max.y + t}}, -0.05f, 0.2f);
        strip(kerbs, {{r.min.x, r.min.y - t}, {r.max.x, r.min.y}}, -0.05f, 0.2f);
        strip(kerbs, {{r.min.x, r.max.y}, {r.max.x, r.max.y + t}}, -0.05f, 0.2f);
    }
    const float mid = inner + width * 0.5f;
    Around(c.clear, mid, 6.0f, [&](vec2 p, float yaw) {
        c.s.Plain(p).Add(*ty::Meshes::Plane(0.15f, 3.0f), Pose({p.x, 0.004f, p.y}, yaw + 90.0f), {0.95f, 0.92f, 0.7f, 1});
    }, 3.0f);
    // Cars parked along the outer kerb, and street lamps on the inner pavement.
    Around(c.clear, inner + width - 1.2f, 6.2f, [&](vec2 p, float yaw) {
        if (c.dice.Next() < 0.45f) return;
        ParkedCar(c, p, yaw + 90.0f);
    }, 6.0f);
    Around(c.clear, 2.8f, 22.0f, [&](vec2 p, float yaw) { LampPost(c, p, yaw, false); });
    // Blocks of buildings beyond the street, a skyline further out.
    constexpr std::array<vec4, 6> colours{{{0.92f, 0.86f, 0.74f, 1}, {0.74f, 0.42f, 0.34f, 1}, {0.7f, 0.72f, 0.74f, 1},
                                           {0.78f, 0.84f, 0.9f, 1}, {0.95f, 0.93f, 0.88f, 1}, {0.62f, 0.55f, 0.5f, 1}}};
    const float front = inner + width + 3.0f;
    Around(c.clear, front + 8.0f, 17.0f, [&](vec2 p, float yaw) {
        const vec3 size{c.dice.Range(13.0f, 16.5f), c.dice.Range(9.0f, 30.0f), 16.0f};
        Building(c, p, size, yaw, colours[static_cast<size_t>(c.dice.Int(6))], true);
    }, front + 8.0f);
    Around(c.clear, 110.0f, 30.0f, [&](vec2 p, float yaw) {
        const vec3 size{28.0f, c.dice.Range(25.0f, 60.0f), 24.0f};
        Building(c, p, size, yaw, {0.7f, 0.74f, 0.8f, 1}, false);
    });
}

void Night(Context& c) {
    ty::Material tarmac(vec4(0.62f, 0.62f, 0.66f, 1.0f), ty::TextureLibrary::Get("asphalt"));
    GroundPlane(c, "tarmac", tarmac, c.ground.Grown(kGroundReach), 8.0f);
    // Lamp posts round the course, their arms over its edge.
    Around(c.clear, 3.0f, 16.0f, [&](vec2 p, float yaw) { LampPost(c, p, yaw, true, 7.0f); });
    // Parked trucks backed up to the depot's sheds along the far sides.
    Around(c.clear, 12.0f, 4.2f, [&](vec2 p, float yaw) {
        if (c.dice.Next() < 0.5f) return;
        const vec3 at{p.x, 0, p.y};
        if (!c.Take(p, {2.5f, 10.0f}, yaw)) return;
        AddProp(c.s, "parked_truck", at, yaw, PropColour("parked_truck", at));
        c.s.Solid(at, LevelSchema::DefaultSize("parked_truck"), yaw);
    }, 8.0f);
    // Sheds: corrugated walls with a row of lit windows.
    ty::Material lit(vec4(1.0f, 0.85f, 0.5f, 1.0f));
    lit.emission = {0.9f, 0.72f, 0.4f};
    Around(c.clear, 28.0f, 26.0f, [&](vec2 p, float yaw) {
        const vec3 size{24.0f, c.dice.Range(8.0f, 11.0f), 12.0f};
        if (!c.Take(p, {size.x, size.z}, yaw)) return;
        const glm::mat4 pose = Pose({p.x, 0, p.y}, yaw);
        c.s.Of("container", PropBodyMaterial("container", vec4(1.0f)), true, p)
            .Add(*ty::Meshes::Box(size), glm::translate(pose, {0, size.y * 0.5f, 0}), {0.42f, 0.46f, 0.52f, 1});
        for (int i = 0; i < 5; ++i)
            if (c.dice.Next() < 0.7f)
                c.s.Of("window", lit, false)
                    .Add(*ty::Meshes::Box({2.2f, 1.0f, 0.1f}),
                         glm::translate(pose, {-9.6f + 4.8f * static_cast<float>(i), size.y - 2.5f, size.z * 0.5f + 0.05f}));
        c.s.Solid({p.x, 0, p.y}, size, yaw);
    }, 12.0f);
    Around(c.clear, 100.0f, 36.0f, [&](vec2 p, float yaw) {
        c.s.Plain(p).Add(*ty::Meshes::Box({30.0f, 14.0f, 20.0f}), glm::translate(Pose({p.x, 0, p.y}, yaw), {0, 7, 0}),
                        {0.1f, 0.11f, 0.14f, 1});
    });
}

}  // namespace

void BuildSettingScenery(ty::GameObject& parent, LevelSetting setting, const GroundRect& ground,
                         const GroundRect& clear, float solidEdge) {
    Scenery s(parent, clear);
    const auto seed = static_cast<uint32_t>(std::lround(ground.min.x * 7.0f + ground.max.y * 13.0f + clear.max.x * 3.0f)) +
                      static_cast<uint32_t>(setting) * 977u;
    Context c{s, Dice{seed | 1u}, ground, clear, solidEdge, clear.Grown(kSceneryClearance), {}};
    switch (setting) {
        case LevelSetting::Yard: Yard(c); break;
        case LevelSetting::Port: Port(c); break;
        case LevelSetting::City: City(c); break;
        case LevelSetting::Night: Night(c); break;
    }
    s.Finish();
}

}  // namespace content
