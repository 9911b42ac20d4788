#pragma once
// Runs the tweens (see Tween.h) in the frame's tween phase. Tween:: functions reach the most
// recently created live module; without one they log an error and return a dead handle.
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"

namespace ty {

class TweenModule : public EngineModule {
public:
    TweenModule();
    ~TweenModule() override;
    TweenModule(const TweenModule&) = delete;
    TweenModule& operator=(const TweenModule&) = delete;

    static TweenModule* Current();

    const char* ModuleName() const override { return "tween"; }
    ModuleStage Stage() const override { return ModuleStage::Tween; }
    void Animate(float scaledDt) override;

    // Internals used by Tween.
    std::shared_ptr<detail::TweenState> Add(std::shared_ptr<detail::TweenState> s);
    int KillAll(Transform& t);
    int activeCount() const;

private:
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

}  // namespace ty
