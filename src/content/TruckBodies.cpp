// The load bodies, one per catalogue style, and the rear end common to them all. Each body stays
// inside the body collider's box (behind the cab, from the frame's top up to the body's top).
#include <cmath>

#include "platform/render/Meshes.h"
#include "content/TruckShapes.h"

namespace content::shapes {

namespace {

using glm::vec3;

// The load area behind the cab.
struct Bed {
    // There are no default values here: BuildBody fills all five before any body reads them. z
    // grows towards the cab, so back is the smaller end and len = front - back.
    float back, len, midZ, floorY, front;
    float At(float share) const { return back + len * share; }  // 0 at the tail, 1 at the front
};

const vec3 kWood{0.62f, 0.45f, 0.25f};
const vec3 kBark{0.42f, 0.28f, 0.16f};

// Every size is a full extent and every position a centre, so a part standing on the floor is
// placed at floorY plus half its height. The van's shell uses the whole height from the frame's
// top to bodyTop.
void BoxVan(PartSet& p, const TruckLook& look, const Frame& f, const Bed& b) {
    const float h = f.bodyTop - b.floorY;
    p.Rounded(Finish::Paint, {f.W, h, b.len}, 0.06f, look.bodyColor, {0.0f, b.floorY + h * 0.5f, b.midZ});
    // The strips are 0.02 wide and centred 0.005 outside the side wall, so 0.005 is sunk into the
    // wall and 0.015 shows. Setting them exactly on the wall's plane would make the faces flicker.
    for (float s : {-1.0f, 1.0f})
        p.Box(Finish::Matte, {0.02f, 0.32f, b.len * 0.86f}, look.trimColor, {s * (f.W * 0.5f + 0.005f), b.floorY + h * 0.36f, b.midZ});
    // Roller door: a lighter panel with slats, framed by chrome corner posts.
    p.Box(Finish::Matte, {f.W - 0.2f, h - 0.2f, 0.03f}, look.bodyColor * 0.6f + vec3(0.35f), {0.0f, b.floorY + h * 0.5f, b.back - 0.01f});
    // Five slats at sixths of the height cut the door into six equal fields: with h = 2.4 they sit
    // 0.4, 0.8, 1.2, 1.6 and 2.0 above the floor. Their rear face lies at back - 0.04, which is
    // 0.015 behind the door panel's.
    for (int i = 1; i <= 5; ++i)
        p.Box(Finish::Matte, {f.W - 0.22f, 0.03f, 0.04f}, kGrey, {0.0f, b.floorY + h * static_cast<float>(i) / 6.0f, b.back - 0.02f});
    // Moving each post in by half its 0.08 width keeps its outer edge flush with the side wall.
    for (float s : {-1.0f, 1.0f})
        p.Box(Finish::Chrome, {0.08f, h, 0.06f}, kChrome, {s * (f.W * 0.5f - 0.04f), b.floorY + h * 0.5f, b.back - 0.01f});
}

// An open bed with low sides. The parts stack upwards from floorY: slab to 0.18, pallets to 0.30,
// then the boxes, so a change to one thickness has to be carried into the offsets above it.
void Dropside(PartSet& p, const TruckLook& look, const Frame& f, const Bed& b) {
    p.Box(Finish::Matte, {f.W, 0.18f, b.len}, look.trimColor, {0.0f, b.floorY + 0.09f, b.midZ});
    // The sides stand on the 0.18 slab, so their centre is half a side higher, and they end 0.88
    // above floorY.
    const float h = 0.7f, sideY = b.floorY + 0.18f + h * 0.5f;
    for (float s : {-1.0f, 1.0f}) {
        p.Box(Finish::Paint, {0.08f, h, b.len}, look.bodyColor, {s * (f.W * 0.5f - 0.04f), sideY, b.midZ});
        // The posts are 0.02 wider and taller than the side they share a centre with, so they show
        // 0.01 on each face. Shares 0.02 and 0.98 keep the end posts just short of the bed's ends.
        for (float share : {0.02f, 0.5f, 0.98f})
            p.Box(Finish::Chrome, {0.1f, h + 0.02f, 0.07f}, kChrome, {s * (f.W * 0.5f - 0.04f), sideY, b.At(share)});
    }
    // Half of its 0.08 thickness is added to back, so the tailboard's outer face is flush with the
    // tail.
    p.Box(Finish::Paint, {f.W, h, 0.08f}, look.bodyColor, {0.0f, sideY, b.back + 0.04f});
    // Headboard with a ladder rack up to the cab's roof.
    p.Box(Finish::Paint, {f.W, f.cabTop - b.floorY - 0.2f, 0.08f}, look.bodyColor * 0.8f,
          {0.0f, (f.cabTop - 0.2f + b.floorY) * 0.5f, b.front - 0.05f});
    // Load: pallets of boxes, stacked unevenly, under a strap.
    const vec3 card{0.72f, 0.56f, 0.36f};
    // About one pallet per 1.5 m, rounded down, but at least two: a bed of 5 m gives 3, and one of
    // 2.9 m would give 1 and is raised to 2. The minimum also keeps the division below away from
    // zero.
    const int pallets = std::max(2, static_cast<int>(b.len / 1.5f));
    // The pitch shares out the whole bed, so no remainder is left at the front: 5 m over 3 pallets
    // is about 1.67 m each.
    const float pl = b.len / static_cast<float>(pallets);
    for (int i = 0; i < pallets; ++i) {
        // The half step puts each pallet in the middle of its slot: for 5 m and 3 pallets, about
        // 0.83, 2.5 and 4.17 m from the tail.
        const float z = b.back + (static_cast<float>(i) + 0.5f) * pl;
        const float ch = i % 2 ? 1.1f : 0.8f;
        // The pallet is 0.12 high and centred at 0.24, so it rests on the slab at 0.18 and its top
        // at 0.30 is the base of the boxes. Being 0.25 shorter than the pitch leaves a gap between
        // neighbours.
        p.Box(Finish::Matte, {f.W - 0.4f, 0.12f, pl - 0.25f}, kWood, {0.0f, b.floorY + 0.24f, z});
        p.Box(Finish::Matte, {f.W - 0.5f, ch, pl - 0.35f}, card * (i % 2 ? 0.9f : 1.0f), {0.0f, b.floorY + 0.3f + ch * 0.5f, z});
        // The strap is a full box through the load, 0.02 wider and taller than it, so just a thin
        // band of 0.01 shows around the outside.
        p.Box(Finish::Matte, {f.W - 0.48f, ch + 0.02f, 0.06f}, {0.2f, 0.35f, 0.8f}, {0.0f, b.floorY + 0.3f + ch * 0.5f, z});
    }
}

// The gravel is a sphere of diameter 1 scaled to the bed: 1.1 high and centred 0.9 above the
// floor, it reaches 1.45, while the sides end at 1.32. Only the crown is seen over the edge, so
// changing h means moving the heap too.
void Tipper(PartSet& p, const TruckLook& look, const Frame& f, const Bed& b) {
    const float h = 1.2f, sideY = b.floorY + 0.12f + h * 0.5f;
    p.Box(Finish::Paint, {f.W, 0.15f, b.len}, look.bodyColor, {0.0f, b.floorY + 0.08f, b.midZ});
    // The five ribs on each side run from share 0.08 to 0.92 in steps of 0.21, which leaves the
    // same margin at the tail and the front.
    for (float s : {-1.0f, 1.0f}) {
        p.Box(Finish::Paint, {0.1f, h, b.len}, look.bodyColor, {s * (f.W * 0.5f - 0.05f), sideY, b.midZ});
        // Ribs down the outside and a top rail.
        for (int i = 0; i < 5; ++i)
            p.Box(Finish::Matte, {0.05f, h, 0.1f}, look.bodyColor * 0.6f,
                  {s * (f.W * 0.5f + 0.02f), sideY, b.At(0.08f + 0.21f * static_cast<float>(i))});
        // Centred at 1.30 above the floor and 0.1 high, the rail covers the side's upper edge at
        // 1.32 and rises 0.03 over it.
        p.Box(Finish::Matte, {0.08f, 0.1f, b.len}, look.trimColor, {s * (f.W * 0.5f - 0.02f), b.floorY + h + 0.1f, b.midZ});
    }
    // A tall headboard guarding the cab, and the tailgate in the trim colour.
    p.Box(Finish::Paint, {f.W, h + 0.3f, 0.12f}, look.bodyColor, {0.0f, b.floorY + 0.12f + (h + 0.3f) * 0.5f, b.front - 0.06f});
    p.Box(Finish::Paint, {f.W, h, 0.1f}, look.trimColor, {0.0f, sideY, b.back + 0.05f});
    // Gravel heaped above the sides.
    p.Add(Finish::Matte, *ty::Meshes::Sphere(0.5f, 10), {0.45f, 0.38f, 0.3f}, {0.0f, b.floorY + 0.9f, b.midZ}, {},
          {f.W - 0.3f, 1.1f, b.len - 0.4f});
    // An unrotated cylinder stands upright; 30 degrees about x leans this one along the truck. Its
    // centre is 0.1 below the floor, so it shows beneath the bed while the upper end is hidden in
    // the body.
    p.Cylinder(Finish::Chrome, 0.12f, 1.2f, kChrome, {0.0f, b.floorY - 0.1f, b.front - 0.5f}, {30.0f, 0.0f, 0.0f}, 8);
}

// The tank is round, so its size follows the tighter of width and height; the fittings are then
// placed from its radius, centre y and top instead of from bodyTop.
void Tanker(PartSet& p, const TruckLook& look, const Frame& f, const Bed& b) {
    // With a width of 2.4 and a body height of 2.0 the height decides: min(1.2, 1.0) - 0.02 =
    // 0.98. With a height of 3.0 the width decides, the radius is 1.18, and the tank ends below
    // bodyTop.
    const float radius = std::min(f.W * 0.5f, (f.bodyTop - b.floorY) * 0.5f) - 0.02f;
    const float y = b.floorY + radius + 0.02f;
    // The half metre held back leaves 0.25 at each end for the domes, which are spheres flattened
    // to 0.45 and so reach 0.225 beyond the cylinder.
    const float tankLen = b.len - 0.5f;
    // The quarter turn about x lays the upright cylinder along the truck; the trim bands need the
    // same turn to wrap around it.
    p.Cylinder(Finish::Chrome, radius, tankLen, look.bodyColor, {0.0f, y, b.midZ}, {90.0f, 0.0f, 0.0f}, 14);
    for (float z : {b.midZ - tankLen * 0.5f, b.midZ + tankLen * 0.5f})
        p.Add(Finish::Chrome, *ty::Meshes::Sphere(0.5f, 10), look.bodyColor * 0.95f, {0.0f, y, z}, {},
              {radius * 2.0f, radius * 2.0f, 0.45f});
    // Bands at shares 0.22, 0.50 and 0.78, with a radius 0.03 larger than the tank's so that they
    // show.
    for (int i = 0; i < 3; ++i)
        p.Cylinder(Finish::Paint, radius + 0.03f, 0.14f, look.trimColor, {0.0f, y, b.At(0.22f + 0.28f * static_cast<float>(i))},
                   {90.0f, 0.0f, 0.0f}, 14);
    // Manholes, a walkway with a hand rail, and a ladder at the tail.
    const float top = y + radius;
    // The lids are 0.12 high but centred only 0.04 above the crown, so they sink 0.02 into the
    // curve and leave no gap beneath.
    for (int i = 0; i < 3; ++i)
        p.Cylinder(Finish::Chrome, 0.22f, 0.12f, kChrome, {0.0f, top + 0.04f, b.At(0.25f + 0.25f * static_cast<float>(i))}, {}, 8);
    p.Box(Finish::Matte, {0.5f, 0.05f, tankLen - 0.4f}, kGrey, {0.3f, top + 0.02f, b.midZ});
    p.Box(Finish::Chrome, {0.04f, 0.04f, tankLen - 0.6f}, kChrome, {-0.45f, top + 0.12f, b.midZ});
    // Two uprights as tall as the tank; the rungs below are 0.6 wide, exactly the distance between
    // their centres.
    for (float x : {-0.3f, 0.3f}) p.Box(Finish::Chrome, {0.05f, radius * 2.0f, 0.05f}, kChrome, {x, y, b.back + 0.02f});
    // Rungs go from 0.8 radius below the tank's centre to 0.8 above it in steps of 0.4, so the
    // ladder scales with the tank.
    for (int i = 0; i < 5; ++i)
        p.Box(Finish::Chrome, {0.6f, 0.04f, 0.04f}, kChrome, {0.0f, y - radius * 0.8f + radius * 0.4f * static_cast<float>(i), b.back + 0.02f});
    // Cradles under the tank and the pump cabinet between the axles.
    for (float share : {0.15f, 0.85f})
        p.Box(Finish::Matte, {f.W * 0.8f, 0.25f, 0.3f}, kDark, {0.0f, b.floorY + 0.12f, b.At(share)});
    // One cabinet, on the +x side only. Its outer face is 0.05 inside the body's width, and most
    // of it hangs below the floor.
    p.Box(Finish::Paint, {0.5f, 0.5f, 0.9f}, look.trimColor, {f.W * 0.5f - 0.3f, b.floorY - 0.1f, b.At(0.55f)});
}

void Timber(PartSet& p, const TruckLook& look, const Frame& f, const Bed& b) {
    p.Box(Finish::Matte, {f.W, 0.18f, b.len}, look.trimColor, {0.0f, b.floorY + 0.09f, b.midZ});
    // Stakes along both sides hold three layers of logs.
    const float stakeH = 1.5f;
    // Four stakes on each side, at shares 0.06, 0.35, 0.64 and 0.93.
    for (float s : {-1.0f, 1.0f})
        for (int i = 0; i < 4; ++i)
            p.Box(Finish::Matte, {0.1f, stakeH, 0.1f}, kDark,
                  {s * (f.W * 0.5f - 0.06f), b.floorY + 0.18f + stakeH * 0.5f, b.At(0.06f + 0.29f * static_cast<float>(i))});
    p.Box(Finish::Matte, {f.W, 1.9f, 0.1f}, kGrey, {0.0f, b.floorY + 0.18f + 0.95f, b.front - 0.06f});
    // The bottom row is three logs, or six radii, so this makes the row W - 0.3 wide. With W = 2.4
    // the radius is 0.35 and the row ends 0.04 short of the stakes' inner faces.
    const float logR = (f.W - 0.3f) / 6.0f;
    const float logLen = b.len - 0.3f;
    const int rows[] = {3, 2, 1};
    for (int layer = 0; layer < 3; ++layer) {
        const int n = rows[layer];
        // Logs lying in the hollows of the row below rise by the height of an equilateral triangle
        // with sides of two radii, which is about 1.73 radii: roughly 0.61 for a radius of 0.35.
        const float ly = b.floorY + 0.18f + logR + static_cast<float>(layer) * logR * 1.73f;
        for (int i = 0; i < n; ++i) {
            // Centres the row on the truck: x is -2, 0 and 2 radii for three logs, -1 and 1 for
            // two, and 0 for one. The half-log shift between rows is what puts each log over a
            // hollow.
            const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * logR * 2.0f;
            // The colour alternates along a row and from layer to layer: bark, body, bark at the
            // bottom, then body, bark, then bark on top.
            const vec3 c = (i + layer) % 2 ? look.bodyColor : kBark;
            // Odd logs are 0.2 shorter and each layer sits 0.1 nearer the tail, so the ends do not
            // form one flat face.
            p.Cylinder(Finish::Matte, logR, logLen - 0.2f * static_cast<float>(i % 2), c,
                       {x, ly, b.midZ - 0.1f * static_cast<float>(layer)}, {90.0f, 0.0f, 0.0f}, 8);
        }
    }
    // Two chains over the load.
    const float loadH = logR * (2.0f + 2.0f * 1.73f);
    // The pile's height is one radius below the lowest centres, two layer steps, and one radius
    // above the top centre: 5.46 radii, about 1.91 for 0.35. Each chain is an upright box around
    // that height, not a line bent over the logs.
    for (float share : {0.3f, 0.7f})
        p.Box(Finish::Matte, {f.W - 0.2f, loadH + 0.04f, 0.05f}, {0.85f, 0.2f, 0.1f},
              {0.0f, b.floorY + 0.18f + loadH * 0.5f, b.At(share)});
}

void Container(PartSet& p, const TruckLook& look, const Frame& f, const Bed& b) {
    p.Box(Finish::Matte, {f.W * 0.9f, 0.15f, b.len}, kDark, {0.0f, b.floorY + 0.07f, b.midZ});
    // The container stands on the dark 0.15 base, and its height is measured from there so that
    // the roof still ends exactly at bodyTop.
    const float bottom = b.floorY + 0.15f;
    const float h = f.bodyTop - bottom;
    p.Box(Finish::Paint, {f.W, h, b.len}, look.bodyColor, {0.0f, bottom + h * 0.5f, b.midZ});
    // Corrugation ribs, corner castings and the door's locking bars.
    for (int i = 0; i <= 8; ++i)
        p.Box(Finish::Matte, {f.W + 0.04f, h - 0.16f, 0.07f}, look.bodyColor * 0.75f,
              {0.0f, bottom + h * 0.5f, b.At(0.04f + 0.115f * static_cast<float>(i))});
    // Two sides, two heights and two ends give the eight corners. Their outer faces stand 0.02
    // beyond the walls, level with the ribs, which are 0.04 wider than the box.
    for (float sx : {-1.0f, 1.0f})
        for (float y : {bottom + 0.08f, f.bodyTop - 0.08f})
            for (float z : {b.back + 0.08f, b.front - 0.08f})
                p.Box(Finish::Matte, {0.16f, 0.16f, 0.16f}, kDark, {sx * (f.W * 0.5f - 0.06f), y, z});
    p.Box(Finish::Matte, {0.03f, h - 0.2f, 0.04f}, kDark, {0.0f, bottom + h * 0.5f, b.back - 0.01f});
    // x is a fraction of the half width, not metres: with W = 2.4 the bars stand at 0.48 and 0.96
    // on either side of the middle seam.
    for (float x : {-0.8f, -0.4f, 0.4f, 0.8f})
        p.Box(Finish::Chrome, {0.04f, h - 0.2f, 0.04f}, kChrome, {x * f.W * 0.5f, bottom + h * 0.5f, b.back - 0.02f});
}

void CarCarrier(PartSet& p, const TruckLook& look, const Frame& f, const Bed& b) {
    // This is the middle of the upper deck's 0.12 slab, not its surface; the cars above stand at
    // upper + 0.06.
    const float upper = b.floorY + 1.45f;
    p.Box(Finish::Matte, {f.W, 0.12f, b.len}, look.trimColor, {0.0f, b.floorY + 0.06f, b.midZ});
    p.Box(Finish::Matte, {f.W, 0.12f, b.len}, look.trimColor, {0.0f, upper, b.midZ});
    for (float s : {-1.0f, 1.0f}) {
        // Dividing by 3 spreads four posts evenly from 0.1 inside the tail to 0.1 inside the
        // front: on a 6.2 m bed, at 0.1, 2.1, 4.1 and 6.1.
        for (int i = 0; i <= 3; ++i)
            p.Box(Finish::Paint, {0.1f, upper - b.floorY, 0.1f}, look.bodyColor,
                  {s * (f.W * 0.5f - 0.05f), (b.floorY + upper) * 0.5f, b.back + 0.1f + (b.len - 0.2f) * static_cast<float>(i) / 3.0f});
        // Side rail of the upper deck.
        p.Box(Finish::Paint, {0.06f, 0.2f, b.len}, look.bodyColor, {s * (f.W * 0.5f - 0.03f), upper + 0.3f, b.midZ});
    }
    const vec3 cars[] = {{0.8f, 0.1f, 0.1f}, {0.1f, 0.3f, 0.8f}, {0.9f, 0.9f, 0.9f}, {0.1f, 0.6f, 0.3f}};
    // Two cars of 0.42 fit on a deck: centred at shares 0.27 and 0.73 they cover 0.06 to 0.48 and
    // 0.52 to 0.94. A larger factor needs the centres moved as well.
    const float carLen = b.len * 0.42f;
    int n = 0;
    // Each value is the surface of a deck. A car is 1.0 high, so on the lower deck it ends at 1.12
    // above floorY, under the upper slab's lower face at 1.39.
    for (float deck : {b.floorY + 0.12f, upper + 0.06f}) {
        // n runs on across both decks, so the four cars take the four colours in turn; the modulo
        // keeps the index inside the array if more cars are added.
        for (int i = 0; i < 2; ++i, ++n) {
            const float cz = b.At(0.27f + 0.46f * static_cast<float>(i));
            const vec3 c = cars[n % 4];
            p.Rounded(Finish::Paint, {1.6f, 0.45f, carLen}, 0.12f, c, {0.0f, deck + 0.4f, cz});
            p.Rounded(Finish::Glass, {1.4f, 0.4f, carLen * 0.5f}, 0.12f, kGlass, {0.0f, deck + 0.8f, cz - 0.1f});
            for (float wx : {-0.7f, 0.7f})
                for (float wz : {-0.32f, 0.32f})
                    p.Box(Finish::Matte, {0.2f, 0.34f, 0.34f}, kDark, {wx, deck + 0.17f, cz + wz * carLen});
        }
    }
}

void HeavyHauler(PartSet& p, const TruckLook& look, const Frame& f, const Bed& b) {
    p.Box(Finish::Matte, {f.W, 0.2f, b.len}, look.trimColor, {0.0f, b.floorY + 0.1f, b.midZ});
    // An excavator as the load: tracks, turntable body, cab, boom and bucket folded back.
    const vec3 yellow = look.bodyColor;
    const float deck = b.floorY + 0.2f;
    // The tracks are 0.5 high and rest on the deck; the excavator's body starts at that height and
    // its cab at 1.3, where the body ends, so these offsets change together.
    for (float s : {-1.0f, 1.0f})
        p.Rounded(Finish::Matte, {0.6f, 0.5f, b.len * 0.7f}, 0.2f, kDark, {s * (f.W * 0.5f - 0.35f), deck + 0.25f, b.midZ});
    p.Rounded(Finish::Paint, {f.W - 0.3f, 0.8f, b.len * 0.42f}, 0.12f, yellow, {0.0f, deck + 0.9f, b.midZ + b.len * 0.08f});
    p.Rounded(Finish::Paint, {0.95f, 0.9f, 1.0f}, 0.08f, yellow * 0.92f, {-f.W * 0.22f, deck + 1.75f, b.midZ + b.len * 0.15f});
    // The glass is 0.02 wider than the cab, so it shows as a window 0.01 proud on both sides.
    p.Box(Finish::Glass, {0.97f, 0.5f, 0.7f}, kGlass, {-f.W * 0.22f, deck + 1.85f, b.midZ + b.len * 0.17f});
    // The boom lies on the +x side, clear of the cab on the -x side. Its length follows the bed,
    // while the arm and bucket below are set at fixed distances from the tail.
    p.Box(Finish::Paint, {0.32f, 0.32f, b.len * 0.5f}, yellow * 0.85f, {f.W * 0.15f, deck + 1.6f, b.midZ - b.len * 0.12f},
          {-10.0f, 0.0f, 0.0f});
    p.Box(Finish::Paint, {0.28f, 0.28f, 1.2f}, yellow * 0.85f, {f.W * 0.15f, deck + 1.1f, b.back + 0.7f}, {60.0f, 0.0f, 0.0f});
    p.Box(Finish::Matte, {0.9f, 0.5f, 0.5f}, kGrey, {f.W * 0.15f, deck + 0.5f, b.back + 0.45f});
    // Warning beacons on the cab roof and a striped board on the front bumper.
    for (float s : {-1.0f, 1.0f})
        p.Cylinder(Finish::Matte, 0.09f, 0.14f, kAmber, {s * 0.5f, f.cabTop + 0.07f, f.cabBack + 0.6f}, {}, 8);
    // Four tiles of 0.22 W, centred at -1.5, -0.5, 0.5 and 1.5 tiles, make a board 0.88 W wide,
    // starting with yellow and alternating with dark.
    for (int i = 0; i < 4; ++i)
        p.Box(Finish::Matte, {f.W * 0.22f, 0.22f, 0.03f}, i % 2 ? kDark : vec3(0.98f, 0.8f, 0.1f),
              {(static_cast<float>(i) - 1.5f) * f.W * 0.22f, f.cabBottom() + 0.02f, f.cabFront + 0.15f});
}

}  // namespace

// Measures the load area, adds the body for the style, then the rear end shared by all styles.
// Body parts go into p, while brake and reversing lamps go into their own sets in lamps.
void BuildBody(PartSet& p, Lamps& lamps, const TruckLook& look, const Frame& f) {
    Bed b;
    b.back = f.back();
    b.front = f.bodyFront;
    // The order matters: len needs both ends, and midZ needs len.
    b.len = b.front - b.back;
    b.midZ = b.back + b.len * 0.5f;
    b.floorY = f.frameTop;
    const std::string& s = look.style;
    // The style names differ from some of the functions: cabover gets the dropside, flatbed the
    // timber and longnose the container. A style without a branch adds no body and raises no
    // error; ReadLook refuses unknown styles when the catalogue is read.
    if (s == "boxvan") BoxVan(p, look, f, b);
    else if (s == "cabover") Dropside(p, look, f, b);
    else if (s == "tipper") Tipper(p, look, f, b);
    else if (s == "tanker") Tanker(p, look, f, b);
    else if (s == "flatbed") Timber(p, look, f, b);
    else if (s == "longnose") Container(p, look, f, b);
    else if (s == "carcarrier") CarCarrier(p, look, f, b);
    else if (s == "heavyhauler") HeavyHauler(p, look, f, b);

    // Chassis rails under everything; the rear bumper with its under-run bar and number plate.
    p.Box(Finish::Matte, {f.W * 0.6f, 0.3f, f.L - 0.3f}, kDark, {0.0f, f.frameTop - 0.15f, 0.0f});
    // The 0.06 is half the bar's depth, so its rear face is flush with the tail.
    p.Box(Finish::Matte, {f.W * 0.92f, 0.16f, 0.12f}, kDark, {0.0f, f.r + 0.2f, b.back + 0.06f});
    p.Box(Finish::Matte, {0.5f, 0.12f, 0.02f}, {0.95f, 0.85f, 0.2f}, {0.0f, f.r + 0.42f, b.back - 0.01f});
    // Rear lamps: red brake lamps outside, white reversing lamps beside them.
    const ty::Mesh& tail = *ty::Meshes::Box({0.3f, 0.18f, 0.05f});
    const ty::Mesh& rev = *ty::Meshes::Box({0.16f, 0.14f, 0.05f});
    // With W = 2.4 the brake lamp covers 0.83 to 1.13 from the middle and the reversing lamp 0.60
    // to 0.76, so they do not touch each other or the plate, which ends at 0.25.
    for (float side : {-1.0f, 1.0f}) {
        lamps.brake.Add(tail, vec3(1.0f), {side * (f.W * 0.5f - 0.22f), f.r + 0.45f, b.back - 0.03f});
        lamps.reverse.Add(rev, vec3(1.0f), {side * (f.W * 0.5f - 0.52f), f.r + 0.45f, b.back - 0.03f});
    }
}

}  // namespace content::shapes
