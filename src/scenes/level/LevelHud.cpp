/*
 * Builds the canvas of a level in code and hands the finished objects to the controllers that use
 * them. BuildLevelUi makes the canvas, lets BuildHud, BuildScreens and BuildReplayBar fill it, and
 * last sets up focus navigation, which looks up buttons by name in panels that BuildScreens has
 * stored in GameManager. Presses reach GameManager and TutorialScript through the Call wrappers,
 * while replay buttons are bound by method name to the scene links. Objects made later are drawn
 * over earlier ones, so the order of creation matters throughout.
 */
#include "scenes/level/LevelHud.h"

#include <functional>
#include <utility>
#include <string>

#include "frontend/TutorialScript.h"
#include "level_play/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/MobileControls.h"
#include "content/LevelFile.h"
#include "content/TruckBuilder.h"
#include "level_play/CompleteSummary.h"
#include "level_play/FinishArrow.h"
#include "frontend/FirstTimeHints.h"
#include "scenes/level/HudLayout.h"
#include "scenes/level/LevelSceneLinks.h"
#include "level_play/LifeFeedback.h"
#include "scenes/level/NightOutlines.h"
#include "frontend/TutorialHints.h"
#include "level_play/PadGlyphs.h"
#include "scenes/level/ParkingGuide.h"
#include "scenes/ui/Widgets.h"

namespace scenes::level {

namespace {

using namespace ui;
using namespace ui::color;
using glm::vec2;
using glm::vec4;

// UI listeners call the controller through a checked handle: a press that lands while the
// scene is being replaced does nothing.
std::function<void()> Call(GameManager& gm, void (GameManager::*op)()) {
    // The handle and the member pointer are captured by value, so the listener does not depend on
    // this call's parameters and looks its target up again at each press.
    ty::Ref<GameManager> ref(gm);
    return [ref, op] {
        if (GameManager* g = ref.TryGet()) (g->*op)();
    };
}
// The same wrapper for the tutorial; the class of the member pointer picks the overload.
std::function<void()> Call(TutorialScript& t, void (TutorialScript::*op)()) {
    ty::Ref<TutorialScript> ref(t);
    return [ref, op] {
        if (TutorialScript* s = ref.TryGet()) (s->*op)();
    };
}

// The face itself takes the press, which is why the ribs give up their raycast target. Child names
// are built from the pedal's name, and all three ribs share one, so a search by name finds just
// the first of them. The ribs stand at heights 30, 52 and 74.
ty::HoldButton& Pedal(ty::GameObject& parent, const std::string& name, vec2 anchorPoint, vec2 pos, vec2 size,
                      vec4 color, const std::string& caption) {
    ty::Image& image = Box(parent, name, anchorPoint, pos, size, color, RoundedSprite(name, 22.0f));
    auto& pedal = image.gameObject().AddComponent<ty::HoldButton>();
    // Ribs across the pedal face make it read as a pedal.
    for (int i = 0; i < 3; ++i)
        Box(image.gameObject(), name + "Rib", anchor::kBottom, {0.0f, 30.0f + 22.0f * i}, {size.x - 36.0f, 8.0f},
            vec4(1, 1, 1, 0.28f), RoundedSprite("rib", 4.0f))
            .raycastTarget = false;
    Label(image.gameObject(), name + "Caption", anchor::kTop, {0.0f, -14.0f}, {size.x - 12.0f, 40.0f}, caption, 26);
    return pedal;
}

// The HUD's own controls, each at its row of the layout table.
using ui::Box;
using ui::Pinned;
using ui::PushButton;
// The overloads for table rows take name, anchor, offset and size from one HudPlace, so the row's
// name is also the object's name. The using-declarations above are needed: without them a Box
// declared here would hide the one from ui, and calls with explicit positions would not compile.
ty::Image& Box(ty::GameObject& parent, const HudPlace& p, vec4 color, std::shared_ptr<ty::Sprite> sprite) {
    return ui::Box(parent, p.control, p.anchor, p.position, p.size, color, std::move(sprite));
}
ty::GameObject& Pinned(ty::GameObject& parent, const HudPlace& p) {
    return ui::Pinned(parent, p.control, p.anchor, p.position, p.size);
}
ty::Button& PushButton(ty::GameObject& parent, const HudPlace& p, vec4 color, const std::string& caption, int fontSize) {
    return ui::PushButton(parent, p.control, p.anchor, p.position, p.size, color, caption, fontSize);
}
// The row's numbers go on to the longer Pedal above, so table pedals and the steering buttons are
// built alike.
ty::HoldButton& Pedal(ty::GameObject& parent, const HudPlace& p, vec4 color, const std::string& caption) {
    return Pedal(parent, p.control, p.anchor, p.position, p.size, color, caption);
}

// A small round badge naming the gamepad button of a control, at its top-right corner.
ty::GameObject& Glyph(ty::GameObject& control, const std::string& button) {
    // A caption of more than two characters gets the wide badge: "RT" makes a 46 by 46 circle with
    // its corner radius of 23, "START" a pill 78 wide.
    ty::Image& badge = Box(control, "PadGlyph", anchor::kTopRight, {8.0f, 8.0f}, {button.size() > 2 ? 78.0f : 46.0f, 46.0f},
                           vec4(0.1f, 0.11f, 0.14f, 0.92f), RoundedSprite("glyph", 23.0f));
    // The badge overlaps the corner of its control, so it must let presses through to it.
    badge.raycastTarget = false;
    Label(badge.gameObject(), "PadGlyphText", anchor::kCentre, {0.0f, 0.0f}, {button.size() > 2 ? 72.0f : 40.0f, 36.0f},
          button, 20, kAccent);
    // Badges start hidden; BuildHud collects the returned objects in PadGlyphs.
    badge.gameObject().SetActive(false);
    return badge.gameObject();
}

// A dimmed full-screen panel with a centred card; returns the card.
ty::GameObject& Screen(ty::GameObject& canvas, const std::string& name, const std::string& title, vec4 titleColor,
                       vec2 cardSize, float centreY, ty::Ref<ty::GameObject>& field) {
    // The field receives the full-screen panel while the caller gets the card. Switching the panel
    // therefore shows or hides the dimming, the card and its content together, and new content
    // belongs on the card.
    ty::GameObject& panel = Fill(canvas, name);
    auto& dim = panel.AddComponent<ty::Image>();
    dim.color = kShade;
    panel.SetActive(false);
    field = &panel;
    ty::Image& card = Box(panel, name + "Card", anchor::kCentre, {0.0f, centreY}, cardSize, kHudCard,
                          RoundedSprite("card", 30.0f));
    Box(card.gameObject(), name + "Stripe", anchor::kTop, {0.0f, 0.0f}, {cardSize.x, 12.0f}, titleColor,
        RoundedSprite("stripe", 6.0f))
        .raycastTarget = false;
    Label(card.gameObject(), name + "Title", anchor::kTop, {0.0f, -34.0f}, {cardSize.x - 60.0f, 70.0f}, title, 52,
          titleColor);
    return card.gameObject();
}

// The first twelve children of the panel are made in the numbered order 0 to 11, from the level
// badge to the brake. A new control goes in after the brake, as the speedometer does, so that
// these places do not shift. The references handed over here are filled in step by step, so the
// controllers have the full set once this function returns.
void BuildHud(ty::GameObject& canvas, GameManager& gm, TutorialScript& tutorial, LevelSceneLinks& links) {
    ty::GameObject& hud = Fill(canvas, "gamePlayPanel");
    gm.gamePlayPanel = &hud;
    // One component collects the driving controls: the steering buttons, the wheel, the gas and
    // the brake are each registered with it further down.
    auto& controls = hud.AddComponent<ty::MobileControls>();
    gm.mobileControls = &controls;

    // 0: level number, below the banner's slot at the top centre (the pause and fail screens show
    // a banner there).
    ty::Image& badge = Box(hud, Place("LevelBadge"), kHudBack,
                           RoundedSprite("badge", 20.0f));
    badge.raycastTarget = false;  // a drag from it still turns the view
    Label(badge.gameObject(), "LevelCaption", anchor::kLeft, {18.0f, 0.0f}, {90.0f, 40.0f}, "LEVEL", 26, kTextSoft);
    gm.levelNumber = &Label(badge.gameObject(), "levelNumber", anchor::kRight, {-18.0f, 0.0f}, {78.0f, 52.0f}, "1",
                            42, kAccent);

    // 1: three life icons.
    ty::GameObject& lives = Pinned(hud, Place("Lives"));
    // Icons 52 wide stand 62 apart, at 6, 68 and 130, which leaves 10 between them. They are
    // stored from left to right, so the index in lifeCoutnTruck is the place in the row.
    for (int i = 0; i < 3; ++i) {
        ty::Image& life = Box(lives, "lifeCoutnTruck" + std::to_string(i), anchor::kLeft, {6.0f + 62.0f * i, 0.0f},
                              {52.0f, 52.0f}, kStop, CircleSprite("life"));
        life.raycastTarget = false;
        Box(life.gameObject(), "Shine", anchor::kCentre, {-7.0f, 8.0f}, {16.0f, 16.0f}, vec4(1, 1, 1, 0.55f),
            CircleSprite("shine"))
            .raycastTarget = false;
        gm.lifeCoutnTruck.push_back(&life.gameObject());
    }
    // The pop of a lost life, over its icon (drawn after the icons).
    auto& feedback = hud.AddComponent<LifeFeedback>();
    // Offsets and sizes repeat those of the icon loop, so pop i lies exactly over icon i; change
    // both loops together. The pops are a separate set of images, so one can be shown whatever the
    // state of the icon under it.
    for (int i = 0; i < 3; ++i) {
        ty::Image& pop = Box(lives, "LifePop" + std::to_string(i), anchor::kLeft, {6.0f + 62.0f * i, 0.0f},
                             {52.0f, 52.0f}, kStop, CircleSprite("life"));
        pop.raycastTarget = false;
        pop.gameObject().SetActive(false);
        feedback.pops.push_back(&pop);
    }
    feedback.sound = &hud.AddComponent<ty::AudioSource>();

    // 2: pause.
    ty::Button& pause = PushButton(hud, Place("pauseButton"), kHudBack,
                                   "II", 40);
    // One press has two listeners, the tutorial's added first and the game's pause second.
    pause.onClick.AddListener(Call(tutorial, &TutorialScript::OnBtnClickHidePanel));
    pause.onClick.AddListener(Call(gm, &GameManager::Pause));
    tutorial.pauseButton = &pause.gameObject();

    // 3: camera switch.
    PushButton(hud, Place("SwitchCamButton"), kHudBack, "CAM", 26)
        .onClick.AddListener(Call(gm, &GameManager::SwitchCam));

    // 4: field-of-view slider (vertical, right edge).
    ty::Image& zoomTrack = Box(hud, Place("camFarViewSlider"), kHudBack,
                               RoundedSprite("track", 20.0f));
    auto& zoom = zoomTrack.gameObject().AddComponent<ty::Slider>();
    zoom.direction = ty::SliderDirection::BottomToTop;
    ty::GameObject& zoomFillArea = Fill(zoomTrack.gameObject(), "FillArea");
    // The fill is built with no size of its own; its extent is left to the slider, which gets the
    // rect as fillRect below.
    ty::Image& zoomFill = Box(zoomFillArea, "Fill", anchor::kBottom, {0.0f, 0.0f}, {0.0f, 0.0f}, kBlue,
                              RoundedSprite("fill", 20.0f));
    zoomFill.raycastTarget = false;
    zoom.fillRect = &ty::RectTransform::Of(zoomFill.gameObject());
    ty::GameObject& zoomHandleArea = Fill(zoomTrack.gameObject(), "HandleArea");
    ty::Image& zoomHandle = Box(zoomHandleArea, "Handle", anchor::kCentre, {0.0f, 0.0f}, {58.0f, 58.0f}, kWhite,
                                CircleSprite("knob"));
    zoom.handleRect = &ty::RectTransform::Of(zoomHandle.gameObject());
    // The range and the starting value are set before the listener is added, and the value without
    // notifying, so building the HUD does not call ChangeCameraFarView. The value must lie within
    // the range: 60 is between 35 and 85.
    zoom.SetMinValue(35.0f);
    zoom.SetMaxValue(85.0f);
    zoom.SetValueWithoutNotify(60.0f);
    // ChangeCameraFarView takes no argument, so the listener drops the new value; the slider
    // itself is handed over as camFarViewSlider.
    zoom.onValueChanged.AddListener([call = Call(gm, &GameManager::ChangeCameraFarView)](float) { call(); });
    ty::Image& zoomTag = Box(zoomTrack.gameObject(), "ZoomTag", anchor::kTop, {0.0f, 48.0f}, {96.0f, 36.0f},
                             kHudBack, RoundedSprite("zoomTag", 14.0f));
    zoomTag.raycastTarget = false;
    Label(zoomTag.gameObject(), "ZoomCaption", anchor::kCentre, {0.0f, 0.0f}, {90.0f, 30.0f}, "ZOOM", 20);
    gm.camFarViewSlider = &zoom;

    // 5: control schemes with their highlights.
    ty::GameObject& schemes = Pinned(hud, Place("ControlSchemes"));
    // The order is the scheme number passed to ChangeControles: 0 buttons, 1 tilt, 2 wheel. The
    // highlights below use the same index, and so must a new scheme.
    const char* schemeNames[] = {"BUTTONS", "TILT", "WHEEL"};
    for (int i = 0; i < 3; ++i) {
        ty::Button& b = PushButton(schemes, "ControlButton" + std::to_string(i), anchor::kLeft,
                                   {4.0f + 110.0f * i, 0.0f}, {100.0f, 62.0f}, kHudBack, schemeNames[i], 20);
        // The call carries an index, which the Call wrapper has no room for, so this listener
        // makes its own checked handle. The index is captured by value because the loop variable
        // is gone by the time of a press.
        b.onClick.AddListener([ref = ty::Ref<GameManager>(gm), i] {
            if (GameManager* g = ref.TryGet()) g->ChangeControles(i);
        });
    }
    // A second loop makes the highlights after the buttons, so they are drawn on top. Each is 8
    // wider and 8 higher than its button and set 4 further left, which leaves an even margin
    // around it.
    for (int i = 0; i < 3; ++i) {
        ty::Image& h = Box(schemes, "SelectedImagebg" + std::to_string(i), anchor::kLeft, {0.0f + 110.0f * i, 0.0f},
                           {108.0f, 70.0f}, kAccent, OutlineSprite("highlight", 20.0f, 4.0f));
        h.raycastTarget = false;
        h.gameObject().SetActive(false);
        gm.SelectedImagebg.push_back(&h.gameObject());
    }

    // 6: gear selector, forward at the top end (value 0), reverse at the bottom (value 1); above
    // the brake, where it never hides the truck at the bottom centre of the driving cameras.
    ty::Image& gearTrack = Box(hud, Place("gearScrollbar"),
                               kHudBack, RoundedSprite("gear", 24.0f));
    auto& gear = gearTrack.gameObject().AddComponent<ty::Scrollbar>();
    gear.direction = ty::ScrollbarDirection::TopToBottom;
    // The handle takes 42 % of the track: 0.42 of 220 is about 92.
    gear.SetSize(0.42f);
    // D stands at the top and R at the bottom to match the scrollbar's direction; if that is
    // reversed, these labels must change places.
    ty::Image& gearTag = Box(gearTrack.gameObject(), "GearTag", anchor::kLeft, {-54.0f, 0.0f}, {44.0f, 220.0f}, kHudBack,
                             RoundedSprite("gearTag", 16.0f));
    gearTag.raycastTarget = false;
    Label(gearTag.gameObject(), "GearD", anchor::kTop, {0.0f, -30.0f}, {40.0f, 40.0f}, "D", 30, kGo);
    Label(gearTag.gameObject(), "GearR", anchor::kBottom, {0.0f, 30.0f}, {40.0f, 40.0f}, "R", 30, kAccent);
    ty::GameObject& gearArea = Fill(gearTrack.gameObject(), "HandleArea");
    // Both sprites are made before the handle, which starts with the forward one, in keeping with
    // value 0 at the top end.
    gm.gearForward = RoundedSprite("gearForward", 20.0f, kGo);
    gm.gearBackward = RoundedSprite("gearBackward", 20.0f, kAccent);
    // The size of -8 is an inset, not a length: once the anchors span the area, the rect is that
    // much smaller than its slot, so on a track 100 wide the handle is 92 wide.
    ty::Image& handle = Box(gearArea, "handle", anchor::kCentre, {0.0f, 0.0f}, {-8.0f, -8.0f}, kWhite, gm.gearForward);
    Label(handle.gameObject(), "HandleGrip", anchor::kCentre, {0.0f, 0.0f}, {80.0f, 40.0f}, "=", 34, kTextDark);
    auto& handleRect = ty::RectTransform::Of(handle.gameObject());
    handleRect.anchorMin.x = 0.0f;  // the scrollbar places it along y; it spans the track's width
    handleRect.anchorMax.x = 1.0f;
    gear.handleRect = &handleRect;
    // The gear is taken when the handle is let go; no listener is added for changes of value
    // during the drag.
    gear.onPointerUp.AddListener(Call(gm, &GameManager::PointerUPForGear));
    gm.gearScrollbar = &gear;
    gm.handle = &handle.gameObject();

    // 7: steering buttons (scheme 0).
    ty::GameObject& buttonsRoot = Pinned(hud, Place("SteerButtons"));
    // The two buttons are 150 wide and 170 apart, which leaves 20 between them and fits the 330 of
    // their row in the layout table.
    controls.steerLeftButton = &Pedal(buttonsRoot, "SteerLeft", anchor::kBottomLeft, {0.0f, 0.0f}, {150.0f, 150.0f},
                                      kHudBack, "<");
    controls.steerRightButton = &Pedal(buttonsRoot, "SteerRight", anchor::kBottomLeft, {170.0f, 0.0f},
                                       {150.0f, 150.0f}, kHudBack, ">");
    // MobileControls gets the root as well as the two buttons, so the pair can be switched as a
    // whole; the wheel below is handed over in the same way.
    controls.buttonsRoot = &buttonsRoot;

    // 8: steering wheel (scheme 2).
    ty::GameObject& wheelRoot = Pinned(hud, Place("SteeringWheel"));
    ty::Image& rim = Box(wheelRoot, "WheelRim", anchor::kCentre, {0.0f, 0.0f}, {250.0f, 250.0f}, kNeutral,
                         CircleSprite("rim"));
    // The hub and spokes let touches through, so the whole disc answers as one area, the rim.
    Box(rim.gameObject(), "WheelHub", anchor::kCentre, {0.0f, 0.0f}, {170.0f, 170.0f}, kHudBack, CircleSprite("hub"))
        .raycastTarget = false;
    // The spokes have their own parent so that they can turn while the rim stays still:
    // MobileControls gets the spokes as wheelImage, the scene links get the rim as wheelArea.
    // Anything that should turn with the wheel belongs under this object.
    ty::GameObject& spokes = Pinned(rim.gameObject(), "WheelSpokes", anchor::kCentre, {0.0f, 0.0f}, {250.0f, 250.0f});
    Box(spokes, "SpokeBar", anchor::kCentre, {0.0f, 0.0f}, {236.0f, 24.0f}, kNeutral, RoundedSprite("spoke", 10.0f))
        .raycastTarget = false;
    Box(spokes, "SpokeDown", anchor::kCentre, {0.0f, -60.0f}, {24.0f, 110.0f}, kNeutral, RoundedSprite("spoke", 10.0f))
        .raycastTarget = false;
    Box(spokes, "SpokeMark", anchor::kTop, {0.0f, -4.0f}, {22.0f, 30.0f}, kAccent, RoundedSprite("mark", 8.0f))
        .raycastTarget = false;
    controls.wheelRoot = &wheelRoot;
    controls.wheelImage = &spokes.transform();
    links.wheelArea = &rim.gameObject();

    // 9: gas pedal.
    ty::HoldButton& gas = Pedal(hud, Place("GasPedal"), kGo, "GAS");
    // This listener serves the tutorial alone; for driving, the pedal is handed to MobileControls
    // on the next line.
    gas.onPressed.AddListener(Call(tutorial, &TutorialScript::ActivePauseButton));
    controls.gasPedal = &gas;
    tutorial.GasButton = &gas.gameObject();

    // 10: engine (start) button.
    gm.start_sprite = RoundedSprite("start_sprite", 55.0f, kGo);
    // The sprites carry their own colours, so the image below is tinted white to leave them
    // unchanged. They must exist before the image, whose first picture depends on whether the
    // engine is running.
    gm.off_sprite = RoundedSprite("off_sprite", 55.0f, kStop);
    ty::Image& engineImage = Box(hud, Place("start_OffButton"),
                                 kWhite, gm.IsEngineRunning ? gm.start_sprite : gm.off_sprite);
    auto& engineButton = engineImage.gameObject().AddComponent<ty::Button>();
    Label(engineImage.gameObject(), "EngineCaption", anchor::kCentre, {0.0f, 10.0f}, {100.0f, 36.0f}, "ENGINE", 20);
    Label(engineImage.gameObject(), "EngineHint", anchor::kCentre, {0.0f, -20.0f}, {100.0f, 28.0f}, "START/STOP", 14,
          vec4(1, 1, 1, 0.85f));
    // The engine is switched by the first listener and the tutorial told by the second, the
    // reverse of the pause button, where the tutorial's listener is added first.
    engineButton.onClick.AddListener(Call(gm, &GameManager::TurnEngineOnandOff));
    engineButton.onClick.AddListener(Call(tutorial, &TutorialScript::OnStartButtonClicked));
    gm.start_OffButton = &engineButton;
    tutorial.startButton = &engineImage.gameObject();

    // 11: brake pedal.
    ty::HoldButton& brake = Pedal(hud, Place("BrakeButton"), kStop,
                                  "BRAKE");
    controls.brakePedal = &brake;
    gm.BrakeButton = &brake.gameObject();

    // Speedometer, beside the lives (built here: the places before the gas pedal and the engine
    // button are fixed).
    ty::Image& speedBadge = Box(hud, Place("Speedometer"), kHudBack,
                                RoundedSprite("speed", 18.0f));
    speedBadge.raycastTarget = false;
    // The number is aligned right and the unit beside it left, so extra digits grow away from the
    // unit and "km/h" stays in place.
    links.speedText = &Label(speedBadge.gameObject(), "speedText", anchor::kLeft, {12.0f, 0.0f}, {70.0f, 48.0f}, "0",
                             34, kWhite, ty::TextAnchor::MiddleRight);
    Label(speedBadge.gameObject(), "SpeedUnit", anchor::kRight, {-10.0f, -2.0f}, {56.0f, 30.0f}, "km/h", 18,
          kTextSoft, ty::TextAnchor::MiddleLeft, false);

    // The way to the finish while the pad is out of view, at the left edge below the lives.
    ty::Image& finishBadge = Box(hud, Place("FinishArrow"), kHudBack,
                                 RoundedSprite("finishArrow", 24.0f));
    finishBadge.raycastTarget = false;
    // The component sits on the HUD panel and not on the badge it hides, so its LateUpdate goes on
    // running while the badge is inactive. The hints and the parking gauge below are set up the
    // same way for the same reason.
    auto& arrow = hud.AddComponent<FinishArrow>();
    // The arrow: a shaft and two barbs, pointing up until turned.
    ty::GameObject& shape = Element(finishBadge.gameObject(), "FinishArrowShape", {0.0f, 14.0f}, {64.0f, 64.0f});
    Box(shape, "ArrowShaft", anchor::kCentre, {0.0f, -4.0f}, {12.0f, 48.0f}, kGo, RoundedSprite("arrowPart", 6.0f))
        .raycastTarget = false;
    // Each barb is 34 long and turned by 45 degrees, so its upper end lies 12 inwards and 12 up
    // from its centre at (12, 8) or (-12, 8). Both ends meet at (0, 20), which is also the top of
    // the shaft: -4 plus half of 48. Moving or resizing one part opens the tip.
    for (float side : {-1.0f, 1.0f}) {
        ty::Image& barb = Box(shape, "ArrowBarb", anchor::kCentre, {side * 12.0f, 8.0f}, {12.0f, 34.0f}, kGo,
                              RoundedSprite("arrowPart", 6.0f));
        barb.raycastTarget = false;
        barb.transform().SetLocalEulerAngles({0.0f, 0.0f, side * 45.0f});
    }
    // The shape must be drawn pointing up, since TurnFor counts its degrees from there.
    arrow.shape = &shape.transform();
    // The caption is a child of the badge and not of the shape, so it stays upright while the
    // arrow turns.
    Label(finishBadge.gameObject(), "FinishArrowCaption", anchor::kBottom, {0.0f, 8.0f}, {88.0f, 28.0f}, "FINISH", 18,
          kTextSoft);
    finishBadge.gameObject().SetActive(false);
    arrow.badge = &finishBadge.gameObject();

    // First-time hints, in a banner at the bottom centre, clear of the truck and the controls.
    ty::Image& hintBanner = Box(hud, Place("HintBanner"), kHudCard,
                                RoundedSprite("hint", 20.0f));
    hintBanner.raycastTarget = false;
    auto& hints = hud.AddComponent<FirstTimeHints>();
    hints.text = &Label(hintBanner.gameObject(), "HintText", anchor::kCentre, {0.0f, 0.0f}, {400.0f, 48.0f}, "", 22,
                        kWhite, ty::TextAnchor::MiddleCenter, false);
    // FirstTimeHints starts with no hint showing, so a hidden banner with empty text matches its
    // state until the first Show.
    hintBanner.gameObject().SetActive(false);
    hints.banner = &hintBanner.gameObject();

    // The parking gauge, at the left edge below the finish arrow, clear of the steering.
    ty::Image& guideCard = Box(hud, Place("ParkingGuide"), kHudBack,
                               RoundedSprite("guide", 20.0f));
    guideCard.raycastTarget = false;
    auto& guide = hud.AddComponent<ParkingGuide>();
    // The gauge is handed its colours here, so the palette stays in one place with the rest of the
    // HUD.
    guide.parkedColour = kGo;
    guide.partlyColour = kAccent;
    guide.outsideColour = kTextSoft;
    guide.backColour = kHudBack;
    guide.back = &guideCard;
    guide.inside = &Label(guideCard.gameObject(), "ParkingInside", anchor::kTopLeft, {14.0f, -8.0f}, {184.0f, 34.0f},
                          "", 22, kWhite, ty::TextAnchor::MiddleLeft);
    ty::Image& track = Box(guideCard.gameObject(), "ParkingBar", anchor::kLeft, {16.0f, 0.0f}, {180.0f, 14.0f},
                           vec4(1, 1, 1, 0.18f), RoundedSprite("guideBar", 7.0f));
    track.raycastTarget = false;
    // Anchored at the left, so a change of width moves its right end only.
    guide.fill = &Box(track.gameObject(), "ParkingFill", anchor::kLeft, {0.0f, 0.0f}, {2.0f, 14.0f}, kAccent,
                      RoundedSprite("guideBar", 7.0f));
    guide.fill->raycastTarget = false;
    // This must equal the width of ParkingBar above, or a full gauge would stop short of the bar's
    // end or run past it.
    guide.fillWidth = 180.0f;
    guide.turned = &Label(guideCard.gameObject(), "ParkingTurned", anchor::kBottomLeft, {14.0f, 8.0f}, {184.0f, 34.0f},
                          "", 22, kTextSoft, ty::TextAnchor::MiddleLeft);
    guideCard.gameObject().SetActive(false);
    guide.panel = &guideCard.gameObject();

    // 12: the engine-off cover over the gas pedal only: gas needs the engine, the brake never
    // does (a truck rolling with its engine off must still be stoppable).
    ty::Image& off = Box(hud, Place("off_engine"),
                         vec4(0.05f, 0.06f, 0.08f, 0.72f), RoundedSprite("cover", 26.0f));
    // The cover stands 8 beyond the pedal on each side: 152 by 236 at 22 from the corner, over 136
    // by 220 at 30. It is made after the pedal and, unlike the badges, does not give up its
    // raycast target, so while it is active it takes the touches meant for the gas.
    Label(off.gameObject(), "OffCaption", anchor::kTop, {0.0f, -70.0f}, {144.0f, 64.0f}, "ENGINE OFF", 24, kStop,
          ty::TextAnchor::MiddleCenter, true);
    Label(off.gameObject(), "OffHint", anchor::kTop, {0.0f, -140.0f}, {144.0f, 60.0f}, "Tap ENGINE to start", 18,
          kTextSoft, ty::TextAnchor::MiddleCenter, true);
    // The same flag chose the engine button's first sprite, so cover and button agree from the
    // start.
    off.gameObject().SetActive(!gm.IsEngineRunning);
    gm.off_engine = &off.gameObject();

    // The red edge flash of a lost life, over the whole HUD.
    ty::GameObject& flashObj = Fill(hud, "LifeLostFlash");
    auto& flash = flashObj.AddComponent<ty::Image>();
    flash.sprite = OutlineSprite("flash", 24.0f, 36.0f, kStop);
    // The flash spans the whole HUD and lies over the controls, so as a raycast target it would
    // swallow their presses whenever it is shown.
    flash.raycastTarget = false;
    flashObj.SetActive(false);
    feedback.flash = &flash;

    // Gamepad glyphs, shown while a pad is in use.
    auto& glyphs = hud.AddComponent<PadGlyphs>();
    // Each glyph becomes a child of its control and so moves and hides with it. The names must
    // agree with the pad wording in FirstTimeHints, which tells the player to press X for reverse
    // and LT to brake.
    for (auto [control, button] : {std::pair<ty::GameObject*, const char*>{&gas.gameObject(), "RT"},
                                   {&brake.gameObject(), "LT"},
                                   {&engineImage.gameObject(), "Y"},
                                   {&gearTrack.gameObject(), "X"},
                                   {&pause.gameObject(), "START"}})
        glyphs.glyphs.push_back(&Glyph(*control, button));

    // 13: the rear-view frame, over the reverse cameras' viewport.
    ty::GameObject& rear = hud.CreateChild("ReverseCam");
    auto& rearRect = rear.AddComponent<ty::RectTransform>();
    // The view is read as left, bottom, width and height in fractions of the screen, so the far
    // corner is the sum of both pairs: 0.3 with a width of 0.4 would span 0.3 to 0.7. The frame
    // therefore follows the cameras' viewport when the constant changes.
    const glm::vec4 view = content::kRearView;
    rearRect.SetAnchors({view.x, view.y}, {view.x + view.z, view.y + view.w});
    // The frame is 8 larger than the viewport in width and height, which gives its outline of 4
    // room around the picture.
    rearRect.sizeDelta = {8.0f, 8.0f};
    auto& rearFrame = rear.AddComponent<ty::Image>();
    rearFrame.sprite = OutlineSprite("rearFrame", 12.0f, 4.0f, kAccent);
    rearFrame.raycastTarget = false;
    ty::Image& rearTag = Box(rear, "RearTag", anchor::kTop, {0.0f, 18.0f}, {150.0f, 34.0f}, kAccent,
                             RoundedSprite("tag", 12.0f));
    rearTag.raycastTarget = false;
    Label(rearTag.gameObject(), "RearCaption", anchor::kCentre, {0.0f, 0.0f}, {140.0f, 30.0f}, "REAR VIEW", 18,
          kTextDark);
    rear.SetActive(false);
    gm.ReverseCam = &rear;

    // A light edge round every dark panel, for night levels.
    auto& outlines = hud.AddComponent<NightOutlines>();
    // On the test courses the outlines get no level settings, since the list describes the real
    // levels.
    if (!ty::Settings::GetBool("test_courses")) outlines.levelSettings = content::LevelSettings();
    // Passing true includes inactive objects, which is needed because the finish badge, the hint
    // banner and the parking gauge are already hidden at this point. The search sees only what has
    // been built so far, so a dark panel that needs an edge must be made above this loop.
    for (ty::Image* panel : hud.GetComponentsInChildren<ty::Image>(true)) {
        // Panels are recognised by exact colour, so one given another shade gets no edge. The
        // sprite is needed as well, because its border is read below.
        if ((panel->color != kHudBack && panel->color != kHudCard) || !panel->sprite) continue;
        ty::GameObject& edge = Fill(panel->gameObject(), "NightOutline");
        auto& line = edge.AddComponent<ty::Image>();
        // The corner radius comes from the border of the panel's own sprite, so the edge follows
        // the rounding of each panel without a second list of radii.
        line.sprite = OutlineSprite("nightOutline", panel->sprite->border.x, 2.5f, kNightEdge);
        line.raycastTarget = false;
        edge.SetActive(false);
        outlines.outlines.push_back(&edge);
    }

    // 14, 15: the tutorial's dimming overlay and ring.
    ty::GameObject& overlay = Fill(hud, "StartButtonTutorialBG");
    overlay.AddComponent<ty::Image>().color = vec4(0.0f, 0.0f, 0.0f, 0.62f);
    // The hint text is a child of the overlay and disappears with it, while the component stays on
    // the HUD panel.
    hud.AddComponent<TutorialHints>().hint =
        &Label(overlay, "TutorialHint", anchor::kCentre, {0.0f, 60.0f}, {900.0f, 60.0f}, "Follow the ring to drive!", 40);
    overlay.SetActive(false);
    // FirstTimeHints also checks this object and starts no hint while it is active.
    tutorial.StartButtonTutorialBG = &overlay;
    // The radius of 95 is half of the 190 in the layout table, which closes the outline to a
    // circle; change the two together.
    ty::Image& ring = Box(hud, Place("circleImage"), kAccent,
                          OutlineSprite("ring", 95.0f, 7.0f));
    // The ring is laid over the control it points out, so the press has to pass through it.
    ring.raycastTarget = false;
    ring.gameObject().SetActive(false);
    tutorial.circleImage = &ring.gameObject();
}

// `root` or the first object of that name below it, depth first.
ty::GameObject* FindChild(ty::GameObject& root, const std::string& name) {
    // An object is tested before its children and the first match ends the search, so with a
    // repeated name, such as the two ArrowBarb parts, the later ones are not reached. Active state
    // is not looked at, which lets BuildLevelUi find buttons inside hidden panels.
    if (root.name() == name) return &root;
    for (ty::Transform* c : root.transform().children())
        if (ty::GameObject* g = FindChild(c->gameObject(), name)) return g;
    return nullptr;
}

// The REPLAY button of a screen's card, above its bottom row; shown while there is an attempt.
void ReplayButton(ty::GameObject& card, const std::string& name, float bottom, LevelSceneLinks& links) {
    // The caller picks the height above the card's lower edge, because the room over the bottom
    // row differs from card to card.
    ty::Button& b = PushButton(card, name, anchor::kBottom, {0.0f, bottom}, {260.0f, 66.0f}, kBlue, "\u25B6  REPLAY", 30);
    Bind(b, links, "ReplayAttempt");
    b.gameObject().SetActive(false);
    // The fail and the complete screen each add one, so the links hold both and can switch them
    // together.
    links.replayButtons.push_back(&b.gameObject());
}

// While a replay plays: a bar at the top with its caption, the 1x/2x toggle and SKIP.
void BuildReplayBar(ty::GameObject& canvas, LevelSceneLinks& links) {
    ty::Image& bar = Box(canvas, "replayBar", anchor::kTop, {0.0f, -18.0f}, {620.0f, 86.0f}, kHudCard,
                         RoundedSprite("replayBar", 26.0f));
    Label(bar.gameObject(), "ReplayCaption", anchor::kLeft, {26.0f, 0.0f}, {230.0f, 56.0f}, "\u25B6 REPLAY", 36, kAccent,
          ty::TextAnchor::MiddleLeft);
    // SKIP below takes up 16 + 166 = 182 from the right edge, so this button at 196 leaves 14
    // between the two.
    ty::Button& speed = PushButton(bar.gameObject(), "ReplaySpeedButton", anchor::kRight, {-196.0f, 0.0f},
                                   {130.0f, 64.0f}, kNeutral, "1\u00d7", 32);
    Bind(speed, links, "ToggleReplaySpeed");
    // PushButton returns the button and not its text, so the caption is looked up by name. If the
    // name does not match, replaySpeedText stays unset and nothing reports it.
    if (ty::GameObject* caption = FindChild(speed.gameObject(), "ReplaySpeedButtonCaption"))
        links.replaySpeedText = caption->GetComponent<ty::Text>();
    Bind(PushButton(bar.gameObject(), "ReplaySkipButton", anchor::kRight, {-16.0f, 0.0f}, {166.0f, 64.0f}, kGo,
                    "SKIP \u25B6\u25B6", 30),
         links, "SkipReplay");
    bar.gameObject().SetActive(false);
    links.replayBar = &bar.gameObject();
}

// The screens start hidden, and their panels are stored in GameManager through the last argument
// of Screen. BuildLevelUi reads those fields afterwards, so this must run before the focus
// navigation is set up.
void BuildScreens(ty::GameObject& canvas, GameManager& gm, LevelSceneLinks& links) {
    // The pause and fail cards sit below the message box (a warning stays readable over them), the
    // screens' ads beside them: the banner above at the top centre, the rectangle in a bottom
    // corner (the build's ad positions).
    constexpr float kBelowMessage = -90.0f;
    // Pause.
    ty::GameObject& pauseCard = Screen(canvas, "pausePanel", "PAUSED", kAccent, {600.0f, 430.0f}, kBelowMessage,
                                       gm.pausePanel);
    // The name matters: BuildLevelUi searches for "ResumeButton", "ReviveButton" and "nextButton"
    // to choose the preferred buttons, and a renamed one is left out without an error.
    PushButton(pauseCard, "ResumeButton", anchor::kCentre, {0.0f, 20.0f}, {380.0f, 96.0f}, kGo, "RESUME", 38)
        .onClick.AddListener(Call(gm, &GameManager::Resume));
    // HOME and RESTART are 180 wide at -100 and 100, which leaves 20 between them; the fail card
    // repeats this row.
    PushButton(pauseCard, "PauseHomeButton", anchor::kBottom, {-100.0f, 40.0f}, {180.0f, 84.0f}, kNeutral, "HOME")
        .onClick.AddListener(Call(gm, &GameManager::Home));
    PushButton(pauseCard, "PauseRestartButton", anchor::kBottom, {100.0f, 40.0f}, {180.0f, 84.0f}, kBlue, "RESTART")
        .onClick.AddListener(Call(gm, &GameManager::Restart));

    // Level fail.
    ty::GameObject& failCard = Screen(canvas, "levelFailPanel", "LEVEL FAILED", kStop, {640.0f, 456.0f},
                                      kBelowMessage, gm.levelFailPanel);
    Label(failCard, "FailHint", anchor::kTop, {0.0f, -112.0f}, {560.0f, 40.0f}, "Watch a video for three more lives",
          26, kTextSoft, ty::TextAnchor::MiddleCenter, false);
    PushButton(failCard, "ReviveButton", anchor::kCentre, {0.0f, 18.0f}, {400.0f, 92.0f}, kGo, "REVIVE", 38)
        .onClick.AddListener(Call(gm, &GameManager::ReviveBtn));
    // The button has to fit between two others. The bottom row ends at 40 + 84 = 124 above the
    // card's lower edge, this one spans 132 to 198, and REVIVE begins at 200: half of 456, plus
    // 18, less half of 92.
    ReplayButton(failCard, "FailReplayButton", 132.0f, links);
    PushButton(failCard, "FailHomeButton", anchor::kBottom, {-100.0f, 40.0f}, {180.0f, 84.0f}, kNeutral, "HOME")
        .onClick.AddListener(Call(gm, &GameManager::Home));
    PushButton(failCard, "FailRestartButton", anchor::kBottom, {100.0f, 40.0f}, {180.0f, 84.0f}, kBlue, "RESTART")
        .onClick.AddListener(Call(gm, &GameManager::Restart));

    // Level complete: the two coin figures, then home, restart and next.
    // Below them: the stars, the payout worked out and the time taken.
    ty::GameObject& winCard = Screen(canvas, "levelCompletePanel", "LEVEL COMPLETE!", kAccent, {680.0f, 610.0f},
                                     -40.0f, gm.levelCompletePanel);
    // The summary sits on the canvas, which is not hidden here, while the panel holding its labels
    // starts inactive.
    auto& summary = canvas.AddComponent<CompleteSummary>();
    summary.wonStar = kAccent;
    // The stars stand at -70, 0 and 70 and start in faint white; wonStar is the colour handed over
    // for those that are won.
    for (int i = 0; i < 3; ++i)
        summary.stars[static_cast<size_t>(i)] = &Label(winCard, "Star" + std::to_string(i), anchor::kTop,
                                                       {-70.0f + 70.0f * i, -108.0f}, {64.0f, 62.0f}, "\u2605", 54,
                                                       vec4(1, 1, 1, 0.18f));
    const char* rows[] = {"COINS", "BONUS"};
    // Rows are 66 high and 76 apart, so the second ends at 254 + 66 = 320 below the card's top,
    // just above the payout line at 328.
    for (int i = 0; i < 2; ++i) {
        ty::Image& row = Box(winCard, std::string(rows[i]) + "Row", anchor::kTop, {0.0f, -178.0f - 76.0f * i},
                             {500.0f, 66.0f}, vec4(1, 1, 1, 0.07f), RoundedSprite("row", 18.0f));
        row.raycastTarget = false;
        Label(row.gameObject(), std::string(rows[i]) + "Caption", anchor::kLeft, {24.0f, 0.0f}, {190.0f, 44.0f},
              rows[i], 30, kTextSoft, ty::TextAnchor::MiddleLeft);
        Box(row.gameObject(), "Coin", anchor::kRight, {-24.0f, 0.0f}, {40.0f, 40.0f}, kAccent, CircleSprite("coin"))
            .raycastTarget = false;
        // The row index picks both the object's name and the field of GameManager: row 0 is
        // coinsEarned, row 1 coinsBonus. The conditional below yields the field itself, so the
        // assignment writes straight into it.
        ty::Text& figure = Label(row.gameObject(), i == 0 ? "coinsEarned" : "coinsBonus", anchor::kRight,
                                 {-78.0f, 0.0f}, {200.0f, 50.0f}, "0", 40, kAccent, ty::TextAnchor::MiddleRight);
        (i == 0 ? gm.coinsEarned : gm.coinsBonus) = &figure;
    }
    summary.payout = &Label(winCard, "PayoutBreakdown", anchor::kTop, {0.0f, -328.0f}, {600.0f, 34.0f}, "", 24,
                            kTextSoft, ty::TextAnchor::MiddleCenter, false);
    summary.time = &Label(winCard, "TimeTaken", anchor::kTop, {0.0f, -364.0f}, {600.0f, 34.0f}, "", 24, kTextSoft,
                          ty::TextAnchor::MiddleCenter, false);
    // The three buttons span -300 to -120, -100 to 80 and 100 to 300, so the gaps are 20 and the
    // row is centred although NEXT is wider.
    PushButton(winCard, "CompleteHomeButton", anchor::kBottom, {-210.0f, 40.0f}, {180.0f, 84.0f}, kNeutral, "HOME")
        .onClick.AddListener(Call(gm, &GameManager::Home));
    PushButton(winCard, "CompleteRestartButton", anchor::kBottom, {-10.0f, 40.0f}, {180.0f, 84.0f}, kBlue, "RESTART")
        .onClick.AddListener(Call(gm, &GameManager::Restart));
    ty::Button& next = PushButton(winCard, "nextButton", anchor::kBottom, {200.0f, 40.0f}, {200.0f, 84.0f}, kGo,
                                  "NEXT", 34);
    next.onClick.AddListener(Call(gm, &GameManager::Next));
    gm.nextButton = &next.gameObject();
    // The room is tight here as well: the button's top is 142 + 66 = 208 above the lower edge, or
    // 402 below the top of the 610 card, and the time line ends at 364 + 34 = 398.
    ReplayButton(winCard, "ReplayButton", 142.0f, links);

    // Message box, above the screens so a warning stays readable over the fail screen.
    ty::Image& box = Box(canvas, "messageBox", anchor::kTop, {0.0f, -130.0f}, {760.0f, 80.0f}, kHudCard,
                         RoundedSprite("message", 24.0f));
    // The box lies over the screens, so it must not take presses meant for what is under it.
    box.raycastTarget = false;
    Box(box.gameObject(), "MessageEdge", anchor::kLeft, {0.0f, 0.0f}, {14.0f, 80.0f}, kAccent,
        RoundedSprite("edge", 7.0f))
        .raycastTarget = false;
    gm.message_text = &Label(box.gameObject(), "message_text", anchor::kCentre, {0.0f, 0.0f}, {700.0f, 60.0f}, "", 32);
    box.gameObject().SetActive(false);
    gm.messageBox = &box.gameObject();

    // Loading screen, on top of everything.
    ty::GameObject& loading = Fill(canvas, "loadingPanel");
    // Full alpha hides the scene behind, unlike the tutorial's overlay, which only dims it.
    loading.AddComponent<ty::Image>().color = vec4(0.06f, 0.08f, 0.12f, 1.0f);
    Label(loading, "LoadingTitle", anchor::kCentre, {0.0f, 60.0f}, {600.0f, 80.0f}, "LOADING...", 56, kAccent);
    ty::Image& barTrack = Box(loading, "loading_slider", anchor::kCentre, {0.0f, -40.0f}, {640.0f, 30.0f}, kHudBack,
                              RoundedSprite("bar", 15.0f));
    auto& bar = barTrack.gameObject().AddComponent<ty::Slider>();
    // The slider serves as a progress bar: it has a fill but no handle, and takes no input.
    bar.SetInteractable(false);
    ty::GameObject& barFillArea = Fill(barTrack.gameObject(), "FillArea");
    ty::Image& barFill = Box(barFillArea, "Fill", anchor::kLeft, {0.0f, 0.0f}, {0.0f, 0.0f}, kGo,
                             RoundedSprite("barFill", 15.0f));
    barFill.raycastTarget = false;
    bar.fillRect = &ty::RectTransform::Of(barFill.gameObject());
    bar.SetValueWithoutNotify(0.0f);
    loading.SetActive(false);
    gm.loadingPanel = &loading;
    gm.loading_slider = &bar;
}

}  // namespace

// The three objects passed in are filled here and not created, and their buttons keep handles to
// GameManager and the tutorial, so they must exist before the UI is built.
void BuildLevelUi(ty::Scene& scene, GameManager& gm, TutorialScript& tutorial, LevelSceneLinks& links) {
    ty::GameObject& canvasObject = scene.CreateObject("_canvas");
    auto& canvas = canvasObject.AddComponent<ty::Canvas>();
    // The layout table gives offsets and sizes in these same 1280 by 720 pixels, so the resolution
    // cannot change without the table.
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.matchWidthOrHeight = 0.5f;
    // The top bar is laid out for 16:9; on a narrower screen the HUD shrinks to fit its width
    // instead of the level number running into the scheme buttons.
    canvas.scaleMode = ty::CanvasScaleMode::ExpandWithScreenSize;
    gm._canvas = &canvas;
    BuildHud(canvasObject, gm, tutorial, links);
    BuildScreens(canvasObject, gm, links);
    BuildReplayBar(canvasObject, links);
    // The screens over the course (pause, fail, complete) work with keys and a pad; while driving
    // the same keys steer, so the scene links switch this on only while a screen is up.
    auto& nav = canvasObject.AddComponent<ty::FocusNavigator>();
    nav.ringColor = kAccent;
    // Every panel is searched for every name, but each holds just one of the three, so the list
    // becomes RESUME, REVIVE, NEXT in the order of the panels. The panels are dereferenced without
    // a check, which relies on BuildScreens having set them.
    for (const ty::Ref<ty::GameObject>& panel : {gm.pausePanel, gm.levelFailPanel, gm.levelCompletePanel})
        for (const char* name : {"ResumeButton", "nextButton", "ReviveButton"})
            if (ty::GameObject* b = FindChild(*panel, name))
                if (auto* s = b->GetComponent<ty::Selectable>()) nav.preferred.push_back(*s);
    nav.SetEnabled(false);
    links.navigator = &nav;
}

}  // namespace scenes::level
