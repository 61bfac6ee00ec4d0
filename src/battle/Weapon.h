// A shuriken in flight: moves in a straight line at a constant velocity, faces its direction of
// flight from the throw on, carries its damage and critical flag to the enemy it hits, stands
// still while the game is paused, and goes back to its pool on a hit or once it is off screen.
//
// The template's picture faces +x at zero rotation. Its audio source starts disabled: the first
// time the shuriken is shown it asks the sound manager for one of the few weapon-sound slots and
// keeps the answer for every later flight.
#pragma once

#include "engine/core/GameObject.h"

class ObjectPool;

namespace engine {
class Collider2D;
}

class Weapon : public engine::Component {
public:
    // Past this x (normal field) or below its negative (mirrored field) a shuriken is released.
    static constexpr float kOffScreenX = 10.0f;

    // ---- state ----
    bool throwing = false;
    float damage = 0;
    engine::Vector3 throwDir{1, 1, 1};  // velocity, world units per second
    engine::Vector3 throw2{1, 1, 1};    // the step of the current frame
    bool pause = false;
    bool critical = false;

    float GetDamage() const { return damage; }
    bool IsCritical() const { return critical; }
    void SetPause(bool value) { pause = value; }

    // Starts a flight from pos with velocity dir and turns the shuriken towards it; pool is unused.
    void Throw(ObjectPool* pool, engine::Vector3 pos, engine::Vector3 dir, float damage, bool critical);
    // A hit: frees the sound slot it holds and goes back to its pool.
    void Die();
    // Angle about z, in (-180, 180], of the turn that carries (v.x, v.y) onto +y; 0 for a zero vector.
    static float GetDegree(engine::Vector3 v);

    // First time shown: asks for a weapon-sound slot.
    void Start() override;
    // Every frame while thrown and not paused: moves, and is released once off screen.
    void Update() override;

private:
    void Release();
    // The collider hits are tested with, looked up once (every shuriken moves it every frame).
    engine::Collider2D* HitCollider();
    engine::Handle<engine::Collider2D> hit;
};
