#pragma once
// On a night level the HUD's dark panels would melt into the dark scene: each carries a light
// outline, shown only while the level on show is a night level.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "content/LevelSetting.h"

class NightOutlines : public ty::Component {
public:
    std::vector<ty::Ref<ty::GameObject>> outlines;
    std::vector<content::LevelSetting> levelSettings;  // one per level; empty: every level is day

    void Update() override;
};
