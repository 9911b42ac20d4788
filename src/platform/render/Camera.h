#pragma once
// A perspective (or orthographic) view of the scene. Every enabled camera on an active object is
// drawn, lowest depth first, into its viewport rectangle (normalised 0..1, origin bottom left;
// a small rectangle gives an inset such as the reverse view). Screen points are pixels with the
// origin at the bottom left, as Input reports them.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace ty {

enum class CameraClear { Sky, SolidColor, DepthOnly };

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height of the screen, 0..1
    CameraClear clearFlags = CameraClear::Sky;
    glm::vec4 backgroundColor{0.53f, 0.75f, 0.95f, 1.0f};
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half height in world units

    // The enabled camera tagged "MainCamera", else the enabled camera with the lowest depth.
    static Camera* main();
    // Enabled cameras on active objects, by depth (ties: creation order).
    static std::vector<Camera*> allCameras();

    // Viewport in pixels (x, y, width, height) for the given screen (defaults: Input's size).
    glm::vec4 pixelRect(int screenWidth = -1, int screenHeight = -1) const;
    float aspect(int screenWidth = -1, int screenHeight = -1) const;
    glm::mat4 worldToCameraMatrix() const;  // view matrix, looking down the object's +z
    glm::mat4 projectionMatrix(float aspect) const;
    // Pixels (origin bottom left) and, in z, the distance in front of the camera.
    glm::vec3 WorldToScreenPoint(glm::vec3 world, int screenWidth = -1,
                                 int screenHeight = -1) const;
    // z of `screen` is the distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen, int screenWidth = -1,
                                 int screenHeight = -1) const;
    Ray ScreenPointToRay(glm::vec2 screen, int screenWidth = -1, int screenHeight = -1) const;
};

}  // namespace ty
