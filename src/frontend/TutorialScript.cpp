/*
 * Steps through three HUD controls with a static counter as the state. Each step hides the
 * overlay, puts the previous control back in the drawing order and rings the next one. A call that
 * arrives at another count only hides the overlay, so handlers may run on every press.
 */
#include "frontend/TutorialScript.h"

#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "progress/PrefKeys.h"

namespace {
// The HUD's own drawing order of the two controls the tutorial brings to the front.
constexpr int kStartButtonPlace = 10;
constexpr int kGasButtonPlace = 9;
}  // namespace

void TutorialScript::Awake() {
    instance = this;
    keys::Write(keys::kOnceActivated, 0);
}

void TutorialScript::Start() {
    // count outlives the scene, so replaying level 0 in the same run finds it above 0 and does not
    // start the tutorial again.
    if (keys::Read(keys::kCurrentLevel) != 0 || count != 0) return;
    ActiveButton(*startButton);
    count = 1;
}

void TutorialScript::ActiveButton(ty::GameObject& _button) {
    StartButtonTutorialBG->SetActive(true);
    circleImage->SetActive(true);
    // The centre is taken in screen space, so the ring lands on the button even when the two have
    // different parents.
    ty::RectTransform::Of(*circleImage).SetScreenCenter(ty::RectTransform::ScreenRectOf(_button).center());
    // Last among its siblings: drawn above the overlay and still reachable by a finger.
    _button.transform().SetAsLastSibling();
}

void TutorialScript::OnBtnClickHidePanel() {
    StartButtonTutorialBG->SetActive(false);
    circleImage->SetActive(false);
}

void TutorialScript::OnStartButtonClicked() {
    OnBtnClickHidePanel();
    if (count == 1) {
        // ActiveButton moved the start button to the end; without this it would stay drawn above
        // its neighbours.
        startButton->transform().SetSiblingIndex(kStartButtonPlace);
        ActiveButton(*GasButton);
        count = 2;
    }
}

void TutorialScript::ActivePauseButton() {
    OnBtnClickHidePanel();
    if (count == 2) {
        startButton->transform().SetSiblingIndex(kStartButtonPlace);
        GasButton->transform().SetSiblingIndex(kGasButtonPlace);
        ActiveButton(*pauseButton);
        // No step follows 3, so later calls just hide the overlay.
        count = 3;
    }
}

TY_REFLECT(TutorialScript) {
    r.Instance(&TutorialScript::instance);
    r.Op("OnBtnClickHidePanel", &TutorialScript::OnBtnClickHidePanel);
    r.Op("OnStartButtonClicked", &TutorialScript::OnStartButtonClicked);
    r.Op("ActivePauseButton", &TutorialScript::ActivePauseButton);
    r.Field("StartButtonTutorialBG", &TutorialScript::StartButtonTutorialBG);
    r.Field("circleImage", &TutorialScript::circleImage);
    r.Field("startButton", &TutorialScript::startButton);
    r.Field("GasButton", &TutorialScript::GasButton);
    r.Field("pauseButton", &TutorialScript::pauseButton);
    r.Static("count", &TutorialScript::count);
}
