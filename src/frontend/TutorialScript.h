#pragma once
// The first level's guided tutorial: a dimming overlay and a ring over one HUD control at a time
// (start button, gas pedal, pause button), moving on as the player uses the ringed control. It
// runs only on level 0 and once per program run (the step counter is static).
#include "platform/core/Component.h"
#include "platform/core/Inspector.h"
#include "platform/core/Object.h"

class TutorialScript : public ty::Component {
public:
    ty::Ref<ty::GameObject> StartButtonTutorialBG;
    ty::Ref<ty::GameObject> circleImage;
    ty::Ref<ty::GameObject> startButton;
    ty::Ref<ty::GameObject> GasButton;
    ty::Ref<ty::GameObject> pauseButton;
    static inline ty::Ref<TutorialScript> instance;
    // 0 not started, 1 start button, 2 gas pedal, 3 pause button (last).
    static inline int count = 0;

    void ActiveButton(ty::GameObject& _button);
    void OnBtnClickHidePanel();
    void OnStartButtonClicked();
    void ActivePauseButton();

    void Awake() override;
    void Start() override;
};
