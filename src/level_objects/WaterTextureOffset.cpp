/*
 * Derives the offset from the absolute game time, not a running sum: at 0.5 per second, 3 seconds
 * give 1.5. Start must find a MeshRenderer first.
 */
#include "level_objects/WaterTextureOffset.h"

#include "platform/core/Inspector.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

void WaterTextureOffset::Start() { rend = gameObject().GetComponent<ty::MeshRenderer>(); }

void WaterTextureOffset::Update() {
    rend->material().SetTextureOffset("_MainTex", {ty::Time::time() * scrollSpeed, 0.0f});
}

TY_REFLECT(WaterTextureOffset) {
    r.Field("scrollSpeed", &WaterTextureOffset::scrollSpeed);
    r.Field("rend", &WaterTextureOffset::rend);
}
