// A body that Box2D moves: velocity, gravity and solid contacts for the colliders of its object.
//
// Only a Dynamic body is simulated: its object's colliders become fixtures of one body, solid ones
// push and are pushed, and the object's world position and z rotation are written back after each
// step. A Kinematic body moves its object by its velocity every step; a Static one never moves it.
// Triggers meet whatever the body type.
#pragma once

#include "engine/core/GameObject.h"

class b2Body;

namespace engine {

class Physics2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D final : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    // Multiplies Physics2D's gravity; 0 keeps bodies floating, as this game wants.
    float gravityScale = 0;
    // World units per second; read back from the simulation after each step.
    Vector2 velocity;
    // Degrees per second, counter-clockwise.
    float angularVelocity = 0;

    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    // Kinematic (true) or Dynamic (false).
    void SetKinematic(bool kinematic) { bodyType = kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic; }

    void Awake() final;

private:
    friend class Physics2D;
    bool registered = false;
    b2Body* body = nullptr;  // only while Dynamic, live and a physics world exists
    float pushedX = 0, pushedY = 0, pushedAngle = 0;
};

}  // namespace engine
