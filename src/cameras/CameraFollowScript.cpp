/*
 * Turns a one-finger drag into the angles of FollowPlayer's offset. When a touch begins, Update
 * stores its position and the current angles; each move then recomputes the angles from that
 * start, so rounding does not build up over a drag.
 */
#include "cameras/CameraFollowScript.h"

#include "cameras/FollowPlayer.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

void CameraFollowScript::Awake() { instance = this; }

void CameraFollowScript::Start() {
    xAngle = 0.0f;
    yAngle = 0.0f;
    // Update does nothing until this is set.
    can = true;
}

bool CameraFollowScript::IsPointerOverUIObject() const {
    // Comes first because the next line reads touch 0, which needs a touch to exist.
    if (ty::Input::touchCount() == 0) return false;
    return !ty::EventSystem::RaycastAll(ty::Input::GetTouch(0).position).empty();
}

void CameraFollowScript::Update() {
    if (ty::Input::touchCount() != 1 || IsPointerOverUIObject() || isInControl || !can) return;
    const ty::Touch& touch = ty::Input::GetTouch(0);
    if (touch.phase == ty::TouchPhase::Began) {
        firstpoint = touch.position;
        xAngTemp = xAngle;
        yAngTemp = yAngle;
    }
    if (touch.phase == ty::TouchPhase::Moved) {
        secondpoint = touch.position;
        // Dragging 270 pixels right on a screen 1080 wide adds 270 * 180 / 1080 = 45 degrees.
        xAngle = xAngTemp + (secondpoint.x - firstpoint.x) * 180.0f / static_cast<float>(ty::Input::screenWidth());
        yAngle = yAngTemp + (secondpoint.y - firstpoint.y) * -90.0f / static_cast<float>(ty::Input::screenHeight());
        // Yaw comes from horizontal movement but is a turn about y, hence the crossed axes.
        FollowPlayer::instance->offset.x = yAngle;
        FollowPlayer::instance->offset.y = xAngle;
    }
}

TY_REFLECT(CameraFollowScript) {
    r.Instance(&CameraFollowScript::instance);
    r.Field("can", &CameraFollowScript::can);
    r.Field("isInControl", &CameraFollowScript::isInControl);
    r.Field("firstpoint", &CameraFollowScript::firstpoint);
    r.Field("secondpoint", &CameraFollowScript::secondpoint);
    r.Field("xAngle", &CameraFollowScript::xAngle);
    r.Field("yAngle", &CameraFollowScript::yAngle);
    r.Field("xAngTemp", &CameraFollowScript::xAngTemp);
    r.Field("yAngTemp", &CameraFollowScript::yAngTemp);
}
