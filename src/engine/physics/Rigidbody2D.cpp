/*
 * Enters the component in the physics registry on Awake and withdraws it on destruction.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/physics/Physics2D.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
    if (registered) Physics2D::Unregister(this);
    // No body exists unless Dynamic, and the subsystem may already be gone.
    if (Physics2D* p = Physics2D::Current(); p && body) p->DestroyBody(body);
}

void Rigidbody2D::Awake() {
    if (registered) return;
    registered = true;
    Physics2D::Register(this);
}

}  // namespace engine
