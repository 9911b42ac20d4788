/*
 * Finds the scene's active cameras and converts between world space and screen pixels for one of
 * them. Both conversions build on pixelRect for the viewport and on the product of
 * projectionMatrix and worldToCameraMatrix, so a change to any of these moves points and picking
 * rays together. Matrices are computed from the transform and the public fields on each call, so
 * nothing has to be refreshed after those change.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace ty {

namespace {
// Width and height fall back separately: first to Input's size, then to 1280 or 720, so neither is
// ever zero or negative.
glm::ivec2 Screen(int w, int h) {
    if (w <= 0) w = Input::screenWidth();
    if (h <= 0) h = Input::screenHeight();
    return {w > 0 ? w : 1280, h > 0 ? h : 720};
}
}  // namespace

Camera::Camera() = default;
Camera::~Camera() = default;

Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    // The list is sorted by depth, so among several tagged cameras the lowest depth wins, and
    // front() is the lowest of all.
    const auto all = allCameras();
    for (Camera* c : all)
        if (c->CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (!Engine::HasCurrent()) return out;
    for (Camera* c : Engine::Current().FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

glm::vec4 Camera::pixelRect(int screenWidth, int screenHeight) const {
    const glm::vec2 s = Screen(screenWidth, screenHeight);
    const glm::vec4 r = glm::clamp(rect, 0.0f, 1.0f);
    const float x0 = r.x * s.x, y0 = r.y * s.y;
    // The far edge is capped at the screen: a rect of (0.75, 0.75, 0.5, 0.5) on 1280 x 720 starts
    // at (960, 540) and is cut to 320 x 180.
    const float x1 = std::min(r.x + r.z, 1.0f) * s.x, y1 = std::min(r.y + r.w, 1.0f) * s.y;
    // At least one pixel each way keeps the divisions by width and height in aspect and
    // ScreenPointToRay valid.
    return {x0, y0, std::max(x1 - x0, 1.0f), std::max(y1 - y0, 1.0f)};
}

float Camera::aspect(int screenWidth, int screenHeight) const {
    const glm::vec4 r = pixelRect(screenWidth, screenHeight);
    return r.z / r.w;
}

// The camera looks down its +z axis with +x to the right of the picture. Relative to GL's
// right-handed eye space this is a mirror, so triangles wound counter-clockwise in the world
// appear clockwise on screen (the renderer sets its front face accordingly).
glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const glm::vec3 r = t.right(), u = t.up(), f = t.forward(), p = t.position();
    glm::mat4 v(1.0f);
    // glm indexes column first, so these lines fill the rows with right, up and minus forward. A
    // point 5 units ahead therefore gets eye z = -5.
    v[0][0] = r.x; v[1][0] = r.y; v[2][0] = r.z;
    v[0][1] = u.x; v[1][1] = u.y; v[2][1] = u.z;
    v[0][2] = -f.x; v[1][2] = -f.y; v[2][2] = -f.z;
    v[3][0] = -glm::dot(r, p);
    v[3][1] = -glm::dot(u, p);
    v[3][2] = glm::dot(f, p);
    return v;
}

glm::mat4 Camera::projectionMatrix(float aspectRatio) const {
    // Keeps near above zero and far beyond near, without which the projection would divide by
    // zero.
    const float n = std::max(nearClipPlane, 1e-3f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize, w = h * aspectRatio;
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspectRatio, n, f);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world, int screenWidth, int screenHeight) const {
    const glm::vec4 r = pixelRect(screenWidth, screenHeight);
    const glm::vec4 eye = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix(r.z / r.w) * eye;
    // In perspective, w is the distance ahead, so it nears 0 in the camera's own plane. Behind the
    // camera it is negative and x and y come out mirrored; a negative z in the result tells such
    // points apart.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const glm::vec2 ndc(clip.x / w, clip.y / w);
    return {r.x + (ndc.x * 0.5f + 0.5f) * r.z, r.y + (ndc.y * 0.5f + 0.5f) * r.w, -eye.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen, int screenWidth, int screenHeight) const {
    const Ray ray = ScreenPointToRay(glm::vec2(screen), screenWidth, screenHeight);
    // z is measured along the view axis, not along the ray.
    const float along = glm::dot(ray.direction, transform().forward());
    if (orthographic) {
        const float n = std::max(nearClipPlane, 1e-3f);
        // An orthographic ray starts on the near plane, so the distance already covered is taken
        // off.
        return ray.origin + ray.direction * (screen.z - n);
    }
    // Dividing by the cosine to the view axis turns depth into length along the ray: 60 degrees
    // off axis, a depth of 10 needs 20 units.
    return transform().position() + ray.direction * (screen.z / std::max(along, 1e-6f));
}

Ray Camera::ScreenPointToRay(glm::vec2 screen, int screenWidth, int screenHeight) const {
    const glm::vec4 r = pixelRect(screenWidth, screenHeight);
    const glm::vec2 ndc((screen.x - r.x) / r.z * 2.0f - 1.0f, (screen.y - r.y) / r.w * 2.0f - 1.0f);
    const glm::mat4 inv = glm::inverse(projectionMatrix(r.z / r.w) * worldToCameraMatrix());
    // Unprojects the pixel at GL's near (-1) and far (+1) depths. After the division by w, the ray
    // runs from the first point towards the second.
    glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f), b = inv * glm::vec4(ndc, 1.0f, 1.0f);
    a /= a.w;
    b /= b.w;
    return {glm::vec3(a), glm::normalize(glm::vec3(b - a))};
}

}  // namespace ty
