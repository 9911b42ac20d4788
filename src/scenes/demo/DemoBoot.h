#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

// Boot scene of the demo: keeps a services object across loads and loads scene 1 after 1 s.
class DemoBoot : public ty::Component {
public:
    static inline ty::Ref<DemoBoot> Instance;
    float bootDelay = 1.0f;
    float lastProgress = 0.0f;

    void Awake() override;
    void Start() override;

private:
    ty::Routine LoadYard();
};
