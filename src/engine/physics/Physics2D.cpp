#include "engine/physics/Physics2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <iterator>

#include "engine/core/BitCast.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// A large frame is cut into steps no longer than this, so that solid contacts stay stable.
constexpr float kMaxSubstep = 1.0f / 30.0f;
constexpr int kMaxSubsteps = 8;
// Shapes thinner than this are dropped: Box2D welds closer vertices and would invent a box.
constexpr float kMinEdge = 0.005f;
// A collider put back in the own tree gets a box stretched this many frames ahead along its last
// motion, so that it leaves it seldom.
constexpr float kLookAhead = 16.0f;
// A jump is no flight: the box is never stretched further than this.
constexpr float kMaxStretch = 2.0f;

// The tree's box for a collider still does: it holds the exact box, and is not so loose that
// queries would keep meeting it in vain (more than kLookAhead frames of the motion, plus margin).
bool HeldWell(const b2AABB& held, const b2AABB& box, b2Vec2 displacement) {
    if (!held.Contains(box)) return false;
    const float slack = 5.0f * b2_aabbExtension + kLookAhead * std::max(std::fabs(displacement.x), std::fabs(displacement.y));
    return held.lowerBound.x >= box.lowerBound.x - slack && held.lowerBound.y >= box.lowerBound.y - slack &&
           held.upperBound.x <= box.upperBound.x + slack && held.upperBound.y <= box.upperBound.y + slack;
}

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Takes part in contacts and queries this frame.
bool IsLive(const Component* c) {
    return c->IsAlive() && !c->IsPendingDestroy() && c->isActiveAndEnabled() && !c->gameObject()->IsPendingDestroy();
}

// The 2x2 world matrix of an object split into a rotation angle and what remains (scale,
// mirroring, shear from rotated children of non-uniformly scaled parents). The remainder does not
// change when the object only moves or turns, so the fixture is rebuilt only on a scale change.
struct Frame2D {
    float x, y, angle;
    float k00, k01, k11;  // k10 is 0 by construction
    float sx, sy;         // lengths of the local axes in world units
};

Frame2D FrameOf(const Transform* t) {
    const Affine& m = t->LocalToWorld();
    const float a = m.m[0][0], b = m.m[0][1], c = m.m[1][0], d = m.m[1][1];
    Frame2D f{};
    f.x = m.t.x;
    f.y = m.t.y;
    f.angle = (std::fabs(a) + std::fabs(c) > 1e-12f) ? std::atan2(c, a) : 0.0f;
    const float cs = std::cos(f.angle), sn = std::sin(f.angle);
    f.k00 = cs * a + sn * c;
    f.k01 = cs * b + sn * d;
    f.k11 = -sn * b + cs * d;
    f.sx = std::sqrt(a * a + c * c);
    f.sy = std::sqrt(b * b + d * d);
    return f;
}

b2Vec2 ApplyK(const Frame2D& f, Vector2 p) { return {f.k00 * p.x + f.k01 * p.y, f.k11 * p.y}; }

uint16_t CategoryOf(const GameObject* go) { return static_cast<uint16_t>(1u << (static_cast<unsigned>(go->layer()) & 15u)); }

// Neither collider belongs to the other's object or rigidbody.
bool Strangers(const Collider2D* a, const Collider2D* b) {
    if (!a || !b || a->gameObject() == b->gameObject()) return false;
    const Rigidbody2D* ra = a->attachedRigidbody();
    return !ra || ra != b->attachedRigidbody();
}

bool Swept(const Collider2D* c) { return c->sweep.x != 0 || c->sweep.y != 0; }

// The shape's box where it stands, stretched back along its sweep.
b2AABB SweptBox(const b2Shape& shape, const b2Transform& pose, Vector2 sweep) {
    b2AABB box;
    shape.ComputeAABB(&box, pose, 0);
    const b2Vec2 back(-sweep.x, -sweep.y);
    box.lowerBound = b2Min(box.lowerBound, box.lowerBound + back);
    box.upperBound = b2Max(box.upperBound, box.upperBound + back);
    return box;
}

// Whether two shapes meet at any moment of the frame, each having moved by its sweep in a straight
// line: the first shape's path relative to the second is the hull of its corners (or centre) at
// both ends, which GJK takes as a vertex cloud; without sweeps it is the plain overlap test.
bool MeetDuringStep(const b2Shape& a, const b2Transform& poseA, Vector2 sweepA, const b2Shape& b,
                    const b2Transform& poseB, Vector2 sweepB) {
    const b2Vec2 back(sweepB.x - sweepA.x, sweepB.y - sweepA.y);
    if (back.x == 0 && back.y == 0) return b2TestOverlap(&a, 0, &b, 0, poseA, poseB);
    b2DistanceProxy own;
    own.Set(&a, 0);
    b2Vec2 cloud[2 * b2_maxPolygonVertices];
    const int32 n = std::min<int32>(own.m_count, b2_maxPolygonVertices);
    for (int32 i = 0; i < n; ++i) {
        cloud[i] = b2Mul(poseA, own.m_vertices[i]);
        cloud[n + i] = cloud[i] + back;
    }
    b2DistanceInput input;
    input.proxyA.Set(cloud, 2 * n, own.m_radius);
    input.proxyB.Set(&b, 0);
    input.transformA.SetIdentity();
    input.transformB = poseB;
    input.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance < 10.0f * b2_epsilon;
}

class ContactFilter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        return b2ContactFilter::ShouldCollide(fa, fb) && Strangers(ColliderOf(fa), ColliderOf(fb));
    }
};

}  // namespace

// Two colliders that touch, lower instance id first.
struct Physics2D::TouchingPair {
    int lowId, highId;
    Handle<Collider2D> low, high;
    bool operator<(const TouchingPair& o) const { return lowId != o.lowId ? lowId < o.lowId : highId < o.highId; }
};

// A collider's shape in the own tree, in its own object's frame, and where it stands.
struct Physics2D::TreeShape {
    Collider2D* collider = nullptr;
    b2PolygonShape polygon;
    b2CircleShape circle;
    bool isBox = false;
    b2Transform pose;
    b2AABB box;  // the exact box where it stands; the tree holds a looser one
    const b2Shape& Shape() const { return isBox ? static_cast<const b2Shape&>(polygon) : circle; }
    void SetShape(const b2Shape& shape) {
        isBox = shape.GetType() == b2Shape::e_polygon;
        if (isBox) polygon = static_cast<const b2PolygonShape&>(shape);
        else circle = static_cast<const b2CircleShape&>(shape);
    }
};

namespace {

// Reshapes a fixture in place (a new fixture would end the contacts it has and begin them again).
void ReshapeFixture(b2Fixture* fixture, const b2Shape& shape) {
    if (shape.GetType() != fixture->GetType()) return;
    if (shape.GetType() == b2Shape::e_polygon)
        *static_cast<b2PolygonShape*>(fixture->GetShape()) = static_cast<const b2PolygonShape&>(shape);
    else
        *static_cast<b2CircleShape*>(fixture->GetShape()) = static_cast<const b2CircleShape&>(shape);
}

b2Fixture* MakeFixture(b2Body* host, const b2Shape& shape, Collider2D* c, bool sensor, uint16_t category, uint16_t mask) {
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = sensor;
    def.density = 1;
    def.friction = 0.4f;
    def.filter.categoryBits = category;
    def.filter.maskBits = mask;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    return host->CreateFixture(&def);
}

void FilterFixture(b2Fixture* fixture, uint16_t category, uint16_t mask) {
    const b2Filter& old = fixture->GetFilterData();
    if (old.categoryBits == category && old.maskBits == mask) return;
    b2Filter filter;
    filter.categoryBits = category;
    filter.maskBits = mask;
    fixture->SetFilterData(filter);
}

}  // namespace

// What a sync did to a collider's tree shape, for its stand-in body to follow.
struct Physics2D::Placement {
    bool created = false, reshaped = false, moved = false;
};

struct Physics2D::Impl {
    b2World world{b2Vec2(0, -9.81f)};
    ContactFilter filter;
    // Every collider not carried by a dynamic body. Box2D's own tree would also look for new
    // contacts for each moved proxy in every step; nothing here needs them.
    b2DynamicTree tree;
    std::vector<TreeShape> shapes;       // by proxy id
    int dynamicBodies = 0;               // as of the last sync
    std::vector<TouchingPair> touching;  // sorted; as of the last step
    // DetectTriggers' lists of this step's pairs and of the pairs that began, kept for their capacity.
    std::vector<TouchingPair> touchingNow, began;
    std::vector<Collider2D*> live;       // DetectTriggers' list of live colliders, kept for its capacity
};

// Both lists live as long as the process: a subsystem list torn down at exit may shut the
// physics down after function statics made later than it are gone.
std::vector<Collider2D*>& Physics2D::Colliders() {
    static auto* list = new std::vector<Collider2D*>;
    return *list;
}
std::vector<Rigidbody2D*>& Physics2D::Rigidbodies() {
    static auto* list = new std::vector<Rigidbody2D*>;
    return *list;
}

Physics2D::Physics2D() : impl(std::make_unique<Impl>()) {
    if (current) Log::Warning("Physics2D: a second physics subsystem replaces the first for queries");
    current = this;
    impl->world.SetContactFilter(&impl->filter);
    impl->world.SetGravity(b2Vec2(worldGravity.x, worldGravity.y));
}

Physics2D::~Physics2D() { Shutdown(); }

void Physics2D::Shutdown() {
    if (!impl) return;
    // Colliders and bodies outlive this world in tests: forget every Box2D pointer they hold.
    for (Collider2D* c : Colliders()) {
        c->proxyId = -1;
        c->standIn = nullptr;
        c->fixture = nullptr;
        c->synced = false;
    }
    for (Rigidbody2D* rb : Rigidbodies()) rb->body = nullptr;
    impl.reset();
    if (current == this) current = nullptr;
}

int Physics2D::BodyCount() const { return impl ? impl->world.GetBodyCount() : 0; }

int Physics2D::ShapeCount() const {
    if (!impl) return 0;
    return static_cast<int>(std::count_if(Colliders().begin(), Colliders().end(), HasShape));
}

bool Physics2D::HasShape(const Collider2D* c) { return c->proxyId >= 0 || (c->fixture && c->fixture->GetBody() != c->standIn); }

const b2Shape& Physics2D::ShapeIn(const Collider2D* c) const {
    return c->proxyId >= 0 ? impl->shapes[static_cast<size_t>(c->proxyId)].Shape() : *c->fixture->GetShape();
}

const b2Transform& Physics2D::PoseOf(const Collider2D* c) const {
    return c->proxyId >= 0 ? impl->shapes[static_cast<size_t>(c->proxyId)].pose : c->fixture->GetBody()->GetTransform();
}

bool Physics2D::ShapeHolds(const Collider2D* c, Vector2 worldPoint) {
    if (!current || !current->impl || !HasShape(c)) return false;
    return current->ShapeIn(c).TestPoint(current->PoseOf(c), b2Vec2(worldPoint.x, worldPoint.y));
}

void Physics2D::Register(Collider2D* c) { Colliders().push_back(c); }
void Physics2D::Unregister(Collider2D* c) {
    auto& list = Colliders();
    auto it = std::find(list.begin(), list.end(), c);
    if (it != list.end()) list.erase(it);
}
void Physics2D::Register(Rigidbody2D* rb) { Rigidbodies().push_back(rb); }
void Physics2D::Unregister(Rigidbody2D* rb) {
    auto& list = Rigidbodies();
    auto it = std::find(list.begin(), list.end(), rb);
    if (it != list.end()) list.erase(it);
}

void Physics2D::SetGravity(Vector2 g) {
    worldGravity = g;
    if (current && current->impl) current->impl->world.SetGravity(b2Vec2(g.x, g.y));
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    const unsigned a = static_cast<unsigned>(layerA) & 15u, b = static_cast<unsigned>(layerB) & 15u;
    if (ignore) {
        layerMasks[a] = static_cast<uint16_t>(layerMasks[a] & ~(1u << b));
        layerMasks[b] = static_cast<uint16_t>(layerMasks[b] & ~(1u << a));
    } else {
        layerMasks[a] = static_cast<uint16_t>(layerMasks[a] | (1u << b));
        layerMasks[b] = static_cast<uint16_t>(layerMasks[b] | (1u << a));
    }
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    const unsigned a = static_cast<unsigned>(layerA) & 15u, b = static_cast<unsigned>(layerB) & 15u;
    return (layerMasks[a] & (1u << b)) == 0;
}

void Physics2D::ResetLayerCollisions() { std::fill(std::begin(layerMasks), std::end(layerMasks), uint16_t{0xffff}); }

void Physics2D::DetachCollider(Collider2D* c) {
    if (c->fixture && impl) c->fixture->GetBody()->DestroyFixture(c->fixture);
    c->fixture = nullptr;
}

void Physics2D::DestroyBody(b2Body* body) {
    if (!body || !impl) return;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (Collider2D* c = ColliderOf(f)) c->fixture = nullptr;
    impl->world.DestroyBody(body);
}

void Physics2D::SyncRigidbody(Rigidbody2D* rb) {
    const bool want = IsLive(rb) && rb->bodyType == RigidbodyType2D::Dynamic;
    if (!want) {
        if (rb->body) {
            DestroyBody(rb->body);
            rb->body = nullptr;
        }
        return;
    }
    const Frame2D f = FrameOf(rb->transform());
    if (!rb->body) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(f.x, f.y);
        def.angle = f.angle;
        def.allowSleep = false;
        rb->body = impl->world.CreateBody(&def);
        rb->pushedX = f.x;
        rb->pushedY = f.y;
        rb->pushedAngle = f.angle;
    } else if (f.x != rb->pushedX || f.y != rb->pushedY || f.angle != rb->pushedAngle) {
        // The game moved the object since the last write-back: the transform wins.
        rb->body->SetTransform(b2Vec2(f.x, f.y), f.angle);
        rb->pushedX = f.x;
        rb->pushedY = f.y;
        rb->pushedAngle = f.angle;
    }
    rb->body->SetGravityScale(rb->gravityScale);
    rb->body->SetLinearVelocity(b2Vec2(rb->velocity.x, rb->velocity.y));
    rb->body->SetAngularVelocity(rb->angularVelocity * kDeg2Rad);
}

namespace {

// A collider's shape in its object's frame, and the values it was made from. A box's polygon is
// built only when asked for: a collider that only moves keeps the one it has.
struct ColliderShape {
    bool usable = false;  // finite and not thinner than kMinEdge
    ColliderShapeKey key;
    b2Vec2 corners[4];       // a box's
    b2PolygonShape polygon;  // a box's, once built
    b2CircleShape circle;    // a circle's
    bool isBox = false, built = false;
    const b2Shape& Shape() {
        if (isBox && !built) polygon.Set(corners, 4);
        built = true;
        return isBox ? static_cast<const b2Shape&>(polygon) : circle;
    }
};

ColliderShapeKey KeyOf(std::initializer_list<float> values) {
    ColliderShapeKey key;
    std::transform(values.begin(), values.end(), key.bits.begin(), [](float v) { return BitCast<uint32_t>(v); });
    return key;
}

ColliderShape BoxShape(Vector2 size, Vector2 o, const Frame2D& f) {
    ColliderShape shape;
    shape.isBox = true;
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    b2Vec2* corners = shape.corners;
    corners[0] = ApplyK(f, {o.x - hx, o.y - hy});
    corners[1] = ApplyK(f, {o.x + hx, o.y - hy});
    corners[2] = ApplyK(f, {o.x + hx, o.y + hy});
    corners[3] = ApplyK(f, {o.x - hx, o.y + hy});
    const float edgeX = (corners[1] - corners[0]).Length(), edgeY = (corners[3] - corners[0]).Length();
    shape.usable = std::isfinite(edgeX) && std::isfinite(edgeY) && edgeX >= kMinEdge && edgeY >= kMinEdge;
    shape.key = KeyOf({f.k00, f.k01, f.k11, size.x, size.y, o.x, o.y});
    return shape;
}

ColliderShape CircleShape(float r, Vector2 o, const Frame2D& f) {
    ColliderShape shape;
    shape.circle.m_p = ApplyK(f, o);
    shape.circle.m_radius = r * std::max(f.sx, f.sy);
    shape.usable = std::isfinite(shape.circle.m_radius) && shape.circle.m_radius >= kMinEdge * 0.5f;
    shape.key = KeyOf({f.k00, f.k01, f.k11, r, o.x, o.y});
    return shape;
}

ColliderShape ShapeOf(const Collider2D* c, bool isBox, const Frame2D& f) {
    if (isBox) return BoxShape(static_cast<const BoxCollider2D*>(c)->size, c->offset, f);
    return CircleShape(static_cast<const CircleCollider2D*>(c)->radius, c->offset, f);
}

// What a sync of a collider on its own body reads: the world matrix's 2x2 part and position,
// and the shape's size (or radius) and offset.
std::array<uint32_t, 10> SyncInputsOf(const Collider2D* c, bool isBox, const Affine& m) {
    float size0, size1;
    if (isBox) {
        const Vector2 size = static_cast<const BoxCollider2D*>(c)->size;
        size0 = size.x, size1 = size.y;
    } else {
        size0 = static_cast<const CircleCollider2D*>(c)->radius, size1 = 0;
    }
    const float values[10] = {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.t.x,
                              m.t.y,     size0,     size1,     c->offset.x, c->offset.y};
    std::array<uint32_t, 10> bits;
    std::transform(std::begin(values), std::end(values), bits.begin(), [](float v) { return BitCast<uint32_t>(v); });
    return bits;
}

// The two sets of sync inputs differ at most in the position (entries 4 and 5).
bool OnlyMoved(const std::array<uint32_t, 10>& a, const std::array<uint32_t, 10>& b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3] && a[6] == b[6] && a[7] == b[7] &&
           a[8] == b[8] && a[9] == b[9];
}

}  // namespace

void Physics2D::SyncCollider(Collider2D* c, bool treeOnly) {
    const bool live = IsLive(c);
    const bool isBox = c->shapeKind == Collider2D::ShapeKind::Box;
    // Most colliders stand still between frames: when nothing the sync reads has changed since a
    // full sync left the collider in the tree, the result would be the same.
    std::array<uint32_t, 10> inputs{};
    if (live && treeOnly) {
        inputs = SyncInputsOf(c, isBox, c->transform()->LocalToWorld());
        if (c->synced && c->proxyId >= 0) {
            const uint16_t category = CategoryOf(c->gameObject());
            if (category == c->categoryBits && layerMasks[std::countr_zero(category)] == c->maskBits) {
                if (inputs == c->syncedInputs) return;
                // A flying shuriken only moves: with the same turn, scale and shape the full sync
                // would come to the same angle and shape, so only the position goes to the tree.
                if (OnlyMoved(inputs, c->syncedInputs)) {
                    MoveInTree(c, BitCast<float>(inputs[4]), BitCast<float>(inputs[5]));
                    c->syncedInputs = inputs;
                    return;
                }
            }
        }
    }
    c->synced = false;
    const Frame2D f = live ? FrameOf(c->transform()) : Frame2D{};
    ColliderShape shape = live ? ShapeOf(c, isBox, f) : ColliderShape{};
    if (!shape.usable) {
        RemoveFromTree(c);
        if (c->fixture) DetachCollider(c);
        return;
    }
    // A dynamic rigidbody on the collider's own object carries it; it leaves the tree.
    if (Rigidbody2D* rb = c->attachedRigidbody(); rb && rb->gameObject() == c->gameObject() && rb->body) {
        RemoveFromTree(c);
        if (c->fixture && c->fixture->GetBody() != rb->body) DetachCollider(c);
        const bool keep = c->fixture && c->fixture->GetBody() == rb->body && shape.key == c->shapeKey;
        if (FitFixture(c, rb->body, keep ? nullptr : &shape.Shape(), shape.key)) {
            // The rigidbody's mass follows its shapes; SetTransform makes Box2D look at them again.
            rb->body->ResetMassData();
            rb->body->SetTransform(rb->body->GetPosition(), rb->body->GetAngle());
        }
        return;
    }
    if (c->fixture && c->fixture->GetBody() != c->standIn) DetachCollider(c);
    const bool keep = c->proxyId >= 0 && shape.key == c->shapeKey;
    SyncStandIn(c, PlaceInTree(c, keep ? nullptr : &shape.Shape(), shape.key, f.x, f.y, f.angle));
    if (treeOnly) {
        c->syncedInputs = inputs;
        c->synced = true;
    }
}

Physics2D::Placement Physics2D::PlaceInTree(Collider2D* c, const b2Shape* shape, const ColliderShapeKey& key, float x,
                                            float y, float angle) {
    Placement placed;
    c->categoryBits = CategoryOf(c->gameObject());
    c->maskBits = layerMasks[std::countr_zero(c->categoryBits)];
    b2AABB box;
    if (c->proxyId < 0) {
        TreeShape entry;
        entry.collider = c;
        entry.SetShape(*shape);
        entry.pose.Set(b2Vec2(x, y), angle);
        entry.Shape().ComputeAABB(&box, entry.pose, 0);
        entry.box = box;
        c->proxyId = impl->tree.CreateProxy(box, c);
        const auto id = static_cast<size_t>(c->proxyId);
        if (impl->shapes.size() <= id) impl->shapes.resize(id + 1);
        impl->shapes[id] = entry;
        c->shapeKey = key;
        c->pushedX = x, c->pushedY = y, c->pushedAngle = angle;
        placed.created = true;
        return placed;
    }
    TreeShape& entry = impl->shapes[static_cast<size_t>(c->proxyId)];
    if (!(key == c->shapeKey)) {
        entry.SetShape(*shape);
        c->shapeKey = key;
        placed.reshaped = true;
    }
    placed.moved = x != c->pushedX || y != c->pushedY || angle != c->pushedAngle;
    if (!placed.reshaped && !placed.moved) return placed;
    if (angle == c->pushedAngle) {
        MoveInTree(c, x, y);
        return placed;
    }
    const b2Vec2 displacement(x - c->pushedX, y - c->pushedY);
    entry.pose.Set(b2Vec2(x, y), angle);
    c->pushedAngle = angle;
    Refit(c, entry, displacement, x, y);
    return placed;
}

void Physics2D::MoveInTree(Collider2D* c, float x, float y) {
    TreeShape& entry = impl->shapes[static_cast<size_t>(c->proxyId)];
    const b2Vec2 displacement(x - c->pushedX, y - c->pushedY);
    entry.pose.p.Set(x, y);  // the turn, and its sine and cosine, stand
    Refit(c, entry, displacement, x, y);
}

void Physics2D::Refit(Collider2D* c, TreeShape& entry, b2Vec2 displacement, float x, float y) {
    entry.Shape().ComputeAABB(&entry.box, entry.pose, 0);
    c->pushedX = x, c->pushedY = y;
    if (HeldWell(impl->tree.GetFatAABB(c->proxyId), entry.box, displacement)) return;
    // Put back stretched along the motion for kLookAhead frames: a collider that keeps flying the
    // same way goes back in the tree that seldom, not every few frames.
    b2AABB ahead = entry.box;
    const b2Vec2 reach = b2Clamp(kLookAhead * displacement, b2Vec2(-kMaxStretch, -kMaxStretch), b2Vec2(kMaxStretch, kMaxStretch));
    ahead.lowerBound += b2Min(reach, b2Vec2_zero);
    ahead.upperBound += b2Max(reach, b2Vec2_zero);
    impl->tree.MoveProxy(c->proxyId, ahead, b2Vec2_zero);
}

void Physics2D::SyncStandIn(Collider2D* c, const Placement& placed) {
    // Static bodies meet only dynamic ones: a solid collider stands in the world only while
    // a dynamic body could hit it.
    if (c->isTrigger || impl->dynamicBodies == 0) {
        if (c->standIn) {
            DestroyBody(c->standIn);
            c->standIn = nullptr;
        }
        return;
    }
    const TreeShape& entry = impl->shapes[static_cast<size_t>(c->proxyId)];
    if (!c->standIn) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = entry.pose.p;
        def.angle = c->pushedAngle;
        def.allowSleep = false;
        def.gravityScale = 0;
        def.fixedRotation = true;
        c->standIn = impl->world.CreateBody(&def);
        c->fixture = MakeFixture(c->standIn, entry.Shape(), c, false, c->categoryBits, c->maskBits);
        return;
    }
    if (placed.reshaped) ReshapeFixture(c->fixture, entry.Shape());
    FilterFixture(c->fixture, c->categoryBits, c->maskBits);
    if (placed.reshaped || placed.moved) c->standIn->SetTransform(entry.pose.p, c->pushedAngle);
}

void Physics2D::RemoveFromTree(Collider2D* c) {
    if (c->standIn) {
        DestroyBody(c->standIn);
        c->standIn = nullptr;
    }
    c->synced = false;
    if (c->proxyId < 0 || !impl) return;
    impl->tree.DestroyProxy(c->proxyId);
    impl->shapes[static_cast<size_t>(c->proxyId)].collider = nullptr;
    c->proxyId = -1;
}

void Physics2D::RemoveCollider(Collider2D* c) {
    RemoveFromTree(c);
    if (c->fixture) DetachCollider(c);
}

bool Physics2D::FitFixture(Collider2D* c, b2Body* host, const b2Shape* shape, const ColliderShapeKey& key) {
    const uint16_t category = CategoryOf(c->gameObject());
    const uint16_t mask = layerMasks[std::countr_zero(category)];
    bool shapeChanged = false;
    if (!c->fixture) {
        c->fixture = MakeFixture(host, *shape, c, c->isTrigger, category, mask);
        c->categoryBits = category;
        c->maskBits = mask;
        c->shapeKey = key;
        return true;
    }
    if (!(key == c->shapeKey)) {
        ReshapeFixture(c->fixture, *shape);
        c->shapeKey = key;
        shapeChanged = true;
    }
    if (c->fixture->IsSensor() != c->isTrigger) c->fixture->SetSensor(c->isTrigger);
    if (category != c->categoryBits || mask != c->maskBits) {
        FilterFixture(c->fixture, category, mask);
        c->categoryBits = category;
        c->maskBits = mask;
    }
    return shapeChanged;
}

void Physics2D::Sync() {
    if (!impl) return;
    // Rigidbodies first: a collider joins its dynamic rigidbody's body, which must exist by then.
    impl->dynamicBodies = 0;
    for (Rigidbody2D* rb : Rigidbodies()) {
        SyncRigidbody(rb);
        if (rb->body) ++impl->dynamicBodies;
    }
    const bool treeOnly = Rigidbodies().empty();
    for (Collider2D* c : Colliders()) {
        // A pooled object waiting inactive has nothing to take away: most of a late field's
        // colliders are such, so they are passed over here, without a call.
        if (c->proxyId < 0 && !c->fixture && !IsLive(c)) {
            c->synced = false;
            continue;
        }
        SyncCollider(c, treeOnly);
    }
}

void Physics2D::SyncTransforms() {
    if (current) current->Sync();
}

void Physics2D::WriteBack(Rigidbody2D* rb) {
    if (!rb->body) return;
    const b2Vec2 p = rb->body->GetPosition();
    const float angle = rb->body->GetAngle();
    Transform* t = rb->transform();
    const Vector3 old = t->position();
    if (p.x != rb->pushedX || p.y != rb->pushedY) t->SetPosition(Vector3(p.x, p.y, old.z));
    if (angle != rb->pushedAngle) {
        // Under a mirrored parent a counter-clockwise world turn is a clockwise local one.
        float sign = 1;
        if (Transform* parent = t->parent()) {
            const Affine& pm = parent->LocalToWorld();
            sign = (pm.m[0][0] * pm.m[1][1] - pm.m[0][1] * pm.m[1][0]) < 0 ? -1.0f : 1.0f;
        }
        Vector3 e = t->localEulerAngles();
        e.z += sign * (angle - rb->pushedAngle) * kRad2Deg;
        t->SetLocalEulerAngles(e);
    }
    const Frame2D f = FrameOf(t);
    rb->pushedX = f.x;
    rb->pushedY = f.y;
    rb->pushedAngle = f.angle;
    // Keep Box2D's pose equal to what the transform now reads back, or the next frame would see a move.
    if (f.x != p.x || f.y != p.y || f.angle != angle) rb->body->SetTransform(b2Vec2(f.x, f.y), f.angle);
    const b2Vec2 v = rb->body->GetLinearVelocity();
    rb->velocity = {v.x, v.y};
    rb->angularVelocity = rb->body->GetAngularVelocity() * kRad2Deg;
}

void Physics2D::Step(float deltaTime) {
    if (!impl || !(deltaTime > 0)) return;
    // Kinematic bodies move their objects themselves: Box2D would need them as kinematic bodies,
    // and every collider body here is static or dynamic.
    for (Rigidbody2D* rb : Rigidbodies())
        if (rb->bodyType == RigidbodyType2D::Kinematic && IsLive(rb) &&
            (rb->velocity.x != 0 || rb->velocity.y != 0 || rb->angularVelocity != 0)) {
            Transform* t = rb->transform();
            t->Translate(Vector3(rb->velocity.x, rb->velocity.y, 0) * deltaTime);
            Vector3 e = t->localEulerAngles();
            e.z += rb->angularVelocity * deltaTime;
            t->SetLocalEulerAngles(e);
        }
    Sync();
    const int steps = std::min(kMaxSubsteps, std::max(1, static_cast<int>(std::ceil(deltaTime / kMaxSubstep))));
    const float dt = deltaTime / static_cast<float>(steps);
    // With no dynamic body nothing in the world moves or meets anything.
    if (impl->dynamicBodies > 0)
        for (int i = 0; i < steps; ++i) impl->world.Step(dt, 8, 3);
    for (Rigidbody2D* rb : Rigidbodies()) WriteBack(rb);
    DetectTriggers();
    // Callbacks may step or shut the physics down: the list is theirs to read while they run, and
    // goes back (for its room) only if the physics is still there.
    std::vector<TouchingPair> began = std::move(impl->began);
    DispatchTriggers(began);
    if (impl) impl->began = std::move(began);
    for (Collider2D* c : Colliders()) c->sweep = {};
}

namespace {

// Sends to every component of the receiver's object (and of its rigidbody's object, when that is
// another one). A callback may destroy or deactivate either side, so each call is checked anew.
void SendTrigger(Collider2D* receiver, Collider2D* other) {
    const Handle<Collider2D> receiverHandle(receiver), otherHandle(other);
    std::vector<GameObject*> targets{receiver->gameObject()};
    if (Rigidbody2D* rb = receiver->attachedRigidbody(); rb && rb->gameObject() != receiver->gameObject())
        targets.push_back(rb->gameObject());
    for (GameObject* target : targets) {
        const Handle<GameObject> targetHandle(target);
        std::vector<Handle<Component>> components;
        components.reserve(target->Components().size());
        for (auto& comp : target->Components()) components.emplace_back(comp.get());
        for (auto& h : components) {
            if (!targetHandle || !target->activeInHierarchy() || !receiverHandle || !otherHandle) return;
            if (Component* comp = h.get()) comp->OnTriggerEnter2D(other);
        }
    }
}

}  // namespace

void Physics2D::DetectTriggers() {
    // Box2D makes contacts only where one body is dynamic; every trigger pair is found here instead,
    // from the broad-phase trees and an exact shape test, whatever the bodies.
    //
    // A pair is asked for from one side only: from the collider whose layer has fewer live
    // colliders (lower instance id on a tie). A swarm of shurikens then waits for the few enemies
    // to find them, instead of each shuriken searching a tree crowded with its fellows. Either side
    // finds the other (the trees' boxes hold the exact ones), and the exact test always puts the
    // trigger (the lower id of two triggers) first, so the pairs are the same whoever asks.
    std::array<int, 16> count{}, triggers{};
    std::array<uint16_t, 16> masks{};
    std::vector<Collider2D*>& live = impl->live;
    live.clear();
    bool anyOnBodies = false;  // colliders carried by dynamic bodies sit in the world's tree
    // The longest sweep: the other side of a pair may have come from this far off its box.
    float reach = 0;
    for (Collider2D* c : Colliders()) {
        if (!HasShape(c) || !IsLive(c)) continue;
        if (Swept(c)) reach = std::max(reach, c->sweep.Magnitude());
        const int k = std::countr_zero(c->categoryBits) & 15;
        ++count[k];
        triggers[k] += c->isTrigger ? 1 : 0;
        masks[k] = static_cast<uint16_t>(masks[k] | c->maskBits);
        anyOnBodies = anyOnBodies || c->proxyId < 0;
        live.push_back(c);
    }
    // True when the collider may be the asking side of some pair (a superset is harmless).
    const auto mayAskFrom = [&](int k, uint16_t maskBits, bool isTrigger) {
        const unsigned category = 1u << k;
        for (int j = 0; j < 16; ++j) {
            if (count[j] == 0 || (maskBits & (1u << j)) == 0 || (masks[j] & category) == 0) continue;
            if (!isTrigger && triggers[j] == 0) continue;
            if (j == k ? count[k] >= 2 : count[j] >= count[k]) return true;
        }
        return false;
    };
    // The answer depends on the layer, its mask and whether the collider is a trigger: worked out
    // once a frame for each such kind, not for each of a crowd of shurikens.
    struct AskKind {
        bool known = false, asks = false;
        uint16_t maskBits = 0;
    };
    std::array<std::array<AskKind, 2>, 16> kinds{};
    const auto mayAsk = [&](const Collider2D* c) {
        const int k = std::countr_zero(c->categoryBits) & 15;
        AskKind& kind = kinds[static_cast<size_t>(k)][c->isTrigger ? 1 : 0];
        if (!kind.known || kind.maskBits != c->maskBits) {
            kind.asks = mayAskFrom(k, c->maskBits, c->isTrigger);
            kind.maskBits = c->maskBits;
            kind.known = true;
        }
        return kind.asks;
    };
    std::vector<TouchingPair>& now = impl->touchingNow;
    now.clear();
    struct Query final : b2QueryCallback {
        const Physics2D* physics = nullptr;
        Collider2D* self = nullptr;
        b2AABB box;  // what self asks for
        std::vector<TouchingPair>* out = nullptr;
        const std::array<int, 16>* count = nullptr;
        void Consider(Collider2D* other) {
            if (!other || other == self) return;
            if (!self->isTrigger && !other->isTrigger) return;
            // The other side asks for this pair when its layer has fewer live colliders.
            const int ca = (*count)[std::countr_zero(self->categoryBits) & 15];
            const int cb = (*count)[std::countr_zero(other->categoryBits) & 15];
            if (ca != cb ? cb < ca : other->GetInstanceID() < self->GetInstanceID()) return;
            if ((self->maskBits & other->categoryBits) == 0 || (other->maskBits & self->categoryBits) == 0) return;
            if (other->gameObject() == self->gameObject() || !IsLive(other)) return;
            // The trigger first; of two triggers the lower id.
            const bool selfFirst =
                self->isTrigger && (!other->isTrigger || self->GetInstanceID() < other->GetInstanceID());
            const Collider2D* first = selfFirst ? self : other;
            const Collider2D* second = selfFirst ? other : self;
            if (!MeetDuringStep(physics->ShapeIn(first), physics->PoseOf(first), first->sweep,
                                physics->ShapeIn(second), physics->PoseOf(second), second->sweep))
                return;
            if (!Strangers(first, second)) return;
            const bool selfLow = self->GetInstanceID() < other->GetInstanceID();
            Collider2D* low = selfLow ? self : other;
            Collider2D* high = selfLow ? other : self;
            out->push_back({low->GetInstanceID(), high->GetInstanceID(), low, high});
        }
        // From the own tree, whose boxes are looser than the shapes: the exact box is asked first.
        bool QueryCallback(int32 proxyId) {
            const TreeShape& entry = physics->impl->shapes[static_cast<size_t>(proxyId)];
            if (b2TestOverlap(entry.box, box)) Consider(entry.collider);
            return true;
        }
        // From the world's tree: only colliders on dynamic bodies; stand-ins are met in the own tree.
        bool ReportFixture(b2Fixture* f) override {
            if (Collider2D* other = ColliderOf(f); other && f->GetBody() != other->standIn) Consider(other);
            return true;
        }
    } query;
    query.physics = this;
    query.out = &now;
    query.count = &count;
    for (Collider2D* c : live) {
        if (!mayAsk(c)) continue;
        b2AABB box = SweptBox(ShapeIn(c), PoseOf(c), c->sweep);
        box.lowerBound -= b2Vec2(reach, reach);
        box.upperBound += b2Vec2(reach, reach);
        query.self = c;
        query.box = box;
        impl->tree.Query(&query, box);
        if (anyOnBodies) impl->world.QueryAABB(&query, box);
    }
    std::sort(now.begin(), now.end());
    std::vector<TouchingPair>& began = impl->began;
    began.clear();
    std::set_difference(now.begin(), now.end(), impl->touching.begin(), impl->touching.end(), std::back_inserter(began));
    // The two lists trade places, so neither gives its room back.
    std::swap(impl->touching, now);
}

void Physics2D::DispatchTriggers(const std::vector<TouchingPair>& began) {
    for (const TouchingPair& pair : began) {
        Collider2D* a = pair.low.get();
        Collider2D* b = pair.high.get();
        if (!a || !b || !IsLive(a) || !IsLive(b)) continue;
        SendTrigger(a, b);
        if (!pair.low || !pair.high || !IsLive(b)) continue;
        SendTrigger(b, a);
    }
}

Collider2D* Physics2D::OverlapPoint(Vector2 worldPoint) {
    auto all = OverlapPointAll(worldPoint);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 worldPoint) {
    std::vector<Collider2D*> hits;
    if (!current || !current->impl) {
        static bool warned = false;
        if (!warned) Log::Warning("Physics2D::OverlapPoint called with no physics subsystem: nothing is found");
        warned = true;
        return hits;
    }
    current->Sync();
    struct Query final : b2QueryCallback {
        const Physics2D* physics = nullptr;
        b2Vec2 point;
        std::vector<Collider2D*>* out;
        bool QueryCallback(int32 proxyId) {
            const TreeShape& entry = physics->impl->shapes[static_cast<size_t>(proxyId)];
            if (entry.Shape().TestPoint(entry.pose, point) && IsLive(entry.collider)) out->push_back(entry.collider);
            return true;
        }
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            if (c && f->GetBody() != c->standIn && f->TestPoint(point) && IsLive(c)) out->push_back(c);
            return true;
        }
    } query;
    query.physics = current;
    query.point.Set(worldPoint.x, worldPoint.y);
    query.out = &hits;
    b2AABB box;
    box.lowerBound = query.point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = query.point + b2Vec2(1e-4f, 1e-4f);
    current->impl->tree.Query(&query, box);
    if (current->impl->dynamicBodies > 0) current->impl->world.QueryAABB(&query, box);
    std::sort(hits.begin(), hits.end(),
              [](const Collider2D* x, const Collider2D* y) { return x->GetInstanceID() < y->GetInstanceID(); });
    return hits;
}

}  // namespace engine
