// The UI widgets as the game's screens use them, drawn for real: rounded buttons with their
// pressed tint, a nine-sliced panel, sliders, a radial fill, a toggle, and text in several
// sizes and alignments. TY_KEEP_SCREENSHOT_UI=FILE keeps a picture of it.
#include <cstdlib>

#include "GlFixture.h"
#include "RenderScene.h"
#include "platform/input/Input.h"
#include "platform/ui/Toggle.h"

namespace tytest {
namespace {

// An empty subclass gives these tests a suite of their own, so they need their own instantiation
// at the end of the file and do not mix with the tests written on GlFixture itself.
class UiGallery : public GlFixture {};

// Builds a root that carries the Button and two children, the shadow first and the face second, so
// sibling order puts the face on top. The label hangs under the face. If faceOut is given it
// receives a pointer to the face's image, which belongs to the scene and must not outlive it.
ty::Button& BigButton(ty::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec4 color,
                      const std::string& text, ty::Image** faceOut = nullptr) {
    ty::GameObject& root = UiElement(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {340, 92});
    // Anchors from {0, 0} to {1, 1} with zero size stretch the shadow to the root's 340 by 92. The
    // offset of -7 lowers it, so a thin strip shows below the face.
    auto& shadow = UiElement(root, "Shadow", {0, 0}, {1, 1}, {0, -7}, {0, 0}).AddComponent<ty::Image>();
    shadow.sprite = Rounded(28);
    // Only the colour is scaled, and alpha stays 1. The green {0.24, 0.78, 0.38} gives a shadow of
    // about {0.13, 0.43, 0.21}.
    shadow.color = glm::vec4(glm::vec3(color) * 0.55f, 1);
    shadow.raycastTarget = false;
    ty::GameObject& face = UiElement(root, "Face", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& img = face.AddComponent<ty::Image>();
    img.sprite = Rounded(28);
    img.color = color;
    auto& b = root.AddComponent<ty::Button>();
    // The Button sits on the root, which has no image of its own, so it must be told to tint the
    // face.
    b.targetGraphic = &img;
    Label(face, text, 36, {1, 1, 1, 1});
    if (faceOut) *faceOut = &img;
    return b;
}

TEST_P(UiGallery, WidgetsDrawAndAPressedButtonDarkens) {
    ty::GameObject& canvasGo = scene().CreateObject("Canvas");
    canvasGo.AddComponent<ty::Canvas>();
    // Backdrop: a soft sky-blue screen with a darker band, as the menu uses.
    auto& bg = UiElement(canvasGo, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0}).AddComponent<ty::Image>();
    bg.color = {0.38f, 0.66f, 0.95f, 1};
    // Anchored along the bottom edge only: the width follows the canvas, while the height stays at
    // 220 units.
    auto& band = UiElement(canvasGo, "Band", {0, 0}, {1, 0}, {0, 0}, {0, 220}).AddComponent<ty::Image>();
    band.color = {0.3f, 0.55f, 0.86f, 1};
    // Offsets count upwards, so an element anchored to the top edge needs a negative y to hang
    // below it.
    ty::GameObject& title = UiElement(canvasGo, "Title", {0.5f, 1}, {0.5f, 1}, {0, -40}, {900, 110});
    Label(title, "TRUCKYARD", 84, {1, 1, 1, 1});
    ty::GameObject& sub = UiElement(canvasGo, "Subtitle", {0.5f, 1}, {0.5f, 1}, {0, -140}, {900, 40});
    Label(sub, "Park it like a pro", 28, {0.9f, 0.95f, 1, 1}, ty::TextAnchor::MiddleCenter, false);

    ty::Image* playFace = nullptr;
    BigButton(canvasGo, "Play", {-220, 40}, {0.24f, 0.78f, 0.38f, 1}, "PLAY", &playFace);
    BigButton(canvasGo, "Garage", {-220, -80}, {1.0f, 0.62f, 0.15f, 1}, "GARAGE");
    BigButton(canvasGo, "Settings", {-220, -200}, {0.35f, 0.45f, 0.95f, 1}, "SETTINGS");

    // Settings card: nine-sliced panel texture, sliders, a toggle and a radial progress ring.
    ty::GameObject& card = UiElement(canvasGo, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {250, -80}, {420, 330});
    auto& cardImg = card.AddComponent<ty::Image>();
    cardImg.sprite = ty::Sprite::Create("panel", "panel", {64, 64});
    // Borders of 24 on a 64 by 64 sprite leave a middle of 16 by 16 (64 - 24 - 24). Only the parts
    // between the corners stretch to the card's 420 by 330, so the rounded corners keep their
    // shape.
    cardImg.sprite->border = {24, 24, 24, 24};
    cardImg.type = ty::ImageType::Sliced;
    cardImg.color = {1, 1, 1, 0.96f};
    const glm::vec4 ink(0.16f, 0.2f, 0.3f, 1);
    Label(UiElement(card, "Head", {0, 1}, {1, 1}, {0, -16}, {-48, 44}), "Sound", 30, ink, ty::TextAnchor::MiddleLeft);
    // The value is written into the anchors: the fill ends at it and the handle is centred on it.
    // The track is 420 - 60 = 360 units wide, so a value of 0.7 gives a fill of 252 units. The
    // handle is created after the fill and so covers its end.
    auto slider = [&](const std::string& name, float y, float value, glm::vec4 color) {
        ty::GameObject& s = UiElement(card, name, {0, 1}, {1, 1}, {0, y}, {-60, 14});
        auto& track = s.AddComponent<ty::Image>();
        track.sprite = Rounded(7);
        track.color = {0.85f, 0.88f, 0.93f, 1};
        ty::GameObject& fill = UiElement(s, "Fill", {0, 0}, {value, 1}, {0, 0}, {0, 0});
        auto& f = fill.AddComponent<ty::Image>();
        f.sprite = Rounded(7);
        f.color = color;
        ty::GameObject& knob = UiElement(s, "Handle", {value, 0.5f}, {value, 0.5f}, {0, 0}, {36, 36});
        auto& k = knob.AddComponent<ty::Image>();
        k.sprite = ty::Sprite::Create("knob", "shape:circle", {0, 0});
        k.color = {1, 1, 1, 1};
        auto& ring = UiElement(knob, "Ring", {0, 0}, {1, 1}, {0, 0}, {0, 0}).AddComponent<ty::Image>();
        ring.sprite = ty::Sprite::Create("ring", "shape:outline", {0, 0});
        ring.sprite->border = {18, 3, 0, 0};
        ring.color = color;
        auto& sl = s.AddComponent<ty::Slider>();
        // Both rects are assigned before SetValue, so the slider already has its parts when the
        // value arrives. The value matches the anchors above.
        sl.fillRect = fill.GetComponent<ty::RectTransform>();
        sl.handleRect = knob.GetComponent<ty::RectTransform>();
        sl.SetValue(value);
    };
    // Each caption sits 38 units above its slider: -72 over -110 here, -142 over -180 below.
    Label(UiElement(card, "MusicLabel", {0, 1}, {1, 1}, {0, -72}, {-60, 30}), "Music", 22, ink, ty::TextAnchor::MiddleLeft, false);
    slider("Music", -110, 0.7f, {0.24f, 0.78f, 0.38f, 1});
    Label(UiElement(card, "FxLabel", {0, 1}, {1, 1}, {0, -142}, {-60, 30}), "Effects", 22, ink, ty::TextAnchor::MiddleLeft, false);
    slider("Effects", -180, 0.35f, {1.0f, 0.62f, 0.15f, 1});
    // This row is anchored to the card's bottom edge. Caption and toggle share the offset of 60,
    // which keeps them in line.
    Label(UiElement(card, "VibLabel", {0, 0}, {1, 0}, {0, 60}, {-60, 40}), "Vibration", 22, ink, ty::TextAnchor::MiddleLeft, false);
    ty::GameObject& toggle = UiElement(card, "Vibration", {1, 0}, {1, 0}, {-30, 60}, {84, 44});
    auto& tbg = toggle.AddComponent<ty::Image>();
    tbg.sprite = Rounded(22);
    tbg.color = {0.24f, 0.78f, 0.38f, 1};
    // A dot of 36 in a track 44 high leaves 4 units above and below, the same gap as the offset of
    // -4 from the right end.
    auto& dot = UiElement(toggle, "On", {1, 0.5f}, {1, 0.5f}, {-4, 0}, {36, 36}).AddComponent<ty::Image>();
    dot.sprite = ty::Sprite::Create("dot", "shape:circle", {0, 0});
    toggle.AddComponent<ty::Toggle>().SetIsOn(true);

    ty::GameObject& ringGo = UiElement(canvasGo, "Progress", {1, 1}, {1, 1}, {-40, -40}, {110, 110});
    auto& back = ringGo.AddComponent<ty::Image>();
    back.sprite = ty::Sprite::Create("disc", "shape:circle", {0, 0});
    back.color = {1, 1, 1, 0.35f};
    // The size of -16 shrinks the stretched element to 110 - 16 = 94 units, so the translucent
    // disc behind stays visible as a rim.
    auto& pie = UiElement(ringGo, "Fill", {0, 0}, {1, 1}, {0, 0}, {-16, -16}).AddComponent<ty::Image>();
    pie.sprite = ty::Sprite::Create("circle", "circle", {64, 64});
    pie.type = ty::ImageType::Filled;
    pie.fillMethod = ty::FillMethod::Radial360;
    pie.fillOrigin = 2;
    pie.fillAmount = 0.66f;
    pie.color = {1, 0.85f, 0.2f, 1};
    // The one label outside ASCII: each star takes three bytes in UTF-8, so it also covers
    // decoding of multi-byte text.
    Label(UiElement(canvasGo, "Stars", {0.5f, 0}, {0.5f, 0}, {0, 16}, {600, 80}), "★★★★☆", 64, {1, 0.85f, 0.2f, 1});

    Step(2);
    // Taken after two frames have run, so the rectangle is that of the laid-out canvas.
    const glm::vec2 playCentre = playFace->screenRect().center();
    // The sample lies to the left of the centre to miss the white glyphs of the label, which would
    // hide the face's own colour.
    const glm::ivec3 normal = Pixel(glm::vec2(playCentre.x - 120, playCentre.y));
    EXPECT_GT(normal.g, normal.r + 60) << "green face " << Describe(normal);

    // The extra frame is needed because a screenshot is taken of the next frame drawn. It is
    // requested before the press, so the picture shows the button at rest.
    if (const char* keep = std::getenv("TY_KEEP_SCREENSHOT_UI")) {
        render->RequestScreenshot(keep);
        Step();
    }

    // A finger on the button tints its face darker, and it returns when lifted.
    ty::InputEvent down{ty::InputEvent::Type::PointerDown};
    down.position = playCentre;
    // The event is only queued here; the frames that follow deliver it and redraw the face.
    ty::Input::Push(down);
    Step(2);
    const glm::ivec3 pressed = Pixel(glm::vec2(playCentre.x - 120, playCentre.y));
    EXPECT_LT(pressed.g, normal.g - 25) << "pressed " << Describe(pressed);
    ty::InputEvent up{ty::InputEvent::Type::PointerUp};
    up.position = playCentre;
    ty::Input::Push(up);
    Step(2);
    // Exact equality: the tint must be gone completely within two frames, with no remainder of the
    // darker colour.
    EXPECT_EQ(Pixel(glm::vec2(playCentre.x - 120, playCentre.y)), normal);
}

// Glyphs take their colour from the text and their shape from the atlas's coverage: an "O"
// shows the text's colour on its ring and the backdrop through its hole.
TEST_P(UiGallery, TextShowsItsColourAndTheBackdropThroughItsGlyphs) {
    ty::GameObject& canvasGo = scene().CreateObject("Canvas");
    canvasGo.AddComponent<ty::Canvas>();
    auto& bg = UiElement(canvasGo, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0}).AddComponent<ty::Image>();
    bg.color = {0.1f, 0.2f, 0.9f, 1};
    ty::GameObject& box = UiElement(canvasGo, "Letter", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 240});
    Label(box, "O", 160, {1, 0.1f, 0.1f, 1});
    Step(2);
    const ty::UiRect r = ty::RectTransform::ScreenRectOf(box);
    // The text colour comes to about (255, 26, 26) and the backdrop to (26, 51, 230). The limits
    // leave room for rounding but reject the blended pixels at a glyph's edge.
    auto red = [](glm::ivec3 c) { return c.r > 220 && c.g < 60 && c.b < 60; };
    auto blue = [](glm::ivec3 c) { return c.r < 40 && c.g < 70 && c.b > 200; };
    const int cx = static_cast<int>(r.center().x), cy = static_cast<int>(r.center().y);
    EXPECT_TRUE(blue(Pixel(cx, cy))) << "the hole " << Describe(Pixel(cx, cy));
    bool left = false, right = false;
    // Walks outwards from the hole in both directions at once. The ring's distance and thickness
    // depend on the font, so one fully covered pixel on each side within 119 is enough.
    for (int dx = 1; dx < 120; ++dx) {
        left = left || red(Pixel(cx - dx, cy));
        right = right || red(Pixel(cx + dx, cy));
    }
    EXPECT_TRUE(left && right) << "the ring on both sides of the hole";
}

// Values given to GlFixture elsewhere do not reach a derived suite. Without this line neither test
// would run in either context.
INSTANTIATE_TEST_SUITE_P(Contexts, UiGallery, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GLES3" : "GL33"; });

}  // namespace
}  // namespace tytest
