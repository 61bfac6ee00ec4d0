// Orthographic world camera. The screen is always the reference 1080×1920 (the window letterboxes
// it), so orthographicSize 9.6 shows 19.2 world units from bottom to top and 10.8 across:
// 100 reference pixels per unit.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera : public Component {
public:
    // Half the visible height in world units.
    float orthographicSize = 9.6f;
    Color backgroundColor = Color::FromHex(0x1E1B2E);
    // Layers (bits of Layers::Mask) whose sprites this camera draws.
    int cullingMask = Layers::Everything;

    // The enabled camera tagged "MainCamera", else the first enabled camera, else none.
    static Camera* main();

    // Screen point (reference pixels, origin bottom-left) to world; z is taken as the distance
    // in front of the camera, as for the other direction.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // World point to reference pixels; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Reference pixels per world unit.
    float pixelsPerUnit() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }
    // The matrix behind WorldToScreenPoint (for drawing).
    Affine WorldToScreenMatrix() const;
    // Visible world rectangle.
    Rect viewRect() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
};

}  // namespace engine
