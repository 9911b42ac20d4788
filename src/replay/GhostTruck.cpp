/*
 * Walks a truck along recorded poses, one per fixed step, and fades it by camera distance. Start
 * pairs each mesh renderer with its built alpha, and LateUpdate scales that stored alpha, not the
 * current one, so the fade does not build up from frame to frame.
 */
#include "replay/GhostTruck.h"

#include <algorithm>
#include <limits>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace replay {

void GhostTruck::FixedUpdate() {
    if (steps.empty()) return;
    // step_ stops at the size, one past the last pose, so the index is clamped to repeat that
    // pose.
    const StepRecord& s = steps[std::min(step_, steps.size() - 1)];
    transform().SetPosition(s.position);
    transform().SetRotation(s.rotation);
    if (step_ < steps.size()) ++step_;
}

// At 7 m this gives (7 - 4) / (10 - 4) = 0.5.
float GhostTruck::FadeFor(float distance) {
    return std::clamp((distance - kFadeNear) / (kFadeFar - kFadeNear), 0.0f, 1.0f);
}

void GhostTruck::Start() {
    for (auto* mesh : gameObject().GetComponentsInChildren<ty::MeshRenderer>(true))
        renderers_.emplace_back(*mesh, mesh->material().color.a);
}

// The nearest camera that draws the whole screen decides (the rear view's inset does not).
void GhostTruck::LateUpdate() {
    // Without a full-screen camera this stays huge, the fade clamps to 1 and the ghost keeps its
    // built opacity.
    float nearest = std::numeric_limits<float>::max();
    for (const ty::Camera* cam : ty::Camera::allCameras())
        if (cam->rect.z >= 0.999f && cam->rect.w >= 0.999f)
            nearest = std::min(nearest, glm::distance(cam->transform().position(), transform().position()));
    const float fade = FadeFor(nearest);
    for (auto& [ref, alpha] : renderers_)
        if (ty::MeshRenderer* mesh = ref.TryGet()) {
            mesh->material().color.a = alpha * fade;
            if (mesh->enabled() != (fade > 0.0f)) mesh->SetEnabled(fade > 0.0f);
        }
}

}  // namespace replay

using replay::GhostTruck;
TY_REFLECT(GhostTruck) { (void)r; }
