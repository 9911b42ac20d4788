/*
 * Shows one short hint at a time in the banner and marks it as seen before its words appear. Start
 * learns from the level's route and number whether the reverse hint applies and which lesson the
 * level has. Update then either runs down the time of the hint on show or looks for the next one,
 * and the order of its checks is the priority: lesson, reverse, fail zone, pad.
 */
#include "scenes/level/FirstTimeHints.h"

#include <glm/glm.hpp>

#include "frontend/TutorialScript.h"
#include "level_objects/CollisionDetector.h"
#include "level_play/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "progress/PrefKeys.h"
#include "scenes/content/LevelFile.h"
#include "scenes/level/LevelLookup.h"

// The pointer case leaves the switch and gets the touch wording below, as in the other two hint
// functions.
std::string FirstTimeHints::ReverseHint() {
    switch (ty::Input::lastDevice()) {
    case ty::InputDevice::Keyboard: return "To reverse: hold Down at a stop, or press R";
    case ty::InputDevice::Gamepad: return "To reverse: hold LT at a stop, or press X";
    case ty::InputDevice::Pointer: break;
    }
    return "To reverse: drag the gear lever down to R";
}

std::string FirstTimeHints::SteerHint() {
    switch (ty::Input::lastDevice()) {
    case ty::InputDevice::Keyboard: return "Steer round the bend with Left and Right";
    case ty::InputDevice::Gamepad: return "Steer round the bend with the left stick";
    case ty::InputDevice::Pointer: break;
    }
    // Touch wording depends on the stored control scheme; a value other than 1 or 2 gets the
    // button wording.
    switch (keys::Read(keys::kControl)) {
    case 1: return "Tilt the device to steer round the bend";
    case 2: return "Turn the wheel to steer round the bend";
    default: return "Steer round the bend with < and >";
    }
}

std::string FirstTimeHints::BrakeHint() {
    switch (ty::Input::lastDevice()) {
    case ty::InputDevice::Keyboard: return "Brake with Space to stop inside the lines";
    case ty::InputDevice::Gamepad: return "Brake with LT to stop inside the lines";
    case ty::InputDevice::Pointer: break;
    }
    return "Hold BRAKE to stop inside the lines";
}

// The returned word is also the name given to Seen, Show and WordsFor, so a new lesson needs its
// own case in WordsFor or its banner comes up empty.
const char* FirstTimeHints::LessonOf(int level) {
    switch (level) {
    case 1: return "steer";
    case 2: return "brake";
    default: return nullptr;
    }
}

void FirstTimeHints::Start() {
    GameManager* gm = GameManager::Instance.TryGet();
    // The designers' test courses stand in for the real ones and have no routes of their own.
    if (!gm || ty::Settings::GetBool("test_courses")) return;
    const auto& levels = content::Levels();
    const int n = gm->currentLevelNumber;
    // Outside the level table lesson stays null and reverseCourse false; the fail zone and pad
    // hints still work.
    if (n < 0 || static_cast<size_t>(n) >= levels.size()) return;
    for (const content::RoutePoint& p : levels[static_cast<size_t>(n)].route) reverseCourse = reverseCourse || p.reverse;
    lesson = LessonOf(n);
}

bool FirstTimeHints::Seen(const std::string& name) { return keys::Read(keys::HintKey(name)) == 1; }

std::string FirstTimeHints::WordsFor(const std::string& name) {
    if (name == "steer") return SteerHint();
    if (name == "brake") return BrakeHint();
    if (name == "reverse") return ReverseHint();
    if (name == "failzone") return "Red-white zones cost a life";
    if (name == "pad") return "Park inside the yellow lines";
    return "";
}

void FirstTimeHints::Show(const std::string& name) {
    keys::Write(keys::HintKey(name), 1);
    ty::PlayerPrefs::Save();
    showing_ = name;
    if (ty::Text* t = text.TryGet()) t->text = WordsFor(name);
    // Zero restarts the clock. Update finds it below kShowSeconds on its next run and switches the
    // banner on, so Show need not.
    shownFor_ = 0.0f;
}

void FirstTimeHints::Update() {
    ty::GameObject* b = banner.TryGet();
    if (!b) return;
    // shownFor_ starts at kShowSeconds, so nothing counts as showing until the first Show.
    const bool showing = shownFor_ < kShowSeconds;
    if (b->activeSelf() != showing) b->SetActive(showing);
    if (showing) {
        // Unscaled time lets the hint run out even while game time is slowed or stopped.
        shownFor_ += ty::Time::unscaledDeltaTime();
        // A player who picks up another device while the hint is up reads its keys instead.
        if (ty::Text* t = text.TryGet()) {
            if (std::string words = WordsFor(showing_); t->text != words) t->text = std::move(words);
        }
        // Leaving here keeps a second hint from replacing the one on show.
        return;
    }
    GameManager* gm = GameManager::Instance.TryGet();
    if (!gm || keys::Read(keys::kHintsOn) == 0) return;
    // A hint held back here is not marked as seen, so it can still come on a later frame.
    if (GameManager::IsLevelComplete || GameManager::IsLevelFail || gm->pausePanel->activeSelf()) return;
    TutorialScript* tutorial = TutorialScript::instance.TryGet();
    if (tutorial && tutorial->StartButtonTutorialBG && tutorial->StartButtonTutorialBG->activeInHierarchy()) return;
    ty::GameObject* truck = scenes::level::DrivenTruck(*gm);
    if (!truck) return;
    const glm::vec3 at = truck->transform().position();
    const glm::vec3 ahead = truck->transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);

    // A hint already seen is passed over before its look-up: the scan for fail zones walks the
    // whole scene, and would run every frame of every level once the hint is done.
    // The yard's first levels each teach one thing, said first, for the device in use.
    ty::GameObject* pad = scenes::level::FinishPad(*gm);
    const bool padNear = pad && glm::length(pad->transform().position() - at) < kPadNear;
    // The steering lesson comes at the start, the braking one as the bay comes near.
    if (lesson && !Seen(lesson) && (std::string(lesson) != "brake" || padNear)) return Show(lesson);
    if (reverseCourse && !Seen("reverse")) return Show("reverse");
    if (!Seen("failzone"))
        for (CollisionDetector* d : ty::FindObjectsOfType<CollisionDetector>()) {
            const glm::vec3 to = d->transform().position() - at;
            const float dist = glm::length(glm::vec2(to.x, to.z));
            // The last test keeps zones within about 60 degrees of a level truck's heading: one 10
            // m away and 6 m forward passes (6 > 5), one 4 m forward does not.
            if (d->collision == CollisionDetector::CollisionType::LevelFail && dist < kZoneAhead &&
                glm::dot(glm::vec2(to.x, to.z), glm::vec2(ahead.x, ahead.z)) > 0.5f * dist)
                return Show("failzone");
        }
    if (padNear && !Seen("pad")) Show("pad");
}
