/*
 * Builds a fixed scene from code, with every position, colour and size written out or computed
 * from an index, so repeated calls lay out the same things. BuildRenderScene is the entry point:
 * it adds ground, markings, obstacles, trucks, light, camera and a stopped particle system, then
 * the canvas if asked. Part and BuildTruck assemble meshes as children of one object, while
 * UiElement, Rounded and Label do the same for the HUD. The returned RenderScene holds plain
 * pointers into the scene, so callers can move or inspect the main pieces without searching for
 * them.
 */
#pragma once
// A small yard to draw: asphalt with painted bays, a box truck of several parts, red-white
// barriers and cones, a finish pad, a driving camera, the sun, and a HUD canvas with a panel, a
// button, a slider and labels. Shared by the render tests and the render benchmark; header-only
// so the benchmark can include it.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace tytest {

// Borrowed pointers to objects and components that the scene owns; they are valid only as long as
// those live. `canvas` stays null when the scene is built without UI.
struct RenderScene {
    ty::GameObject* truck = nullptr;
    ty::GameObject* pad = nullptr;
    ty::Camera* camera = nullptr;
    ty::Canvas* canvas = nullptr;
    ty::ParticleSystem* confetti = nullptr;
    glm::vec3 padCentre{0.0f};
};

// Adds a child with its own mesh renderer, placed relative to `parent`, so moving the parent
// carries the part along. Without a texture name the material gets a null texture and shows its
// plain colour. The renderer is returned so that the caller can still adjust specular or emission
// through material().
inline ty::MeshRenderer& Part(ty::GameObject& parent, const std::string& name, ty::MeshPtr mesh,
                              glm::vec4 color, glm::vec3 pos, const std::string& texture = {},
                              glm::vec3 euler = glm::vec3(0.0f)) {
    ty::GameObject& go = parent.CreateChild(name);
    go.transform().SetLocalPosition(pos);
    go.transform().SetLocalEulerAngles(euler);
    ty::Material m(color, texture.empty() ? nullptr : ty::TextureLibrary::Get(texture));
    return go.AddComponent<ty::MeshRenderer>(std::move(mesh), m);
}

// A box truck facing +z, wheels on the ground at y = 0.
inline ty::GameObject& BuildTruck(ty::Scene& scene, glm::vec3 at, float yaw,
                                  glm::vec4 cabColor = {0.9f, 0.22f, 0.2f, 1.0f}) {
    using ty::Meshes;
    ty::GameObject& t = scene.CreateObject("Truck");
    t.transform().SetPosition(at);
    t.transform().SetEulerAngles({0, yaw, 0});
    const glm::vec4 chassis(0.2f, 0.21f, 0.24f, 1), body(0.96f, 0.96f, 0.94f, 1),
        glass(0.16f, 0.24f, 0.34f, 1), trim(0.75f, 0.77f, 0.8f, 1);
    Part(t, "Chassis", Meshes::Box({1.9f, 0.35f, 7.6f}), chassis, {0, 0.85f, -0.3f});
    Part(t, "Cab", Meshes::RoundedBox({2.3f, 2.0f, 1.9f}, 0.28f), cabColor, {0, 2.0f, 2.45f});
    // Darkens the cab colour for the roof and puts back the alpha that the scaling took: 1 * 0.85
    // + 0.15 = 1. The default red goes from 0.9 to 0.765. This holds only for an opaque cab
    // colour.
    Part(t, "CabRoof", Meshes::RoundedBox({2.0f, 0.45f, 1.2f}, 0.2f), cabColor * 0.85f + glm::vec4(0, 0, 0, 0.15f), {0, 3.1f, 2.2f});
    // The cab's front is at z = 2.45 + 0.95 = 3.4 and the glass reaches 3.42, so it stands just
    // proud of the cab instead of vanishing inside it.
    auto& ws = Part(t, "Windshield", Meshes::RoundedBox({2.0f, 0.85f, 0.1f}, 0.04f), glass, {0, 2.45f, 3.37f});
    ws.material().specular = 0.9f;
    ws.material().shininess = 64.0f;
    // `s` mirrors the paired parts across x. The windows are centred on the cab's sides, at 2.3 /
    // 2 = 1.15, so half of their 0.06 thickness shows outside.
    for (float s : {-1.0f, 1.0f}) {
        auto& side = Part(t, "SideWindow", Meshes::Box({0.06f, 0.7f, 0.9f}), glass, {s * 1.15f, 2.45f, 2.7f});
        side.material().specular = 0.8f;
        Part(t, "Mirror", Meshes::RoundedBox({0.12f, 0.4f, 0.18f}, 0.05f), chassis, {s * 1.35f, 2.4f, 3.2f});
        auto& head = Part(t, "Headlight", Meshes::RoundedBox({0.45f, 0.22f, 0.08f}, 0.05f), {1, 1, 0.9f, 1}, {s * 0.78f, 1.3f, 3.42f});
        head.material().emission = {0.55f, 0.55f, 0.45f};
        auto& tail = Part(t, "TailLight", Meshes::Box({0.3f, 0.18f, 0.06f}), {0.95f, 0.1f, 0.1f, 1}, {s * 0.85f, 1.05f, -4.12f});
        tail.material().emission = {0.5f, 0.05f, 0.05f};
    }
    Part(t, "Grille", Meshes::RoundedBox({1.2f, 0.55f, 0.06f}, 0.05f), trim, {0, 1.45f, 3.41f});
    Part(t, "Bumper", Meshes::RoundedBox({2.35f, 0.32f, 0.3f}, 0.1f), trim, {0, 0.85f, 3.45f});
    auto& box = Part(t, "CargoBox", Meshes::RoundedBox({2.45f, 2.6f, 5.4f}, 0.12f), body, {0, 2.35f, -1.35f});
    box.material().specular = 0.25f;
    // Being 2.47 wide against the cargo box's 2.45, the stripe sticks out 0.01 on each side. At
    // equal widths the two surfaces would coincide and flicker.
    Part(t, "BoxStripe", Meshes::Box({2.47f, 0.35f, 5.0f}), cabColor, {0, 1.6f, -1.35f});
    Part(t, "RearBumper", Meshes::Box({2.2f, 0.2f, 0.2f}), chassis, {0, 0.7f, -4.1f});
    // `r` serves as both the wheel's radius and the height of its centre, which is what keeps the
    // wheels touching the ground.
    const float wx = 1.05f, r = 0.5f;
    // Three axles with a wheel on each side. The wheels at negative x are turned by 180 degrees,
    // so that the same face of the mesh points outwards on both sides.
    for (float z : {2.4f, -2.2f, -3.35f})
        for (float s : {-1.0f, 1.0f}) Part(t, "Wheel", Meshes::Wheel(r, 0.42f), glm::vec4(1), {s * wx, r, z}, {}, {0, s < 0 ? 180.0f : 0.0f, 0});
    return t;
}

// Creates a UI child whose pivot is the midpoint of its anchors, so `pos` is measured from the
// edge or corner it is anchored to. With anchors (0, 1) and (1, 1) the pivot is (0.5, 1): a
// position of (0, -16) hangs the element 16 below the parent's top, and a size of (-32, 72) makes
// it 72 high and 32 narrower than the parent, 16 on each side.
inline ty::GameObject& UiElement(ty::GameObject& parent, const std::string& name, glm::vec2 aMin,
                                 glm::vec2 aMax, glm::vec2 pos, glm::vec2 size) {
    ty::GameObject& go = parent.CreateChild(name);
    auto& rt = go.AddComponent<ty::RectTransform>();
    rt.SetAnchors(aMin, aMax);
    rt.pivot = (aMin + aMax) * 0.5f;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return go;
}

// The corner radius travels in the first component of `border`; the other three stay zero.
inline std::shared_ptr<ty::Sprite> Rounded(float radius) {
    auto s = ty::Sprite::Create("rounded", "shape:rounded", {0, 0});
    s->border = {radius, 0, 0, 0};
    return s;
}

// Fills the parent with text, so the parent's rectangle decides where the text sits. The label is
// no raycast target, so a press on it can reach the button or panel beneath.
inline ty::Text& Label(ty::GameObject& parent, const std::string& text, int size, glm::vec4 color,
                       ty::TextAnchor align = ty::TextAnchor::MiddleCenter, bool bold = true) {
    ty::GameObject& go = parent.CreateChild("Label");
    go.AddComponent<ty::RectTransform>().Stretch();
    auto& t = go.AddComponent<ty::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
    t.bold = bold;
    t.raycastTarget = false;
    return t;
}

// `obstacles` adds that many extra cones and barriers in rows (for the frame-time benchmark).
inline RenderScene BuildRenderScene(ty::Scene& scene, int obstacles = 0, bool withUi = true) {
    using ty::Meshes;
    RenderScene out;

    ty::GameObject& ground = scene.CreateObject("Ground");
    ground.AddComponent<ty::MeshRenderer>(Meshes::Plane(160, 160, {40, 40}),
                                          ty::Material(glm::vec4(1), ty::TextureLibrary::Get("asphalt")));
    ty::GameObject& grass = scene.CreateObject("Grass");
    // Flat layers are kept at slightly different heights so that they don't fight for the same
    // depth: grass at -0.02, asphalt at 0, bays at 0.01 and lane lines at 0.012.
    grass.transform().SetPosition({0, -0.02f, 0});
    grass.AddComponent<ty::MeshRenderer>(Meshes::Plane(600, 600, {120, 120}),
                                         ty::Material(glm::vec4(1), ty::TextureLibrary::Get("grass")));

    // A row of painted bays beside the lane, the finish bay in the middle.
    for (int i = -3; i <= 3; ++i) {
        ty::GameObject& bay = scene.CreateObject("Bay");
        // The spacing equals the bay width, so the seven bays touch, with centres from x = -12.6
        // to 12.6.
        bay.transform().SetPosition({i * 4.2f, 0.01f, 14.0f});
        bay.AddComponent<ty::MeshRenderer>(Meshes::Plane(4.2f, 9.0f),
                                           ty::Material(glm::vec4(1), ty::TextureLibrary::Get("bay")));
    }
    ty::GameObject& pad = scene.CreateObject("FinishPad");
    // The pad's box is 0.12 high and centred at y = 0, so its top is at 0.06. This point lies on
    // that surface, not in the middle of the box.
    out.padCentre = {0.0f, 0.06f, 14.3f};
    pad.transform().SetPosition({0.0f, 0.0f, 14.3f});
    pad.AddComponent<ty::MeshRenderer>(Meshes::Box({3.6f, 0.12f, 8.0f}),
                                       ty::Material(glm::vec4(1), ty::TextureLibrary::Get("finish_green")));
    // The inverse of the pad's 3.6 by 8.0 footprint; change it together with the box size.
    pad.GetComponent<ty::MeshRenderer>()->material().mainTextureScale = {1.0f / 3.6f, 1.0f / 8.0f};
    out.pad = &pad;

    // Lane markings.
    for (float x : {-7.5f, 7.5f}) {
        ty::GameObject& line = scene.CreateObject("LaneLine");
        // The lines run from z = -30 to 10 and the bays begin at 9.5, so they overlap, and the
        // extra 0.002 of height decides which is on top.
        line.transform().SetPosition({x, 0.012f, -10.0f});
        line.AddComponent<ty::MeshRenderer>(Meshes::Plane(0.25f, 40.0f),
                                            ty::Material(glm::vec4(0.98f, 0.85f, 0.2f, 1)));
    }

    // Red-white fail zones: barriers along the lane and cones.
    auto barrier = [&](glm::vec3 p, float yaw, float len) {
        ty::GameObject& b = scene.CreateObject("Barrier");
        // `p` is a point on the ground. The box is 1 high around its centre, so it is raised by
        // half of that.
        b.transform().SetPosition(p + glm::vec3(0, 0.5f, 0));
        b.transform().SetEulerAngles({0, yaw, 0});
        auto& r = b.AddComponent<ty::MeshRenderer>(Meshes::Box({0.35f, 1.0f, len}),
                                                   ty::Material(glm::vec4(1), ty::TextureLibrary::Get("stripes")));
        r.material().mainTextureScale = {1.0f, 0.5f};
    };
    auto cone = [&](glm::vec3 p) {
        ty::GameObject& c = scene.CreateObject("Cone");
        // No lift is needed here, because the cone mesh has its base at y = 0.
        c.transform().SetPosition(p);
        c.AddComponent<ty::MeshRenderer>(Meshes::Cone(0.3f, 0.85f, 16), ty::Material(glm::vec4(1.0f, 0.42f, 0.1f, 1)));
        ty::GameObject& band = c.CreateChild("Band");
        band.transform().SetLocalPosition({0, 0.42f, 0});
        // Halfway up, at 0.42 of 0.85, the cone's radius is about 0.152, so a band of 0.17 shows
        // around it.
        band.AddComponent<ty::MeshRenderer>(Meshes::Cylinder(0.17f, 0.14f, 16), ty::Material(glm::vec4(0.97f, 0.97f, 0.97f, 1)));
        ty::GameObject& base = c.CreateChild("Base");
        base.transform().SetLocalPosition({0, 0.03f, 0});
        base.AddComponent<ty::MeshRenderer>(Meshes::Box({0.7f, 0.06f, 0.7f}), ty::Material(glm::vec4(0.2f, 0.2f, 0.22f, 1)));
    };
    barrier({-9.0f, 0, -6.0f}, 0, 14.0f);
    barrier({9.0f, 0, -6.0f}, 0, 14.0f);
    barrier({-5.0f, 0, 19.5f}, 90, 6.0f);
    for (float z : {-14.0f, -11.0f, -8.0f}) {
        cone({-6.0f, 0, z});
        cone({6.0f, 0, z});
    }
    // Fills rows of 11, with x from -40 to 40 and each row 6 further back. Odd indices become
    // cones and even ones barriers, whose yaw varies with the index. For i = 12, x is -32, z is
    // -36 and the yaw is 204 % 90 = 24 degrees.
    for (int i = 0; i < obstacles; ++i) {
        const float x = -40.0f + 8.0f * static_cast<float>(i % 11);
        const float z = -30.0f - 6.0f * static_cast<float>(i / 11);
        if (i % 2) cone({x, 0, z}); else barrier({x, 0, z}, static_cast<float>(i * 17 % 90), 4.0f);
    }

    // Parked trucks in the neighbouring bays and the player's truck on the lane.
    BuildTruck(scene, {-8.4f, 0, 14.5f}, 180.0f, {0.2f, 0.5f, 0.9f, 1});
    BuildTruck(scene, {8.4f, 0, 14.5f}, 180.0f, {0.98f, 0.75f, 0.15f, 1});
    // All three trucks are named "Truck", so a search by name is ambiguous; this pointer
    // identifies the one on the lane.
    out.truck = &BuildTruck(scene, {0.0f, 0, 1.0f}, 20.0f);

    ty::GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles({52, -35, 0});
    sun.AddComponent<ty::Light>();

    ty::GameObject& cam = scene.CreateObject("MainCamera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({-8.0f, 7.5f, -11.0f});
    cam.transform().SetEulerAngles({21, 32, 0});
    out.camera = &cam.AddComponent<ty::Camera>();
    out.camera->fieldOfView = 55.0f;

    ty::GameObject& fx = scene.CreateObject("Confetti");
    fx.transform().SetPosition({0, 0.2f, 14.3f});
    out.confetti = &fx.AddComponent<ty::ParticleSystem>();
    // This comes too late for the start caused by adding the component, hence the Stop below.
    out.confetti->playOnEnable = false;
    out.confetti->Stop(true);  // it started when it was added

    if (!withUi) return out;
    ty::GameObject& canvasGo = scene.CreateObject("Canvas");
    out.canvas = &canvasGo.AddComponent<ty::Canvas>();
    const glm::vec4 ink(0.13f, 0.16f, 0.22f, 1), white(1, 1, 1, 1);
    ty::GameObject& bar = UiElement(canvasGo, "TopBar", {0, 1}, {1, 1}, {0, -16}, {-32, 72});
    auto& barImg = bar.AddComponent<ty::Image>();
    barImg.sprite = Rounded(22);
    barImg.color = {1, 1, 1, 0.92f};
    ty::GameObject& level = UiElement(bar, "LevelText", {0, 0}, {0.5f, 1}, {28, 0}, {0, 0});
    Label(level, "LEVEL 3", 30, ink, ty::TextAnchor::MiddleLeft);
    ty::GameObject& coins = UiElement(bar, "Coins", {1, 0.5f}, {1, 0.5f}, {-24, 0}, {190, 48});
    auto& coinBg = coins.AddComponent<ty::Image>();
    coinBg.sprite = Rounded(24);
    coinBg.color = {1.0f, 0.8f, 0.18f, 1};
    ty::GameObject& coinIcon = UiElement(coins, "CoinIcon", {0, 0.5f}, {0, 0.5f}, {8, 0}, {34, 34});
    auto& ci = coinIcon.AddComponent<ty::Image>();
    ci.sprite = ty::Sprite::Create("coin", "shape:circle", {0, 0});
    ci.color = {0.95f, 0.62f, 0.1f, 1};
    // Being 40 narrower and shifted right by 20, the text area starts 40 from the left edge, which
    // leaves room for the coin.
    ty::GameObject& coinText = UiElement(coins, "CoinText", {0, 0}, {1, 1}, {20, 0}, {-40, 0});
    Label(coinText, "1 250", 26, ink);

    ty::GameObject& panel = UiElement(canvasGo, "Panel", {0, 0}, {0, 0}, {24, 24}, {380, 200});
    auto& pimg = panel.AddComponent<ty::Image>();
    pimg.sprite = Rounded(26);
    pimg.color = {0.1f, 0.14f, 0.22f, 0.85f};
    ty::GameObject& title = UiElement(panel, "Title", {0, 1}, {1, 1}, {0, -18}, {-40, 40});
    Label(title, "Park in the green bay", 24, white);
    ty::GameObject& sliderGo = UiElement(panel, "Slider", {0, 1}, {1, 1}, {0, -86}, {-60, 16});
    auto& track = sliderGo.AddComponent<ty::Image>();
    track.sprite = Rounded(8);
    track.color = {1, 1, 1, 0.25f};
    // The fill's right anchor and the handle's anchors are at 0.6, the same as the slider value
    // set below; change the three together.
    ty::GameObject& fill = UiElement(sliderGo, "Fill", {0, 0}, {0.6f, 1}, {0, 0}, {0, 0});
    auto& fimg = fill.AddComponent<ty::Image>();
    fimg.sprite = Rounded(8);
    fimg.color = {0.3f, 0.8f, 0.45f, 1};
    ty::GameObject& handle = UiElement(sliderGo, "Handle", {0.6f, 0.5f}, {0.6f, 0.5f}, {0, 0}, {34, 34});
    auto& himg = handle.AddComponent<ty::Image>();
    himg.sprite = ty::Sprite::Create("knob", "shape:circle", {0, 0});
    auto& slider = sliderGo.AddComponent<ty::Slider>();
    // Both rects are assigned before SetValue, so the slider already knows them when its value
    // changes.
    slider.fillRect = fill.GetComponent<ty::RectTransform>();
    slider.handleRect = handle.GetComponent<ty::RectTransform>();
    slider.SetValue(0.6f);
    ty::GameObject& hint = UiElement(panel, "Hint", {0, 0}, {1, 0}, {0, 22}, {-40, 56});
    auto& ht = Label(hint, "Drive onto the pad and stop inside the lines.", 18, {0.85f, 0.9f, 1, 1},
                     ty::TextAnchor::LowerLeft, false);
    // With fitting on, 18 need not be the size that is drawn.
    ht.bestFit = true;

    ty::GameObject& play = UiElement(canvasGo, "PlayButton", {1, 0}, {1, 0}, {-32, 32}, {260, 96});
    // Created before the face so that the face covers it, leaving a strip 6 high visible below.
    auto& shadow = UiElement(play, "Shadow", {0, 0}, {1, 1}, {0, -6}, {0, 0}).AddComponent<ty::Image>();
    shadow.sprite = Rounded(30);
    shadow.color = {0.05f, 0.3f, 0.12f, 1};
    shadow.raycastTarget = false;
    ty::GameObject& face = UiElement(play, "Face", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& faceImg = face.AddComponent<ty::Image>();
    faceImg.sprite = Rounded(30);
    faceImg.color = {0.24f, 0.78f, 0.38f, 1};
    auto& button = play.AddComponent<ty::Button>();
    // The button sits on the parent, while the graphic it refers to belongs to the child. The
    // pointer is borrowed, so the face must live as long as the button uses it.
    button.targetGraphic = &faceImg;
    Label(face, "PARK!", 40, white);
    return out;
}

}  // namespace tytest
