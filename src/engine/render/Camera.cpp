/*
 * Tracks the enabled cameras and converts between world units and screen pixels. OnEnable and
 * OnDisable maintain the list that main() searches. The conversions share pixelsPerUnit and the
 * camera's position, which maps to the middle of the screen; rotation plays no part.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> list;
    return list;
}

}  // namespace

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Enabled()) {
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        // Only a fallback: the search continues, since a tagged camera may come later in enabling
        // order.
        if (!first) first = c;
    }
    return first;
}

void Camera::OnEnable() {
    auto& list = Enabled();
    // Repeated enabling must not add a second entry.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Leaves the list even if OnDisable was not called before, so main() never follows a dangling
// pointer.
Camera::~Camera() { OnDisable(); }

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::pixelsPerUnit() const {
    // The floor prevents division by zero and a flipped view from a negative size. With size 9.6
    // and height 1920, the result is 1920 / 19.2 = 100.
    const float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    return static_cast<float>(pixelHeight()) / (2.0f * size);
}

Affine Camera::WorldToScreenMatrix() const {
    const float s = pixelsPerUnit();
    const Vector3 cam = transform()->position();
    Affine m;
    m.m[0][0] = s;
    m.m[1][1] = s;
    // With the camera at x = 2, width 1080 and scale 100, the offset is 540 - 200 = 340, so world
    // x = 2 lands on 540.
    m.t = {static_cast<float>(pixelWidth()) * 0.5f - cam.x * s, static_cast<float>(pixelHeight()) * 0.5f - cam.y * s,
           -cam.z};
    return m;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return WorldToScreenMatrix().Apply(world); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float s = pixelsPerUnit();
    const Vector3 cam = transform()->position();
    // Inverts the matrix by hand: at that width and scale, screen x = 640 lies one unit right of
    // the camera.
    return {cam.x + (screen.x - static_cast<float>(pixelWidth()) * 0.5f) / s,
            cam.y + (screen.y - static_cast<float>(pixelHeight()) * 0.5f) / s, cam.z + screen.z};
}

Rect Camera::viewRect() const {
    const float s = pixelsPerUnit();
    const Vector3 cam = transform()->position();
    const float w = static_cast<float>(pixelWidth()) / s, h = static_cast<float>(pixelHeight()) / s;
    return {cam.x - w * 0.5f, cam.y - h * 0.5f, w, h};
}

}  // namespace engine
