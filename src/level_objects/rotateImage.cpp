/*
 * Writes the stored angles and then advances z, so the configured angles show for the first frame.
 */
#include "level_objects/rotateImage.h"

#include "platform/core/Inspector.h"
#include "platform/core/Time.h"

void rotateImage::Update() {
    transform().SetLocalEulerAngles(rotaionAngle);
    rotaionAngle.z += rotSpeed * ty::Time::deltaTime();
}

TY_REFLECT(rotateImage) {
    r.Field("rotSpeed", &rotateImage::rotSpeed);
    r.Field("rotaionAngle", &rotateImage::rotaionAngle);
}
