/*
 * Reads levels from JSON, refuses a document that breaks the format's rules and turns a good one
 * into a LevelEntry. The parsed document goes to ReadLevel, which checks the top-level fields
 * itself and passes each object, with its material, components and children, through the Check
 * functions. They stop at the first fault by throwing ContentError with the path of the bad value,
 * and LoadLevel turns that into a false return and an error text. One Names record travels through
 * the whole object walk, so references are resolved only after it. On top sit a strict directory
 * loader and a cached list that leaves out bad files.
 */
#include "scenes/content/LevelFile.h"

// Sections: field checks of components, objects, the document, the level list.
#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/TextureLibrary.h"
#include "scenes/content/JsonCheck.h"
#include "scenes/content/LevelSchema.h"

namespace content {

namespace {

using json = nlohmann::json;
using J = JsonCheck;

std::string List(const std::vector<std::string>& v) {
    std::string s;
    // The separator goes before an item and only when something is already there, so {"a", "b"}
    // gives "a, b" and an empty list gives an empty string.
    for (auto& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
}

// Used where the allowed keys are known only at run time, as with the fields of an object kind. It
// throws on the first key outside the list, and the message names the key and lists the allowed
// ones.
void OnlyKeys(const json& obj, const std::string& path, const std::vector<std::string>& allowed,
              const std::string& what) {
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            throw ContentError(J::Child(path, it.key()), "unknown " + what + " \"" + it.key() +
                                                             "\" (known: " + List(allowed) + ")");
}

// Lives for one ReadLevel call and is shared by objects at every depth, so a reference may point
// to an object later in the file or inside another object's children. Names repeated in the file
// fold into one entry of the set and are not an error.
struct Names {
    std::set<std::string> defined;
    // (path, name) of every reference, resolved once the whole file has been read.
    std::vector<std::pair<std::string, std::string>> referenced;
};

// --- course limits -------------------------------------------------------------------------

// The limits docs/levels.md gives: the ground is at most 400 m a side, so nothing stands further
// than 500 m from the origin, no size exceeds 400 m and no angle 360 degrees.
constexpr float kMaxCoordinate = 500.0f;
constexpr float kMaxSize = 400.0f;
constexpr float kMaxAngle = 360.0f;
// Speeds, times, distances and angles of components.
constexpr float kMaxComponentNumber = 10000.0f;
// Objects inside objects: deeper than this is refused (and would only recurse deeper).
constexpr int kMaxChildDepth = 32;

// Reads n floats in a row starting at v, which is why callers pass the address of a glm vector's x
// with its component count. The index goes into the path so that an error points at the one
// component out of range.
void Within(const float* v, int n, float lo, float hi, const std::string& path) {
    for (int i = 0; i < n; ++i) J::Range(v[i], lo, hi, J::Child(path, static_cast<size_t>(i)));
}
glm::vec3 Vec3Within(const json& v, const std::string& path, float lo, float hi) {
    const glm::vec3 p = J::Vec3(v, path);
    Within(&p.x, 3, lo, hi, path);
    return p;
}
glm::vec3 Position(const json& v, const std::string& path) {
    return Vec3Within(v, path, -kMaxCoordinate, kMaxCoordinate);
}
// The two numbers are a point on the ground: the second is z, not y, as ReadLevel shows when it
// builds a route point.
glm::vec2 PlanePosition(const json& v, const std::string& path) {
    const glm::vec2 p = J::Vec2(v, path);
    Within(&p.x, 2, -kMaxCoordinate, kMaxCoordinate, path);
    return p;
}
glm::vec3 Rotation(const json& v, const std::string& path) { return Vec3Within(v, path, -kMaxAngle, kMaxAngle); }
glm::vec3 Size(const json& v, const std::string& path) {
    const glm::vec3 s = J::Vec3(v, path);
    // Tested before the general range so that a negative size gets its own message, on the path of
    // the whole vector. Zero passes.
    if (s.x < 0 || s.y < 0 || s.z < 0) throw ContentError(path, "a size cannot be negative");
    Within(&s.x, 3, 0.0f, kMaxSize, path);
    return s;
}

// --- components ----------------------------------------------------------------------------

void CheckPose(const json& v, const std::string& path) {
    J::RequireObject(v, path);
    J::OnlyKeys(v, path, {"position", "rotation"});
    Position(J::Need(v, path, "position"), path + "/position");
    if (v.contains("rotation")) Rotation(v["rotation"], path + "/rotation");
}

// Picks the checks by component name and does nothing more for a name without a branch, so the
// caller must first have refused unknown components. The names and keys are compared with the
// file's text letter by letter, so their spelling is part of the file format.
void CheckComponent(const std::string& name, const json& v, const std::string& path,
                    Names& names) {
    J::RequireObject(v, path);
    // Goes over the keys that are present, not those in the list, so a listed key that is absent
    // is simply optional. A present one must be a number between -10000 and 10000.
    auto numbers = [&](std::initializer_list<const char*> keys) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            bool ok = false;
            for (const char* k : keys) ok = ok || it.key() == k;
            if (ok)
                J::Range(J::Number(it.value(), J::Child(path, it.key())), -kMaxComponentNumber,
                         kMaxComponentNumber, J::Child(path, it.key()));
        }
    };
    if (name == "CheckPostRotaion") {
        J::OnlyKeys(v, path, {"StayTime"});
        numbers({"StayTime"});
        // Must come after numbers(), which has already put the value through the number check, so
        // get<double>() does not meet a string here.
        if (v.contains("StayTime") && v["StayTime"].get<double>() < 0)
            throw ContentError(path + "/StayTime", "a rest cannot be negative");
    } else if (name == "LeftRightMove") {
        J::OnlyKeys(v, path, {"delta", "Xspeed", "Yspeed", "Zspeed"});
        numbers({"delta", "Xspeed", "Yspeed", "Zspeed"});
    } else if (name == "ForkLifter") {
        J::OnlyKeys(v, path, {"forkSpeed", "targetPoint1", "targetPoint2", "targetPoint3"});
        J::Number(J::Need(v, path, "forkSpeed"), path + "/forkSpeed");
        // All three points are required, unlike the optional numbers of the other components.
        for (const char* k : {"targetPoint1", "targetPoint2", "targetPoint3"})
            CheckPose(J::Need(v, path, k), J::Child(path, k));
    } else if (name == "WaterTextureOffset") {
        J::OnlyKeys(v, path, {"scrollSpeed"});
        numbers({"scrollSpeed"});
    } else if (name == "WheelRotation") {
        J::OnlyKeys(v, path, {"rotationSpeed", "IsRotateWheel"});
        numbers({"rotationSpeed"});
        if (v.contains("IsRotateWheel")) J::Bool(v["IsRotateWheel"], path + "/IsRotateWheel");
    } else if (name == "rotateImage") {
        J::OnlyKeys(v, path, {"rotSpeed", "rotaionAngle"});
        numbers({"rotSpeed"});
        if (v.contains("rotaionAngle")) Rotation(v["rotaionAngle"], path + "/rotaionAngle");
    } else if (name == "EnvironmentActivator1") {
        J::OnlyKeys(v, path, {"environment"});
        // Only recorded here, with its path for a later error, because the named object may not
        // have been read yet. ReadLevel resolves it after the last object.
        names.referenced.emplace_back(path + "/environment",
                                      J::String(J::Need(v, path, "environment"),
                                                path + "/environment"));
    } else if (name == "CollisionDetector") {
        J::OnlyKeys(v, path, {"collision"});
        const std::string c = J::String(J::Need(v, path, "collision"), path + "/collision");
        if (c != "Non" && c != "LevelComplete" && c != "LevelFail")
            throw ContentError(path + "/collision", "unknown collision type \"" + c +
                                                        "\" (known: Non, LevelComplete, LevelFail)");
    }
}

// --- objects -------------------------------------------------------------------------------

void CheckMaterial(const json& v, const std::string& path) {
    // A material is either the name of a preset or an object with its own fields. The string form
    // ends here, and the rest of the function deals with the object form.
    if (v.is_string()) {
        const std::string n = v.get<std::string>();
        if (!LevelSchema::IsMaterialPreset(n))
            throw ContentError(path, "unknown material \"" + n +
                                         "\" (known: " + List(LevelSchema::MaterialPresets()) + ")");
        return;
    }
    if (!v.is_object())
        throw ContentError(path, "expected a material name or an object, found " + J::TypeName(v));
    J::OnlyKeys(v, path, {"preset", "texture", "color", "tiling", "emission", "unlit"});
    // Goes back through this function, so a preset name inside an object is held to the same list
    // as a bare one, and its error carries the longer path.
    if (v.contains("preset")) CheckMaterial(v["preset"], path + "/preset");
    if (v.contains("texture")) {
        const std::string t = J::String(v["texture"], path + "/texture");
        // Only the texture library's built-in names are accepted, so a path to an image file is
        // refused unless it happens to be one of those names.
        const auto names = ty::TextureLibrary::BuiltInNames();
        if (std::find(names.begin(), names.end(), t) == names.end())
            throw ContentError(path + "/texture",
                               "unknown texture \"" + t + "\" (known: " + List(names) + ")");
    }
    if (v.contains("color")) J::Color(v["color"], path + "/color");
    if (v.contains("tiling")) J::Vec2(v["tiling"], path + "/tiling");
    if (v.contains("emission")) J::Color(v["emission"], path + "/emission");
    if (v.contains("unlit")) J::Bool(v["unlit"], path + "/unlit");
}

// Checks one object and then its children, and keeps nothing but names and references. Top-level
// objects have depth 0, so an object at depth 32 still passes and a child of it, at 33, is
// refused.
void CheckObject(const json& v, const std::string& path, Names& names, int depth = 0) {
    J::RequireObject(v, path);
    if (depth > kMaxChildDepth)
        throw ContentError(path, "objects nest deeper than " + std::to_string(kMaxChildDepth) + " levels");
    // The kind has to be read first because it decides which other fields are allowed.
    const std::string kind = J::String(J::Need(v, path, "kind"), path + "/kind");
    if (!LevelSchema::IsKind(kind))
        throw ContentError(path + "/kind", "unknown object kind \"" + kind +
                                               "\" (known: " + List(LevelSchema::Kinds()) + ")");
    OnlyKeys(v, path, LevelSchema::KeysOf(kind), "field");
    if (v.contains("name")) names.defined.insert(J::String(v["name"], path + "/name"));
    if (v.contains("position")) Position(v["position"], path + "/position");
    if (v.contains("rotation")) Rotation(v["rotation"], path + "/rotation");
    if (v.contains("size")) Size(v["size"], path + "/size");
    if (v.contains("width")) {
        const float w = J::Number(v["width"], path + "/width");
        J::Range(w, 2.0f, 20.0f, path + "/width");
    }
    if (v.contains("material")) CheckMaterial(v["material"], path + "/material");
    if (v.contains("collider")) {
        const std::string c = J::String(v["collider"], path + "/collider");
        if (c != "none" && c != "solid" && c != "trigger")
            throw ContentError(path + "/collider",
                               "unknown collider \"" + c + "\" (known: none, solid, trigger)");
    }
    if (v.contains("fail")) J::Bool(v["fail"], path + "/fail");
    if (v.contains("body")) {
        const std::string b = J::String(v["body"], path + "/body");
        if (b != "none" && b != "kinematic")
            throw ContentError(path + "/body", "unknown body \"" + b + "\" (known: none, kinematic)");
    }
    if (v.contains("tag")) J::String(v["tag"], path + "/tag");
    if (v.contains("active")) J::Bool(v["active"], path + "/active");
    if (v.contains("components")) {
        const json& comps = v["components"];
        const std::string cp = path + "/components";
        J::RequireObject(comps, cp);
        for (auto it = comps.begin(); it != comps.end(); ++it) {
            // This test is what lets CheckComponent assume a known name.
            if (!LevelSchema::IsComponent(it.key()))
                throw ContentError(J::Child(cp, it.key()),
                                   "unknown component \"" + it.key() + "\" (known: " +
                                       List(LevelSchema::Components()) + ")");
            CheckComponent(it.key(), it.value(), J::Child(cp, it.key()), names);
        }
        // Runs after the components have been checked one by one, so a barrier with a malformed
        // component reports that fault before this one.
        if (kind == "barrier")
            for (auto it = comps.begin(); it != comps.end(); ++it)
                if (it.key() != "CheckPostRotaion")
                    throw ContentError(J::Child(cp, it.key()),
                                       "a barrier carries only CheckPostRotaion");
        // A forklift without its path is refused in two places: here when it has other components,
        // and in the branch below when it has no components field at all.
        if (kind == "forklift" && !comps.contains("ForkLifter"))
            throw ContentError(cp + "/ForkLifter", "a forklift needs its ForkLifter path");
    } else if (kind == "forklift") {
        throw ContentError(path + "/components", "a forklift needs its ForkLifter path");
    }
    if (v.contains("children")) {
        const json& ch = v["children"];
        J::RequireArray(ch, path + "/children");
        // The same names record is passed down, so a child can be the target of a reference just
        // like a top-level object.
        for (size_t i = 0; i < ch.size(); ++i)
            CheckObject(ch[i], J::Child(path + "/children", i), names, depth + 1);
    }
}

// --- the document --------------------------------------------------------------------------

void ReadLevel(const json& doc, LevelEntry& out) {
    J::RequireObject(doc, "");
    J::OnlyKeys(doc, "", {"name", "description", "setting", "ground", "start", "objects", "finish", "route"});
    out.name = J::String(J::Need(doc, "", "name"), "/name");
    // Without this field the entry keeps the setting it came in with, which for LoadLevel is the
    // default of a new LevelEntry.
    if (doc.contains("setting")) {
        const std::string s = J::String(doc["setting"], "/setting");
        const auto setting = SettingFromName(s);
        // The quoted text is cut to 40 characters so that a very long value does not flood the
        // message.
        if (!setting)
            throw ContentError("/setting", "unknown setting \"" + s.substr(0, 40) + "\" (yard, port, city or night)");
        out.setting = *setting;
    }
    // Checked to be a string but given no field of its own; it stays available in courseJson.
    if (doc.contains("description")) J::String(doc["description"], "/description");

    const json& ground = J::Need(doc, "", "ground");
    J::RequireObject(ground, "/ground");
    J::OnlyKeys(ground, "/ground", {"size", "center"});
    const glm::vec2 gs = J::Vec2(J::Need(ground, "/ground", "size"), "/ground/size");
    J::Range(gs.x, 10.0f, 400.0f, "/ground/size/0");
    J::Range(gs.y, 10.0f, 400.0f, "/ground/size/1");
    if (ground.contains("center")) PlanePosition(ground["center"], "/ground/center");

    const json& start = J::Need(doc, "", "start");
    J::RequireObject(start, "/start");
    J::OnlyKeys(start, "/start", {"position", "rotation"});
    out.startPosition = Position(J::Need(start, "/start", "position"), "/start/position");
    // A missing rotation means zero angles.
    out.startEuler = start.contains("rotation") ? Rotation(start["rotation"], "/start/rotation") : glm::vec3(0.0f);

    Names names;
    if (doc.contains("objects")) {
        const json& objs = doc["objects"];
        J::RequireArray(objs, "/objects");
        for (size_t i = 0; i < objs.size(); ++i)
            CheckObject(objs[i], J::Child("/objects", i), names);
    }
    // Has to follow the whole object loop: a reference in the first object to a name defined in
    // the last one is valid. The error carries the path of the reference, not of an object.
    for (auto& [path, name] : names.referenced)
        if (!names.defined.count(name))
            throw ContentError(path, "no object of this level is named \"" + name + "\"");

    if (!doc.contains("finish")) throw ContentError("/finish", "the level has no finish pad");
    const json& finish = doc["finish"];
    J::RequireObject(finish, "/finish");
    J::OnlyKeys(finish, "/finish", {"position", "rotation", "size"});
    Position(J::Need(finish, "/finish", "position"), "/finish/position");
    if (finish.contains("rotation")) Rotation(finish["rotation"], "/finish/rotation");
    if (finish.contains("size")) {
        // Size has already limited the three components to 0 to 400. The pad is then held to 2 to
        // 20 in x and 2 to 30 in z, while its height keeps the wider limit.
        const glm::vec3 s = Size(finish["size"], "/finish/size");
        J::Range(s.x, 2.0f, 20.0f, "/finish/size/0");
        J::Range(s.z, 2.0f, 30.0f, "/finish/size/2");
        out.finishSize = s;
    } else {
        // Takes the default from a new LevelEntry, so the value is written in one place only.
        out.finishSize = LevelEntry{}.finishSize;
    }

    const json& route = J::Need(doc, "", "route");
    J::RequireArray(route, "/route");
    // An empty array has the right type and would pass the loop below unnoticed, so it is refused
    // here.
    if (route.empty()) throw ContentError("/route", "the route has no waypoints");
    out.route.clear();
    for (size_t i = 0; i < route.size(); ++i) {
        const std::string p = J::Child("/route", i);
        J::RequireObject(route[i], p);
        J::OnlyKeys(route[i], p, {"position", "reverse", "speed"});
        RoutePoint rp;
        const glm::vec2 xz = PlanePosition(J::Need(route[i], p, "position"), p + "/position");
        // Route points are written in two numbers and stored in three with height 0: [12, -40]
        // becomes (12, 0, -40).
        rp.position = {xz.x, 0.0f, xz.y};
        rp.reverse = J::BoolOr(route[i], p, "reverse", false);
        // A point without a speed gets 0, which the range below accepts, so 0 is also a legal
        // value in the file.
        rp.speed = J::NumberOr(route[i], p, "speed", 0.0f);
        J::Range(rp.speed, 0.0f, 20.0f, p + "/speed");
        out.route.push_back(rp);
    }
    // Keeps the whole document as text, including the ground and objects that were checked above
    // but not copied into fields. It is the last step, so the text is stored only once every check
    // has passed.
    out.courseJson = doc.dump();
}

}  // namespace

namespace {

// Reads `text`, or the file at `path` when there is no text.
bool LoadLevel(const std::string& path, const std::string* text, LevelEntry& out, std::string& error) {
    try {
        const json doc = text ? J::ParseText(*text) : J::ReadFile(path);
        // Filled on the side and moved into out only after ReadLevel returns, so a failed load
        // leaves the caller's entry as it was.
        LevelEntry entry;
        entry.file = path;
        ReadLevel(doc, entry);
        out = std::move(entry);
        return true;
    } catch (const ContentError& e) {
        // The message reads from the outside in: the file, the place in the document, then what is
        // wrong there.
        error = path + ": " + e.path() + ": " + e.what();
        return false;
    } catch (const nlohmann::json::exception& e) {
        // A reading fault the checks above did not foresee: still named with its file.
        error = path + ": " + e.what();
        return false;
    }
}

}  // namespace

bool LoadLevelFile(const std::string& path, LevelEntry& out, std::string& error) {
    return LoadLevel(path, nullptr, out, error);
}

// No file is opened here: path only labels the entry and starts the error messages.
bool LoadLevelText(const std::string& path, const std::string& text, LevelEntry& out, std::string& error) {
    return LoadLevel(path, &text, out, error);
}

// Looks in this one directory, not in those below it, and takes only the exact extension ".json",
// so "a.JSON" is passed over. On failure files may hold what was found before the error.
bool ListLevelFiles(const std::string& dir, std::vector<std::string>& files, std::string& error) {
    std::error_code ec;
    files.clear();
    // Both opening and stepping report through ec instead of throwing. A failed step ends the
    // loop, and the test after it catches either case.
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path().string());
    if (ec) {
        error = dir + ": cannot list the levels: " + ec.message();
        return false;
    }
    // Directory order is unspecified, so sorting keeps the level order stable. It compares text,
    // not numbers: "level10.json" comes before "level2.json".
    std::sort(files.begin(), files.end());
    return true;
}

// The strict loader: an empty directory or a single bad file fails the whole call, with the error
// of the first bad file. The levels are gathered in a local list, so out changes only when all
// have loaded.
bool LoadAllLevels(const std::string& dir, std::vector<LevelEntry>& out, std::string& error) {
    std::vector<std::string> files;
    if (!ListLevelFiles(dir, files, error)) return false;
    if (files.empty()) {
        error = dir + ": there are no level files";
        return false;
    }
    std::vector<LevelEntry> levels;
    for (const std::string& f : files) {
        LevelEntry e;
        if (!LoadLevelFile(f, e, error)) return false;
        levels.push_back(std::move(e));
    }
    out = std::move(levels);
    return true;
}

// The forgiving loader: a bad file is logged and skipped, so it shortens the list and moves later
// levels to a lower index. The list is built on the first call and kept for the life of the
// program, so files changed afterwards are not seen.
const std::vector<LevelEntry>& Levels() {
    static const std::vector<LevelEntry> levels = [] {
        std::vector<LevelEntry> list;
        const std::string dir = ty::Application::assetsPath() + "/levels";
        std::vector<std::string> files;
        std::string listError;
        // Logs and carries on, so a directory that cannot be opened gives an empty list rather
        // than a failure.
        if (!ListLevelFiles(dir, files, listError)) ty::Log::Error(listError);
        for (const std::string& f : files) {
            LevelEntry e;
            std::string error;
            if (LoadLevelFile(f, e, error))
                list.push_back(std::move(e));
            else
                ty::Log::Error(error);
        }
        return list;
    }();
    return levels;
}

// Has the same order and length as Levels(), so one index serves both. Calling it first triggers
// the loading.
std::vector<LevelSetting> LevelSettings() {
    std::vector<LevelSetting> out;
    for (const LevelEntry& level : Levels()) out.push_back(level.setting);
    return out;
}

}  // namespace content
