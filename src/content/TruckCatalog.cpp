/*
 * Turns the catalogue's JSON into checked truck entries. LoadCatalog parses the document and
 * passes each element to ReadTruck, which hands the nested look to ReadLook. The readers throw a
 * ContentError carrying the JSON path of the first fault, and LoadCatalog turns it into a false
 * result and a message. The caller's list is replaced only after the whole document has passed.
 * Trucks() loads the game's own file once and keeps the result.
 */
#include "content/TruckCatalog.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "content/JsonCheck.h"

namespace content {

namespace {

using json = nlohmann::json;
using J = JsonCheck;

// The accepted spellings. A new style also needs a branch in BuildBody and a place in the message
// in ReadLook, which repeats this list by hand.
const char* const kStyles[] = {"cabover", "longnose", "tipper",     "tanker",
                               "flatbed", "boxvan",   "carcarrier", "heavyhauler"};

// Only style is required; whatever else is left out keeps the default from TruckLook. Unknown keys
// are refused, so a misspelt optional key is reported instead of silently giving the default.
TruckLook ReadLook(const json& v, const std::string& path) {
    J::RequireObject(v, path);
    J::OnlyKeys(v, path, {"style", "cabColor", "bodyColor", "trimColor", "axles", "wheelbase",
                          "length", "width", "height", "wheelRadius"});
    TruckLook look;
    look.style = J::String(J::Need(v, path, "style"), J::Child(path, "style"));
    bool known = false;
    for (const char* s : kStyles) known = known || look.style == s;
    if (!known)
        throw ContentError(J::Child(path, "style"),
                           "unknown style \"" + look.style +
                               "\" (known: cabover, longnose, tipper, tanker, flatbed, boxvan, "
                               "carcarrier, heavyhauler)");
    if (v.contains("cabColor")) look.cabColor = glm::vec3(J::Color(v["cabColor"], path + "/cabColor"));
    if (v.contains("bodyColor"))
        look.bodyColor = glm::vec3(J::Color(v["bodyColor"], path + "/bodyColor"));
    if (v.contains("trimColor"))
        look.trimColor = glm::vec3(J::Color(v["trimColor"], path + "/trimColor"));
    // The default of 3 is valid, so the check is needed only for a given value.
    if (v.contains("axles")) {
        look.axles = J::Integer(v["axles"], path + "/axles");
        if (look.axles != 2 && look.axles != 3)
            throw ContentError(path + "/axles", "a truck has 2 or 3 axles");
    }
    // The present value serves as the fallback, and the range check runs on the result either way,
    // so a default has to lie inside its range too.
    look.wheelbase = J::NumberOr(v, path, "wheelbase", look.wheelbase);
    J::Range(look.wheelbase, 2.5f, 8.0f, path + "/wheelbase");
    look.length = J::NumberOr(v, path, "length", look.length);
    J::Range(look.length, 4.0f, 12.0f, path + "/length");
    look.width = J::NumberOr(v, path, "width", look.width);
    J::Range(look.width, 1.8f, 3.0f, path + "/width");
    look.height = J::NumberOr(v, path, "height", look.height);
    J::Range(look.height, 2.0f, 4.2f, path + "/height");
    look.wheelRadius = J::NumberOr(v, path, "wheelRadius", look.wheelRadius);
    J::Range(look.wheelRadius, 0.3f, 0.8f, path + "/wheelRadius");
    // This compares two fields, so it must follow both reads. Defaults count: a truck with length
    // 4.5 and no wheelbase keeps 4.0, which is more than 3.5, and is refused although each value
    // is in range.
    if (look.wheelbase > look.length - 1.0f)
        throw ContentError(path + "/wheelbase", "the wheelbase must be at least 1 m shorter than "
                                                "the truck");
    return look;
}

// Accepts index as a key but does not read it: only LoadCatalog knows the element's position to
// compare it with.
TruckEntry ReadTruck(const json& v, const std::string& path) {
    J::RequireObject(v, path);
    J::OnlyKeys(v, path, {"index", "truckName", "price", "speed", "acceleration", "stability",
                          "controle", "mass", "look"});
    TruckEntry t;
    t.truckName = J::String(J::Need(v, path, "truckName"), path + "/truckName");
    if (t.truckName.empty()) throw ContentError(path + "/truckName", "the name is empty");
    t.price = J::Integer(J::Need(v, path, "price"), path + "/price");
    if (t.price < 0) throw ContentError(path + "/price", "a price cannot be negative");
    // Pairs each key with the address of its field in t, so one loop reads and checks all four. A
    // new stat needs a line here and its key in the OnlyKeys list above.
    const std::pair<const char*, float*> stats[] = {{"speed", &t.speed},
                                                   {"acceleration", &t.acceleration},
                                                   {"stability", &t.stability},
                                                   {"controle", &t.controle}};
    for (auto [key, out] : stats) {
        *out = J::Number(J::Need(v, path, key), J::Child(path, key));
        // The value is already stored in t when this check throws, which does no harm because t is
        // then dropped.
        J::Range(*out, 0.0f, 1.0f, J::Child(path, key));
    }
    t.mass = J::NumberOr(v, path, "mass", t.mass);
    J::Range(t.mass, 1000.0f, 40000.0f, path + "/mass");
    t.look = ReadLook(J::Need(v, path, "look"), path + "/look");
    return t;
}

// Reads `text`, or the file at `path` when there is no text.
bool LoadCatalog(const std::string& path, const std::string* text, std::vector<TruckEntry>& out,
                 std::string& error) {
    try {
        // The choice depends on the pointer, not on the text's content: an empty text is still
        // parsed as a text and does not fall back to the file.
        const json doc = text ? J::ParseText(*text) : J::ReadFile(path);
        J::RequireObject(doc, "");
        J::OnlyKeys(doc, "", {"trucks"});
        const json& list = J::Need(doc, "", "trucks");
        J::RequireArray(list, "/trucks");
        // Refusing an empty list here is also what makes trucks[0] valid after the loop.
        if (list.empty()) throw ContentError("/trucks", "the catalogue has no trucks");
        std::vector<TruckEntry> trucks;
        // An element that is not an object skips the index test and is reported by ReadTruck. The
        // index counts from 0, so the third truck may only say 2.
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string p = J::Child("/trucks", i);
            // An explicit index documents the position; it must agree with it.
            if (list[i].is_object() && list[i].contains("index") &&
                J::Integer(list[i]["index"], p + "/index") != static_cast<int>(i))
                throw ContentError(p + "/index", "the index must equal the truck's position " +
                                                     std::to_string(i));
            trucks.push_back(ReadTruck(list[i], p));
        }
        // Checked once all trucks are read, so a fault inside any entry is reported before this
        // one.
        if (trucks[0].price != 0) throw ContentError("/trucks/0/price", "truck 0 must be free");
        // The only write to out: after a failure the caller still has its former list.
        out = std::move(trucks);
        return true;
    } catch (const ContentError& e) {
        // Joins the file, the place in the JSON and the fault, in that order.
        error = path + ": " + e.path() + ": " + e.what();
        return false;
    } catch (const nlohmann::json::exception& e) {
        // A reading fault the checks above did not foresee: still named with its file.
        error = path + ": " + e.what();
        return false;
    }
}

}  // namespace

bool LoadTruckCatalog(const std::string& path, std::vector<TruckEntry>& out, std::string& error) {
    return LoadCatalog(path, nullptr, out, error);
}

bool LoadTruckCatalogText(const std::string& path, const std::string& text, std::vector<TruckEntry>& out,
                          std::string& error) {
    // Here path is only the name shown in messages; no file is opened.
    return LoadCatalog(path, &text, out, error);
}

// The first call runs the lambda and later calls return the same list. A failed load is kept as
// well, so the file is not tried again in this run, and callers must cope with an empty list
// before indexing it.
const std::vector<TruckEntry>& Trucks() {
    static const std::vector<TruckEntry> trucks = [] {
        std::vector<TruckEntry> list;
        std::string error;
        if (!LoadTruckCatalog(ty::Application::assetsPath() + "/trucks.json", list, error)) {
            ty::Log::Error(error);
            list.clear();
        }
        return list;
    }();
    return trucks;
}

}  // namespace content
