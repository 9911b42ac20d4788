#pragma once
// Places the menu's message pop-up for the screen it speaks over: on the level grid's axis while
// level selection is open, elsewhere (the garage) where the screen leaves room for it.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class MessagePlacement : public ty::Component {
public:
    ty::Ref<ty::GameObject> levelSelection;
    glm::vec2 overLevels{0.0f};  // centre offsets on the canvas
    glm::vec2 elsewhere{0.0f};

    void OnEnable() override;
    void LateUpdate() override;
};
