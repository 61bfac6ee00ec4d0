/*
 * Ties a collider's life to the physics world: Awake registers it once, the destructor withdraws
 * it, and point tests count it only while its body and the component are enabled.
 */
#include "engine/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/Physics2D.h"
#include "engine/Rigidbody2D.h"

namespace engine {

Collider2D::~Collider2D() {
    if (registered) Physics2D::Unregister(this);
    if (Physics2D* p = Physics2D::Current()) {
        // A fixture on ownBody needs no detaching, since Box2D destroys a body's fixtures along
        // with the body.
        if (fixture && fixture->GetBody() != ownBody) p->DetachCollider(this);
        if (ownBody) p->DestroyBody(ownBody);
    }
}

void Collider2D::Awake() {
    if (registered) return;
    registered = true;
    Physics2D::Register(this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Asked for every collider every step: most scenes have no rigidbody at all.
    if (Physics2D::Rigidbodies().empty() || !gameObject()) return nullptr;
    return gameObject()->GetComponentInParent<Rigidbody2D>();
}

bool Collider2D::IsInPhysicsWorld() const {
    return fixture && fixture->GetBody()->IsEnabled() && IsAlive() && isActiveAndEnabled();
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    return IsInPhysicsWorld() && fixture->TestPoint(b2Vec2(worldPoint.x, worldPoint.y));
}

}  // namespace engine
