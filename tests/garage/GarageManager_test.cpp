/*
 * Runs the truck garage inside a loaded menu scene and checks what a player would see, own or pay.
 * Button handlers are called directly, and results are read back from labels, PlayerPrefs, the
 * cash balance and the log. The carousel tests start a presentation, run the clock past its end
 * and compare truck positions and headings with the garage's places. One group reads the
 * preference file at each rename, to see what a kill at that moment would leave behind.
 */
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "level_objects/WheelRotation.h"
#include "platform/core/Inspector.h"
#include "platform/storage/CrashSafeFile.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/MenuSceneFixture.h"

namespace tytest {
namespace {

class GarageTest : public MenuSceneTest {
protected:
    // The button's caption is the text on the first child of its image, so a change in child order
    // breaks this lookup.
    std::string Caption() { return garage().equipButtonImg->transform().GetChild(0)->gameObject().GetComponent<ty::Text>()->text; }
    // Reads the counter through the inspector's text form and parses it. It accumulates, so tests
    // compare the difference around one presentation.
    int StopCalls() {
        return std::stoi(ty::Inspector::Find("GarageManager")->FindField("stopWheelRotationCalls")->getText(&garage()));
    }
    glm::vec3 TruckPos(int k) { return garage().truckSpecs[static_cast<size_t>(k)].Truck->transform().position(); }
    glm::vec3 PlacePos(int p) { return garage().startPosition[static_cast<size_t>(p)]->position(); }
    // Selects a truck without paging; updateLocks must follow, because it brings the caption in
    // line with the new index.
    void Show(int truck) {
        garage().selectedTruck = truck;
        garage().updateLocks();
    }
};

TEST_F(GarageTest, FreshStoreShowsTruckZeroSelectedAndFree) {
    ASSERT_EQ(garage().truckSpecs.size(), 8u);
    EXPECT_EQ(Caption(), "Selected");
    EXPECT_EQ(garage().price->text, "0");
    EXPECT_EQ(garage().truckName->text, garage().truckSpecs[0].truckName);
    EXPECT_EQ(ty::PlayerPrefs::GetString("truck0"), "unlocked");
    EXPECT_FLOAT_EQ(garage().speed->value(), garage().truckSpecs[0].speed);
    EXPECT_FLOAT_EQ(garage().stability->value(), garage().truckSpecs[0].stability);
}

TEST_F(GarageTest, PagingWrapsForwardButNotBackward) {
    // Previous at truck 0 stays at 0 instead of going to truck 7.
    garage().OnPreviousButtonClicked();
    EXPECT_EQ(garage().selectedTruck, 0);
    EXPECT_TRUE(Logged("truck count 8"));
    for (int i = 1; i < 8; ++i) {
        garage().OnNextButtonClicked();
        EXPECT_EQ(garage().selectedTruck, i);
        EXPECT_EQ(garage().truckName->text, garage().truckSpecs[static_cast<size_t>(i)].truckName);
        EXPECT_EQ(Caption(), "Buy");
        EXPECT_EQ(garage().price->text, std::to_string(garage().truckSpecs[static_cast<size_t>(i)].price));
    }
    // The eighth press steps on from truck 7 and wraps to 0.
    garage().OnNextButtonClicked();
    EXPECT_EQ(garage().selectedTruck, 0);
    EXPECT_EQ(Caption(), "Selected");
}

TEST_F(GarageTest, BuyingNeedsTheFullPriceAndAnExactBalanceLeavesZero) {
    garage().OnNextButtonClicked();
    garage().OnNextButtonClicked();
    garage().OnNextButtonClicked();  // truck 3
    const int price = garage().truckSpecs[3].price;
    ASSERT_GT(price, 0);
    // One coin short of the price, so the refusal is tested at its exact boundary.
    CashManager::Instance->CashCredit(price - 1);

    garage().Equiped();
    EXPECT_EQ(menu().message_txt->text, "Not have enough coins");
    EXPECT_TRUE(menu().MessagePanel->activeSelf());
    EXPECT_EQ(CashManager::Instance->CheckCash(), price - 1);
    EXPECT_EQ(ty::PlayerPrefs::GetString("truck3"), "");
    EXPECT_EQ(Caption(), "Buy");

    // The balance now equals the price: the purchase must go through and leave 0.
    CashManager::Instance->CashCredit(1);
    garage().Equiped();
    EXPECT_EQ(menu().message_txt->text, "Purchase Complete");
    EXPECT_EQ(CashManager::Instance->CheckCash(), 0);
    for (auto& label : menu().coinsamount) EXPECT_EQ(label->text, "0");
    EXPECT_EQ(ty::PlayerPrefs::GetString("truck3"), "unlocked");
    EXPECT_EQ(Caption(), "Select");
    EXPECT_EQ(garage().price->text, std::to_string(price));  // until the next view
    EXPECT_EQ(ty::PlayerPrefs::GetInt("selectedtruck"), 0);    // bought, not equipped

    // The first press only bought the truck. With the selection screen open, a second press equips
    // it and moves on to mode selection.
    menu().ShowTruckSelection();
    garage().Equiped();
    EXPECT_EQ(ty::PlayerPrefs::GetInt("selectedtruck"), 3);
    EXPECT_TRUE(menu().modeSelectionPanel->activeSelf());
    EXPECT_FALSE(menu().truckselectionPanel->activeSelf());
    EXPECT_EQ(Caption(), "Selected");
    // Equipping a newly bought truck goes on without the ad line that pressing an already selected
    // truck logs.
    EXPECT_FALSE(Logged("ADCalling.MapPanel"));
    EXPECT_TRUE(Logged("selected"));
}

// What the preference file holds right after each rename: the state a kill at that moment leaves.
std::vector<std::map<std::string, ty::PrefStore::Value>> g_onDisk;
// Rename observer: reads the file back from disk, not from memory. A file that can't be read adds
// no entry, so the test must also check that something was recorded.
void RecordOnDisk(const std::string& path) {
    std::map<std::string, ty::PrefStore::Value> values;
    std::string error;
    if (ty::PrefStore::ReadFile(path, values, error)) g_onDisk.push_back(std::move(values));
}

// A kill at any rename during a purchase leaves the coins and the truck together: both before the
// purchase or both after it.
TEST_F(GarageTest, AKillAtAnyRenameOfAPurchaseKeepsTheCoinsAndTheTruckTogether) {
    for (int i = 0; i < 4; ++i) garage().OnNextButtonClicked();  // truck 4
    const int price = garage().truckSpecs[4].price;
    // The 7 spare coins give the two valid states different balances: price + 7 without the truck,
    // 7 with it.
    CashManager::Instance->CashCredit(price + 7);
    // Saved before the observer is set, so the credit is already on disk and only the purchase's
    // own renames are recorded.
    ASSERT_TRUE(ty::PlayerPrefs::Save());

    g_onDisk.clear();
    ty::SetRenameObserver(&RecordOnDisk);
    garage().Equiped();
    // Removed at once, so that no later save adds to the global list.
    ty::SetRenameObserver(nullptr);
    ASSERT_EQ(menu().message_txt->text, "Purchase Complete");
    ASSERT_FALSE(g_onDisk.empty());
    EXPECT_EQ(g_onDisk.size(), 1u) << "the purchase reached the disk in more than one save";
    for (size_t k = 0; k < g_onDisk.size(); ++k) {
        const auto& v = g_onDisk[k];
        const auto coins = v.find("coins");
        const auto truck = v.find("truck4");
        ASSERT_NE(coins, v.end()) << "rename " << k + 1;
        // A missing key and a value other than "unlocked" both count as not owned.
        const bool owned = truck != v.end() && truck->second == ty::PrefStore::Value(std::string("unlocked"));
        const int32_t have = std::get<int32_t>(coins->second);
        EXPECT_EQ(have, owned ? 7 : price + 7) << "rename " << k + 1 << ": coins and ownership disagree";
    }
    EXPECT_EQ(g_onDisk.back().at("coins"), ty::PrefStore::Value(int32_t{7}));
}

TEST_F(GarageTest, PressingSelectedOpensModeSelectionWithItsAdRuleAndWritesNothing) {
    menu().ShowTruckSelection();
    // The snapshot follows the screen change, so only writes made by the press itself can show up
    // as a difference.
    const auto before = store.values();
    garage().Equiped();
    EXPECT_TRUE(menu().modeSelectionPanel->activeSelf());
    EXPECT_TRUE(Logged("ADCalling.MapPanel"));
    EXPECT_EQ(store.values(), before);
}

TEST_F(GarageTest, AValueOtherThanUnlockedDoesNotOwnATruck) {
    // Neither a different capital letter nor the longer key truck12 may count as owning truck 2.
    ty::PlayerPrefs::SetString("truck2", "Unlocked");
    ty::PlayerPrefs::SetString("truck12", "unlocked");
    Show(2);
    EXPECT_EQ(Caption(), "Buy");
}

// --- carousel ---

TEST_F(GarageTest, PresentingTruckFiveMovesEveryTruckToItsPlace) {
    garage().MoveTruckTowardStartpoint(5);
    // truckMovementSpeed is used as a duration in seconds; the extra 0.1 s carries the clock past
    // the end of the drive.
    Simulate(garage().truckMovementSpeed + 0.1f);
    for (int k = 0; k < 8; ++k)
        EXPECT_LT(glm::distance(TruckPos(k), PlacePos(GarageManager::PlaceOf(k, 5))), 1e-3f) << "truck " << k;
    // The presented truck stands at place 0 and the others follow in a ring: truck 0 is at (0 - 5
    // + 8) % 8 = 3, truck 4 at 7.
    EXPECT_EQ(GarageManager::PlaceOf(5, 5), 0);
    EXPECT_EQ(GarageManager::PlaceOf(0, 5), 3);
    EXPECT_EQ(GarageManager::PlaceOf(4, 5), 7);
}

// A catalogue shorter than the eight places: every presentation moves the trucks there are,
// paging walks through them, and the drive still ends (Next is usable again).
TEST_F(GarageTest, OneOrSevenTrucksArePresentedWithoutReadingPastTheList) {
    for (size_t count : {size_t(1), size_t(7)}) {
        SCOPED_TRACE(count);
        // A fresh menu for each count: growing the one-truck list to 7 with resize would add empty
        // entries, not real trucks.
        ReloadMenu();
        garage().truckSpecs.resize(count);
        for (int i = 0; i < static_cast<int>(count); ++i) {
            ASSERT_NO_THROW(garage().MoveTruckTowardStartpoint(i)) << "truck " << i;
            Simulate(garage().truckMovementSpeed + 0.1f);
            for (int k = 0; k < static_cast<int>(count); ++k)
                EXPECT_LT(glm::distance(TruckPos(k), PlacePos(GarageManager::PlaceOf(k, i))), 1e-3f)
                    << "truck " << k << " presenting " << i;
            EXPECT_TRUE(garage().nextButton->interactable()) << "presenting " << i;
        }
        garage().selectedTruck = 0;
        // As many presses as there are trucks: with 7 the index runs 1 to 6 and then back to 0.
        for (size_t n = 1; n <= count; ++n) ASSERT_NO_THROW(garage().OnNextButtonClicked());
        EXPECT_EQ(garage().selectedTruck, 0);  // wrapped after the last truck there is
        Simulate(3.5f);
    }
}

TEST_F(GarageTest, WheelsSpinAndNextIsLockedOnlyWhileTheTrucksDrive) {
    garage().MoveTruckTowardStartpoint(1);
    Step();
    EXPECT_FALSE(garage().nextButton->interactable());
    auto wheels = ty::FindObjectsOfType<WheelRotation>();
    ASSERT_FALSE(wheels.empty());
    for (WheelRotation* w : wheels) EXPECT_TRUE(w->IsRotateWheel);
    Simulate(garage().truckMovementSpeed + 0.1f);
    EXPECT_TRUE(garage().nextButton->interactable());
    for (WheelRotation* w : ty::FindObjectsOfType<WheelRotation>()) EXPECT_FALSE(w->IsRotateWheel);
}

TEST_F(GarageTest, EachPresentationEndsWithItsNumberOfStopCalls) {
    // Stop calls by presented truck: presenting truck 3, for example, must raise the counter by 3.
    // The numbers differ between presentations, so a change to one of them needs its entry here
    // changed too.
    const int expected[8] = {1, 2, 2, 3, 3, 3, 3, 2};
    for (int i = 0; i < 8; ++i) {
        const int before = StopCalls();
        garage().MoveTruckTowardStartpoint(i);
        Simulate(garage().truckMovementSpeed + 0.1f);
        EXPECT_EQ(StopCalls() - before, expected[i]) << "presentation " << i;
    }
    const int before = StopCalls();
    // Index 8 is one past the last truck and must cause no stop call.
    garage().MoveTruckTowardStartpoint(8);
    Simulate(1.0f);
    EXPECT_EQ(StopCalls(), before);
}

TEST_F(GarageTest, PresentingTruckZeroJumpsTruckTwoWhileTheOthersDrive) {
    // Presenting truck 3 first moves the trucks away from the places they take for truck 0, so a
    // jump and a drive can be told apart.
    garage().MoveTruckTowardStartpoint(3);
    Simulate(garage().truckMovementSpeed + 0.1f);
    garage().MoveTruckTowardStartpoint(0);
    Step();
    // After one step truck 2 is already there, while truck 0 still has over half a unit to go.
    EXPECT_LT(glm::distance(TruckPos(2), PlacePos(2)), 1e-3f);
    EXPECT_GT(glm::distance(TruckPos(0), PlacePos(0)), 0.5f);
}

TEST_F(GarageTest, RotationsFollowThePresentationTable) {
    // Give every place its own heading so the copied rotations can be told apart.
    for (int p = 0; p < 8; ++p)
        garage().startPosition[static_cast<size_t>(p)]->SetEulerAngles(glm::vec3(0.0f, 10.0f * static_cast<float>(p), 0.0f));
    const auto yaw = [&](int k) { return ty::EulerFromQuat(garage().truckSpecs[static_cast<size_t>(k)].Truck->transform().rotation()).y; };

    garage().MoveTruckTowardStartpoint(2);
    // Headings are 10 degrees times the place, so 20 means truck 0 copied place 2's rotation. No
    // time has passed: these copies happen within the call.
    EXPECT_NEAR(yaw(0), 20.0f, 1e-3f);
    EXPECT_NEAR(yaw(1), 30.0f, 1e-3f);
    EXPECT_NEAR(yaw(2), 0.0f, 1e-3f);
    EXPECT_NEAR(yaw(3), 10.0f, 1e-3f);
    // Kept because presentation 6 must not change truck 5's heading at the call.
    const float truck5 = yaw(5);

    // Presentation 6: trucks 0, 2 and 3 at once; truck 1 turns over 3 s to place 0's heading.
    garage().MoveTruckTowardStartpoint(6);
    EXPECT_NEAR(yaw(0), 10.0f, 1e-3f);
    EXPECT_NEAR(yaw(2), 30.0f, 1e-3f);
    EXPECT_NEAR(yaw(3), 0.0f, 1e-3f);
    EXPECT_NEAR(yaw(5), truck5, 1e-3f);
    Simulate(1.5f);
    // Halfway through the turn from 30 to 0 degrees; the wide range rules out a jump to either end
    // without fixing the easing.
    EXPECT_GT(yaw(1), 1.0f);
    EXPECT_LT(yaw(1), 29.0f);
    Simulate(1.7f);
    const float y1 = yaw(1);
    // A heading just below zero can be reported as nearly 360, so both sides of 0 are accepted.
    EXPECT_TRUE(y1 < 1e-2f || y1 > 360.0f - 1e-2f) << y1;
}

TEST_F(GarageTest, StopShakesTheGarageCameraAndItSettlesBack) {
    const glm::vec3 home = menu().GarageCam->transform().localPosition();
    garage().StopWheelRotation();
    Simulate(0.1f);
    // 0.1 s after the stop the camera must be back at its local position, so a shake leaves no
    // lasting offset.
    EXPECT_LT(glm::distance(menu().GarageCam->transform().localPosition(), home), 1e-4f);
    EXPECT_EQ(ty::Log::errorCount(), 0u);
}

TEST_F(GarageTest, WithoutAnEngineSoundThePresentationRunsSilently) {
    // Cleared before the presentation starts: the drive must still finish, with no error logged.
    garage().startEngineSound = nullptr;
    garage().MoveTruckTowardStartpoint(4);
    Simulate(garage().truckMovementSpeed + 0.1f);
    EXPECT_LT(glm::distance(TruckPos(4), PlacePos(0)), 1e-3f);
    EXPECT_EQ(ty::Log::errorCount(), 0u);
}

}  // namespace
}  // namespace tytest
