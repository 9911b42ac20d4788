#pragma once
// Plugs the input state into the frame loop: at the input phase the queued events take effect.
// The windowed backend pushes its SDL events before this module polls; headless runs have the
// scenario runner or tests push them.
#include "platform/core/Engine.h"

namespace ty {

class InputModule : public EngineModule {
public:
    const char* ModuleName() const override { return "input"; }
    ModuleStage Stage() const override { return ModuleStage::Input; }
    void PollInput() override;
};

}  // namespace ty
