/*
 * Enters a collider into Physics2D's static list on Awake and takes it out on destruction; the
 * point test in between reads the shape as last synced, without syncing first.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Collider2D::~Collider2D() {
    if (registered) Physics2D::Unregister(this);
    // The tree and the fixtures hold raw pointers to this collider.
    if (Physics2D* p = Physics2D::Current()) p->RemoveCollider(this);
}

void Collider2D::Awake() {
    // A second entry would outlast the destructor, since Unregister erases just one.
    if (registered) return;
    registered = true;
    Physics2D::Register(this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Asked for every collider every step: most scenes have no rigidbody at all.
    if (Physics2D::Rigidbodies().empty() || !gameObject()) return nullptr;
    return gameObject()->GetComponentInParent<Rigidbody2D>();
}

bool Collider2D::IsInPhysicsWorld() const { return Physics2D::HasShape(this) && IsAlive() && isActiveAndEnabled(); }

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    return IsInPhysicsWorld() && Physics2D::ShapeHolds(this, worldPoint);
}

}  // namespace engine
