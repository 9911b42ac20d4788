/*
 * Works out in each late update whether the finish pad lies outside the driving camera's picture,
 * and if so shows a badge with an arrow turned towards it. LateUpdate projects the pad to the
 * screen and TurnFor rounds the direction from the screen's centre to one of eight turns. Once the
 * level is complete or failed the badge is hidden.
 */
#include "scenes/level/FinishArrow.h"

#include <cmath>

#include "level_play/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/core/Transform.h"
#include "scenes/level/LevelLookup.h"


float FinishArrow::TurnFor(float dx, float dy) {
    const float a = std::atan2(dy, dx);  // -pi..pi, 0 = right
    // Up (0, 1) rounds to sector 2 and turn 0, left to sector 4 and turn 90; down gives -2,
    // wrapped to 6, and turn 180.
    int sector = static_cast<int>(std::lround(a / (3.14159265f / 4.0f)));
    sector = ((sector % 8) + 8) % 8;  // 0 = right, 2 = up
    return static_cast<float>(((sector - 2 + 8) % 8) * 45);
}

void FinishArrow::LateUpdate() {
    GameManager* gm = GameManager::Instance.TryGet();
    ty::GameObject* b = badge.TryGet();
    if (!gm || !b) return;
    bool show = false;
    glm::vec2 dir(0.0f);
    const bool driving = !GameManager::IsLevelComplete && !GameManager::IsLevelFail;
    ty::Camera* cam = nullptr;
    for (const ty::Ref<ty::Camera>& c : gm->allCams)
        if (c && c->isActiveAndEnabled()) cam = c.TryGet();
    ty::GameObject* pad = scenes::level::FinishPad(*gm);
    if (driving && cam && pad) {
        const glm::vec3 p = cam->WorldToScreenPoint(pad->transform().position());
        const glm::vec2 size(static_cast<float>(ty::Input::screenWidth()), static_cast<float>(ty::Input::screenHeight()));
        const bool inView = p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x <= size.x && p.y <= size.y;
        if (!inView) {
            dir = glm::vec2(p.x, p.y) - size * 0.5f;
            if (p.z <= 0.0f) dir = -dir;  // behind the camera the projection mirrors
            // A pad behind the camera can project to the very centre, which gives no direction;
            // the arrow then points down.
            if (glm::length(dir) < 1.0f) dir = glm::vec2(0.0f, -1.0f);
            show = true;
        }
    }
    if (b->activeSelf() != show) b->SetActive(show);
    if (show)
        if (ty::Transform* t = shape.TryGet()) t->SetLocalEulerAngles({0.0f, 0.0f, TurnFor(dir.x, dir.y)});
}
