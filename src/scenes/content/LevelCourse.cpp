// The course builder of LevelFile.h: makes the objects of a validated level file.
// Sections: meshes, one object, prefabs, ground and finish pad, BuildLevelCourse. Materials are
// in LevelMaterials.cpp, the props in PropMeshes.cpp, the world around the course in
// SettingScenery.cpp.
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "level_objects/CheckPostRotaion.h"
#include "level_objects/CollisionDetector.h"
#include "level_objects/EnvironmentActivator1.h"
#include "level_objects/FinishBay.h"
#include "level_objects/ForkLifter.h"
#include "level_objects/LeftRightMove.h"
#include "level_objects/WaterTextureOffset.h"
#include "level_objects/WheelRotation.h"
#include "level_objects/rotateImage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/TextureLibrary.h"
#include "scenes/content/JsonCheck.h"
#include "scenes/content/TruckParts.h"
#include "scenes/content/LevelFile.h"
#include "scenes/content/LevelMaterials.h"
#include "scenes/content/PropMeshes.h"
#include "scenes/content/SettingLook.h"
#include "scenes/content/SettingScenery.h"
#include "scenes/content/LevelSchema.h"

namespace content {

namespace {

using json = nlohmann::json;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// Solid grass beyond the asphalt on every side, and the unseen wall at its edge.
constexpr float kVergeWidth = 40.0f;
constexpr float kBoundaryHeight = 4.0f;
constexpr float kBoundaryThickness = 1.0f;

// --- meshes --------------------------------------------------------------------------------

// A mesh lifted so that it stands on its origin (standing kinds), cached per shape and size.
ty::MeshPtr Standing(const std::string& key, const ty::MeshPtr& centred, float lift) {
    static std::map<std::string, std::weak_ptr<ty::Mesh>> cache;
    // The cache holds weak pointers, so it does not keep a mesh alive: once its last user is gone,
    // the next request builds it again. Just the key is compared, so it must tell apart every
    // shape, size and lift.
    if (auto m = cache[key].lock()) return m;
    auto m = std::make_shared<ty::Mesh>(key);
    m->Append(*centred, glm::translate(glm::mat4(1.0f), vec3(0.0f, lift, 0.0f)));
    m->Apply();
    cache[key] = m;
    return m;
}

// Sizes are written with six decimals, as in "box:1.000000,2.000000,1.000000", so two sizes that
// differ by less than that share one mesh.
std::string SizeKey(const char* kind, vec3 s) {
    return std::string(kind) + ":" + std::to_string(s.x) + "," + std::to_string(s.y) + "," +
           std::to_string(s.z);
}

// Takes x as the diameter of the round kinds: a sphere of size 2 has radius 1. Box and cylinder
// are lifted by half their height to stand on the origin, while a board stays centred on it. An
// unknown kind gives a null mesh.
ty::MeshPtr MeshOf(const std::string& kind, vec3 s) {
    if (kind == "box")
        return Standing(SizeKey("box", s), ty::Meshes::Box(s), s.y * 0.5f);
    if (kind == "cylinder")
        return Standing(SizeKey("cyl", s), ty::Meshes::Cylinder(s.x * 0.5f, s.y), s.y * 0.5f);
    if (kind == "cone") return ty::Meshes::Cone(s.x * 0.5f, s.y);
    if (kind == "sphere") return ty::Meshes::Sphere(s.x * 0.5f);
    if (kind == "plane") return ty::Meshes::Plane(s.x, s.z);
    if (kind == "wheel") return ty::Meshes::Wheel(s.x * 0.5f, std::max(0.05f, s.z));
    if (kind == "board") return ty::Meshes::Box(s);
    return nullptr;
}


// --- building ------------------------------------------------------------------------------

struct Builder {
    // One builder serves one course. Ground, the objects and Finish run in that order, because the
    // later steps read or extend what the earlier ones left in the fields below.
    ty::GameObject& root;
    // Holds just the objects that have a "name" in the file, not those named after their kind. A
    // repeated name keeps the object built last.
    std::map<std::string, ty::GameObject*> named;
    // Activators wait until every object exists (their target may come later in the file).
    std::vector<std::pair<ty::GameObject*, std::string>> activators;
    LevelSetting setting = LevelSetting::Yard;
    GroundRect ground_;  // the asphalt
    // Ground assigns this outright, so it has to run before the objects and the finish pad add
    // their areas, or those would be lost.
    GroundRect clear;    // the asphalt and every object of the file: the scenery keeps off it

    ty::GameObject& Child(ty::GameObject& parent, const std::string& name, vec3 pos,
                          vec3 euler = vec3(0.0f)) {
        ty::GameObject& go = parent.CreateChild(name);
        go.transform().SetLocalPosition(pos);
        go.transform().SetLocalEulerAngles(euler);
        return go;
    }

    static ty::MeshRenderer& Render(ty::GameObject& go, ty::MeshPtr mesh, ty::Material m) {
        return go.AddComponent<ty::MeshRenderer>(std::move(mesh), std::move(m));
    }

    static void Fail(ty::GameObject& go) {
        go.AddComponent<CollisionDetector>().collision = CollisionDetector::CollisionType::LevelFail;
    }

    static ty::BoxCollider& Box(ty::GameObject& go, vec3 size, vec3 centre, bool trigger = false) {
        auto& c = go.AddComponent<ty::BoxCollider>();
        c.SetSize(size);
        c.SetCenter(centre);
        if (trigger) c.SetTrigger(true);
        return c;
    }

    // The JSON object is walked in sorted key order, so components are added by name and not in
    // the order of the file. Fields left out get the defaults given here, and a name without a
    // branch is passed over.
    void Components(ty::GameObject& go, const json& comps) {
        for (auto it = comps.begin(); it != comps.end(); ++it) {
            const json& f = it.value();
            const std::string& n = it.key();
            if (n == "CheckPostRotaion") {
                go.AddComponent<CheckPostRotaion>().StayTime = f.value("StayTime", 2.0f);
            } else if (n == "LeftRightMove") {
                auto& m = go.AddComponent<LeftRightMove>();
                m.delta = f.value("delta", 1.5f);
                m.Xspeed = f.value("Xspeed", 0.0f);
                m.Yspeed = f.value("Yspeed", 0.0f);
                m.Zspeed = f.value("Zspeed", 0.0f);
                // The centre marker lives outside the mover, so it stays put.
                ty::GameObject& marker = root.CreateChild("startPos");
                // The world position is copied, not the local one: the mover may sit deeper in the
                // tree, while the marker is a direct child of the root.
                marker.transform().SetPosition(go.transform().position());
                m.startPos = &marker.transform();
            } else if (n == "ForkLifter") {
                auto& fl = go.AddComponent<ForkLifter>();
                fl.forkSpeed = f.value("forkSpeed", 0.0f);
                ty::Ref<ty::Transform>* targets[] = {&fl.targetPoint1, &fl.targetPoint2,
                                                     &fl.targetPoint3};
                const char* keys[] = {"targetPoint1", "targetPoint2", "targetPoint3"};
                for (int i = 0; i < 3; ++i) {
                    const json& p = f[keys[i]];
                    // The targets hang from the root and not from the forklift, so they stay put
                    // while it drives. Their positions in the file are therefore course
                    // coordinates, not offsets from the forklift.
                    ty::GameObject& t = root.CreateChild(keys[i]);
                    t.transform().SetLocalPosition(JsonCheck::Vec3(p["position"], ""));
                    if (p.contains("rotation"))
                        t.transform().SetLocalEulerAngles(JsonCheck::Vec3(p["rotation"], ""));
                    *targets[i] = &t.transform();
                }
            } else if (n == "WaterTextureOffset") {
                go.AddComponent<WaterTextureOffset>().scrollSpeed = f.value("scrollSpeed", 0.5f);
            } else if (n == "WheelRotation") {
                auto& w = go.AddComponent<WheelRotation>();
                w.rotationSpeed = f.value("rotationSpeed", 0.0f);
                w.IsRotateWheel = f.value("IsRotateWheel", true);
            } else if (n == "rotateImage") {
                auto& r = go.AddComponent<rotateImage>();
                r.rotSpeed = f.value("rotSpeed", 0.0f);
                // Without an angle in the file, the rotation the object was placed with is used;
                // Child has set it before the components are added.
                if (f.contains("rotaionAngle")) r.rotaionAngle = JsonCheck::Vec3(f["rotaionAngle"], "");
                else r.rotaionAngle = go.transform().localEulerAngles();
            } else if (n == "EnvironmentActivator1") {
                activators.emplace_back(&go, f["environment"].get<std::string>());
            } else if (n == "CollisionDetector") {
                // Any text other than the two names tested below gives Non.
                const std::string c = f["collision"].get<std::string>();
                go.AddComponent<CollisionDetector>().collision =
                    c == "LevelFail"       ? CollisionDetector::CollisionType::LevelFail
                    : c == "LevelComplete" ? CollisionDetector::CollisionType::LevelComplete
                                           : CollisionDetector::CollisionType::Non;
            }
        }
    }

    // Thin painted strip on the asphalt (lines and bays), centred on `pos`.
    void Paint(ty::GameObject& parent, vec3 pos, vec2 size, const ty::Material& m) {
        // The y of `pos` is ignored: the strip lies 0.012 above its parent, so that it does not
        // flicker against the asphalt at height 0.
        ty::GameObject& go = Child(parent, "Paint", {pos.x, 0.012f, pos.z});
        auto& r = Render(go, ty::Meshes::Plane(size.x, size.y), m);
        r.castShadows = false;
    }

    void Barrier(ty::GameObject& go, const json& obj) {
        // `width` is the lane between the posts. A width of 5 puts the post centres at 2.85 on
        // either side; the posts are 0.5 thick, so their inner faces are at 2.6 and the gap is
        // 5.2.
        const float w = obj.value("width", 5.0f);
        const float half = w * 0.5f + 0.35f;
        for (float side : {-1.0f, 1.0f}) {
            ty::GameObject& post = Child(go, side < 0 ? "PostLeft" : "PostRight", {side * half, 0, 0});
            Render(post, MeshOf("box", {0.5f, 1.3f, 0.5f}), MaterialPreset("stripes"));
            Box(post, {0.5f, 1.3f, 0.5f}, {0.0f, 0.65f, 0.0f});
            Fail(post);
        }
        // The arm hangs from the pivot along its local -y; at 90 degrees it lies across the
        // road towards the right post, at 180 it points up.
        ty::GameObject& mount = Child(go, "ArmMount", {-half, 1.15f, 0.0f}, {0.0f, -90.0f, 0.0f});
        // The mount carries the fixed turn towards the road, which leaves the pivot's x angle
        // alone to raise and lower the arm. It starts at 90 degrees, closed.
        ty::GameObject& pivot = Child(mount, "Arm", vec3(0.0f), {90.0f, 0.0f, 0.0f});
        // For a width of 5 the arm is 5.8 long. Starting from the left post's centre at -2.85 it
        // ends at 2.95, inside the right post, which spans 2.6 to 3.1.
        const float len = 2.0f * half + 0.1f;
        // The negative lift hangs the mesh below its origin, so the arm turns about its end and
        // not its middle. The "arm" key keeps it apart from a standing box of the same size in the
        // cache.
        Render(pivot, Standing(SizeKey("arm", {0.16f, len, 0.16f}), ty::Meshes::Box({0.16f, len, 0.16f}),
                               -len * 0.5f),
               MaterialPreset("stripes"));
        // Shifted by the same half length as the mesh, so the collider swings with the drawn arm.
        Box(pivot, {0.2f, len, 0.2f}, {0.0f, -len * 0.5f, 0.0f});
        // The file's components go on the swinging arm, not on the barrier object. They are copied
        // so that CheckPostRotaion can be added when the file leaves it out; Components then gives
        // it a StayTime of 2.
        json comps = obj.value("components", json::object());
        if (!comps.contains("CheckPostRotaion")) comps["CheckPostRotaion"] = json::object();
        Components(pivot, comps);
        // A child of the mount and not of the pivot, so the hub stays still while the arm turns.
        ty::GameObject& hub = Child(mount, "Hub", vec3(0.0f));
        Render(hub, ty::Meshes::Box({0.4f, 0.4f, 0.5f}), MaterialPreset("yellow"));
    }

    // All measures are fixed, so a "size" in the file does not change the model. The object's
    // components are added by Object afterwards.
    void Forklift(ty::GameObject& go) {
        const ty::Material yellow = MaterialPreset("yellow");
        const ty::Material dark = MaterialPreset("black");
        Render(Child(go, "Body", vec3(0.0f)), MeshOf("box", {1.3f, 1.2f, 2.2f}), yellow);
        Render(Child(go, "Band", {0.0f, 1.05f, 0.0f}), ty::Meshes::Box({1.34f, 0.18f, 2.24f}),
               MaterialPreset("stripes"));
        Render(Child(go, "Guard", {0.0f, 1.2f, -0.2f}), MeshOf("box", {1.2f, 1.1f, 1.2f}), dark);
        Render(Child(go, "Roof", {0.0f, 2.3f, -0.2f}), ty::Meshes::Box({1.3f, 0.08f, 1.3f}), yellow);
        Render(Child(go, "Mast", {0.0f, 0.2f, 1.2f}), MeshOf("box", {1.0f, 2.4f, 0.15f}), dark);
        for (float x : {-0.3f, 0.3f})
            Render(Child(go, "Fork", {x, 0.15f, 1.8f}), ty::Meshes::Box({0.12f, 0.06f, 1.1f}),
                   MaterialPreset("metal"));
        Render(Child(go, "Pallet", {0.0f, 0.3f, 1.8f}), ty::Meshes::Box({1.1f, 0.15f, 1.1f}),
               MaterialPreset("wood"));
        for (float x : {-0.62f, 0.62f})
            for (float z : {-0.7f, 0.7f})
                Render(Child(go, "Wheel", {x, 0.32f, z}), ty::Meshes::Wheel(0.32f, 0.25f),
                       ty::Material(vec4(1.0f)));
        // One box stands in for all the parts. In depth it runs from -1.15 to 2.05, from just
        // behind the body to over most of the forks.
        Box(go, {1.4f, 2.4f, 3.2f}, {0.0f, 1.2f, 0.45f});
        // Kinematic, so scripts can move it and a truck that hits it does not push it away.
        go.AddComponent<ty::Rigidbody>().SetKinematic(true);
        Fail(go);
    }

    void Tree(ty::GameObject& go, vec3 s, bool solid) {
        // For a tree of size 4 x 6 the trunk is 2.1 high and the two cones are placed at 1.68,
        // below the trunk's end, and at 3.48, so that no gap shows between the parts.
        const float trunkH = s.y * 0.35f;
        Render(Child(go, "Trunk", vec3(0.0f)), MeshOf("cylinder", {s.x * 0.12f, trunkH, 0}),
               MaterialPreset("bark"));
        Render(Child(go, "Crown", {0.0f, trunkH * 0.8f, 0.0f}), ty::Meshes::Cone(s.x * 0.5f, s.y * 0.7f),
               MaterialPreset("leaves"));
        Render(Child(go, "Top", {0.0f, trunkH * 0.8f + s.y * 0.3f, 0.0f}),
               ty::Meshes::Cone(s.x * 0.36f, s.y * 0.45f), MaterialPreset("leaves"));
        if (solid) {
            // A column as high as the whole tree but just 0.12 of its width in radius, 0.48 for a
            // width of 4: trucks can pass under the crown's edge.
            auto& c = go.AddComponent<ty::CylinderCollider>();
            c.SetRadius(s.x * 0.12f);
            c.SetHeight(s.y);
            c.SetCenter({0.0f, s.y * 0.5f, 0.0f});
        }
    }

    void Lamp(ty::GameObject& go, vec3 s) {
        Render(Child(go, "Post", vec3(0.0f)), MeshOf("cylinder", {s.x * 0.5f, s.y, 0}), MaterialPreset("gray"));
        Render(Child(go, "Arm", {0.0f, s.y, 0.6f}), ty::Meshes::Box({0.12f, 0.12f, 1.3f}), MaterialPreset("gray"));
        Render(Child(go, "Light", {0.0f, s.y - 0.1f, 1.1f}), ty::Meshes::Box({0.35f, 0.12f, 0.6f}),
               LampHeadMaterial(setting == LevelSetting::Night))
            .castShadows = false;
        // The glow on the ground exists at night only. At 0.03 it lies above painted lines, which
        // are at 0.012, so the two do not flicker.
        if (setting == LevelSetting::Night)
            Render(Child(go, "LightPool", {0.0f, 0.03f, 1.1f}), ty::Meshes::Plane(kLightPoolSize, kLightPoolSize),
                   LightPoolMaterial())
                .castShadows = false;
    }

    // A prop: the body in the object's colour (its material's, else one picked from its
    // position), the trim in its own colours on a child.
    void Prop(ty::GameObject& go, const json& obj, const std::string& kind, vec3 pos, vec3 size) {
        const PropShape& shape = PropMeshes(kind, size);
        const bool own = obj.contains("material");
        const ty::Material given = own ? MaterialOf(obj, "white") : ty::Material();
        const vec4 colour = own ? given.color : PropColour(kind, pos);
        ty::Material body = PropBodyMaterial(kind, colour);
        // Just a material written as an object with a "texture" brings its picture along; a
        // material given in another form contributes its colour alone.
        if (own && obj["material"].is_object() && obj["material"].contains("texture"))
            body.SetMainTexture(given.mainTexture());
        if (shape.body) Render(go, shape.body, body);
        ty::Material trim = TrimMaterial();
        // A prop with no body mesh would otherwise not show its colour at all, so the trim takes
        // it.
        if (!shape.body) trim.color = colour;
        if (shape.trim) Render(Child(go, "Trim", vec3(0.0f)), shape.trim, trim);
        if (kind == "car" || kind == "parked_truck") BuildContactShadow(go, size.x, size.z);
    }

    void Water(ty::GameObject& go, const json& obj, vec3 s) {
        ty::Material m = MaterialOf(obj, "water");
        // One repeat of the texture covers 6 units, so a pond 12 wide shows it twice and ponds of
        // different sizes keep the same grain.
        m.mainTextureScale = {s.x / 6.0f, s.z / 6.0f};
        auto& r = Render(go, ty::Meshes::Plane(s.x, s.z), m);
        r.castShadows = false;
        // Raises the placed object a little above the ground plane at height 0; the collider and
        // the kerbs go up with it.
        go.transform().SetLocalPosition(go.transform().localPosition() + vec3(0.0f, 0.04f, 0.0f));
        // An invisible wall of water: the truck's body touches it as soon as it leaves the road.
        Box(go, {s.x, 2.0f, s.z}, {0.0f, 1.0f, 0.0f});
        Fail(go);
        // Red-white kerb along the edges, so the hazard reads at a glance.
        const ty::Material kerb = MaterialPreset("stripes");
        for (float side : {-1.0f, 1.0f}) {
            Render(Child(go, "Kerb", {side * s.x * 0.5f, 0.0f, 0.0f}), MeshOf("box", {0.3f, 0.25f, s.z}), kerb);
            Render(Child(go, "Kerb", {0.0f, 0.0f, side * s.z * 0.5f}), MeshOf("box", {s.x, 0.25f, 0.3f}), kerb);
        }
        json comps = obj.value("components", json::object());
        // Water scrolls even when the file does not ask for it, at 0.05. A file that lists the
        // component without a speed gets the 0.5 of Components instead.
        if (!comps.contains("WaterTextureOffset")) comps["WaterTextureOffset"] = {{"scrollSpeed", 0.05}};
        Components(go, comps);
    }

    // Builds one entry of the file and, through itself, its children. The order matters: the
    // object is placed first, since some components read its position or rotation, and it is
    // switched off last, when its children exist.
    ty::GameObject& Object(ty::GameObject& parent, const json& obj) {
        const std::string kind = obj["kind"].get<std::string>();
        const std::string name = obj.value("name", kind);
        const vec3 pos = obj.contains("position") ? JsonCheck::Vec3(obj["position"], "") : vec3(0.0f);
        const vec3 rot = obj.contains("rotation") ? JsonCheck::Vec3(obj["rotation"], "") : vec3(0.0f);
        const vec3 size = obj.contains("size") ? JsonCheck::Vec3(obj["size"], "") : LevelSchema::DefaultSize(kind);
        const bool fail = obj.value("fail", false);
        ty::GameObject& go = Child(parent, name, pos, rot);
        // Objects directly under the root are the ones counted: a child's position is relative to
        // its parent and could not be used here as it stands.
        if (&parent == &root) {
            // A barrier is measured by its `width`, not its size: 5 gives 3.1, the outer face of a
            // post (centre 2.85 plus half its thickness, 0.25).
            const float reach = kind == "barrier" ? obj.value("width", 5.0f) * 0.5f + 0.6f : 0.0f;
            // Half the diagonal covers the footprint however the object is turned about the
            // vertical: 6 x 8 gives a radius of 5.
            clear.Include({pos.x, pos.z}, std::max(reach, 0.5f * glm::length(vec2(size.x, size.z))));
        }
        if (obj.contains("name")) named[name] = &go;
        if (obj.contains("tag")) go.SetTag(obj["tag"].get<std::string>());

        if (kind == "barrier") {
            Barrier(go, obj);
        } else if (kind == "forklift") {
            Forklift(go);
            // Read without a test, so a forklift must have "components" in the file; the lookup on
            // a const object requires the key to exist.
            Components(go, obj["components"]);
        } else if (kind == "water") {
            Water(go, obj, size);
        } else if (kind == "tree") {
            // A tree is solid only when the file says so; "trigger" has no effect on it.
            Tree(go, size, obj.value("collider", std::string("none")) == "solid");
        } else if (kind == "lamp") {
            Lamp(go, size);
        } else if (kind == "bay" || kind == "line") {
            const ty::Material paint = MaterialOf(obj, "paint");
            if (kind == "line") {
                Paint(go, vec3(0.0f), {size.x, size.z}, paint);
            } else {
                // A bay is three strips, two sides and the end at -z, and stays open towards +z.
                // The end strip is longer by one line width, so that the corners are filled: 3.16
                // for a bay 3 wide.
                const float t = 0.16f;
                Paint(go, {-size.x * 0.5f, 0, 0}, {t, size.z}, paint);
                Paint(go, {size.x * 0.5f, 0, 0}, {t, size.z}, paint);
                Paint(go, {0, 0, -size.z * 0.5f}, {size.x + t, t}, paint);
            }
        } else if (kind != "empty") {
            // A plain shape without a material of its own warns by its look: striped when touching
            // it fails the level, concrete otherwise.
            if (LevelSchema::IsProp(kind)) Prop(go, obj, kind, pos, size);
            else Render(go, MeshOf(kind, size), MaterialOf(obj, fail ? "stripes" : "concrete"));
            const std::string collider =
                obj.value("collider", std::string(LevelSchema::SolidByDefault(kind) ? "solid" : "none"));
            if (collider != "none") {
                const bool trigger = collider == "trigger";
                // Round upright kinds get a round collider, standing on the origin like their
                // mesh. The other kinds, spheres and wheels among them, get a box.
                if (kind == "cylinder" || kind == "cone" || kind == "bollard") {
                    auto& c = go.AddComponent<ty::CylinderCollider>();
                    c.SetRadius(size.x * 0.5f);
                    c.SetHeight(size.y);
                    c.SetCenter({0.0f, size.y * 0.5f, 0.0f});
                    c.SetTrigger(trigger);
                } else {
                    // At least 0.1 thick, so that a flat object with height 0 still has a volume
                    // to collide with.
                    const vec3 s{size.x, std::max(size.y, 0.1f), size.z};
                    Box(go, s, LevelSchema::IsStanding(kind) ? vec3(0.0f, s.y * 0.5f, 0.0f) : vec3(0.0f),
                        trigger);
                }
            }
        }
        // These three have dealt with their own components, body and failing parts above; going
        // through this again would add components twice and put the barrier's on the wrong object.
        if (kind != "barrier" && kind != "water" && kind != "forklift") {
            if (obj.value("body", std::string("none")) == "kinematic")
                go.AddComponent<ty::Rigidbody>().SetKinematic(true);
            if (fail) Fail(go);
            if (obj.contains("components")) Components(go, obj["components"]);
        }
        if (obj.contains("children"))
            for (const json& c : obj["children"]) Object(go, c);
        // Comes after the children, so a whole group can be placed switched off, for instance as
        // the target of an activator.
        if (!obj.value("active", true)) go.SetActive(false);
        return go;
    }

    // Both pairs are x and z, so the second number, `y` in the code, runs along the road. A size
    // of [16, 60] centred on [0, 20] covers x from -8 to 8 and z from -10 to 50, and its solid
    // ground with the verge is 96 x 140.
    void Ground(const json& g) {
        const vec2 size = JsonCheck::Vec2(g["size"], "");
        const vec2 c = g.contains("center") ? JsonCheck::Vec2(g["center"], "") : vec2(0.0f);
        ty::GameObject& ground = Child(root, "Ground", {c.x, 0.0f, c.y});
        ground_ = {c - size * 0.5f, c + size * 0.5f};
        clear = ground_;
        // Sits on the root, so it becomes active together with the level it belongs to.
        root.AddComponent<SettingLook>().setting = setting;
        ty::Material asphalt = MaterialPreset("asphalt");
        // One repeat per 8 units, whatever the size of the ground.
        asphalt.mainTextureScale = {size.x / 8.0f, size.y / 8.0f};
        if (setting == LevelSetting::Night) asphalt.color = vec4(0.8f, 0.8f, 0.84f, 1.0f);
        auto& r = Render(ground, ty::Meshes::Plane(size.x, size.y), asphalt);
        r.castShadows = false;
        // Solid under the asphalt and the verge around it, so a truck that strays stays up.
        const vec2 solid = size + vec2(kVergeWidth * 2.0f);
        // The box is 1 thick and centred at -0.5, which puts its top exactly at height 0, level
        // with the asphalt.
        Box(ground, {solid.x, 1.0f, solid.y}, {0.0f, -0.5f, 0.0f});
        // Unseen walls round the solid verge: past its edge a truck would drop off the world
        // and the level could only be restarted.
        for (float side : {-1.0f, 1.0f}) {
            // The inner face lies on the edge of the verge: with 96 of solid ground the centre is
            // at 48.5 and the face at 48. This pair is longer by two wall thicknesses, which
            // closes the corners.
            Box(Child(ground, "Boundary", {side * (solid.x + kBoundaryThickness) * 0.5f, 0.0f, 0.0f}),
                {kBoundaryThickness, kBoundaryHeight, solid.y + 2.0f * kBoundaryThickness},
                {0.0f, kBoundaryHeight * 0.5f, 0.0f});
            Box(Child(ground, "Boundary", {0.0f, 0.0f, side * (solid.y + kBoundaryThickness) * 0.5f}),
                {solid.x, kBoundaryHeight, kBoundaryThickness}, {0.0f, kBoundaryHeight * 0.5f, 0.0f});
        }
        // Kerb stones framing the asphalt.
        const ty::Material kerb = MaterialPreset("concrete");
        for (float side : {-1.0f, 1.0f}) {
            // Moved out by half its own width, so the stone begins where the asphalt ends. This
            // pair is 0.6 longer than the ground to fill the corners.
            Render(Child(ground, "Kerb", {side * (size.x * 0.5f + 0.15f), 0.0f, 0.0f}),
                   MeshOf("box", {0.3f, 0.12f, size.y + 0.6f}), kerb);
            Render(Child(ground, "Kerb", {0.0f, 0.0f, side * (size.y * 0.5f + 0.15f)}),
                   MeshOf("box", {size.x, 0.12f, 0.3f}), kerb);
        }
    }

    // `entry`: the way the route runs into the bay.
    void Finish(const json& f, vec2 entry) {
        const vec3 pos = JsonCheck::Vec3(f["position"], "");
        const vec3 rot = f.contains("rotation") ? JsonCheck::Vec3(f["rotation"], "") : vec3(0.0f);
        const vec3 size = f.contains("size") ? JsonCheck::Vec3(f["size"], "") : LevelEntry{}.finishSize;
        // Lifted 0.02, above both the asphalt and the painted lines at 0.012, so the pad is drawn
        // over them without flicker.
        ty::GameObject& pad = Child(root, "FinishPoint", {pos.x, pos.y + 0.02f, pos.z}, rot);
        pad.SetTag("FinishPoint");
        ty::Material m(vec4(1.0f), ty::TextureLibrary::Get("finish_white"));
        // The marks point into the bay the way the route enters it: flipped when that is the
        // pad's -z.
        const vec2 along(std::sin(glm::radians(rot.y)), std::cos(glm::radians(rot.y)));
        // Only the sign counts. An unturned pad points along (0, 1): a route heading (0, -5) gives
        // -5 and flips the marks, (0, 5) does not. A route from the side or of no length gives 0
        // and leaves them as they are.
        if (glm::dot(entry, along) < 0.0f) {
            // Scale -1 with offset 1 turns the texture coordinate v into 1 - v, which mirrors the
            // picture and stays within 0..1.
            m.mainTextureScale = {1.0f, -1.0f};
            m.mainTextureOffset = {0.0f, 1.0f};
        }
        Render(pad, ty::Meshes::Plane(size.x, size.z), m).castShadows = false;
        // The trigger is fitted to the driven truck: it wins once it stands wholly inside the paint.
        Box(pad, {size.x, FinishBay::kTriggerHeight, size.z}, {0.0f, FinishBay::kTriggerHeight * 0.5f, 0.0f}, true);
        pad.AddComponent<FinishBay>().baySize = {size.x, size.z};
        // Has to come before Surroundings, or scenery could be placed on the pad.
        clear.Include({pos.x, pos.z}, 0.5f * glm::length(vec2(size.x, size.z)));
        // Last, so that the scenery knows everything the file placed and keeps clear of it.
        Surroundings();
    }

    // The setting's ground beyond the asphalt (the grass of the yard, the port's quay, ...) and
    // its scenery. Built with the rest of the course, which is itself made only when its level
    // is first shown.
    void Surroundings() {
        BuildSettingScenery(root.CreateChild("Surroundings"), setting, ground_, clear, kVergeWidth);
    }
};

}  // namespace

namespace {

// The heading of the route's last stretch, from the point before the last (or the start).
glm::vec2 EntryDirection(const LevelEntry& level) {
    // The result is not normalised, as Finish uses just its sign against the pad's direction. With
    // a single route point the stretch runs from the start to it; without a route the heading is
    // +z.
    const size_t n = level.route.size();
    if (n == 0) return {0.0f, 1.0f};
    const glm::vec3 last = level.route[n - 1].position;
    const glm::vec3 prev = n > 1 ? level.route[n - 2].position : level.startPosition;
    return {last.x - prev.x, last.z - prev.z};
}

}  // namespace

// Makes the part that must exist before the course does: the root, switched off, and its
// StartPoint, which the level scene looks up by that name. Index 0 becomes "Level 1".
ty::GameObject& CreateLevelRoot(ty::Scene& scene, const LevelEntry& level, int index) {
    ty::GameObject& root = scene.CreateObject("Level " + std::to_string(index + 1));
    root.SetActive(false);
    ty::GameObject& start = root.CreateChild("StartPoint");
    start.transform().SetLocalPosition(level.startPosition);
    start.transform().SetLocalEulerAngles(level.startEuler);
    return root;
}

// Adds the course to a root made by CreateLevelRoot. Call it once per root: it does not look for
// an earlier course and would add a second one.
void BuildLevelCourseInto(ty::GameObject& root, const LevelEntry& level) {
    const json doc = json::parse(level.courseJson);
    // Remembered so that the caller's choice is restored at the end; if the root was on, its
    // components wake at that point.
    const bool active = root.activeSelf();
    // Built inactive so that no component wakes before its fields are set.
    root.SetActive(false);
    // The values go by position, in the order the fields are declared, so a new or moved field in
    // Builder must be matched here.
    Builder b{root, {}, {}, level.setting, {}, {}};
    b.Ground(doc["ground"]);
    if (doc.contains("objects"))
        for (const json& obj : doc["objects"]) b.Object(root, obj);
    // Must stay behind the objects, because it also builds the scenery, which keeps off the area
    // they have taken up.
    b.Finish(doc["finish"], EntryDirection(level));
    // By now each named object exists, wherever it stands in the file. A target name that no
    // object has makes at() throw std::out_of_range.
    for (auto& [go, target] : b.activators)
        go->AddComponent<EnvironmentActivator1>().environment = b.named.at(target);
    root.SetActive(active);
}

// The eager way: root and course in one call. Unlike CreateLevelRoot it returns the root switched
// on, so its components have been able to wake with their fields set.
ty::GameObject& BuildLevelCourse(ty::Scene& scene, const LevelEntry& level, int index) {
    ty::GameObject& root = CreateLevelRoot(scene, level, index);
    BuildLevelCourseInto(root, level);
    root.SetActive(true);
    return root;
}

}  // namespace content
