// Every scene at the window shapes players use, 4:3 to 21:9 and 800x600 to 2560x1440: each
// visible control and label stays on screen and clear of the others, in each state of the level
// HUD and on each menu panel; on the level's pause, fail and complete screens the ads those
// screens show (banner and second rectangle) cover nothing the screen needs.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ads/Downloader.h"
#include "frontend/MainMenu.h"
#include "level_play/GameManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "scenes/level/LevelLookup.h"
#include "support/LayoutCheck.h"
#include "support/RealLevelScene.h"

namespace tytest {
namespace {

// Each test brings a scene into one state after another, and AtEveryScreen then steps the window
// through these sizes and runs the layout check at each. The state is set up once and not rebuilt
// per size, so the check also covers a live resize. The tutorial test reuses the sizes and the
// frame helper but measures the ring itself. After each sweep the window goes back to 1280x720, so
// every state is opened at the same size.
const glm::ivec2 kScreens[] = {{800, 600},   {1024, 768},  {1280, 720},  {1280, 800},
                               {1920, 1080}, {2560, 1440}, {2560, 1080}, {3440, 1440}};

// The ad slots shown now (their house pictures stand where the networks' views do, at least as
// large) against what the screen needs, seen or under the screen's shade.
std::string AdProblems(const std::vector<ty::GameObject*>& needed) {
    std::string problems;
    Downloader* d = Downloader::Instance.TryGet();
    if (!d) return "";
    for (ty::Image* ad : {d->Banner.TryGet(), d->Rect1Image.TryGet()}) {
        if (!ad || !ad->gameObject().activeInHierarchy()) continue;
        const ty::UiRect a = ty::RectTransform::ScreenRectOf(ad->gameObject());
        for (ty::GameObject* go : needed) {
            if (!go || !go->activeInHierarchy()) continue;
            const ty::UiRect b = ty::RectTransform::ScreenRectOf(*go);
            const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
            if (hi.x - lo.x > 1.0f && hi.y - lo.y > 1.0f)
                problems += ad->gameObject().name() + " covers " + go->name() + "\n";
        }
    }
    return problems;
}

// Shows the level screens' ad slots (as their hooks do when nothing has loaded).
void ShowScreenAds(bool on) {
    Downloader& d = *Downloader::Instance;
    d.Banner->gameObject().SetActive(on);
    d.Rect1Image->gameObject().SetActive(on);
}

class LayoutTest : public RealLevelScene {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.0f / 60.0f);
    }
    // Runs `check` at every window size; the state is set up once before.
    void AtEveryScreen(const std::string& state, const std::vector<ty::GameObject*>& extra = {},
                       const std::vector<ty::GameObject*>& needed = {}) {
        for (const glm::ivec2 s : kScreens) {
            ty::Input::SetScreenSize(s.x, s.y);
            Frames(1);
            EXPECT_EQ(LayoutProblems(extra), "") << state << " at " << s.x << "x" << s.y;
            EXPECT_EQ(AdProblems(needed), "") << state << " at " << s.x << "x" << s.y;
        }
        ty::Input::SetScreenSize(1280, 720);
        Frames(1);
    }
};

TEST_F(LayoutTest, TheLevelHudAndItsScreens) {
    GameManager& gm = *GameManager::Instance;
    ty::GameObject* cards[] = {&gm.pausePanel->transform().GetChild(0)->gameObject(),
                               &gm.levelFailPanel->transform().GetChild(0)->gameObject(),
                               &gm.levelCompletePanel->transform().GetChild(0)->gameObject()};
    const std::vector<ty::GameObject*> extra = {gm.ReverseCam.TryGet(), gm.messageBox.TryGet(), cards[0], cards[1],
                                                cards[2]};
    ASSERT_TRUE(gm.off_engine->activeInHierarchy()) << "the level starts with the engine off";
    AtEveryScreen("driving, engine off", extra);

    gm.TurnEngineOnandOff();
    gm.gearScrollbar->SetValue(1.0f);
    Frames(2);
    ASSERT_TRUE(gm.ReverseCam->activeInHierarchy());
    AtEveryScreen("reversing", extra);
    gm.gearScrollbar->SetValue(0.0f);

    // The parking gauge, the truck just short of the bay with the pad's first-time hint up.
    {
        ty::Transform& truck = scenes::level::DrivenTruck(gm)->transform();
        const glm::vec3 from = truck.position();
        const glm::quat turned = truck.rotation();
        ty::Transform& pad = scenes::level::FinishPad(gm)->transform();
        truck.SetPosition(pad.position() - pad.forward() * 14.0f + glm::vec3(0.0f, 0.1f, 0.0f));
        truck.SetRotation(pad.rotation());
        Frames(2);
        ty::GameObject& guide = gm.gamePlayPanel->transform().Find("ParkingGuide")->gameObject();
        ASSERT_TRUE(guide.activeSelf());
        AtEveryScreen("parking, with the gauge", {&guide});
        truck.SetPosition(from);
        truck.SetRotation(turned);
        Frames(2);
    }

    ty::GameObject* levelBadge = gm.levelNumber->transform().parent() ? &gm.levelNumber->transform().parent()->gameObject() : nullptr;
    ty::GameObject* lives = gm.lifeCoutnTruck[0]->transform().parent() ? &gm.lifeCoutnTruck[0]->transform().parent()->gameObject() : nullptr;
    ty::GameObject* pauseButton = ty::Engine::Current().FindObjectByName("pauseButton");
    ASSERT_TRUE(levelBadge && lives && pauseButton);
    // What the pause and fail screens need: their card and the message box over it, and the HUD's
    // level number, lives and pause button under the shade.
    const std::vector<ty::GameObject*> hud = {levelBadge, lives, pauseButton, gm.messageBox.TryGet()};
    auto needing = [&](ty::GameObject* card) {
        std::vector<ty::GameObject*> n = hud;
        n.push_back(card);
        return n;
    };

    gm.Pause();
    ShowScreenAds(true);
    Frames(1);
    AtEveryScreen("paused", extra, needing(cards[0]));
    ShowScreenAds(false);
    gm.Resume();

    gm.ShowMessageBox("Be carefull!");
    gm.levelFailPanel->SetActive(true);
    ShowScreenAds(true);
    Frames(1);
    AtEveryScreen("failed, with the warning", extra, needing(cards[1]));
    gm.levelFailPanel->SetActive(false);

    gm.levelCompletePanel->SetActive(true);
    gm.gamePlayPanel->SetActive(false);
    Frames(1);
    AtEveryScreen("complete", extra, {cards[2]});
    ShowScreenAds(false);
}

TEST_F(LayoutTest, EveryMenuPanel) {
    // Replaces the level scene that the fixture loaded with the main menu.
    ty::SceneManager::LoadScene(1);
    Frames(4);
    ASSERT_TRUE(MainMenu::instance);
    MainMenu& m = *MainMenu::instance;
    // Each entry pairs the name used in failure messages with the call that opens the state from
    // the main panel.
    const std::vector<std::pair<const char*, std::function<void()>>> states = {
        {"main", [] {}},
        {"garage", [&] { m.ShowTruckSelection(); }},
        {"mode selection", [&] { m.ShowModeSelection(); }},
        {"level selection", [&] { m.ShowLevelSelectionPanel(); }},
        {"settings", [&] { m.ShowSettignsPanel(); }},
        {"rating", [&] { m.ShowRateusPanel(); }},
        {"privacy", [&] { m.ShowPrivacyPolicyPanel(); }},
        {"quit", [&] { m.Quit(); }},
        // The garage's messages, over the garage.
        {"message", [&] {
             m.ShowTruckSelection();
             m.ShowMessage("Not have enough coins");
         }},
    };
    for (const auto& [name, open] : states) {
        open();
        Frames(2);
        AtEveryScreen(name);
        // Puts the menu back to the main panel alone, whichever panels the opener touched, so no
        // state depends on the one before it. A new panel has to join this list, or it would stay
        // open over the states that follow.
        for (const ty::Ref<ty::GameObject>& p : {m.truckselectionPanel, m.modeSelectionPanel, m.levelSelectionPanel,
                                                 m.SettingsPanel, m.RateusPanel, m.privacyPolicyPanel, m.QuitePanel,
                                                 m.MessagePanel})
            p->SetActive(false);
        m.MainPanel->SetActive(true);
    }
}

}  // namespace
}  // namespace tytest

#include "frontend/TutorialScript.h"

namespace tytest {
namespace {

// The step counter is static and keeps its value from earlier tests in the same process. The
// constructor runs before SetUp, so the counter is already cleared when the fixture sets up the
// scene.
class TutorialLayoutTest : public LayoutTest {
protected:
    TutorialLayoutTest() {
        level = 0;
        TutorialScript::count = 0;  // a fresh run of the program
    }
};

// The ring of each tutorial step stays whole on screen, round its control, at every shape.
TEST_F(TutorialLayoutTest, TheRingOfEveryStepStaysInsideTheScreen) {
    TutorialScript& t = *TutorialScript::instance;
    for (int step = 1; step <= 3; ++step) {
        // The count is 1 once the scene is up, 2 after the start button and 3 after the pause
        // button; the assert stops the test if the script and the loop fall out of step.
        ASSERT_EQ(TutorialScript::count, step);
        for (const glm::ivec2 s : kScreens) {
            ty::Input::SetScreenSize(s.x, s.y);
            Frames(1);
            const ty::UiRect r = ty::RectTransform::ScreenRectOf(*t.circleImage);
            // Half a pixel of slack absorbs rounding: on an 800 wide screen a right edge at 800.5
            // passes and one at 801 fails.
            EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= s.x + 0.5f && r.max.y <= s.y + 0.5f)
                << "step " << step << " at " << s.x << "x" << s.y;
        }
        ty::Input::SetScreenSize(1280, 720);
        Frames(1);
        // These calls move the tutorial on; step 3 needs none, as the loop ends there.
        if (step == 1) t.OnStartButtonClicked();
        if (step == 2) t.ActivePauseButton();
        Frames(1);
    }
}

}  // namespace
}  // namespace tytest
