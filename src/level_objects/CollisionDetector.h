#pragma once
// A level object that reacts when the truck touches it. Fail zones carry one typed LevelFail:
// the first counted touch of each zone costs a life, shows a warning and hides a life icon; the
// third life lost fails the level. A zone stays spent until the level scene is loaded again.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Inspector.h"

class CollisionDetector : public ty::Component {
public:
    enum class CollisionType : int32_t { Non = 0, LevelComplete = 1, LevelFail = 2 };

    CollisionType collision = CollisionType::Non;

    void Awake() override;
    void OnCollisionEnter(const ty::Collision& contact) override;

private:
    friend class ty::ClassBuilder<CollisionDetector>;
    bool isCollided = false;
};
