// The 2D physics subsystem: Box2D stepped once a frame after LateUpdate, trigger callbacks
// after the step, and point queries.
//
// Colliders that no dynamic Rigidbody2D of their own object carries (triggers, and solids moved
// by their transforms) live in a Box2D tree of this subsystem's own, stretched along each frame's
// motion; the Box2D world holds only the dynamic bodies and, while one exists, a static stand-in
// for each such solid collider. Triggers and queries read both.
//
// A trigger meets every other collider whatever their bodies, so two triggers moved only by their
// transforms still meet; OnTriggerEnter2D goes to both objects once, when they begin to overlap.
// A collider with a sweep (Collider2D::sweep) is tested along its way since the last step, so it
// also meets what it passed through within one frame.
// Contacts between colliders of one object, or of one Rigidbody2D, are never made.
// Layers 0..15 filter contacts through IgnoreLayerCollision; higher layers share layer % 16.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Math.h"

class b2Body;
class b2Shape;
struct b2Transform;
struct b2Vec2;

namespace engine {

class Collider2D;
class Rigidbody2D;
struct ColliderShapeKey;

class Physics2D final : public Subsystem {
public:
    Physics2D();
    ~Physics2D() override;
    const char* Name() const override { return "Physics2D"; }
    // Pushes transforms, steps the world by deltaTime (nothing at 0) and sends OnTriggerEnter2D.
    void Step(float deltaTime) override;
    void Shutdown() override;

    // The live physics subsystem, or none.
    static Physics2D* Current() { return current; }
    // First collider (oldest first) whose shape holds the world point, or none.
    static Collider2D* OverlapPoint(Vector2 worldPoint);
    // Every collider whose shape holds the world point, oldest first.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 worldPoint);
    // Pushes every collider's transform into the physics world now (Step and queries do it themselves).
    static void SyncTransforms();
    // Colliders on these two layers stop (or start again) making contacts.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Every layer makes contacts with every layer again, as at start-up.
    static void ResetLayerCollisions();
    // World gravity in units per second squared, scaled per body by gravityScale.
    static void SetGravity(Vector2 g);
    static Vector2 gravity() { return worldGravity; }

    // Bodies in the Box2D world (tests and the debug overlay).
    int BodyCount() const;
    // Colliders with a shape in the physics world, in the tree or on a body (tests and the debug overlay).
    int ShapeCount() const;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    struct Impl;

    struct TreeShape;
    struct Placement;

    void Sync();
    void SyncRigidbody(Rigidbody2D* rb);
    // treeOnly: no Rigidbody2D exists, so every collider lives in the own tree.
    void SyncCollider(Collider2D* c, bool treeOnly);
    // The shape is read only to make the fixture (or proxy) or when the key changed; else it may be null.
    static bool FitFixture(Collider2D* c, b2Body* host, const b2Shape* shape, const ColliderShapeKey& key);
    Placement PlaceInTree(Collider2D* c, const b2Shape* shape, const ColliderShapeKey& key, float x, float y, float angle);
    // A pure move of a collider in the own tree (same turn, same shape).
    void MoveInTree(Collider2D* c, float x, float y);
    // The exact box after a move, and the tree's box when it no longer holds it well.
    void Refit(Collider2D* c, TreeShape& entry, b2Vec2 displacement, float x, float y);
    void SyncStandIn(Collider2D* c, const Placement& placed);
    void RemoveFromTree(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void DestroyBody(b2Body* body);
    void DetachCollider(Collider2D* c);
    // The collider's shape and pose as the queries see them (it must have a shape).
    const b2Shape& ShapeIn(const Collider2D* c) const;
    const b2Transform& PoseOf(const Collider2D* c) const;
    static bool HasShape(const Collider2D* c);
    static bool ShapeHolds(const Collider2D* c, Vector2 worldPoint);
    void WriteBack(Rigidbody2D* rb);
    struct TouchingPair;
    // Finds this step's touching pairs; those that began are left in Impl::began.
    void DetectTriggers();
    void DispatchTriggers(const std::vector<TouchingPair>& began);

    static void Register(Collider2D* c);
    static void Unregister(Collider2D* c);
    static void Register(Rigidbody2D* rb);
    static void Unregister(Rigidbody2D* rb);

    std::unique_ptr<Impl> impl;
    static inline Physics2D* current = nullptr;
    static inline Vector2 worldGravity{0, -9.81f};
    static inline uint16_t layerMasks[16] = {0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff,
                                             0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff};
    static std::vector<Collider2D*>& Colliders();
    static std::vector<Rigidbody2D*>& Rigidbodies();
};

}  // namespace engine
