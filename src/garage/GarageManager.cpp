/*
 * Runs the truck shop and its moving display. Paging changes selectedTruck and calls ViewTruck,
 * which refreshes ownership, fills the labels and sliders and starts the carousel. The carousel
 * disables the next button, and the completion callback of a flagged truck's move enables it
 * again. Ownership and the equipped truck live in the preferences, while the equip button's
 * caption, rewritten by updateLocks, decides what a press does. MainMenu must exist before a
 * carousel move completes or the equip button is pressed.
 */
#include "garage/GarageManager.h"

#include <algorithm>

#include <array>
#include <cmath>

#include <glm/glm.hpp>

#include "ads/ADCalling.h"
#include "frontend/MainMenu.h"
#include "level_objects/WheelRotation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progress/CashManager.h"
#include "progress/PrefKeys.h"

namespace {

constexpr int kCarouselTrucks = 8;

// Per presentation: which trucks' moves end the drive (StopWheelRotation), and which places'
// rotations trucks 0..3 take at once (-1: not set here).
struct Presentation {
    // Flags may name trucks a short catalogue lacks; those are never visited by the move loop.
    std::array<bool, kCarouselTrucks> stopsWheels;
    std::array<int, 4> rotationFrom;
    bool turnTruck1 = false;  // truck 1 turns over 3 s to place 0's rotation instead
};

// Row i is used when truck i is presented. Each row flags truck min(i, 3), which exists whenever
// row i can be reached, so at least one move ends the drive and frees the next button. Rows 0 to 2
// take rotations from place (k - i + 4) % 4: in row 1, truck 0 takes place 3's. From row 3 on the
// rotations no longer change, and truck 1 is left at -1 because it turns by tween.
constexpr Presentation kPresentations[kCarouselTrucks] = {
    {{true, false, false, false, false, false, false, false}, {0, 1, 2, 3}, false},
    {{false, true, false, false, true, false, false, false}, {3, 0, 1, 2}, false},
    {{false, false, true, false, false, true, false, false}, {2, 3, 0, 1}, false},
    {{false, false, false, true, false, false, true, true}, {1, -1, 3, 0}, true},
    {{false, false, false, true, false, false, true, true}, {1, -1, 3, 0}, true},
    {{false, false, false, true, false, false, true, true}, {1, -1, 3, 0}, true},
    {{false, false, false, true, false, false, true, true}, {1, -1, 3, 0}, true},
    {{false, false, false, true, false, false, false, true}, {1, -1, 3, 0}, true},
};

constexpr float kTruck1TurnSeconds = 3.0f;

}  // namespace

void GarageManager::Start() {
    instance = this;
    ViewTruck();
}

void GarageManager::ViewTruck() {
    ty::Log::Info("truck count " + std::to_string(truckSpecs.size()));
    // Has to precede the price label: it zeroes the price of an owned truck, so the label then
    // reads 0.
    updateLocks();
    if (selectedTruck >= 0 && selectedTruck < static_cast<int>(truckSpecs.size())) {
        const TruckSpecs& t = truckSpecs[static_cast<size_t>(selectedTruck)];
        MoveTruckTowardStartpoint(selectedTruck);
        truckName->text = t.truckName;
        price->text = std::to_string(t.price);
        speed->SetValue(t.speed);
        acceleration->SetValue(t.acceleration);
        controle->SetValue(t.controle);
        stability->SetValue(t.stability);
    }
    updateLocks();
}

void GarageManager::OnNextButtonClicked() {
    // The size is cast before subtracting, so an empty catalogue gives -1 and the index goes to 0
    // instead of running past an unsigned wraparound. With eight trucks, 7 goes to 0.
    if (selectedTruck >= static_cast<int>(truckSpecs.size()) - 1) selectedTruck = 0;
    else ++selectedTruck;
    ViewTruck();
}

void GarageManager::OnPreviousButtonClicked() {
    // Stops at truck 0 without wrapping; the view is still rebuilt, so the drive plays again.
    if (selectedTruck > 0) --selectedTruck;
    ViewTruck();
}

// Returns the live string of the Text on the button's first child, so assigning to it changes the
// caption. The button must keep that label as child 0.
std::string& GarageManager::CaptionLabel() const {
    return equipButtonImg->transform().GetChild(0)->gameObject().GetComponent<ty::Text>()->text;
}

void GarageManager::updateLocks() {
    // Written on each refresh, so truck 0 counts as owned even with an empty store.
    keys::Write(keys::TruckKey(0), keys::kTruckUnlocked);
    const std::string owned = keys::Read(keys::TruckKey(selectedTruck));
    std::string caption;
    if (owned == keys::kTruckUnlocked) {
        // An index outside the catalogue has no price to zero (the view shows nothing for it).
        if (selectedTruck >= 0 && selectedTruck < static_cast<int>(truckSpecs.size()))
            truckSpecs[static_cast<size_t>(selectedTruck)].price = 0;
        // Owned trucks read as selected only when they match the stored choice, not merely because
        // they are on display.
        caption = keys::Read(keys::kSelectedTruck) == selectedTruck ? selected : select;
    } else {
        caption = buy;
    }
    CaptionLabel() = caption;
}

// Branches on the caption text, so select, selected and buy must stay distinct; if two were equal,
// the earlier branch would win.
void GarageManager::Equiped() {
    const std::string caption = CaptionLabel();
    if (caption == selected) {
        MainMenu::instance->ShowModeSelection();
        ADCalling::Instance->MapPanel();
    } else if (caption == select) {
        ty::Log::Info("selected");
        // Stored before updateLocks, which compares against it to switch the caption to selected.
        keys::Write(keys::kSelectedTruck, selectedTruck);
        MainMenu::instance->ShowModeSelection();
        updateLocks();
    } else if (caption == buy) {
        TryToBuy();
        // After a purchase the truck reads as owned and the caption leaves buy; after a refusal it
        // stays.
        updateLocks();
    }
}

void GarageManager::TryToBuy() {
    const int truckPrice = truckSpecs.at(static_cast<size_t>(selectedTruck)).price;
    // A balance equal to the price is enough: 500 coins buy a 500-coin truck. Refusal returns
    // before anything is written.
    if (CashManager::Instance->CheckCash() < truckPrice) {
        MainMenu::instance->ShowMessage("Not have enough coins");
        return;
    }
    {
        // The debit and the ownership reach the disk in one save: a crash between two saves
        // would keep the price taken and the truck lost.
        ty::PrefBatch purchase;
        CashManager::Instance->CashDebit(truckPrice);
        keys::Write(keys::TruckKey(selectedTruck), keys::kTruckUnlocked);
        ty::PlayerPrefs::Save();
    }
    MainMenu::instance->ShowMessage("Purchase Complete");
}

// --- carousel ---

void GarageManager::MoveTruckTowardStartpoint(int i) {
    // The catalogue may hold fewer trucks than the carousel's eight places.
    const int count = std::min(static_cast<int>(truckSpecs.size()), kCarouselTrucks);
    // Rejected before PlayWheelRotaion, which would otherwise disable the next button with no move
    // to enable it again.
    if (i < 0 || i >= count) return;
    const Presentation& p = kPresentations[i];
    PlayWheelRotaion();
    for (int k = 0; k < count; ++k) {
        ty::Transform& truck = truckSpecs.at(static_cast<size_t>(k)).Truck->transform();
        // Presenting truck 3 sends truck 3 to place 0, truck 4 to place 1 and truck 2 to (2 - 3 +
        // 8) % 8 = 7. A short catalogue can therefore still use the high places, and at() throws
        // if startPosition lacks one.
        const glm::vec3 target = startPosition.at(static_cast<size_t>(PlaceOf(k, i)))->position();
        // Presenting truck 0 puts truck 2 at its place at once.
        const float duration = (i == 0 && k == 2) ? 0.0f : truckMovementSpeed;
        // truckMovementSpeed is passed as a duration, so a larger value makes the trucks slower.
        ty::TweenHandle move = ty::Tween::Move(truck, target, duration);
        if (p.stopsWheels[static_cast<size_t>(k)]) {
            // The callback holds a Ref and tests it, since the garage may be gone when the move
            // completes.
            ty::Ref<GarageManager> self(this);
            move.OnComplete([self] {
                if (self) self->StopWheelRotation();
            });
        }
    }
    // Only trucks 0 to 3 have rotation entries; later ones keep the rotation they had.
    for (int k = 0; k < std::min(4, count); ++k) {
        const int from = p.rotationFrom[static_cast<size_t>(k)];
        if (from < 0) continue;
        truckSpecs.at(static_cast<size_t>(k)).Truck->transform().SetRotation(
            startPosition.at(static_cast<size_t>(from))->rotation());
    }
    // Runs on its own clock: the wheels stop with the flagged moves, not with this turn.
    if (p.turnTruck1 && count > 1)
        ty::Tween::Rotate(truckSpecs.at(1).Truck->transform(), startPosition.at(0)->rotation(),
                          kTruck1TurnSeconds);
}

void GarageManager::PlayWheelRotaion() {
    if (audioSource && startEngineSound) audioSource->PlayOneShot(startEngineSound);
    for (WheelRotation* w : ty::FindObjectsOfType<WheelRotation>())
        if (w->isActiveAndEnabled()) w->IsRotateWheel = true;
    // Blocks paging forward until StopWheelRotation runs.
    nextButton->SetInteractable(false);
}

// Runs once per flagged truck that arrives, so presenting truck 3 of eight calls it three times,
// for trucks 3, 6 and 7, with a camera shake each time. Work added here must tolerate repeats.
void GarageManager::StopWheelRotation() {
    ++stopWheelRotationCalls;
    nextButton->SetInteractable(true);
    for (WheelRotation* w : ty::FindObjectsOfType<WheelRotation>())
        if (w->isActiveAndEnabled()) w->IsRotateWheel = false;
    ty::Tween::ShakePosition(MainMenu::instance->GarageCam->transform(), 0.01f, 0.5f, 30, 100.0f, true);
}

void GarageManager::LateUpdate() {
    // Rebuilt from scratch, so a place whose truck has left falls back to -1. If two trucks stand
    // within 0.01 of one place, the higher index is kept.
    truckAtPlace.assign(startPosition.size(), -1);
    for (size_t p = 0; p < startPosition.size(); ++p) {
        if (!startPosition[p]) continue;
        const glm::vec3 place = startPosition[p]->position();
        for (size_t k = 0; k < truckSpecs.size(); ++k)
            if (truckSpecs[k].Truck && glm::distance(truckSpecs[k].Truck->transform().position(), place) < 0.01f)
                truckAtPlace[p] = static_cast<int>(k);
    }
}

// Private members can be registered here because the header makes ClassBuilder a friend.
TY_REFLECT(GarageManager) {
    r.Instance(&GarageManager::instance);
    r.Op("OnNextButtonClicked", &GarageManager::OnNextButtonClicked);
    r.Op("OnPreviousButtonClicked", &GarageManager::OnPreviousButtonClicked);
    r.Op("Equiped", &GarageManager::Equiped);
    r.Op("updateLocks", &GarageManager::updateLocks);
    r.Op("MoveTruckTowardStartpoint", &GarageManager::MoveTruckTowardStartpoint);
    r.Op("PlayWheelRotaion", &GarageManager::PlayWheelRotaion);
    r.Op("StopWheelRotation", &GarageManager::StopWheelRotation);
    r.Field("selectedTruck", &GarageManager::selectedTruck);
    r.Field("truckName", &GarageManager::truckName);
    r.Field("price", &GarageManager::price);
    r.Field("speed", &GarageManager::speed);
    r.Field("stability", &GarageManager::stability);
    r.Field("acceleration", &GarageManager::acceleration);
    r.Field("controle", &GarageManager::controle);
    r.Field("select", &GarageManager::select);
    r.Field("selected", &GarageManager::selected);
    r.Field("buy", &GarageManager::buy);
    r.Field("equipButtonImg", &GarageManager::equipButtonImg);
    r.Field("startPosition", &GarageManager::startPosition);
    r.Field("truckMovementSpeed", &GarageManager::truckMovementSpeed);
    r.Field("audioSource", &GarageManager::audioSource);
    r.Field("nextButton", &GarageManager::nextButton);
    r.Field("stopWheelRotationCalls", &GarageManager::stopWheelRotationCalls);
    r.Field("truckAtPlace", &GarageManager::truckAtPlace);
}
