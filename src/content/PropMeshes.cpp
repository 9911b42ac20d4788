/*
 * Builds prop meshes by appending primitives to a kit, then keeps the results in caches that last
 * as long as the program. PropMeshes() looks up kind and size, and on a miss runs the kind's
 * design and stretches it if the size is not the default. SceneryPropMeshes() does the same per
 * kind with simpler designs and no stretching. Body pieces stay white so that the colour from
 * PropColour(), passed through PropBodyMaterial(), shows on them, while trim pieces carry their
 * own tints. The caches have no lock, so calls must not overlap between threads.
 */
#include "content/PropMeshes.h"

#include "content/LevelSchema.h"

// Sections: the kit, colours, one design per kind, the cache.
#include <array>
#include <cmath>
#include <cstdio>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Meshes.h"
#include "platform/render/TextureLibrary.h"

namespace content {

using glm::vec3;
using glm::vec4;

// --- the kit -------------------------------------------------------------------------------

MeshKit& MeshKit::Add(const ty::Mesh& m, const glm::mat4& transform, vec4 tint) {
    mesh_->Append(m, transform, tint);
    return *this;
}

MeshKit& MeshKit::Box(vec3 centre, vec3 size, vec4 colour, vec3 euler) {
    glm::mat4 t = glm::translate(glm::mat4(1.0f), centre);
    // Each rotation is multiplied on the right, so a point is turned about z first, then x, then
    // y, and moved last. Changing the order of these lines changes the result whenever two angles
    // are set.
    if (euler.y != 0.0f) t = glm::rotate(t, glm::radians(euler.y), vec3(0, 1, 0));
    if (euler.x != 0.0f) t = glm::rotate(t, glm::radians(euler.x), vec3(1, 0, 0));
    if (euler.z != 0.0f) t = glm::rotate(t, glm::radians(euler.z), vec3(0, 0, 1));
    return Add(*ty::Meshes::Box(size), t, colour);
}

MeshKit& MeshKit::Beam(vec3 a, vec3 b, float thickness, vec4 colour) {
    const vec3 d = b - a;
    const float len = glm::length(d);
    // Two equal ends give no direction, and dividing by the zero length would fill the mesh with
    // NaN.
    if (len <= 0.0f) return *this;
    // The unit box's y axis is turned onto a→b.
    const vec3 y = d / len;
    // The reference must not be parallel to the beam, or the cross product is zero and cannot be
    // normalised. A vertical beam has y.y = 1, so it takes the x axis instead.
    const vec3 ref = std::abs(y.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0);
    const vec3 x = glm::normalize(glm::cross(ref, y));
    const vec3 z = glm::cross(x, y);
    // The columns are three perpendicular unit axes, then the midpoint, because the box is centred
    // on its origin. z needs no normalising, as x and y are already perpendicular unit vectors.
    glm::mat4 t(vec4(x, 0), vec4(y, 0), vec4(z, 0), vec4((a + b) * 0.5f, 1));
    return Add(*ty::Meshes::Box({thickness, len, thickness}), t, colour);
}

MeshKit& MeshKit::Cylinder(vec3 base, float radius, float height, vec4 colour, int segments) {
    // Lifted by half its height so that `base` is the bottom: base 0.55 with height 0.15 puts the
    // centre at 0.625 and the top at 0.7.
    return Add(*ty::Meshes::Cylinder(radius, height, segments),
               glm::translate(glm::mat4(1.0f), base + vec3(0, height * 0.5f, 0)), colour);
}

MeshKit& MeshKit::Spire(vec3 base, float radius, float height, vec4 colour, int segments) {
    return Add(*ty::Meshes::Spire(radius, height, segments), glm::translate(glm::mat4(1.0f), base), colour);
}

MeshKit& MeshKit::Wheel(vec3 centre, float radius, float width) {
    return Add(*ty::Meshes::Wheel(radius, width, 12), glm::translate(glm::mat4(1.0f), centre));
}

ty::MeshPtr MeshKit::Done() {
    // Call this after the last piece. The kit and the caller then share one mesh, so anything
    // added later would alter the mesh already handed out.
    mesh_->Apply();
    return mesh_;
}

// --- colours -------------------------------------------------------------------------------

namespace {

constexpr vec4 kDark{0.16f, 0.16f, 0.17f, 1.0f};
constexpr vec4 kGlass{0.14f, 0.19f, 0.25f, 1.0f};
constexpr vec4 kMetal{0.62f, 0.63f, 0.64f, 1.0f};
constexpr vec4 kYellow{0.98f, 0.76f, 0.08f, 1.0f};
constexpr vec4 kHeadlight{1.0f, 0.97f, 0.86f, 1.0f};
constexpr vec4 kTaillight{0.8f, 0.08f, 0.06f, 1.0f};

// Pick() takes a remainder by the number of entries, so adding or removing one recolours
// containers already placed in levels.
constexpr std::array<vec4, 8> kContainerColours{{
    {0.72f, 0.17f, 0.12f, 1}, {0.14f, 0.3f, 0.58f, 1}, {0.16f, 0.45f, 0.3f, 1}, {0.9f, 0.46f, 0.12f, 1},
    {0.56f, 0.58f, 0.6f, 1}, {0.46f, 0.16f, 0.16f, 1}, {0.1f, 0.45f, 0.5f, 1}, {0.86f, 0.7f, 0.16f, 1},
}};
constexpr std::array<vec4, 7> kCarColours{{
    {0.92f, 0.92f, 0.9f, 1}, {0.66f, 0.68f, 0.7f, 1}, {0.1f, 0.1f, 0.11f, 1}, {0.72f, 0.1f, 0.1f, 1},
    {0.16f, 0.3f, 0.62f, 1}, {0.18f, 0.36f, 0.26f, 1}, {0.8f, 0.72f, 0.52f, 1},
}};
constexpr std::array<vec4, 5> kCabColours{{
    {0.75f, 0.12f, 0.1f, 1}, {0.15f, 0.32f, 0.65f, 1}, {0.92f, 0.92f, 0.9f, 1}, {0.95f, 0.72f, 0.1f, 1},
    {0.2f, 0.48f, 0.28f, 1},
}};
constexpr std::array<vec4, 3> kCraneColours{{
    {0.82f, 0.22f, 0.12f, 1}, {0.2f, 0.42f, 0.72f, 1}, {0.95f, 0.72f, 0.1f, 1},
}};

// The same place always gives the same pick (positions to the quarter metre).
size_t Pick(vec3 p, size_t n) {
    // Quarter-metre steps: 1.0 and 1.1 both round to 4. The cast goes through a signed integer
    // because converting a negative float straight to unsigned is undefined; -2.0 becomes -8 and
    // then wraps.
    auto q = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 4.0f))); };
    uint32_t h = q(p.x) * 73856093u ^ q(p.y) * 19349663u ^ q(p.z) * 83492791u;
    // Brings high bits down into the low ones. With eight colours the remainder is just the lowest
    // three bits, and on a 2 m grid every step count is a multiple of 8, so without this all
    // containers there would get colour 0.
    h = (h ^ (h >> 15)) * 2246822519u;
    h ^= h >> 13;
    return h % n;
}

// --- designs, at the default size ----------------------------------------------------------

PropShape Container() {
    const vec3 s = LevelSchema::DefaultSize("container");
    const float hx = s.x * 0.5f, hz = s.z * 0.5f;
    PropShape p;
    // The sides sit 4 cm inside the full size and the top and bottom 6 cm, so the frame below
    // stands proud of the sheet and no faces coincide.
    p.body = MeshKit("container body").Box({0, s.y * 0.5f, 0}, s - vec3(0.08f, 0.12f, 0.08f)).Done();
    MeshKit trim("container trim");
    const vec4 frame{0.3f, 0.3f, 0.31f, 1};
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            trim.Box({x * (hx - 0.06f), s.y * 0.5f, z * (hz - 0.06f)}, {0.12f, s.y, 0.12f}, frame);
    for (float y : {0.06f, s.y - 0.06f})
        for (float x : {-1.0f, 1.0f}) {
            trim.Box({x * (hx - 0.06f), y, 0}, {0.12f, 0.12f, s.z}, frame);
            // `x` serves only as a sign here, choosing the -z or +z end. Each pass thus adds one
            // long rail and one cross rail, eight in all over both heights.
            trim.Box({0, y, x * (hz - 0.06f)}, {s.x, 0.12f, 0.12f}, frame);
        }
    // Doors at +z: locking bars, the seam between the two leaves, handles.
    for (float x : {-0.85f, -0.35f, 0.35f, 0.85f}) {
        trim.Box({x, s.y * 0.5f, hz + 0.01f}, {0.05f, s.y - 0.3f, 0.04f}, kMetal);
        trim.Box({x + 0.09f, 1.2f, hz + 0.02f}, {0.14f, 0.05f, 0.04f}, kMetal);
    }
    // The seam fills the 4 cm between the recessed body and the full length, so it ends flush with
    // the frame while the bars stick out 3 cm further.
    trim.Box({0, s.y * 0.5f, hz - 0.02f}, {0.03f, s.y - 0.2f, 0.04f}, kDark);
    p.trim = trim.Done();
    return p;
}

PropShape Car() {
    PropShape p;
    const float cabinZ = -0.25f;
    MeshKit body("car body");
    // The heights stack up to the default 1.45 m: lower body 0.32 to 0.92, glass 0.92 to 1.38,
    // roof 1.38 to 1.45. Moving one piece opens a gap unless its neighbours follow.
    body.Box({0, 0.62f, 0}, {1.8f, 0.6f, 4.3f})
        .Box({0, 1.415f, cabinZ}, {1.56f, 0.07f, 2.0f});
    // The pillars reach 0.795 m from the middle and the glass only 0.75, so they show outside it
    // in the body colour.
    for (float x : {-0.76f, 0.76f})
        for (float z : {-0.95f, 0.95f}) body.Box({x, 1.15f, cabinZ + z}, {0.07f, 0.46f, 0.07f});
    p.body = body.Done();
    MeshKit trim("car trim");
    trim.Box({0, 1.15f, cabinZ}, {1.5f, 0.46f, 1.9f}, kGlass);
    // Centre height equals radius, which puts the wheels on the ground.
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.35f, 1.35f}) trim.Wheel({x, 0.32f, z}, 0.32f, 0.22f);
    for (float x : {-0.6f, 0.6f}) {
        trim.Box({x, 0.78f, 2.16f}, {0.35f, 0.12f, 0.04f}, kHeadlight);
        trim.Box({x, 0.8f, -2.16f}, {0.3f, 0.1f, 0.04f}, kTaillight);
    }
    for (float z : {-2.12f, 2.12f}) trim.Box({0, 0.42f, z}, {1.8f, 0.16f, 0.1f}, kDark);
    p.trim = trim.Done();
    return p;
}

PropShape ParkedTruck() {
    PropShape p;
    // Only the cab goes into the body, so the object's colour leaves the cargo box and chassis
    // alone.
    p.body = MeshKit("parked truck cab")
                 .Box({0, 1.95f, 3.85f}, {2.4f, 2.3f, 2.2f})
                 .Box({0, 3.32f, 3.45f}, {2.3f, 0.45f, 1.3f})
                 .Done();
    MeshKit trim("parked truck trim");
    trim.Box({0, 2.5f, 4.96f}, {2.1f, 0.8f, 0.04f}, kGlass);
    for (float x : {-1.21f, 1.21f}) trim.Box({x, 2.5f, 4.25f}, {0.04f, 0.7f, 0.9f}, kGlass);
    // The chassis top and the underside of the cargo box meet at 0.9 m.
    trim.Box({0, 0.75f, 0}, {2.0f, 0.3f, 9.6f}, kDark)
        .Box({0, 2.2f, -1.3f}, {2.5f, 2.6f, 7.3f}, {0.9f, 0.9f, 0.88f, 1})
        .Box({0, 0.9f, -4.98f}, {2.3f, 0.12f, 0.06f}, kDark)
        .Box({0, 0.85f, 4.98f}, {2.4f, 0.3f, 0.1f}, kDark);
    for (float x : {-0.85f, 0.85f}) trim.Box({x, 1.15f, 5.0f}, {0.4f, 0.16f, 0.04f}, kHeadlight);
    for (float x : {-1.05f, 1.05f})
        for (float z : {3.9f, -2.9f, -4.0f}) trim.Wheel({x, 0.5f, z}, 0.5f, 0.35f);
    p.trim = trim.Done();
    return p;
}

PropShape Dock() {
    // Trucks reverse up to the platform's -z face; the wall with its door stands at +z.
    PropShape p;
    // Everything is trim and the body stays null, so the object's colour does not reach a dock.
    MeshKit trim("dock");
    // The default height of 1.2 m is the platform's; the wall rises to 4.6 m. Stretching scales
    // both, so a dock 2.4 m high gets a 9.2 m wall.
    trim.Box({0, 0.6f, 0.075f}, {8.0f, 1.2f, 2.85f}, {0.68f, 0.67f, 0.64f, 1})
        .Box({0, 1.215f, -1.2f}, {8.0f, 0.04f, 0.3f}, kYellow)
        .Box({0, 1.12f, -1.36f}, {8.0f, 0.16f, 0.03f}, kYellow)
        .Box({0, 2.3f, 1.35f}, {8.0f, 4.6f, 0.3f}, {0.52f, 0.56f, 0.6f, 1})
        .Box({0, 4.55f, 1.2f}, {8.0f, 0.12f, 0.12f}, kDark)
        .Box({0, 2.75f, 1.19f}, {3.7f, 3.2f, 0.03f}, kDark)
        .Box({0, 2.7f, 1.17f}, {3.4f, 3.0f, 0.04f}, {0.8f, 0.8f, 0.77f, 1});
    // Each layer of the door stands a little nearer -z than the one behind it: wall face at 1.2,
    // surround at 1.175, door at 1.15, ribs at 1.14. Coplanar faces would flicker.
    for (int i = 0; i < 7; ++i) trim.Box({0, 1.5f + 0.4f * i, 1.145f}, {3.4f, 0.03f, 0.01f}, {0.55f, 0.55f, 0.53f, 1});
    // The bumpers fill -1.5 to -1.35, bringing the platform's 2.85 m up to the full 3 m depth.
    for (float x : {-1.5f, 1.5f}) trim.Box({x, 0.75f, -1.425f}, {0.3f, 0.45f, 0.15f}, kDark);
    p.trim = trim.Done();
    return p;
}

PropShape Crane() {
    // A quay crane: four legs, the portal, a boom across the top with its stays, the machinery
    // house and a trolley with the spreader hanging from it.
    PropShape p;
    MeshKit body("crane");
    for (float x : {-5.3f, 5.3f}) {
        for (float z : {-3.3f, 3.3f}) body.Box({x, 7.6f, z}, {0.7f, 15.2f, 0.7f});
        body.Box({x, 15.2f, 0}, {0.9f, 0.9f, 7.3f}).Box({x, 1.2f, 0}, {0.5f, 0.5f, 7.3f});
    }
    for (float z : {-3.3f, 3.3f}) body.Box({0, 15.2f, z}, {11.5f, 0.9f, 0.9f});
    for (float z : {-2.4f, 2.4f}) {
        body.Box({-2.5f, 18.6f, z}, {0.6f, 6.8f, 0.6f});
        // The stays run from the mast's crossbar down to the boom. At z = ±0.72 they land within
        // its 0.9 m half width, and 18.0 is just under its top at 18.05, so the ends are buried.
        body.Beam({-2.5f, 21.8f, z * 0.3f}, {5.85f, 18.0f, z * 0.3f}, 0.22f, vec4(1.0f));
        body.Beam({-2.5f, 21.8f, z * 0.3f}, {-5.85f, 18.0f, z * 0.3f}, 0.22f, vec4(1.0f));
    }
    body.Box({-2.5f, 21.8f, 0}, {0.6f, 0.4f, 5.4f}).Box({0, 17.6f, 0}, {12.0f, 0.9f, 1.8f});
    p.body = body.Done();
    MeshKit trim("crane trim");
    trim.Box({-3.6f, 17.25f, 0}, {3.4f, 2.4f, 4.2f}, {0.92f, 0.92f, 0.9f, 1})
        .Box({3.0f, 16.8f, 0}, {1.8f, 0.8f, 2.0f}, kDark)
        .Box({3.0f, 9.8f, 0}, {2.4f, 0.3f, 6.0f}, kYellow);
    // The ropes span 9.9 to 16.7 m, overlapping the spreader below and the trolley above so that
    // no gap shows.
    for (float z : {-0.7f, 0.7f}) trim.Box({3.0f, 13.3f, z}, {0.05f, 6.8f, 0.05f}, kDark);
    for (float x : {-5.3f, 5.3f})
        for (float z : {-3.3f, 3.3f}) trim.Box({x, 0.4f, z}, {1.0f, 0.8f, 1.4f}, kDark);
    p.trim = trim.Done();
    return p;
}

PropShape Bollard() {
    PropShape p;
    MeshKit trim("bollard");
    const float r = 0.15f;
    // Each ring starts where the last one ends: 0.55, 0.7, 0.85 and finally 1.0, the default
    // height.
    trim.Cylinder({0, 0, 0}, r, 0.55f, kYellow)
        .Cylinder({0, 0.55f, 0}, r, 0.15f, kDark)
        .Cylinder({0, 0.7f, 0}, r, 0.15f, kYellow)
        .Cylinder({0, 0.85f, 0}, r, 0.15f, kDark);
    p.trim = trim.Done();
    return p;
}

PropShape Kerb() {
    PropShape p;
    // A chamfered top: a narrower strip above the main block.
    p.body = MeshKit("kerb").Box({0, 0.06f, 0}, {0.3f, 0.12f, 4.0f}).Box({0, 0.135f, 0}, {0.24f, 0.03f, 4.0f}).Done();
    return p;
}

// --- the scenery's cheaper designs ---------------------------------------------------------

PropShape SceneryCar() {
    PropShape p;
    // Repeats the main boxes of Car() with the same numbers, so a change of outline there has to
    // be made here too.
    p.body = MeshKit("scenery car").Box({0, 0.62f, 0}, {1.8f, 0.6f, 4.3f}).Box({0, 1.415f, -0.25f}, {1.56f, 0.07f, 2.0f}).Done();
    MeshKit trim("scenery car trim");
    trim.Box({0, 1.15f, -0.25f}, {1.5f, 0.46f, 1.9f}, kGlass);
    // One dark block per axle stands in for a pair of wheels.
    for (float z : {-1.35f, 1.35f}) trim.Box({0, 0.32f, z}, {1.7f, 0.62f, 0.62f}, kDark);
    p.trim = trim.Done();
    return p;
}

PropShape SceneryParkedTruck() {
    PropShape p;
    p.body = MeshKit("scenery parked truck cab").Box({0, 1.95f, 3.85f}, {2.4f, 2.3f, 2.2f}).Done();
    MeshKit trim("scenery parked truck trim");
    trim.Box({0, 2.5f, 4.96f}, {2.1f, 0.8f, 0.04f}, kGlass)
        .Box({0, 2.2f, -1.3f}, {2.5f, 2.6f, 7.3f}, {0.9f, 0.9f, 0.88f, 1})
        .Box({0, 0.5f, 3.9f}, {2.3f, 1.0f, 1.0f}, kDark)
        .Box({0, 0.5f, -3.45f}, {2.3f, 1.0f, 2.1f}, kDark);
    p.trim = trim.Done();
    return p;
}

PropShape SceneryBollard() {
    PropShape p;
    p.trim = MeshKit("scenery bollard").Box({0, 0.425f, 0}, {0.26f, 0.85f, 0.26f}, kYellow).Box({0, 0.925f, 0}, {0.28f, 0.15f, 0.28f}, kDark).Done();
    return p;
}

PropShape Design(const std::string& kind) {
    if (kind == "container") return Container();
    if (kind == "car") return Car();
    if (kind == "parked_truck") return ParkedTruck();
    if (kind == "dock") return Dock();
    if (kind == "crane") return Crane();
    if (kind == "bollard") return Bollard();
    if (kind == "kerb") return Kerb();
    // A kind without a design becomes a plain box with no trim.
    return {ty::Meshes::Box(LevelSchema::DefaultSize(kind)), nullptr};
}

ty::MeshPtr Stretched(const ty::MeshPtr& m, vec3 scale, const std::string& name) {
    // Designs may lack a part, such as a dock's body or a kerb's trim, and the gap is passed on.
    if (!m) return nullptr;
    auto out = std::make_shared<ty::Mesh>(name);
    // Scaling is about the origin, the middle of the bottom face, so the prop stays on the ground.
    // Every detail stretches too: wheels turn oval when height and length scale differently.
    out->Append(*m, glm::scale(glm::mat4(1.0f), scale));
    out->Apply();
    return out;
}

}  // namespace

const PropShape& SceneryPropMeshes(const std::string& kind) {
    // Adding to a std::map leaves its other entries in place, so references returned earlier stay
    // valid.
    static std::map<std::string, PropShape> cache;
    if (auto it = cache.find(kind); it != cache.end()) return it->second;
    PropShape shape = kind == "car"            ? SceneryCar()
                      : kind == "parked_truck" ? SceneryParkedTruck()
                      : kind == "bollard"      ? SceneryBollard()
                      : kind == "container"    ? PropShape{Container().body, nullptr}
                                               : Design(kind);
    return cache[kind] = shape;
}


glm::vec4 PropColour(const std::string& kind, glm::vec3 position) {
    // Height is part of the hash, so containers stacked on one spot can differ in colour. One at
    // the origin hashes to 0 and takes the first entry.
    if (kind == "container") return kContainerColours[Pick(position, kContainerColours.size())];
    if (kind == "car") return kCarColours[Pick(position, kCarColours.size())];
    if (kind == "parked_truck") return kCabColours[Pick(position, kCabColours.size())];
    if (kind == "crane") return kCraneColours[Pick(position, kCraneColours.size())];
    return vec4(1.0f);
}

ty::Material PropBodyMaterial(const std::string& kind, glm::vec4 colour) {
    if (kind == "container") return ty::Material(colour, ty::TextureLibrary::Get("corrugated"));
    if (kind == "kerb") return ty::Material(colour, ty::TextureLibrary::Get("concrete"));
    return ty::Material(colour);
}

ty::Material TrimMaterial() { return ty::Material(vec4(1.0f)); }

const PropShape& PropMeshes(const std::string& kind, glm::vec3 size) {
    static std::map<std::string, PropShape> cache;
    char key[96];
    // Sizes are told apart to three decimals; any that print alike share the mesh made for the
    // first of them.
    std::snprintf(key, sizeof key, "%s %.3f %.3f %.3f", kind.c_str(), static_cast<double>(size.x),
                  static_cast<double>(size.y), static_cast<double>(size.z));
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    PropShape shape = Design(kind);
    const vec3 def = LevelSchema::DefaultSize(kind);
    // The floor of 1 mm keeps a zero or negative side from flattening or mirroring the mesh. A
    // container 12.12 m long gives (1, 1, 2); within 0.0001 of 1 on every axis, the design is used
    // as it is.
    const vec3 scale = glm::max(size, vec3(1e-3f)) / def;
    if (glm::any(glm::greaterThan(glm::abs(scale - vec3(1.0f)), vec3(1e-4f))))
        shape = {Stretched(shape.body, scale, key), Stretched(shape.trim, scale, key)};
    return cache[key] = shape;
}

}  // namespace content
