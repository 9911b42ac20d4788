/*
 * Measures how a truck stands in the finish bay and shows the result on a HUD card. LateUpdate
 * reduces the bay and the truck to rectangles on the ground, Measure compares them, and the text
 * helpers and the bar present the reading. Measure and the text helpers depend only on their
 * arguments, so they need no running scene.
 */
#include "scenes/level/ParkingGuide.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "level_objects/FinishBay.h"
#include "level_play/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/PrefKeys.h"
#include "scenes/level/LevelLookup.h"
#include "scenes/ui/Palette.h"

namespace {

using glm::vec2;

vec2 Turn(vec2 v, float yawDeg) {  // the engine's yaw: +z turns towards +x
    const float a = glm::radians(yawDeg);
    // At 90 degrees (0, 1) becomes (1, 0). Turning by the negated yaw undoes a turn, which is how
    // Measure gets into the bay's axes.
    return {v.x * std::cos(a) + v.y * std::sin(a), -v.x * std::sin(a) + v.y * std::cos(a)};
}

// The part of a convex polygon on the inner side of x * sign <= limit (or z when `axisZ`).
std::vector<vec2> Clip(const std::vector<vec2>& poly, bool axisZ, float sign, float limit) {
    std::vector<vec2> out;
    auto value = [&](vec2 p) { return (axisZ ? p.y : p.x) * sign - limit; };
    for (size_t i = 0; i < poly.size(); ++i) {
        const vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const float va = value(a), vb = value(b);
        if (va <= 0.0f) out.push_back(a);
        // An edge that crosses the limit adds its crossing point: va = -1 and vb = 3 give a
        // quarter of the way from a to b. A corner exactly on the limit may be added twice, which
        // does not change the area.
        if ((va < 0.0f) != (vb < 0.0f) && va != vb) out.push_back(a + (b - a) * (va / (va - vb)));
    }
    return out;
}

// Shoelace sum over the edges; the absolute value makes the winding order irrelevant, and an empty
// polygon gives 0.
float Area(const std::vector<vec2>& poly) {
    float a = 0.0f;
    for (size_t i = 0; i < poly.size(); ++i) {
        const vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) * 0.5f;
}

float YawOf(const ty::Transform& t) {
    const glm::vec3 f = t.forward();
    // The argument order (x, z) matches Turn: facing +z is 0 degrees, facing +x is 90.
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

ParkingGuide::Reading ParkingGuide::Measure(const Rect& bay, const Rect& truck) {
    Reading r;
    // The truck's corners in the bay's own axes.
    const vec2 half = truck.size * 0.5f;
    std::vector<vec2> poly;
    for (vec2 c : {vec2(-half.x, -half.y), vec2(half.x, -half.y), vec2(half.x, half.y), vec2(-half.x, half.y)})
        poly.push_back(Turn(Turn(c, truck.yaw) + truck.centre - bay.centre, -bay.yaw));
    // Clipping once per side of the bay leaves the part of the truck inside it. An aligned truck 2
    // wide, centred 2 to the side in a bay 4 wide and long enough, keeps half and reads 0.5.
    const float whole = truck.size.x * truck.size.y;
    for (bool z : {false, true})
        for (float s : {-1.0f, 1.0f}) poly = Clip(poly, z, s, (z ? bay.size.y : bay.size.x) * 0.5f);
    r.inside = whole > 0.0f ? std::clamp(Area(poly) / whole, 0.0f, 1.0f) : 0.0f;
    // Driving in forwards or backwards is the same axis: a difference of 350 wraps to 170 and then
    // reads 10.
    float d = std::fmod(std::fabs(truck.yaw - bay.yaw), 180.0f);
    r.turned = std::min(d, 180.0f - d);
    const vec2 at = Turn(truck.centre - bay.centre, -bay.yaw);
    // Unlike the share inside, this tests only the truck's centre, so a truck can count before it
    // reads 100%.
    const vec2 reach = (FinishBay::TriggerSize(bay.size, truck.size) + vec2(FinishBay::kProbeSize)) * 0.5f;
    r.counts = std::fabs(at.x) <= reach.x && std::fabs(at.y) <= reach.y;
    return r;
}

std::string ParkingGuide::InsideText(const Reading& r) {
    // Rounded down, so "100%" means all of it.
    return "IN BAY " + std::to_string(static_cast<int>(std::floor(r.inside * 100.0f + 1e-3f))) + "%";
}

std::string ParkingGuide::TurnedText(const Reading& r) {
    return "TURNED " + std::to_string(static_cast<int>(std::lround(r.turned))) + "\u00B0";
}

void ParkingGuide::LateUpdate() {
    ty::GameObject* p = panel.TryGet();
    GameManager* gm = GameManager::Instance.TryGet();
    if (!p || !gm) return;
    ty::GameObject* pad = scenes::level::FinishPad(*gm);
    ty::GameObject* truckObject = scenes::level::DrivenTruck(*gm);
    FinishBay* bay = pad ? pad->GetComponent<FinishBay>() : nullptr;
    // The order matters: the block below uses the pad and the truck without further checks,
    // relying on show being false when either is missing.
    bool show = bay && truckObject && keys::Read(keys::kHintsOn) != 0 && !GameManager::IsLevelFail &&
                !(gm->pausePanel && gm->pausePanel->activeSelf());
    Rect b, t;
    if (show) {
        const TruckFootprint f = FinishBay::FootprintOf(*truckObject);
        const ty::Transform& tt = truckObject->transform();
        // The footprint's middle need not be the truck's origin, so it is carried into world space
        // before the height is dropped.
        const glm::vec3 c = tt.TransformPoint({f.centre.x, 0.0f, f.centre.y});
        t = {{c.x, c.z}, YawOf(tt), f.size};
        const glm::vec3 bc = pad->transform().position();
        b = {{bc.x, bc.z}, YawOf(pad->transform()), bay->baySize};
        // Half of each length plus kNear: a bay 16 long and a truck 8 long show the card within 22
        // of each other.
        show = glm::length(t.centre - b.centre) < b.size.y * 0.5f + f.size.y * 0.5f + kNear;
    }
    if (p->activeSelf() != show) p->SetActive(show);
    if (!show) return;
    const Reading r = Measure(b, t);
    if (ty::Text* x = inside.TryGet()) {
        if (const std::string s = InsideText(r); x->text != s) x->text = s;
    }
    if (ty::Text* x = turned.TryGet()) {
        if (const std::string s = TurnedText(r); x->text != s) x->text = s;
    }
    const glm::vec4 colour = r.counts ? scenes::ui::color::kGo : r.inside > 0.0f ? scenes::ui::color::kAccent : scenes::ui::color::kTextSoft;
    if (ty::Image* f = fill.TryGet()) {
        f->color = colour;
        // The bar keeps a width of at least 2 even at a share of 0; half inside fills 90 of the
        // default 180.
        ty::RectTransform::Of(f->gameObject()).sizeDelta.x = std::max(2.0f, fillWidth * r.inside);
    }
    if (ty::Image* bk = back.TryGet()) bk->color = r.counts ? glm::vec4(0.1f, 0.36f, 0.18f, 0.9f) : scenes::ui::color::kHudBack;
}
