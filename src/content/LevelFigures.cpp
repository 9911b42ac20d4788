#include "content/LevelFigures.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "content/JsonCheck.h"
#include "content/LevelSchema.h"
#include "content/TruckCatalog.h"

namespace content {

namespace {

using json = nlohmann::json;

constexpr float kSample = 0.25f;  // metres between route samples

// A footprint on the ground: a rectangle turned about y.
struct Footprint {
    glm::vec2 centre;
    glm::vec2 half;
    float yaw;  // radians; at 0 the local +z is the world +z
    bool fail;
};

glm::vec2 Turn(glm::vec2 v, float yaw) {
    // The engine's yaw: local +z turns towards +x for positive angles.
    const float c = std::cos(yaw), s = std::sin(yaw);
    return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

float Distance(const Footprint& f, glm::vec2 p) {
    const glm::vec2 local = Turn(p - f.centre, -f.yaw);
    const float dx = std::max(std::fabs(local.x) - f.half.x, 0.0f);
    const float dz = std::max(std::fabs(local.y) - f.half.y, 0.0f);
    return std::hypot(dx, dz);
}

// The level was checked when it was loaded, so the path of a complaint is never needed.
glm::vec3 Vec3Of(const json& o, const char* key, glm::vec3 fallback) { return JsonCheck::Vec3Or(o, "", key, fallback); }

bool Solid(const json& o, const std::string& kind) {
    const std::string collider =
        o.value("collider", std::string(LevelSchema::SolidByDefault(kind) ? "solid" : "none"));
    return collider == "solid";
}

struct Walker {
    std::vector<Footprint> still;
    int movers = 0;

    void Object(const json& o, glm::vec2 parentPos, float parentYaw) {
        if (!o.value("active", true)) return;
        const std::string kind = o["kind"].get<std::string>();
        const glm::vec3 p = Vec3Of(o, "position", glm::vec3(0.0f));
        const glm::vec2 at = parentPos + Turn({p.x, p.z}, parentYaw);
        const float yaw = parentYaw + glm::radians(Vec3Of(o, "rotation", glm::vec3(0.0f)).y);
        const json comps = o.value("components", json::object());
        const bool fail = o.value("fail", false);
        if (kind == "barrier") {
            ++movers;
            const float half = o.value("width", 5.0f) * 0.5f + 0.35f;
            for (float side : {-1.0f, 1.0f})
                still.push_back({at + Turn({side * half, 0.0f}, yaw), {0.25f, 0.25f}, yaw, true});
        } else if (kind == "forklift" || comps.contains("LeftRightMove")) {
            if (kind == "forklift" || fail) ++movers;
        } else if (kind == "water" || (fail && kind != "bay" && kind != "line" && kind != "empty") ||
                   (kind != "tree" && Solid(o, kind))) {
            const glm::vec3 s = Vec3Of(o, "size", LevelSchema::DefaultSize(kind));
            still.push_back({at, {s.x * 0.5f, s.z * 0.5f}, yaw, fail || kind == "water"});
        }
        if (o.contains("children"))
            for (const json& c : o["children"]) Object(c, at, yaw);
    }
};

}  // namespace

LevelFigures FiguresOf(const LevelEntry& level, float widestTruck) {
    LevelFigures f;
    const json doc = json::parse(level.courseJson);
    f.bayMargin = doc["finish"].contains("size") ? doc["finish"]["size"][0].get<float>() - widestTruck
                                                 : 4.0f - widestTruck;
    Walker w;
    if (doc.contains("objects"))
        for (const json& o : doc["objects"]) w.Object(o, glm::vec2(0.0f), 0.0f);
    f.movers = w.movers;

    // The route from the start, sampled; the truck's heading per segment gives the turns.
    std::vector<glm::vec2> samples;
    glm::vec2 from{level.startPosition.x, level.startPosition.z};
    glm::vec2 lastHeading{0.0f};
    samples.push_back(from);
    for (const RoutePoint& rp : level.route) {
        const glm::vec2 to{rp.position.x, rp.position.z};
        const float len = glm::distance(from, to);
        f.routeMetres += len;
        if (rp.reverse) f.reverseMetres += len;
        if (len > 0.5f) {
            const glm::vec2 heading = (to - from) / len * (rp.reverse ? -1.0f : 1.0f);
            if (lastHeading != glm::vec2(0.0f))
                f.turnDegrees += glm::degrees(std::acos(std::clamp(glm::dot(heading, lastHeading), -1.0f, 1.0f)));
            lastHeading = heading;
        }
        for (float s = kSample; s < len; s += kSample) samples.push_back(glm::mix(from, to, s / len));
        samples.push_back(to);
        from = to;
    }

    // Solid ground the route runs over (a ramp, a deck) is no obstacle.
    f.tightest = 1e9f;
    for (const Footprint& fp : w.still) {
        float nearest = 1e9f;
        bool over = false;
        for (glm::vec2 s : samples) {
            const float d = Distance(fp, s);
            nearest = std::min(nearest, d);
            over = over || d <= 0.0f;
        }
        if (over && !fp.fail) continue;
        if (nearest <= kNear) ++f.obstacles;
        f.tightest = std::min(f.tightest, nearest - widestTruck * 0.5f);
    }
    if (f.tightest > 1e8f) f.tightest = kNear;

    // Each term grows as the level gets harder; the weights make one metre of bay margin worth
    // about as much as 20 m of reversing or one moving obstacle.
    f.score = 1.5f * std::max(0.0f, 3.5f - f.bayMargin) +      //
              2.0f * std::max(0.0f, 1.5f - f.tightest) +        //
              0.075f * f.reverseMetres +                        //
              0.12f * static_cast<float>(f.obstacles) +         //
              1.5f * static_cast<float>(f.movers) +             //
              0.01f * f.routeMetres + 0.006f * f.turnDegrees;
    return f;
}

float WidestTruck() {
    float widest = 0.0f;
    for (const TruckEntry& t : Trucks()) widest = std::max(widest, t.look.width);
    return widest > 0.0f ? widest : 2.55f;
}

}  // namespace content
