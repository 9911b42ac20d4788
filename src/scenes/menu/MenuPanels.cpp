/*
 * Builds the menu's 2D interface on one canvas: the main, garage, mode and level screens, the
 * dialogs, the loading screen and the message strip. Each builder creates its widgets, stores
 * pointers to them in the component that will drive them (menu, garage, sound, rating or levels),
 * and binds buttons to operations by name. BuildMenuPanels runs the builders in drawing order,
 * hides what should not show at first, and adds key navigation last. Later steps rely on earlier
 * ones, both for stored panels and for the order of children.
 */
#include "scenes/menu/MenuPanels.h"

#include <initializer_list>

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/MainMenu.h"
#include "frontend/Rate.h"
#include "frontend/SoundManager.h"
#include "garage/GarageManager.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "progress/LevelManager.h"
#include "progress/PrefKeys.h"
#include "scenes/menu/LevelPages.h"
#include "scenes/menu/LockedLevelTap.h"
#include "scenes/menu/MenuKeys.h"
#include "scenes/menu/MessagePlacement.h"
#include "scenes/ui/Widgets.h"

namespace scenes::menu {

namespace {

using namespace ui;

constexpr ty::TextAnchor kLeft = ty::TextAnchor::MiddleLeft;

// The coin pill of a top bar: a coin disc and the balance label (returned).
ty::Text& CoinPill(ty::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position) {
    // Using one point for both anchors gives the pill a fixed size. The radius of 30 is half its
    // height, so the ends are fully round.
    ty::GameObject& pill = Element(parent, name, anchor, anchor, position, glm::vec2(220.0f, 60.0f));
    Paint(pill, glm::vec4(0.0f, 0.0f, 0.0f, 0.45f), 30.0f).raycastTarget = false;
    ty::GameObject& coin = Element(pill, "Coin", glm::vec2(0.0f, 0.5f), glm::vec2(0.0f, 0.5f),
                                   glm::vec2(32.0f, 0.0f), glm::vec2(46.0f));
    Paint(coin, color::kAmber, -1.0f).raycastTarget = false;
    Decal(coin, "Inner", glm::vec2(0.0f), glm::vec2(30.0f), glm::vec4(1.0f, 0.84f, 0.35f, 1.0f), -1.0f);
    Label(coin, "Mark", "$", glm::vec2(0.0f, 1.0f), glm::vec2(30.0f), 24, glm::vec4(0.72f, 0.45f, 0.0f, 1.0f), true);
    // Left-aligned, so a growing balance extends away from the coin. The label is returned so that
    // each screen can register it with the menu.
    return Label(pill, "coinsamount", "0", glm::vec2(28.0f, 0.0f), glm::vec2(140.0f, 50.0f), 30, color::kWhite, true,
                 kLeft);
}

// A bar across the top of a screen: back button (optional), title, coin pill (optional).
struct TopBar {
    // Each pointer stays null unless that part was requested, so a caller may use one only after
    // asking for it.
    ty::Button* back = nullptr;
    ty::Text* coins = nullptr;
};

// An empty title adds no label, and backName matters only with withBack. Callers that pass true
// for withBack bind the returned button themselves, since each screen goes back through a
// different operation.
TopBar MakeTopBar(ty::GameObject& screen, const std::string& title, bool withBack, bool withCoins,
                  const std::string& backName) {
    TopBar bar;
    // Anchored to both top corners, so a width of 0 means as wide as the screen. The centre is 50
    // below the top edge and the height is 100, so the strip fills the top 100 units.
    ty::GameObject& strip = Element(screen, "TopBar", glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f),
                                    glm::vec2(0.0f, -50.0f), glm::vec2(0.0f, 100.0f));
    Paint(strip, glm::vec4(0.05f, 0.07f, 0.13f, 0.78f)).raycastTarget = false;
    // The button covers x -610 to -510 and the title box -505 to -265, so widening either one
    // makes them overlap.
    if (withBack)
        bar.back = &MakeButton(strip, backName, "\u2190", glm::vec2(-560.0f, 0.0f), glm::vec2(100.0f, 72.0f),
                               color::kAmber, color::kInk, 44);
    // Beside the back button, not in the middle: the ad banner takes the top centre.
    if (!title.empty())
        Label(strip, "Title", title, glm::vec2(-385.0f, 0.0f), glm::vec2(240.0f, 70.0f), 40, color::kWhite, true);
    // Anchored to the strip's right end: half the pill is 110, so it stays 30 units from the edge
    // at whatever width the strip has.
    if (withCoins) bar.coins = &CoinPill(strip, "Coins", glm::vec2(1.0f, 0.5f), glm::vec2(-140.0f, 0.0f));
    return bar;
}

// The close cross in a dialog's header.
ty::Button& CloseButton(ty::GameObject& dialog, const std::string& name) {
    // The header is found by position, as the card's first child. Anything inserted in front of it
    // would receive the cross instead.
    ty::GameObject& header = CardOf(dialog).transform().GetChild(0)->gameObject();
    // The holder carries the anchor to the header's right end, and the button is simply centred in
    // it. Its centre is 46 from the edge and its half width 30, which leaves a margin of 16.
    ty::GameObject& holder = Element(header, name + "Holder", glm::vec2(1.0f, 0.5f), glm::vec2(1.0f, 0.5f),
                                     glm::vec2(-46.0f, 0.0f), glm::vec2(60.0f));
    ty::Button& b = MakeButton(holder, name, "\u2715", glm::vec2(0.0f), glm::vec2(60.0f), color::kRed,
                               color::kWhite, 30);
    // Replaces the sprite the button was made with, so the square 60 by 60 button appears as a
    // disc.
    b.gameObject().GetComponent<ty::Image>()->sprite = CircleSprite("circle");
    return b;
}

ty::Text& Body(ty::GameObject& card, const std::string& name, const std::string& text, glm::vec2 at,
               glm::vec2 size, int fontSize = 26) {
    ty::Text& t = Label(card, name, text, at, size, fontSize, color::kInk);
    return t;
}

// One answer of a dialog: a button on its card bound to an operation.
struct Answer {
    // The operation is named by text, so the compiler cannot notice a misspelling. x is measured
    // from the card's centre, while the height and the vertical position are shared by the row and
    // passed to Answers.
    const char* name;
    const char* caption;
    float x, width;
    glm::vec4 colour, textColour;
    int fontSize;
    ty::Component* target;
    const char* op;
};

// A dialog's row of answers at height `y` of its card.
void Answers(ty::GameObject& card, float y, float height, std::initializer_list<Answer> answers) {
    // Each answer has its own target, so one row can mix buttons that act on different components.
    for (const Answer& a : answers)
        Bind(MakeButton(card, a.name, a.caption, glm::vec2(a.x, y), glm::vec2(a.width, height), a.colour, a.textColour,
                        a.fontSize),
             *a.target, a.op);
}

// --- main panel ---

void BuildMainPanel(ty::GameObject& canvas, const MenuComponents& c) {
    MainMenu& menu = *c.mainMenu;
    ty::GameObject& panel = Fill(canvas, "MainPanel");
    Paint(panel, color::kNightDim).raycastTarget = false;
    menu.MainPanel = &panel;

    // No title and no back button here: the large title is drawn separately, and this is the
    // menu's first screen.
    TopBar bar = MakeTopBar(panel, "", false, true, "");
    // The four screens with a coin pill each add their label to this list, so the menu can reach
    // each copy of the balance.
    menu.coinsamount.emplace_back(bar.coins);
    // The strip is child 0 only because the top bar is the first thing built on this panel.
    // Widgets added before it would break this lookup.
    ty::GameObject& strip = panel.transform().GetChild(0)->gameObject();
    Bind(MakeButton(strip, "QuitButton", "QUIT", glm::vec2(-545.0f, 0.0f), glm::vec2(150.0f, 64.0f),
                    color::kRed, color::kWhite, 28),
         menu, "Quit");

    // Built before the title so that it is drawn underneath, and offset by 5 to the right and 5
    // down.
    Label(panel, "TitleShadow", "TRUCKYARD", glm::vec2(5.0f, 165.0f), glm::vec2(960.0f, 130.0f), 112,
          glm::vec4(0.0f, 0.0f, 0.0f, 0.45f), true);
    Label(panel, "Title", "TRUCKYARD", glm::vec2(0.0f, 170.0f), glm::vec2(960.0f, 130.0f), 112,
          color::kWhite, true);
    Label(panel, "Tagline", "TRUCK PARKING CHALLENGE", glm::vec2(0.0f, 82.0f), glm::vec2(700.0f, 44.0f), 30,
          color::kAmber, true);

    // PLAY and the offers sit low, leaving the middle of the screen to the truck on the turntable.
    Bind(MakeButton(panel, "PlayButton", "\u25B6  PLAY", glm::vec2(0.0f, -165.0f), glm::vec2(380.0f, 110.0f),
                    color::kAmber, color::kInk, 54),
         menu, "ShowTruckSelection");

    struct Small {
        const char* name;
        const char* caption;
        const char* op;
    };
    // The last text in each row is the operation name handed to Bind. Keep its spelling exactly as
    // it stands, including ShowSettignsPanel, unless the name it is bound to changes as well.
    const Small smalls[] = {{"SettingsButton", "SETTINGS", "ShowSettignsPanel"},
                            {"RateButton", "RATE US \u2605", "ShowRateusPanel"},
                            {"MoreGamesButton", "MORE GAMES", "MoreButton"},
                            {"PrivacyButton", "PRIVACY", "ShowPrivacyPolicyPanel"}};
    // The centres are at x -375, -125, 125 and 375; buttons 226 wide leave gaps of 24.
    for (int i = 0; i < 4; ++i)
        Bind(MakeButton(panel, smalls[i].name, smalls[i].caption,
                        glm::vec2(-375.0f + 250.0f * static_cast<float>(i), -298.0f), glm::vec2(226.0f, 64.0f),
                        color::kTeal, color::kWhite, 26),
             menu, smalls[i].op);

    // The two rewarded-video offers, as cards either side of the play button.
    struct Offer {
        // The option is the number passed on to watch_Rewarded_video, so it tells the menu which
        // reward was chosen; it also sets the size of the value text below.
        const char* name;
        const char* title;
        const char* value;
        glm::vec4 colour;
        float x;
        int option;
    };
    // With the centres at 440 either side and a width of 250, each card ends 315 from the middle,
    // 125 clear of the PLAY button's edge at 190.
    const Offer offers[] = {{"FreeCoinsButton", "FREE COINS", "+100", color::kGreen, -440.0f, 0},
                            {"UnlockLevelButton", "UNLOCK", "NEXT LEVEL", glm::vec4(0.55f, 0.36f, 0.85f, 1.0f), 440.0f, 1}};
    for (const Offer& o : offers) {
        ty::Button& b = MakeButton(panel, o.name, "\u25B6 WATCH VIDEO", glm::vec2(o.x, -150.0f),
                                   glm::vec2(250.0f, 170.0f), o.colour, color::kWhite, 22);
        // Caption at the bottom of the card, title and value above it.
        auto& captionRt = *b.transform().GetChild(0)->gameObject().GetComponent<ty::RectTransform>();
        // The caption is the button's first child. It is moved from the middle to a band along the
        // bottom edge: 20 narrower than the card, so 230 wide, and from 10 to 50 units above the
        // edge. That frees the upper part for the labels below.
        captionRt.SetAnchors(glm::vec2(0.0f, 0.0f), glm::vec2(1.0f, 0.0f));
        captionRt.anchoredPosition = glm::vec2(0.0f, 30.0f);
        captionRt.sizeDelta = glm::vec2(-20.0f, 40.0f);
        Label(b.gameObject(), "OfferTitle", o.title, glm::vec2(0.0f, 54.0f), glm::vec2(220.0f, 34.0f), 24,
              glm::vec4(1.0f, 1.0f, 1.0f, 0.85f), true);
        // The short "+100" fits at size 50; "NEXT LEVEL" needs 32 to stay within the same 230 wide
        // box.
        Label(b.gameObject(), "OfferValue", o.value, glm::vec2(0.0f, 10.0f), glm::vec2(230.0f, 54.0f),
              o.option == 0 ? 50 : 32, color::kWhite, true);
        Decal(b.gameObject(), "Rule", glm::vec2(0.0f, -28.0f), glm::vec2(200.0f, 3.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));
        Bind(b, menu, "watch_Rewarded_video", o.option);
    }
}

// --- garage overlay ---

ty::Slider& StatRow(ty::GameObject& card, const std::string& label, const std::string& name, float y,
                    glm::vec4 colour) {
    // The heading also names its object, so SPEED becomes SPEEDLabel, while the slider gets the
    // separate name that is passed in.
    Label(card, label + "Label", label, glm::vec2(-110.0f, y), glm::vec2(150.0f, 36.0f), 22,
          glm::vec4(0.78f, 0.82f, 0.90f, 1.0f), true, kLeft);
    // Starts empty; the caller stores the returned slider in the garage, which is how the truck's
    // figures can reach it.
    ty::Slider& s = MakeSlider(card, name, glm::vec2(80.0f, y), glm::vec2(220.0f, 28.0f), colour, 0.0f);
    // A display only: fingers pass through it.
    s.gameObject().GetComponent<ty::Image>()->raycastTarget = false;
    return s;
}

void BuildGaragePanel(ty::GameObject& canvas, const MenuComponents& c) {
    MainMenu& menu = *c.mainMenu;
    GarageManager& garage = *c.garage;
    // The panel itself is not painted, unlike the other screens, so the 3D view of the truck stays
    // undimmed behind the card and buttons.
    ty::GameObject& panel = Fill(canvas, "truckselectionPanel");
    menu.truckselectionPanel = &panel;

    TopBar bar = MakeTopBar(panel, "GARAGE", true, true, "GarageBackButton");
    menu.coinsamount.emplace_back(bar.coins);
    Bind(*bar.back, menu, "HideTruckSelection");

    // Anchored to the middle of the left edge: the centre is 250 in and half the width is 210, so
    // the card begins 40 from the edge on a screen of whatever width.
    ty::GameObject& card = Element(panel, "TruckCard", glm::vec2(0.0f, 0.5f), glm::vec2(0.0f, 0.5f),
                                   glm::vec2(250.0f, -10.0f), glm::vec2(420.0f, 420.0f));
    Paint(card, glm::vec4(0.05f, 0.07f, 0.13f, 0.86f), 26.0f).raycastTarget = false;
    // The empty name and the price of 0 are only starting texts. The garage keeps pointers to both
    // labels, so it can replace them for the truck on show.
    garage.truckName = &Label(card, "truckName", "", glm::vec2(0.0f, 160.0f), glm::vec2(380.0f, 60.0f), 40,
                              color::kWhite, true);
    Decal(card, "Rule", glm::vec2(0.0f, 122.0f), glm::vec2(360.0f, 3.0f), color::kAmber);
    // The four rows are 50 apart, at 80, 30, -20 and -70, which leaves room for the price band
    // centred at -150.
    garage.speed = &StatRow(card, "SPEED", "speed", 80.0f, color::kAmber);
    garage.acceleration = &StatRow(card, "ACCEL", "acceleration", 30.0f, color::kTeal);
    garage.controle = &StatRow(card, "CONTROL", "controle", -20.0f, color::kGreen);
    garage.stability = &StatRow(card, "STABILITY", "stability", -70.0f, glm::vec4(0.55f, 0.36f, 0.85f, 1.0f));

    Decal(card, "PriceBack", glm::vec2(0.0f, -150.0f), glm::vec2(360.0f, 74.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.08f), 20.0f);
    Label(card, "PriceLabel", "PRICE", glm::vec2(-110.0f, -150.0f), glm::vec2(120.0f, 40.0f), 22,
          glm::vec4(0.78f, 0.82f, 0.90f, 1.0f), true, kLeft);
    // The coin's disc ends at x 50 and the price box starts at 60. The price is left-aligned, so
    // its first digit stays beside the coin however long the number is.
    ty::Image& coin = Decal(card, "PriceCoin", glm::vec2(30.0f, -150.0f), glm::vec2(40.0f), color::kAmber, -1.0f);
    Decal(coin.gameObject(), "Inner", glm::vec2(0.0f), glm::vec2(26.0f), glm::vec4(1.0f, 0.84f, 0.35f, 1.0f), -1.0f);
    garage.price = &Label(card, "price", "0", glm::vec2(130.0f, -150.0f), glm::vec2(140.0f, 50.0f), 38, color::kAmber,
                          true, kLeft);

    // Paging and the equip button under the truck on the turntable.
    Bind(MakeButton(panel, "PreviousButton", "\u2190", glm::vec2(-10.0f, -285.0f), glm::vec2(120.0f, 96.0f),
                    color::kTeal, color::kWhite, 52),
         garage, "OnPreviousButtonClicked");
    // The row is centred on x 220: the left arrow ends at 50, this button covers 75 to 365 and the
    // right arrow starts at 390, with gaps of 25. The object's name is also what AddMenuKeys looks
    // for when it sets the preferred focus.
    ty::Button& equip = MakeButton(panel, "equipButtonImg", "Select", glm::vec2(220.0f, -285.0f),
                                   glm::vec2(290.0f, 96.0f), color::kAmber, color::kInk, 40);
    garage.equipButtonImg = &equip;
    Bind(equip, garage, "Equiped");
    ty::Button& next = MakeButton(panel, "nextButton", "\u2192", glm::vec2(450.0f, -285.0f), glm::vec2(120.0f, 96.0f),
                                  color::kTeal, color::kWhite, 52);
    // The garage keeps this button and the equip button as well as being bound to them, so it can
    // change them later. The previous button is only bound.
    garage.nextButton = &next;
    Bind(next, garage, "OnNextButtonClicked");
}

// --- mode and level selection ---

void BuildModePanel(ty::GameObject& canvas, const MenuComponents& c, int levelCount) {
    MainMenu& menu = *c.mainMenu;
    ty::GameObject& panel = Fill(canvas, "modeSelectionPanel");
    // Unlike the main panel, this paint keeps its raycast target on, so a tap that misses the
    // buttons stops here and does not reach what is behind.
    Paint(panel, color::kNightDim);
    menu.modeSelectionPanel = &panel;
    TopBar bar = MakeTopBar(panel, "SELECT MODE", true, true, "ModeBackButton");
    menu.coinsamount.emplace_back(bar.coins);
    Bind(*bar.back, menu, "HideModeSelection");

    // One large card acts as the button. Its caption, the first child, is moved below into a band
    // near the bottom edge, 40 narrower than the card, so that the mode's name and description fit
    // above it.
    ty::Button& career = MakeButton(panel, "CareerButton", "\u25B6  PLAY", glm::vec2(0.0f, -30.0f),
                                    glm::vec2(520.0f, 380.0f), color::kAmber, color::kInk, 40);
    auto& captionRt = *career.transform().GetChild(0)->gameObject().GetComponent<ty::RectTransform>();
    captionRt.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f, 0.0f));
    captionRt.anchoredPosition = glm::vec2(0.0f, 60.0f);
    captionRt.sizeDelta = glm::vec2(-40.0f, 70.0f);
    Label(career.gameObject(), "ModeName", "CAREER", glm::vec2(0.0f, 85.0f), glm::vec2(460.0f, 80.0f), 70,
          color::kInk, true);
    // The number comes from the level list itself, so the text stays right when levels are added:
    // 40 settings give "40 levels of tight parking".
    Label(career.gameObject(), "ModeInfo", std::to_string(levelCount) + " levels of tight parking",
          glm::vec2(0.0f, 25.0f), glm::vec2(460.0f, 40.0f), 28, glm::vec4(0.25f, 0.2f, 0.1f, 1.0f));
    Bind(career, menu, "ShowLevelSelectionPanel");
}

// A padlock drawn from two shapes: the shackle (an outline) and the body.
void Padlock(ty::GameObject& parent, float size) {
    // The parts are fractions of size, so the lock scales as a whole. At size 65 the shackle's
    // lower end is at -6.5 and the body's top at 8.45; the body is built later and so covers the
    // ends of the shackle.
    ty::GameObject& shackle = Element(parent, "Shackle", glm::vec2(0.0f, size * 0.18f), glm::vec2(size * 0.5f, size * 0.56f));
    ty::Image& s = Paint(shackle, glm::vec4(0.80f, 0.84f, 0.92f, 1.0f));
    s.raycastTarget = false;
    s.sprite = OutlineSprite("outline", size * 0.25f, size * 0.09f);
    Decal(parent, "Body", glm::vec2(0.0f, -size * 0.12f), glm::vec2(size * 0.7f, size * 0.5f),
        glm::vec4(0.80f, 0.84f, 0.92f, 1.0f), size * 0.1f);
    Decal(parent, "Keyhole", glm::vec2(0.0f, -size * 0.12f), glm::vec2(size * 0.12f), color::kSlate, -1.0f);
}

void BuildLevelPanel(ty::GameObject& canvas, const MenuComponents& c,
                     const std::vector<content::LevelSetting>& levelSettings) {
    // Levels are counted from 0 throughout, in the bindings, the stars and the page lookup; 1 is
    // added only for object names and the numbers shown.
    const int levelCount = static_cast<int>(levelSettings.size());
    MainMenu& menu = *c.mainMenu;
    ty::GameObject& panel = Fill(canvas, "levelSelectionPanel");
    Paint(panel, color::kNightDim);
    menu.levelSelectionPanel = &panel;
    TopBar bar = MakeTopBar(panel, "SELECT LEVEL", true, true, "LevelBackButton");
    menu.coinsamount.emplace_back(bar.coins);
    Bind(*bar.back, menu, "HideLevelSelectionPanel");

    // One page per setting, twelve levels at most on each; the arrows turn the pages.
    auto& paging = panel.AddComponent<LevelPages>();
    // Grouped first, because the number of pages and each tile's place on its page are both read
    // from this layout.
    paging.layout = LevelPages::Group(levelSettings);
    // Title and counter start empty and belong to the paging component, since their text depends
    // on the page that is showing.
    paging.title = &Label(panel, "LevelPageTitle", "", glm::vec2(0.0f, 196.0f), glm::vec2(640.0f, 48.0f), 34,
                          color::kWhite, true);
    paging.counter = &Label(panel, "LevelPageCounter", "", glm::vec2(0.0f, -262.0f), glm::vec2(200.0f, 36.0f), 24,
                            color::kWhite, true);
    // Six columns and at most twelve levels on a page give two rows. A tile is 20 smaller than its
    // cell, so neighbours are 20 apart.
    const int columns = 6;
    const float cell = 150.0f;
    const float tile = cell - 20.0f;
    // Half the grid's width plus 70: 150 * 6 / 2 + 70 = 520. The arrow's inner edge is then at 478
    // and the outermost tile's edge at 440.
    const float arrowX = cell * columns * 0.5f + 70.0f;
    paging.previous = &PushButton(panel, "LevelPagePrevious", glm::vec2(0.5f), glm::vec2(-arrowX, -40.0f),
                                  glm::vec2(84.0f, 120.0f), color::kAmber, "<", 44, color::kInk);
    paging.next = &PushButton(panel, "LevelPageNext", glm::vec2(0.5f), glm::vec2(arrowX, -40.0f),
                              glm::vec2(84.0f, 120.0f), color::kAmber, ">", 44, color::kInk);
    Bind(*paging.previous, paging, "Previous");
    Bind(*paging.next, paging, "Next");
    // One page object for each entry of the layout, in the same order, so a single index serves
    // both lists in the loop below.
    for (size_t p = 0; p < paging.layout.size(); ++p)
        paging.pages.emplace_back(&Fill(panel, "LevelPage" + std::to_string(paging.pages.size() + 1)));

    for (int i = 0; i < levelCount; ++i) {
        const int page = paging.PageOf(i);
        // Position within the page, counted from 0. If a page starts at level 12, level 19 has k
        // 7, which is column 1 of row 1.
        const int k = i - paging.layout[page].first;
        const int col = k % columns, row = k / columns;
        // Centres the columns on x 0 and the two rows on y -40, the height of the arrows. For
        // column 1 of row 1, x is (1 - 2.5) * 150 = -225 and y is -40 + 75 - 150 = -115.
        const glm::vec2 at((static_cast<float>(col) - (columns - 1) * 0.5f) * cell,
                           -40.0f + cell * 0.5f - static_cast<float>(row) * cell);
        ty::GameObject& pageObject = *paging.pages[page];
        ty::GameObject& slot = Element(pageObject, "Slot" + std::to_string(i + 1), at, glm::vec2(tile));
        // Locked look underneath, with its number (which tile opens next is read at a glance);
        // the button's first child (the face) covers it when open.
        ty::GameObject& lockTile = Fill(slot, "LockTile");
        Paint(lockTile, color::kSlate, tile * 0.2f).raycastTarget = false;
        Padlock(lockTile, tile * 0.5f);
        Label(lockTile, "LockedNumber", std::to_string(i + 1), glm::vec2(0.0f, -tile * 0.34f),
              glm::vec2(tile, tile * 0.24f), static_cast<int>(tile * 0.2f), glm::vec4(0.80f, 0.84f, 0.92f, 1.0f), true);

        // The slot's children are stacked in the order they are built: the locked look, then this
        // button, then the tap catcher. Changing that order changes what is seen and what receives
        // the tap.
        ty::GameObject& go = Fill(slot, "LevelButtons");
        Paint(go, color::kClear);  // the hit area
        auto& button = go.AddComponent<ty::Button>();
        ty::GameObject& face = Fill(go, "Face");
        ty::Image& faceImage = Paint(face, color::kAmber, tile * 0.2f);
        faceImage.raycastTarget = false;
        // The clear image on the button only takes the taps. Making the face the target graphic
        // applies the button's state colours to the part the player sees.
        button.targetGraphic = ty::Ref<ty::Graphic>(&faceImage);
        Decal(face, "Shine", glm::vec2(0.0f, tile * 0.3f), glm::vec2(tile * 0.8f, tile * 0.14f),
            glm::vec4(1.0f, 1.0f, 1.0f, 0.18f), tile * 0.07f);
        Label(face, "Number", std::to_string(i + 1), glm::vec2(0.0f, tile * 0.06f), glm::vec2(tile, tile * 0.5f),
              static_cast<int>(tile * 0.42f), color::kInk, true);
        // The best stars won here, or the caption while there are none.
        const int stars = keys::Read(keys::StarsKey(i));
        // Read once while the panel is built, so a later result shows only after the menu has been
        // built again.
        if (stars > 0) {
            std::string text;
            // Filled stars first, then hollow ones up to three: 2 gives two filled and one hollow.
            for (int s = 0; s < 3; ++s) text += s < stars ? "\u2605" : "\u2606";
            Label(face, "LevelStars" + std::to_string(i + 1), text, glm::vec2(0.0f, -tile * 0.3f),
                  glm::vec2(tile, tile * 0.24f), static_cast<int>(tile * 0.2f), color::kInk, true);
        } else {
            Label(face, "Caption", "LEVEL", glm::vec2(0.0f, -tile * 0.3f), glm::vec2(tile, tile * 0.2f),
                  static_cast<int>(tile * 0.14f), glm::vec4(0.35f, 0.25f, 0.05f, 1.0f), true);
        }
        // The index passed on is the one counted from 0, so the tile marked 1 selects level 0.
        Bind(button, *c.levels, "SelectLevel", i);
        // Added in level order, so position i is level i. The focus rule in AddMenuKeys indexes
        // this list with the stored progress and depends on that order.
        c.levels->LevelButtons.emplace_back(&button);
        // Over the button, catching taps while it is locked.
        ty::GameObject& catcherObj = Fill(slot, "LockedTap");
        Paint(catcherObj, color::kClear);
        auto& catcher = catcherObj.AddComponent<ty::Button>();
        catcherObj.SetActive(false);  // until the button is seen locked: it never covers an open level
        // The component sits on the slot, which stays active, and not on the catcher, which starts
        // switched off. It gets both buttons, so it can compare the level button's state and cover
        // it when needed.
        auto& locked = slot.AddComponent<LockedLevelTap>();
        locked.levelIndex = i;
        locked.levelButton = &button;
        locked.catcher = &catcher;
        Bind(catcher, locked, "OnLockedTap");
    }
}

// --- dialogs ---

void BuildSettings(ty::GameObject& canvas, const MenuComponents& c) {
    MainMenu& menu = *c.mainMenu;
    SoundManager& sound = *c.sound;
    // 600 high: the banner above it (top centre, 50 high) stays clear of the card.
    ty::GameObject& dialog = Dialog(canvas, "SettingsPanel", "SETTINGS", glm::vec2(720.0f, 600.0f));
    menu.SettingsPanel = &dialog;
    Bind(CloseButton(dialog, "SettingsCloseButton"), menu, "HideSettingsPanel");
    ty::GameObject& card = CardOf(dialog);

    // Puts a heading in the left column. The 200 wide box is centred at -215 and left-aligned, so
    // each heading starts at x -315.
    const auto row = [&](const std::string& text, float y) {
        Label(card, text + "Label", text, glm::vec2(-215.0f, y), glm::vec2(200.0f, 44.0f), 28, color::kInk, true, kLeft);
    };
    row("MUSIC", 150.0f);
    sound.music = &MakeSlider(card, "music", glm::vec2(95.0f, 150.0f), glm::vec2(360.0f, 40.0f), color::kTeal, 1.0f);
    row("SOUND", 82.0f);
    sound.sound = &MakeSlider(card, "sound", glm::vec2(95.0f, 82.0f), glm::vec2(360.0f, 40.0f), color::kTeal, 1.0f);
    // Connected after the slider has received its starting value of 1, so building the dialog does
    // not trigger a change. The new value is not passed on; the method is called without it. The
    // reference is tested because the slider could outlive the sound manager.
    sound.music->onValueChanged.AddListener([m = ty::Ref<SoundManager>(&sound)](float) {
        if (m) m->Music_sliderchange();
    });
    sound.sound->onValueChanged.AddListener([m = ty::Ref<SoundManager>(&sound)](float) {
        if (m) m->Sound_sliderchange();
    });

    // Vibration: the shown state is the button; tapping it switches to the other.
    row("VIBRATION", 12.0f);
    // Both vibration buttons have the same position and size, and the sound manager gets both
    // objects so that it can show one at a time. The one reading ON is bound to the operation that
    // switches vibration off, and the other way round.
    ty::Button& on = MakeButton(card, "VibrationON", "ON", glm::vec2(-25.0f, 12.0f), glm::vec2(140.0f, 60.0f),
                                color::kGreen, color::kWhite, 28);
    Bind(on, sound, "VibrationOFF_btn");
    ty::Button& off = MakeButton(card, "VibrationOFF", "OFF", glm::vec2(-25.0f, 12.0f), glm::vec2(140.0f, 60.0f),
                                 color::kSlate, color::kWhite, 28);
    Bind(off, sound, "VibrationON_btn");
    sound.VibrationON = &on.gameObject();
    sound.VibrationOFF = &off.gameObject();

    row("CONTROLS", -62.0f);
    const char* schemes[] = {"BUTTONS", "TILT", "WHEEL"};
    // The loop index is the value ChangeControles receives: 0 for BUTTONS, 1 for TILT and 2 for
    // WHEEL. Reordering the captions would therefore change what each button selects.
    for (int i = 0; i < 3; ++i) {
        ty::Button& b = MakeButton(card, "ControlButton" + std::to_string(i), schemes[i],
                                   glm::vec2(-215.0f + 215.0f * static_cast<float>(i), -132.0f), glm::vec2(190.0f, 70.0f),
                                   color::kSlate, color::kWhite, 26);
        // The chosen scheme: a filled bar under the button and a tick, where the keys' focus is a
        // ring round it; the two never look alike.
        ty::GameObject& mark = Element(b.gameObject(), "SelectedImagebg", glm::vec2(0.0f), glm::vec2(190.0f, 70.0f));
        Decal(mark, "SelectedBar", glm::vec2(0.0f, -31.0f), glm::vec2(150.0f, 8.0f), color::kGreen, 4.0f);
        ty::Image& tick = Decal(mark, "SelectedTick", glm::vec2(80.0f, 28.0f), glm::vec2(34.0f), color::kGreen, -1.0f);
        Label(tick.gameObject(), "SelectedTickText", "\u2713", glm::vec2(0.0f), glm::vec2(30.0f), 22, color::kWhite, true);
        // Added in the same order as the schemes, so mark i belongs to scheme i. The bar and the
        // tick are children of the mark, so showing or hiding that one object handles both.
        menu.SelectedImagebg.emplace_back(&mark);
        Bind(b, menu, "ChangeControles", i);
    }

    // Two switches on one row, each caption showing the state and a tap switching it: the
    // first-time hints in the levels, and the ghost truck of a level's best attempt.
    row("HINTS", -204.0f);
    // Makes a switch for one stored setting. The card is captured by reference, which is fine
    // because the lambda is called only inside this function; what must live longer is copied into
    // the click listener.
    const auto toggle = [&card](const std::string& name, float x, const keys::Key<int>& key, float y = -204.0f) {
        ty::Button& button = MakeButton(card, name, "", glm::vec2(x, y), glm::vec2(140.0f, 60.0f),
                                        color::kGreen, color::kWhite, 28);
        // Brings the caption and colour in line with the stored setting. It reads the setting
        // again on each call and keeps no state of its own, and it stops early if the button no
        // longer exists.
        auto show = [ref = ty::Ref<ty::Button>(button), key] {
            ty::Button* b = ref.TryGet();
            if (!b) return;
            const bool on = keys::Read(key) != 0;
            b->transform().GetChild(0)->gameObject().GetComponent<ty::Text>()->text = on ? "ON" : "OFF";
            b->gameObject().GetComponent<ty::Image>()->color = on ? color::kGreen : color::kSlate;
        };
        // Called once right away, because the button was made with an empty caption and a fixed
        // green colour.
        show();
        button.onClick.AddListener([show, key] {
            // Whatever is not 0 counts as on, and a tap stores exactly 0 or 1. The write must come
            // before show, which reads the stored value: from 1 the setting becomes 0, then the
            // button turns grey and says OFF.
            keys::Write(key, keys::Read(key) != 0 ? 0 : 1);
            show();
        });
    };
    toggle("HintsButton", -25.0f, keys::kHintsOn);
    // Beside vibration: the smoothed (anti-aliased) edges of the 3D view.
    Label(card, "AALabel", "AA", glm::vec2(125.0f, 12.0f), glm::vec2(120.0f, 44.0f), 28, color::kInk, true, kLeft);
    // Passes its own height of 12 to share the vibration row; the other two switches use the
    // default of -204.
    toggle("AntiAliasButton", 265.0f, keys::kAntiAliasOn, 12.0f);
    Label(card, "GHOSTLabel", "GHOST", glm::vec2(125.0f, -204.0f), glm::vec2(120.0f, 44.0f), 28, color::kInk, true, kLeft);
    toggle("GhostButton", 265.0f, keys::kGhostOn);

    // The clear background leaves only the text visible. At -266 and 56 high it covers -294 to
    // -238, just between the switches above, which end at -234, and the card's lower edge at -300.
    ty::Button& rate = MakeButton(card, "RateOnStoreButton", "\u2605  RATE US ON THE STORE", glm::vec2(0.0f, -266.0f),
                                  glm::vec2(440.0f, 56.0f), color::kClear, glm::vec4(0.85f, 0.55f, 0.0f, 1.0f), 26);
    Bind(rate, menu, "RateusButton");
}

void BuildRating(ty::GameObject& canvas, const MenuComponents& c) {
    MainMenu& menu = *c.mainMenu;
    Rate& rate = *c.rate;
    ty::GameObject& dialog = Dialog(canvas, "RateusPanel", "RATE US", glm::vec2(640.0f, 440.0f));
    menu.RateusPanel = &dialog;
    // The same dialog is stored in both components, because the cross closes it through the menu
    // while the stars and the two answers go to the rating component.
    rate.RatePanel = &dialog;
    Bind(CloseButton(dialog, "RateCloseButton"), menu, "HideRateusPanel");
    ty::GameObject& card = CardOf(dialog);
    Body(card, "Prompt", "Enjoying Truckyard? Tap the stars!", glm::vec2(0.0f, 105.0f), glm::vec2(540.0f, 50.0f), 28);

    // Both sprites must be set before the loop, which gives the grey one to each star.
    rate.starimg = CircleSprite("star", color::kAmber);
    rate.Starimggray = CircleSprite("star-grey", glm::vec4(0.80f, 0.82f, 0.87f, 1.0f));
    // The stars are 100 apart, from x -200 to 200. They share one object name, so they are told
    // apart by their place in the list and by the index bound to the click.
    for (int i = 0; i < 5; ++i) {
        ty::Button& star = MakeButton(card, "stars", "\u2605", glm::vec2(-200.0f + 100.0f * static_cast<float>(i), 15.0f),
                                      glm::vec2(84.0f), color::kWhite, color::kWhite, 50);
        star.gameObject().GetComponent<ty::Image>()->sprite = rate.Starimggray;
        // Kept in step with the bound index: element i is the star that calls Starsclick with i.
        rate.stars.emplace_back(&star.gameObject());
        Bind(star, rate, "Starsclick", i);
    }
    Answers(card, -130.0f, 80.0f,
            {{"NotNowButton", "NOT NOW", -135.0f, 230.0f, color::kSlate, color::kWhite, 30, &rate, "RateNO"},
             {"RateNowButton", "RATE NOW", 135.0f, 230.0f, color::kAmber, color::kInk, 30, &rate, "RateNow"}});
}

void BuildPrivacy(ty::GameObject& canvas, const MenuComponents& c) {
    MainMenu& menu = *c.mainMenu;
    ty::GameObject& dialog = Dialog(canvas, "privacyPolicyPanel", "PRIVACY POLICY", glm::vec2(780.0f, 480.0f));
    menu.privacyPolicyPanel = &dialog;
    Bind(CloseButton(dialog, "PrivacyCloseButton"), menu, "HidePrivacyPolicyPanel");
    ty::GameObject& card = CardOf(dialog);
    ty::Text& body = Body(card, "PolicyText",
                          "Your progress (coins, trucks, levels and settings) stays on this device. "
                          "To keep Truckyard free we show ads; our ad and analytics partners may use "
                          "your device's advertising identifier to show and measure them. "
                          "Read the full policy to learn more.",
                          glm::vec2(0.0f, 35.0f), glm::vec2(680.0f, 220.0f), 26);
    // Changed only for this text; the other dialog texts keep the alignment that Body gives them.
    body.alignment = ty::TextAnchor::MiddleCenter;
    // GOT IT and the cross run the same operation, so both ways out behave alike; the other button
    // is bound to PrivacyPolicy.
    Answers(card, -165.0f, 80.0f,
            {{"PrivacyReadButton", "READ FULL POLICY", -165.0f, 320.0f, color::kTeal, color::kWhite, 28, &menu,
              "PrivacyPolicy"},
             {"PrivacyOkButton", "GOT IT", 185.0f, 260.0f, color::kAmber, color::kInk, 30, &menu,
              "HidePrivacyPolicyPanel"}});
}

void BuildQuit(ty::GameObject& canvas, const MenuComponents& c) {
    MainMenu& menu = *c.mainMenu;
    // This dialog has no cross: it is left through NO or YES, or with the back key, which MenuBack
    // treats as NO. AddMenuKeys finds NoButton by its name to prefer it for the focus, so renaming
    // it loses that.
    ty::GameObject& dialog = Dialog(canvas, "QuitePanel", "QUIT GAME?", glm::vec2(580.0f, 360.0f));
    menu.QuitePanel = &dialog;
    ty::GameObject& card = CardOf(dialog);
    Body(card, "Question", "Leaving already? Your progress is saved.", glm::vec2(0.0f, 45.0f), glm::vec2(500.0f, 80.0f), 28);
    Answers(card, -95.0f, 84.0f,
            {{"NoButton", "NO", -120.0f, 210.0f, color::kGreen, color::kWhite, 34, &menu, "No"},
             {"YesButton", "YES", 120.0f, 210.0f, color::kRed, color::kWhite, 34, &menu, "Yes"}});
}

void BuildLoading(ty::GameObject& canvas, const MenuComponents& c) {
    MainMenu& menu = *c.mainMenu;
    ty::GameObject& panel = Fill(canvas, "loadingPanel");
    Paint(panel, color::kNight);  // blocks every tap while the level loads
    menu.loadingPanel = &panel;
    Decal(panel, "Stripe", glm::vec2(0.0f, 60.0f), glm::vec2(1280.0f, 140.0f), glm::vec4(0.11f, 0.15f, 0.25f, 1.0f));
    Label(panel, "Title", "LOADING", glm::vec2(0.0f, 60.0f), glm::vec2(800.0f, 110.0f), 92, color::kWhite, true);
    Label(panel, "Tip", "Tip: small steering corrections early beat big ones late.", glm::vec2(0.0f, -60.0f),
          glm::vec2(900.0f, 40.0f), 26, color::kAmber);
    // Starts at 0. Turning off the raycast target and hiding the handle make an ordinary slider
    // serve as a display.
    ty::Slider& bar = MakeSlider(panel, "loadingSlider", glm::vec2(0.0f, -150.0f), glm::vec2(640.0f, 60.0f),
                                 color::kAmber, 0.0f);
    bar.gameObject().GetComponent<ty::Image>()->raycastTarget = false;
    // A progress bar has no knob.
    bar.handleRect->gameObject().SetActive(false);
    menu.loadingSlider = &bar;
    // The menu lends its loading screen to level selection.
    c.levels->loadingPanel = &panel;
    // Both components now point at one bar and one panel, so a load started from either shows the
    // same screen. MenuBack tests that panel first and ignores the back key while it is open.
    c.levels->loadingSlider = &bar;
}

void BuildMessage(ty::GameObject& canvas, const MenuComponents& c) {
    MainMenu& menu = *c.mainMenu;
    ty::GameObject& panel = Element(canvas, "MessagePanel", glm::vec2(220.0f, -180.0f), glm::vec2(620.0f, 84.0f));
    // Lets taps pass through the strip's background to the controls it covers. The radius of 42 is
    // half the height, giving round ends.
    Paint(panel, glm::vec4(0.05f, 0.07f, 0.13f, 0.92f), 42.0f).raycastTarget = false;
    Decal(panel, "Accent", glm::vec2(-270.0f, 0.0f), glm::vec2(20.0f), color::kAmber, -1.0f);
    menu.message_txt = &Label(panel, "message_txt", "", glm::vec2(0.0f, 0.0f), glm::vec2(500.0f, 64.0f), 30,
                              color::kWhite, true);
    menu.MessagePanel = &panel;
    // Over the level grid it sits on the grid's axis; over the garage, beside the truck's price.
    auto& place = panel.AddComponent<MessagePlacement>();
    // Copied from the menu here, so the level panel must already be built; before that the menu's
    // reference would still be unset.
    place.levelSelection = menu.levelSelectionPanel;
    place.overLevels = glm::vec2(0.0f, -180.0f);
    // The same position the panel was created with, so it is already right when the level screen
    // is not open.
    place.elsewhere = glm::vec2(220.0f, -180.0f);
}

}  // namespace

// The components in c must all be present, since the builders use them without checking. Each
// builder also has to store its panel in the menu, because the loop that hides the panels uses
// those references directly.
void BuildMenuPanels(ty::GameObject& canvas, const MenuComponents& c,
                     const std::vector<content::LevelSetting>& levelSettings) {
    const int levelCount = static_cast<int>(levelSettings.size());
    // Sibling order is drawing order: screens first, dialogs over them, the loading screen and
    // the message on top.
    BuildMainPanel(canvas, c);
    BuildGaragePanel(canvas, c);
    BuildModePanel(canvas, c, levelCount);
    BuildLevelPanel(canvas, c, levelSettings);
    BuildSettings(canvas, c);
    BuildRating(canvas, c);
    BuildPrivacy(canvas, c);
    BuildQuit(canvas, c);
    BuildLoading(canvas, c);
    BuildMessage(canvas, c);

    // The menu opens on the main panel.
    for (ty::GameObject* hidden : {c.mainMenu->truckselectionPanel.TryGet(), c.mainMenu->modeSelectionPanel.TryGet(),
                                   c.mainMenu->levelSelectionPanel.TryGet(), c.mainMenu->SettingsPanel.TryGet(),
                                   c.mainMenu->RateusPanel.TryGet(), c.mainMenu->privacyPolicyPanel.TryGet(),
                                   c.mainMenu->QuitePanel.TryGet(), c.mainMenu->loadingPanel.TryGet(),
                                   c.mainMenu->MessagePanel.TryGet()})
        hidden->SetActive(false);
    // Runs last because it searches the finished canvas for the preferred controls by name; one
    // added afterwards would not be found.
    AddMenuKeys(canvas, *c.mainMenu);
}

}  // namespace scenes::menu
