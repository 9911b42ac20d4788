#pragma once
// What a player sees and hears when a life is lost: the life icon pops (grows and fades), the
// screen's edge flashes red and a knock sounds. Watches the controller's lives; the animation
// runs on the unscaled clock, so the third life's pop still plays over the slowed fail screen.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ty {
class AudioSource;
class Image;
}  // namespace ty

class LifeFeedback : public ty::Component {
public:
    static constexpr float kPopSeconds = 0.5f;
    static constexpr float kFlashSeconds = 0.6f;

    // One pop image per life, over its life icon; inactive until that life is lost.
    std::vector<ty::Ref<ty::Image>> pops;
    ty::Ref<ty::Image> flash;
    ty::Ref<ty::AudioSource> sound;

    void Start() override;
    void Update() override;

private:
    int seen_ = 0;
    std::vector<float> popAge_;
    float flashAge_ = kFlashSeconds;
};
