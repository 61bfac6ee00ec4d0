/*
 * Keeps the scene tree: transforms linked parent to child, the active state that flows down those
 * links, and the components attached to each object. World matrices are worked out on demand: a
 * changed transform marks its subtree dirty, and LocalToWorld rebuilds a matrix when it is next
 * read. The list of roots, the waking of components, routines and destruction are left to World
 * and RoutineScheduler. A change of activity is reported to World after the flags of the whole
 * subtree are set.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// ---- Transform ----

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    // Each part takes the first living child of that name and does not go back: for "A/B" with two
    // children named A, the second is not searched when the first has no B. An empty path gives
    // this transform, and "A/" gives the same as "A".
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children)
            if (c->owner->IsAlive() && c->owner->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    const auto& list = parentTransform ? parentTransform->children : std::vector<Transform*>();
    if (!parentTransform) {
        const auto& r = World::Roots();
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i] == owner) return static_cast<int>(i);
        // A parentless object that is not among the roots, such as a prototype, reads as 0.
        return 0;
    }
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) return;
    auto& list = parentTransform->children;
    list.erase(std::find(list.begin(), list.end(), this));
    // The clamp comes after the erase, so the size counts the other siblings: of three children, a
    // huge index becomes 2, which is the end of the list.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    // Walking up from the new parent finds a cycle before anything is changed; with one, the
    // upward walks elsewhere would not end.
    for (Transform* p = newParent; p; p = p->parentTransform)
        if (p == this) {
            Log::Error("SetParent: '" + owner->name() + "' cannot become a child of its own subtree");
            return;
        }
    // Read before the links change, since the matrix is built through the old parent. Reading it
    // also leaves this transform clean, so the MarkDirty below does reach the subtree.
    const Vector3 worldPos = position();
    if (parentTransform) {
        auto& list = parentTransform->children;
        list.erase(std::find(list.begin(), list.end(), this));
    } else {
        World::RemoveRoot(owner);
    }
    parentTransform = newParent;
    if (newParent) {
        newParent->children.push_back(this);
        owner->sceneIndex = newParent->owner->sceneIndex;
    } else {
        World::AddRoot(owner);
    }
    // Needed even when SetPosition follows: if the new local position equals the old one,
    // SetLocalPosition returns without marking anything, and the matrices would still be those
    // under the old parent.
    MarkDirty();
    if (worldPositionStays) SetPosition(worldPos);
    const bool wasActive = owner->hierarchyActive;
    owner->UpdateHierarchyActive(newParent ? newParent->owner->hierarchyActive : true);
    // Moving between two active parents, or two inactive ones, changes no activity and so reports
    // nothing.
    if (wasActive != owner->hierarchyActive) World::ActivationChanged(owner, owner->hierarchyActive);
}

namespace {

// Bit for bit: the same value gives the same matrices, and -0 is not 0 to a sine.
bool Same(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

}  // namespace

// Animations and scripts set the same values frame after frame: an unchanged value leaves the
// world matrices (this one's and its subtree's) as they are.
void Transform::SetLocalPosition(Vector3 p) {
    if (Same(p, localPos)) return;
    localPos = p;
    MarkDirty();
}
void Transform::SetLocalEulerAngles(Vector3 e) {
    if (Same(e, localEuler)) return;
    localEuler = e;
    linearDirty = true;
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    if (Same(s, localScl)) return;
    localScl = s;
    linearDirty = true;
    MarkDirty();
}

// The world point is taken back through the parent's matrix. Under an unrotated parent at x = 10
// with scale 2, world x = 14 becomes local x = 2.
void Transform::SetPosition(Vector3 worldPos) {
    if (parentTransform)
        SetLocalPosition(parentTransform->InverseTransformPoint(worldPos));
    else
        SetLocalPosition(worldPos);
}

// The sum is not wrapped: 200 under 200 gives 400. Mirroring by a negative scale is not taken into
// account.
float Transform::WorldAngleZ() const {
    float a = 0;
    for (const Transform* t = this; t; t = t->parentTransform) a += t->localEuler.z;
    return a;
}

// Multiplied axis by axis, without regard to rotation. Two mirrored levels cancel out: -1 under -1
// gives 1.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScl;
    for (const Transform* t = parentTransform; t; t = t->parentTransform)
        s = {s.x * t->localScl.x, s.y * t->localScl.y, s.z * t->localScl.z};
    return s;
}

const Affine& Transform::LocalToWorld() const {
    if (dirty) {
        // A move alone keeps the rotation and scale part: only the offset is new.
        if (linearDirty) {
            localMatrix = Affine::TRS(localPos, localEuler, localScl);
            linearDirty = false;
        } else {
            localMatrix.t = localPos;
        }
        // The recursion brings the ancestors up to date first and stops at the first clean one.
        // When an ancestor alone has moved, localMatrix keeps its rotation and scale part and this
        // product is the main cost.
        world = parentTransform ? parentTransform->LocalToWorld() * localMatrix : localMatrix;
        dirty = false;
    }
    return world;
}

void Transform::MarkDirty() {
    // A clean transform always has clean ancestors (evaluating it evaluates them), so a dirty
    // one already has a dirty subtree.
    if (dirty) return;
    dirty = true;
    for (Transform* c : children) c->MarkDirty();
}

// ---- Component ----

Component::~Component() = default;

Transform* Component::transform() const { return owner ? owner->transform() : nullptr; }

const std::string& Component::name() const {
    // The name is returned by reference, so the empty one must outlive the call.
    static const std::string none;
    return owner ? owner->name() : none;
}

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    World::RefreshEnabled(this);
}

void Component::SetUpdateIdle(bool idle) {
    if (updateIdle == idle) return;
    updateIdle = idle;
    World::Relist(this);
}

void Component::SetLateUpdateIdle(bool idle) {
    if (lateUpdateIdle == idle) return;
    lateUpdateIdle = idle;
    World::Relist(this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return RoutineScheduler::Start(this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle.id()) RoutineScheduler::Stop(handle.id());
    handle.Reset();
}

void Component::StopAllRoutines() { RoutineScheduler::StopAllOwnedBy(this); }

// ---- GameObject ----

GameObject::GameObject(std::string name) : objectName(std::move(name)) {}

GameObject::~GameObject() {
    // Children were destroyed (hooks and handles) with this object; free their memory now.
    for (Transform* c : trans.children) delete c->owner;
    trans.children.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto* go = new GameObject(std::move(name));
    go->sceneIndex = World::activeScene;
    if (World::buildingPrototype) go->isPrototype = true;
    // A child takes its scene, prototype flag and activity from the parent, over the defaults set
    // above. A prototype without a parent is kept off the root list, so Find does not come across
    // it.
    if (parent) {
        go->trans.parentTransform = parent;
        parent->children.push_back(&go->trans);
        go->sceneIndex = parent->owner->sceneIndex;
        go->isPrototype = parent->owner->isPrototype;
        go->hierarchyActive = parent->owner->hierarchyActive;
    } else if (!go->isPrototype) {
        World::AddRoot(go);
    }
    return go;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner = this;
    components.push_back(std::move(c));
    // The new version makes the kept GetComponent answers stale, including a kept "none" for this
    // type. It changes before Awaken, so a lookup made from there searches the list with the new
    // component in it.
    ++componentsVersion;
    World::RegisterComponent(raw, isPrototype);
    if (isPrototype || !hierarchyActive) return;  // awoken when first active
    if (World::IsBuilding())
        World::pendingAwake.push_back(raw);
    else
        World::Awaken(raw);
}

void GameObject::UpdateHierarchyActive(bool parentActive) {
    // selfActive is left alone, so a child switched off by its parent comes back with it, while
    // one switched off itself stays off.
    hierarchyActive = parentActive && selfActive;
    for (Transform* c : trans.children) c->owner->UpdateHierarchyActive(hierarchyActive);
}

void GameObject::SetActive(bool value) {
    if (selfActive == value || !IsAlive()) return;
    selfActive = value;
    const bool wasActive = hierarchyActive;
    UpdateHierarchyActive(trans.parentTransform ? trans.parentTransform->owner->hierarchyActive : true);
    // Under an inactive parent only selfActive changes; hierarchyActive stays false and nothing is
    // reported.
    if (wasActive != hierarchyActive) World::ActivationChanged(this, hierarchyActive);
}

GameObject* GameObject::Find(std::string_view name) {
    // The top of the stack is its back, so roots and children are pushed in reverse to be visited
    // in sibling order: root A with child C, then root B, gives A, C, B. An inactive object is
    // dropped together with its subtree.
    std::vector<GameObject*> stack(World::Roots().rbegin(), World::Roots().rend());
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!go->activeInHierarchy() || !go->IsAlive()) continue;
        if (go->name() == name) return go;
        const auto& ch = go->trans.children;
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->owner);
    }
    return nullptr;
}

std::string GameObject::Path() const {
    std::string path = objectName;
    for (const Transform* t = trans.parentTransform; t; t = t->parentTransform) path = t->owner->name() + "/" + path;
    return path;
}

void GameObject::Destroy(Object* obj) {
    // The pending check keeps an object from being queued twice. DestroyImmediate has no such
    // check, so it can still destroy a queued object at once.
    if (!obj || !obj->IsAlive() || obj->IsPendingDestroy()) return;
    World::QueueDestroy(obj);
}

void GameObject::DestroyImmediate(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj))
        World::DestroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(obj))
        World::DestroyComponentNow(c);
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    if (obj->trans.parentTransform) {
        Log::Warning("DontDestroyOnLoad only works for root objects: '" + obj->name() + "'");
        return;
    }
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // The whole subtree is marked, not just the root. A child created under it later takes -1
        // from its parent in Create.
        go->sceneIndex = -1;
        for (Transform* c : go->trans.children) stack.push_back(c->owner);
    }
}

}  // namespace engine
