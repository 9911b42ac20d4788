#pragma once
// The level-complete screen's account of the win: the payout worked out ("Reward 1000 - 100 x 1
// life lost = 900", "Reward 1000, no life lost"), the time the drive took, and the stars (3, 2 or 1 by lives left). The best
// stars of each level are kept (and saved) under the game's own key for the level buttons.
#include <array>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ty { class Text; }

class CompleteSummary : public ty::Component {
public:
    ty::Ref<ty::Text> payout;
    ty::Ref<ty::Text> time;
    std::array<ty::Ref<ty::Text>, 3> stars;
    // A star won and a star missed (the scene's palette).
    glm::vec4 wonStar{1.0f};
    glm::vec4 missedStar{1.0f, 1.0f, 1.0f, 0.18f};

    // "0:42" for 42.3 s; minutes grow past 59.
    static std::string TimeText(float seconds);
    static std::string PayoutText(int livesLost);

    void Start() override;
    void Update() override;

private:
    float startedAt_ = 0.0f;
    float wonAfter_ = -1.0f;
    bool shown_ = false;
};
