/*
 * Points the player to the finish pad. Each LateUpdate projects the pad through the active camera;
 * if it falls outside the screen, the badge is shown with the arrow nearest to its direction from
 * the screen's centre.
 */
#include "scenes/level/FinishArrow.h"

#include <cmath>

#include "level_play/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "scenes/level/LevelLookup.h"


const char* FinishArrow::ArrowFor(float dx, float dy) {
    // Anticlockwise from the right, in steps of 45 degrees, to match the sector number.
    static const char* arrows[] = {"\u2192", "\u2197", "\u2191", "\u2196", "\u2190", "\u2199", "\u2193", "\u2198"};
    const float a = std::atan2(dy, dx);  // -pi..pi, 0 = right
    int sector = static_cast<int>(std::lround(a / (3.14159265f / 4.0f)));
    // Rounding gives -4 to 4 and % keeps the sign, so this wraps it to 0..7: straight down is -2
    // and becomes 6, while -4 and 4 both mean left.
    sector = ((sector % 8) + 8) % 8;
    return arrows[sector];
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
            // Within a pixel of the centre there is no usable direction, so the arrow points down.
            if (glm::length(dir) < 1.0f) dir = glm::vec2(0.0f, -1.0f);
            show = true;
        }
    }
    if (b->activeSelf() != show) b->SetActive(show);
    if (show)
        if (ty::Text* g = glyph.TryGet()) g->text = ArrowFor(dir.x, dir.y);
}
