#pragma once
// Scrolls the main texture of its object's own material with the game clock (water).
#include "platform/core/Component.h"

namespace ty {
class MeshRenderer;
template <class T>
class ClassBuilder;
}

class WaterTextureOffset : public ty::Component {
public:
    float scrollSpeed = 0.5f;

    void Start() override;
    void Update() override;

private:
    friend class ty::ClassBuilder<WaterTextureOffset>;
    ty::Ref<ty::MeshRenderer> rend;
};
