// Object layers (GameObject::layer) the engine itself knows about, and the camera masks built from them.
#pragma once

namespace engine {

struct Layers {
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    // Widgets and canvases; the world camera still draws sprites on it unless its mask says otherwise.
    static constexpr int UI = 5;

    // Camera culling mask bit of a layer.
    static constexpr int Mask(int layer) { return layer >= 0 && layer < 32 ? (1 << layer) : 0; }
    static constexpr int Everything = ~0;
};

}  // namespace engine
