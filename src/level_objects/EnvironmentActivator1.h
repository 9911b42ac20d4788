#pragma once
// Switches an environment object on when it is created (scenery kept inactive in the level
// until its level is shown).
#include "platform/core/Component.h"

class EnvironmentActivator1 : public ty::Component {
public:
    ty::Ref<ty::GameObject> environment;

    void Awake() override;
};
