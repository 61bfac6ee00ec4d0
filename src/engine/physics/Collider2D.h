// 2D colliders: the shapes that trigger contacts and point queries see.
//
// A collider takes part in physics once its object has been active (Awake) and while it is
// active and enabled; Physics2D pushes the object's world transform (position, z rotation,
// scale, mirroring included) into its shapes before every step and every point query.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/GameObject.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
class Physics2D;

// The values a collider's fixture is built from, each kept as its bit pattern: two keys are equal
// only when every value is exactly the same, so any change of size, offset or scale rebuilds.
struct ColliderShapeKey {
    std::array<uint32_t, 7> bits{};
    bool operator==(const ColliderShapeKey&) const = default;
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    // A trigger senses overlaps (OnTriggerEnter2D on both objects) and never pushes anything.
    bool isTrigger = false;
    // Centre of the shape in the object's local space.
    Vector2 offset;
    // How far a fast mover went since the last physics step, in world units: trigger contacts are
    // tested along the way from (pose - sweep) to the pose, so a long frame cannot carry it
    // through a collider unseen. The mover adds each step and leaves out jumps; every step clears it.
    Vector2 sweep;

    // The Rigidbody2D on this object or the nearest parent, or none.
    Rigidbody2D* attachedRigidbody() const;
    // True when the world point is inside the shape as last pushed into the physics world.
    bool OverlapPoint(Vector2 worldPoint) const;
    // True while the collider has a shape in the physics world (live, enabled, not of zero size).
    bool IsInPhysicsWorld() const;

    void Awake() final;

protected:
    enum class ShapeKind { Box, Circle };
    explicit Collider2D(ShapeKind kind) : shapeKind(kind) {}

private:
    friend class Physics2D;
    ShapeKind shapeKind;
    bool registered = false;
    // A collider no dynamic Rigidbody2D of its object carries lives in Physics2D's own tree: the
    // proxy, or -1. A solid one also stands in the Box2D world as a static body while a dynamic
    // body is there to hit it.
    int proxyId = -1;
    b2Body* standIn = nullptr;
    b2Fixture* fixture = nullptr; // on standIn, or on the body of a dynamic Rigidbody2D of this object
    // What the shape was last built from, so that a pure move never rebuilds it.
    ColliderShapeKey shapeKey;
    uint16_t categoryBits = 0, maskBits = 0;
    // The pose last put in the tree.
    float pushedX = 0, pushedY = 0, pushedAngle = 0;
    // The world matrix (2x2 and x, y) and the shape values of the last full sync into the tree,
    // as bit patterns: when all still match, the sync has nothing to do.
    std::array<uint32_t, 10> syncedInputs{};
    bool synced = false;
};

class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() : Collider2D(ShapeKind::Box) {}
    // Full width and height in the object's local units.
    Vector2 size{1, 1};
};

class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() : Collider2D(ShapeKind::Circle) {}
    // In local units; a non-uniform scale takes the larger axis.
    float radius = 0.5f;
};

}  // namespace engine
