#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Holds a copy of the name rather than a pointer to the collider, so a hit can still be read after
// the other object has been destroyed.
struct Hit {
    std::string other;
    float time;
};

class TriggerLog : public Component {
public:
    std::vector<Hit> hits;
    std::function<void(Collider2D*)> onHit;
    void OnTriggerEnter2D(Collider2D* other) override {
        // The hit is stored before the hook runs, because the hook may destroy either object, this
        // component's own included. Nothing after the hook call touches a member, and that order
        // has to stay.
        hits.push_back({other->gameObject()->name(), Time::time()});
        if (onHit) onHit(other);
    }
};

// Moves the object by writing to its transform, with no rigidbody involved, so physics has to
// notice the change by itself. Velocity is in units per second: 5 along x for one second ends 5
// units to the right.
class Mover : public Component {
public:
    Vector3 velocity;
    void Update() override { transform()->Translate(velocity * Time::deltaTime()); }
};

class PhysicsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the subsystem is added to the engine it
        // prepares.
        EngineTest::SetUp();
        physics = static_cast<Physics2D*>(App::AddSubsystem(std::make_unique<Physics2D>()));
    }

    // Builds a trigger box 0.35 wide, so its edges lie 0.175 from the centre. An empty velocity
    // leaves the Mover in place but makes it stand still.
    static GameObject* Shuriken(Vector3 at, Vector3 velocity) {
        GameObject* go = GameObject::Create("Shuriken");
        go->SetTag("Weapon");
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = {0.35f, 0.35f};
        box->isTrigger = true;
        go->AddComponent<Mover>()->velocity = velocity;
        go->AddComponent<TriggerLog>();
        return go;
    }
    // Builds a trigger circle that has a log but no Mover, so it stays where a test puts it.
    static GameObject* Enemy(Vector3 at, float radius = 0.5f) {
        GameObject* go = GameObject::Create("Enemy");
        go->transform()->SetPosition(at);
        auto* circle = go->AddComponent<CircleCollider2D>();
        circle->radius = radius;
        circle->isTrigger = true;
        go->AddComponent<TriggerLog>();
        return go;
    }

    // Not an owner: the subsystem is handed to App as a unique_ptr. After ResetEngine this must be
    // assigned again before it is used.
    Physics2D* physics = nullptr;
};

TEST_F(PhysicsTest, TriggerFlyingThroughATargetFiresOnceOnBothSidesWhenTheEdgesMeet) {
    GameObject* shuriken = Shuriken({0, 0, 0}, {5, 0, 0});
    GameObject* enemy = Enemy({2, 0, 0});
    RunFor(1.0f);  // ends at x = 5, well past the enemy

    const auto& enemyHits = enemy->GetComponent<TriggerLog>()->hits;
    // ASSERT rather than EXPECT, because the next lines read element 0 and an empty vector has
    // none.
    ASSERT_EQ(enemyHits.size(), 1u);
    EXPECT_EQ(enemyHits[0].other, "Shuriken");
    // Leading edge 0.175 ahead of the centre meets the circle at x = 1.5: about 0.265 s in.
    EXPECT_NEAR(enemyHits[0].time, (1.5f - 0.175f) / 5.0f, 0.03f);
    const auto& shurikenHits = shuriken->GetComponent<TriggerLog>()->hits;
    ASSERT_EQ(shurikenHits.size(), 1u);
    EXPECT_EQ(shurikenHits[0].other, "Enemy");
}

TEST_F(PhysicsTest, TheOtherColliderCarriesItsObjectsTag) {
    Shuriken({2, 0, 0}, {});
    GameObject* enemy = Enemy({2, 0, 0});
    // Starts false, so the test also fails when the callback never comes.
    bool weapon = false;
    enemy->GetComponent<TriggerLog>()->onHit = [&](Collider2D* other) { weapon = other->gameObject()->CompareTag("Weapon"); };
    RunFrames(1);
    EXPECT_TRUE(weapon);
}

// The two objects overlap from the start and don't move, so a hit can only come from lifting the
// block. Each case is blocked before its first frame, which leaves no moment for an early contact.
TEST_F(PhysicsTest, ContactsStayAwayWhileBlockedAndBeginOnceUnblocked) {
    struct Case {
        const char* name;
        std::function<void(GameObject* a, GameObject* b)> block, unblock;
    };
    const std::vector<Case> cases = {
        {"collider disabled", [](GameObject* a, GameObject*) { a->GetComponent<Collider2D>()->SetEnabled(false); },
         [](GameObject* a, GameObject*) { a->GetComponent<Collider2D>()->SetEnabled(true); }},
        {"object inactive", [](GameObject*, GameObject* b) { b->SetActive(false); },
         [](GameObject*, GameObject* b) { b->SetActive(true); }},
        {"both solid", [](GameObject* a, GameObject* b) {
             // Both sides have to turn solid, because a pair with one trigger left still reports.
             // For the same reason the unblock step turns only one of them back.
             a->GetComponent<Collider2D>()->isTrigger = false;
             b->GetComponent<Collider2D>()->isTrigger = false;
         },
         [](GameObject* a, GameObject*) { a->GetComponent<Collider2D>()->isTrigger = true; }},
        {"layers ignored", [](GameObject* a, GameObject* b) {
             a->SetLayer(3);
             b->SetLayer(5);
             // The ignore setting belongs to the physics world and not to the two objects, so
             // destroying them would not undo it. The unblock step clears it, and the check after
             // the loop confirms that.
             Physics2D::IgnoreLayerCollision(3, 5);
         },
         [](GameObject*, GameObject*) { Physics2D::IgnoreLayerCollision(3, 5, false); }},
        {"scaled to nothing", [](GameObject* a, GameObject*) { a->transform()->SetLocalScale({0, 0, 1}); },
         [](GameObject* a, GameObject*) { a->transform()->SetLocalScale({1, 1, 1}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = Shuriken({1, 1, 0}, {});
        GameObject* b = Enemy({1, 1, 0});
        c.block(a, b);
        RunFrames(5);
        EXPECT_TRUE(a->GetComponent<TriggerLog>()->hits.empty());
        EXPECT_TRUE(b->GetComponent<TriggerLog>()->hits.empty());
        c.unblock(a, b);
        // Five frames rather than one, so that a contact which began again on a later frame would
        // show up as a count above 1.
        RunFrames(5);
        EXPECT_EQ(a->GetComponent<TriggerLog>()->hits.size(), 1u);
        EXPECT_EQ(b->GetComponent<TriggerLog>()->hits.size(), 1u);
        GameObject::DestroyImmediate(a);
        GameObject::DestroyImmediate(b);
        RunFrames(1);
    }
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 5));
}

TEST_F(PhysicsTest, TheEngineResetBetweenTestsLetsEveryLayerMeetAgain) {
    GameObject* a = Shuriken({1, 1, 0}, {});
    GameObject* b = Enemy({1, 1, 0});
    a->SetLayer(3);
    // With 16 layers to a table side, 21 - 16 = 5, so ignoring layers 3 and 5 also keeps this pair
    // apart.
    b->SetLayer(21);  // shares layer 5's row
    Physics2D::IgnoreLayerCollision(3, 5);
    Physics2D::IgnoreLayerCollision(7, 7);
    RunFrames(2);
    EXPECT_TRUE(a->GetComponent<TriggerLog>()->hits.empty());
    // The old objects and the old subsystem must not be used after this, so a, b and physics are
    // all assigned afresh below.
    ResetEngine();
    // Covers all 256 ordered pairs, so both (3, 5) and (5, 3) are checked, as well as the diagonal
    // entry (7, 7).
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(x, y)) << x << " and " << y;

    physics = static_cast<Physics2D*>(App::AddSubsystem(std::make_unique<Physics2D>()));
    a = Shuriken({1, 1, 0}, {});
    b = Enemy({1, 1, 0});
    a->SetLayer(3);
    b->SetLayer(21);
    RunFrames(2);
    EXPECT_EQ(a->GetComponent<TriggerLog>()->hits.size(), 1u);
}

TEST_F(PhysicsTest, CollidersOfOneObjectNeverTouchEachOther) {
    GameObject* go = Enemy({0, 0, 0});
    // The object now has two overlapping triggers and a log that would hear of either one. Without
    // a same-object check the pair would report itself.
    go->AddComponent<BoxCollider2D>()->isTrigger = true;
    RunFrames(3);
    EXPECT_TRUE(go->GetComponent<TriggerLog>()->hits.empty());
}

// Local points inside and outside each shape, taken to the world by the transform itself, must
// agree with the physics world whatever the parents' rotation, scale and mirroring.
TEST_F(PhysicsTest, OverlapPointFollowsScaledRotatedAndMirroredParents) {
    struct Parent {
        Vector3 scale;
        float angle;
    };
    const std::vector<Parent> parents = {
        {{1, 1, 1}, 0}, {{-1, 1, 1}, 0}, {{-2, 1, 1}, 30}, {{1, -1.5f, 1}, 75}, {{-0.5f, -0.5f, 1}, 200}, {{3, 0.5f, 1}, 45}};
    for (const Parent& p : parents) {
        SCOPED_TRACE("parent scale " + std::to_string(p.scale.x) + "," + std::to_string(p.scale.y) + " angle " +
                     std::to_string(p.angle));
        GameObject* root = GameObject::Create("Field");
        root->transform()->SetPosition({3, 1, 0});
        root->transform()->SetLocalScale(p.scale);
        root->transform()->SetLocalEulerAngles({0, 0, p.angle});
        GameObject* boxObject = GameObject::Create("Ninja", root->transform());
        boxObject->transform()->SetLocalPosition({1, 0.5f, 0});
        boxObject->transform()->SetLocalEulerAngles({0, 0, 15});  // shears under a non-uniform parent
        auto* box = boxObject->AddComponent<BoxCollider2D>();
        box->size = {1.0f, 0.5f};
        // With a width of 1 and a height of 0.5, this offset makes the box span 0 to 1 in local x
        // and -0.25 to 0.25 in local y. The points below sit just inside or just outside those
        // limits.
        box->offset = {0.5f, 0};
        GameObject* circleObject = GameObject::Create("Enemy", root->transform());
        circleObject->transform()->SetLocalPosition({-2, 0, 0});
        auto* circle = circleObject->AddComponent<CircleCollider2D>();
        circle->radius = 0.4f;
        circle->offset = {0, 0.2f};
        RunFrames(1);

        // The expected position comes from the transform, not from physics, so the two
        // calculations check each other.
        auto world = [](GameObject* go, Vector2 local) { return go->transform()->TransformPoint(local).xy(); };
        const Vector2 boxInside[] = {{0.5f, 0}, {0.95f, 0.2f}, {0.05f, -0.2f}, {0.9f, -0.22f}};
        const Vector2 boxOutside[] = {{1.1f, 0}, {-0.1f, 0}, {0.5f, 0.3f}, {0.5f, -0.3f}};
        for (Vector2 q : boxInside) EXPECT_EQ(Physics2D::OverlapPoint(world(boxObject, q)), box) << q.x << "," << q.y;
        for (Vector2 q : boxOutside) EXPECT_EQ(Physics2D::OverlapPoint(world(boxObject, q)), nullptr) << q.x << "," << q.y;
        // A non-uniform scale makes the circle as large as its larger axis: test along both axes
        // only where both readings agree.
        EXPECT_EQ(Physics2D::OverlapPoint(world(circleObject, {0, 0.2f})), circle);
        // 0.35 is below the radius of 0.4 along local x, and the world radius uses the larger axis
        // scale, so this point is inside for any of the parents.
        EXPECT_EQ(Physics2D::OverlapPoint(world(circleObject, {0.35f, 0.2f})), circle);
        // Local distance that is certain to leave the circle even along the axis with the smaller
        // scale. For scale (3, 0.5) the world radius is 0.4 * 3 = 1.2, and 1.2 / 0.5 gives 2.4
        // local units. The factor and the small addition below step clear of the edge.
        const float far = 0.4f * std::max(std::fabs(p.scale.x), std::fabs(p.scale.y)) / std::min(std::fabs(p.scale.x), std::fabs(p.scale.y));
        EXPECT_EQ(Physics2D::OverlapPoint(world(circleObject, {far * 1.05f + 0.02f, 0.2f})), nullptr);
        GameObject::DestroyImmediate(root);
    }
}

// No frame is run anywhere in this test, so each query has to take in the latest transform, size
// and enabled state by itself.
TEST_F(PhysicsTest, OverlapPointSeesMovesAndResizesWithoutAStep) {
    GameObject* a = GameObject::Create("A");
    auto* box = a->AddComponent<BoxCollider2D>();
    GameObject* b = GameObject::Create("B");
    auto* circle = b->AddComponent<CircleCollider2D>();
    b->transform()->SetPosition({0.3f, 0, 0});
    // The point lies in both shapes, and the order matters: the collider added first comes first,
    // and the single query must return that same one.
    EXPECT_EQ(Physics2D::OverlapPointAll({0.2f, 0}), (std::vector<Collider2D*>{box, circle}));
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), box);

    a->transform()->SetPosition({5, 5, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), circle);
    EXPECT_EQ(Physics2D::OverlapPoint({5.4f, 5.4f}), box);
    // Halving the scale pulls the edge in past the point, which is 0.4 from the centre on both
    // axes.
    a->transform()->SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({5.4f, 5.4f}), nullptr);
    // A size of 2 at scale 0.5 is 1 unit wide in the world, so the edge lies 0.5 from the centre
    // and the point at 0.4 is inside again.
    box->size = {2, 2};
    EXPECT_EQ(Physics2D::OverlapPoint({5.4f, 5.4f}), box);
    box->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), nullptr);
}

TEST_F(PhysicsTest, OverlapPointFollowsEveryOffsetChange) {
    // Pairs of offsets a lossy summary of the offset could mistake for one another.
    struct Case {
        Vector2 from, to;
    };
    // A sum such as x + 1000 * y gives 1000 for both offsets of the first pair and 1 for both of
    // the second. The third pair has the same plain sum, 0.75. A change check built on such a
    // value would miss the move.
    const Case cases[] = {
        {{0, 1}, {1000, 0}},
        {{1, 0}, {0, 0.001f}},
        {{0.5f, 0.25f}, {0.25f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.from.x << ", " << c.from.y << ") to (" << c.to.x << ", " << c.to.y << ")");
        GameObject* go = GameObject::Create("A");
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = {0.2f, 0.2f};
        auto* circle = go->AddComponent<CircleCollider2D>();
        circle->radius = 0.1f;
        for (Collider2D* collider : {static_cast<Collider2D*>(box), static_cast<Collider2D*>(circle)}) {
            // Both colliders sit on one object, so only the one under test is enabled. Otherwise
            // the other shape could answer the query.
            box->SetEnabled(collider == box);
            circle->SetEnabled(collider == circle);
            collider->offset = c.from;
            EXPECT_EQ(Physics2D::OverlapPoint(c.from), collider);
            collider->offset = c.to;
            EXPECT_EQ(Physics2D::OverlapPoint(c.to), collider);
            // The old place must be empty too: a shape left behind at the first offset would still
            // be found here.
            EXPECT_EQ(Physics2D::OverlapPoint(c.from), nullptr);
        }
        GameObject::DestroyImmediate(go);
    }
}

TEST_F(PhysicsTest, ResizingAnOverlappingTriggerDoesNotBeginItsContactAgain) {
    GameObject* a = Shuriken({0, 0, 0}, {});
    GameObject* b = Enemy({0, 0, 0});
    for (int i = 1; i <= 10; ++i) {
        // Scale goes from 1.1 to 2 and the angle from 9 to 90 degrees, one step a frame, while the
        // centres stay together. The overlap never ends, so rebuilding the box must not count as a
        // new contact.
        a->transform()->SetLocalScale(Vector3(1, 1, 1) * (1.0f + 0.1f * static_cast<float>(i)));
        a->transform()->SetLocalEulerAngles({0, 0, 9.0f * static_cast<float>(i)});
        RunFrames(1);
    }
    EXPECT_EQ(b->GetComponent<TriggerLog>()->hits.size(), 1u);
}

TEST_F(PhysicsTest, DestroyingObjectsInsideTheCallbackIsSafe) {
    struct Case {
        const char* name;
        bool immediate;
        bool destroySelf;
    };
    for (const Case c : {Case{"deferred other", false, false}, Case{"immediate other", true, false},
                         Case{"deferred self", false, true}, Case{"immediate self", true, true}}) {
        SCOPED_TRACE(c.name);
        // A radius of 1 covers all three shurikens, which are placed at x = 0, 0.1 and 0.2.
        GameObject* enemy = Enemy({0, 0, 0}, 1.0f);
        int secondCalls = 0;  // counted outside: the enemy may be freed by the time it is read
        // The enemy now has two logs. This one only counts, and the hook set below goes on the log
        // that Enemy() added, so the test relies on GetComponent returning that one.
        enemy->AddComponent<TriggerLog>()->onHit = [&](Collider2D*) { ++secondCalls; };
        // Three shurikens begin touching in the same step.
        for (int i = 0; i < 3; ++i) Shuriken({0.1f * static_cast<float>(i), 0, 0}, {});
        int calls = 0;
        enemy->GetComponent<TriggerLog>()->onHit = [&](Collider2D* other) {
            ++calls;
            // The victim is either the object whose callback is running or the one it was told
            // about, the two that the physics step is still working with.
            GameObject* victim = c.destroySelf ? enemy : other->gameObject();
            if (c.immediate) GameObject::DestroyImmediate(victim);
            else GameObject::Destroy(victim);
        };
        RunFrames(1);
        if (c.destroySelf) {
            // A destroyed (or about to be destroyed) enemy hears of no further shuriken.
            EXPECT_EQ(calls, 1);
            // Immediate destruction removes the second log before its turn. Deferred destruction
            // leaves the enemy in place for the rest of the first contact, so both logs hear of
            // that one and of no other.
            EXPECT_EQ(secondCalls, c.immediate ? 0 : 1);
        } else {
            EXPECT_EQ(calls, 3);
            EXPECT_EQ(secondCalls, c.immediate ? 0 : 3);  // an immediately destroyed shuriken is gone for it
        }
        RunFrames(1);
        // Destroying itself leaves the three shurikens, while destroying the others leaves the
        // enemy alone.
        EXPECT_EQ(physics->ShapeCount(), c.destroySelf ? 3 : 1);  // shapes of destroyed colliders are gone
        // Clears the objects but keeps the subsystem, which is asked for its count right after. It
        // also removes hooks that refer to this pass's local variables before those go out of
        // scope.
        World::Reset();
        RunFrames(1);
        EXPECT_EQ(physics->ShapeCount(), 0);
    }
}

TEST_F(PhysicsTest, RigidbodiesMoveTheirObjects) {
    struct Case {
        const char* name;
        RigidbodyType2D type;
        float gravityScale;
        Vector2 velocity;
        Vector2 expected;  // position after one second
    };
    // The fall is half of g times t squared, so 9.81 / 2 = 4.905 units down after one second. The
    // kinematic row has a gravity scale of 1 and the static row a velocity, and both must be
    // ignored.
    const std::vector<Case> cases = {
        {"dynamic drifts", RigidbodyType2D::Dynamic, 0, {2, 0}, {2, 0}},
        {"dynamic floats by default", RigidbodyType2D::Dynamic, 0, {0, 0}, {0, 0}},
        {"dynamic falls under gravity", RigidbodyType2D::Dynamic, 1, {0, 0}, {0, -9.81f / 2}},
        {"kinematic moves by velocity", RigidbodyType2D::Kinematic, 1, {0, -1}, {0, -1}},
        {"static stays", RigidbodyType2D::Static, 1, {3, 3}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::Reset();
        GameObject* parent = GameObject::Create("Parent");
        // The parent is offset so that local and world positions differ. Writing a world position
        // into the child's local one would be off by 10.
        parent->transform()->SetPosition({10, 0, 0});
        GameObject* go = GameObject::Create("Body", parent->transform());
        go->AddComponent<CircleCollider2D>()->radius = 0.2f;
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->bodyType = c.type;
        rb->gravityScale = c.gravityScale;
        rb->velocity = c.velocity;
        RunFor(1.0f);
        EXPECT_NEAR(go->transform()->position().x, 10 + c.expected.x, 0.15f);
        // The margin is wider than for x because gravity is applied in discrete steps, which don't
        // land exactly on the formula's value.
        EXPECT_NEAR(go->transform()->position().y, c.expected.y, 0.3f);
        GameObject::DestroyImmediate(parent);
    }
}

TEST_F(PhysicsTest, ADynamicBodyIsStoppedByASolidCollider) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({2, 0, 0});
    wall->AddComponent<BoxCollider2D>()->size = {0.5f, 4};
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<CircleCollider2D>()->radius = 0.25f;
    ball->AddComponent<Rigidbody2D>()->velocity = {4, 0};
    RunFor(1.5f);
    // The wall's near face is at 2 - 0.25 = 1.75, so a ball of radius 0.25 stops with its centre
    // at 1.5, with 0.05 allowed on top. Unhindered it would be at x = 6 by now.
    EXPECT_LT(ball->transform()->position().x, 2 - 0.25f - 0.25f + 0.05f);
    // Shows that the ball did travel to the wall, since a ball that never moved would pass the
    // check above.
    EXPECT_GT(ball->transform()->position().x, 1.0f);
}

}  // namespace

TEST_F(PhysicsTest, EveryTriggerPairIsFoundWhicheverLayerIsTheCrowdedOne) {
    // Pairs are asked for from the layer with fewer live colliders: the counts must come out the
    // same whichever side that is, for triggers, solids, and one crowded layer meeting itself.
    struct Case {
        const char* name;
        int shurikens, enemies;  // all at one spot
        bool shurikensSolid;     // the shuriken layer's colliders are not triggers
        bool shurikensMeet;      // the shuriken layer meets itself
    };
    // The far enemy counts towards its layer. The first row is therefore 6 against 3, the second 1
    // against 5, and the "as many" row 2 against 2.
    const std::vector<Case> cases = {
        {"many triggers, few targets", 6, 2, false, false},
        {"few triggers, many targets", 1, 4, false, false},
        {"many solids, one trigger", 5, 1, true, false},
        {"one solid, many triggers", 1, 3, true, false},
        {"as many on each layer (the far one counts)", 2, 1, false, false},
        {"a crowded layer meeting itself", 4, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's objects and its ignored layer pairs. Without this, the last
        // case could not have layer 3 meet itself.
        ResetEngine();
        physics = static_cast<Physics2D*>(App::AddSubsystem(std::make_unique<Physics2D>()));
        if (!c.shurikensMeet) Physics2D::IgnoreLayerCollision(3, 3);
        // The enemies share one spot, so without this they would also hit each other and raise the
        // counts.
        Physics2D::IgnoreLayerCollision(5, 5);
        std::vector<GameObject*> shurikens, enemies;
        for (int i = 0; i < c.shurikens; ++i) {
            GameObject* s = Shuriken({1, 1, 0}, {});
            s->SetLayer(3);
            s->GetComponent<Collider2D>()->isTrigger = !c.shurikensSolid;
            shurikens.push_back(s);
        }
        for (int i = 0; i < c.enemies; ++i) {
            GameObject* e = Enemy({1.1f, 1, 0});
            e->SetLayer(5);
            enemies.push_back(e);
        }
        Enemy({9, 9, 0})->SetLayer(5);  // far away: meets nothing
        RunFrames(3);
        // In the last case each of 4 shurikens meets 3 fellows and 1 enemy, which makes 4 hits,
        // while the enemy still hears of 4.
        const size_t fellows = c.shurikensMeet ? static_cast<size_t>(c.shurikens - 1) : 0;
        for (GameObject* s : shurikens)
            EXPECT_EQ(s->GetComponent<TriggerLog>()->hits.size(), static_cast<size_t>(c.enemies) + fellows);
        for (GameObject* e : enemies)
            EXPECT_EQ(e->GetComponent<TriggerLog>()->hits.size(), static_cast<size_t>(c.shurikens));
    }
}

TEST_F(PhysicsTest, AFastMoverMeetsExactlyWhatItOverlapsWhateverItsStretchedBoxCovers) {
    // The tree stretches a mover's box along its motion: the stretched part must never make a
    // meeting, and a turn, a stop or a jump must never hide one. Circles, so that the overlap is
    // plain arithmetic; no distance comes within 0.005 of the touching one.
    GameObject* mover = Enemy({-4, 0, 0}, 0.2f);
    struct Target {
        Vector2 at;
        GameObject* go;
    };
    std::vector<Target> targets;
    // The targets 0.54 and 0.53 away from the line y = 0 are never reached, though a stretched box
    // does cover them. Those at 0.46 and -0.47 are met only in a narrow window around their x.
    for (Vector2 at : {Vector2{1.3f, 0.54f}, Vector2{2.45f, 0.46f}, Vector2{-1.25f, -0.47f}, Vector2{5.85f, 0.0f},
                       Vector2{3.9f, -0.53f}, Vector2{9.12f, 0.3f}})
        targets.push_back({at, Enemy({at.x, at.y, 0}, 0.3f)});
    // Right at 0.3 a frame (the box then reaches 1.2 ahead), stop, back left at 0.35 a frame, right
    // at 0.7, a jump far right, then back and forth.
    std::vector<Vector2> path;
    for (int i = 0; i < 33; ++i) path.push_back({-4.0f + 0.3f * static_cast<float>(i), 0});
    for (int i = 0; i < 4; ++i) path.push_back(path.back());
    for (int i = 0; i < 26; ++i) path.push_back({path.back().x - 0.35f, 0});
    for (int i = 0; i < 8; ++i) path.push_back({path.back().x + 0.7f, 0});
    path.push_back({9.0f, 0.1f});
    // Every two frames drift 0.05 to the left, across the edge of the last target's reach near x =
    // 8.66. The mover leaves at 8.65 and is back at 8.8, which begins a new meeting.
    for (int i = 0; i < 12; ++i) path.push_back({path.back().x + (i % 2 ? 0.15f : -0.2f), 0.1f});

    std::vector<size_t> expected(targets.size(), 0);
    std::vector<bool> overlapping(targets.size(), false);
    for (size_t frame = 0; frame < path.size(); ++frame) {
        mover->transform()->SetPosition({path[frame].x, path[frame].y, 0});
        RunFrames(1);
        for (size_t t = 0; t < targets.size(); ++t) {
            const float dx = path[frame].x - targets[t].at.x, dy = path[frame].y - targets[t].at.y;
            const bool now = std::sqrt(dx * dx + dy * dy) < 0.5f;
            // Counts only the change from apart to overlapping, so standing still inside a target
            // adds nothing, while leaving and coming back adds one.
            if (now && !overlapping[t]) ++expected[t];
            overlapping[t] = now;
            // Comparing on every frame catches a meeting that comes early or late, which a total
            // at the end could hide.
            EXPECT_EQ(targets[t].go->GetComponent<TriggerLog>()->hits.size(), expected[t])
                << "frame " << frame << ", target " << t;
        }
    }
    size_t meetings = 0;
    for (size_t n : expected) meetings += n;
    // Three on the way right, two on the way back, one at 0.7 a frame, one on the jump and three
    // from the back and forth.
    EXPECT_EQ(meetings, 10u);  // as worked out by hand for this path
    EXPECT_EQ(mover->GetComponent<TriggerLog>()->hits.size(), meetings);
}

TEST_F(PhysicsTest, ASweptMoverMeetsWhatItsPathCrossesBetweenFramesButNotAcrossAJump) {
    // Steps of 0.7 carry a circle of 0.2 past the corner of a target it never overlaps at the end
    // of a frame. With its sweep it meets every target its path comes within 0.5 of; a jump (no
    // sweep) meets only what it lands on. Each step's sweep is gone after the step.
    GameObject* mover = Enemy({-4, 0, 0}, 0.2f);
    auto* circle = mover->GetComponent<Collider2D>();
    struct Target {
        Vector2 at;
        GameObject* go;
    };
    std::vector<Target> targets;
    // Between two ends, both ends 0.57 or more away; a near miss at 0.55; one it lands on.
    for (Vector2 at : {Vector2{-0.15f, 0.45f}, Vector2{1.95f, -0.47f}, Vector2{2.65f, 0.55f}, Vector2{4.4f, 0.2f}})
        targets.push_back({at, Enemy({at.x, at.y, 0}, 0.3f)});
    struct Step {
        Vector2 to;
        bool jump;
    };
    std::vector<Step> path;
    Vector2 at{-4, 0};
    for (int i = 0; i < 12; ++i) path.push_back({at = at + Vector2{0.7f, 0}, false});
    path.push_back({at = Vector2{-2.0f, 0}, true});  // back across every target in one jump
    for (int i = 0; i < 4; ++i) path.push_back({at = at + Vector2{0.7f, 0}, false});
    for (int i = 0; i < 3; ++i) path.push_back({at = at - Vector2{0.7f, 0}, false});
    RunFrames(1);

    // Distance from p to the segment a..b.
    const auto reach = [](Vector2 p, Vector2 a, Vector2 b) {
        const Vector2 ab = b - a, ap = p - a;
        const float len2 = ab.x * ab.x + ab.y * ab.y;
        float t = len2 > 0 ? (ap.x * ab.x + ap.y * ab.y) / len2 : 0;
        t = std::max(0.0f, std::min(1.0f, t));
        return (p - (a + ab * t)).Magnitude();
    };
    std::vector<size_t> expected(targets.size(), 0);
    std::vector<bool> met(targets.size(), false);
    Vector2 from{-4, 0};
    for (size_t frame = 0; frame < path.size(); ++frame) {
        const Step& step = path[frame];
        mover->transform()->SetPosition({step.to.x, step.to.y, 0});
        if (!step.jump) circle->sweep = step.to - from;
        RunFrames(1);
        EXPECT_EQ(circle->sweep, Vector2{}) << "frame " << frame;
        for (size_t t = 0; t < targets.size(); ++t) {
            const float d = step.jump ? (step.to - targets[t].at).Magnitude() : reach(targets[t].at, from, step.to);
            const bool now = d < 0.5f;
            if (now && !met[t]) ++expected[t];
            met[t] = now;
            EXPECT_EQ(targets[t].go->GetComponent<TriggerLog>()->hits.size(), expected[t])
                << "frame " << frame << ", target " << t;
        }
        from = step.to;
    }
    // The first target is crossed three times (out, out again after the jump, back), the second
    // once, the near miss never, the last one landed on; the jump itself crosses all unseen.
    EXPECT_EQ(expected, (std::vector<size_t>{3, 1, 0, 1}));
    EXPECT_EQ(mover->GetComponent<TriggerLog>()->hits.size(), 5u);
}

TEST_F(PhysicsTest, SolidCollidersStopDynamicBodiesWhateverOrderTheyCameIn) {
    // A solid collider on no dynamic body stands in the Box2D world only while a dynamic body is
    // there; each way of coming and going must still end with the ball stopped by the wall.
    struct Case {
        const char* name;
        bool wallFirst;       // frames with the wall alone before the ball comes
        bool bodyLater;       // the ball's collider runs alone before its rigidbody is added
        bool bodyAgain;       // the ball's rigidbody goes and comes back
        bool wallWasTrigger;  // the wall is a trigger at first
    };
    const std::vector<Case> cases = {
        {"all at once", false, false, false, false},
        {"the wall alone first", true, false, false, false},
        {"the ball's rigidbody later", true, true, false, false},
        {"the ball's rigidbody gone and back", false, false, true, false},
        {"the wall a trigger first", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition({2, 0, 0});
        auto* wallBox = wall->AddComponent<BoxCollider2D>();
        wallBox->size = {0.5f, 4};
        wallBox->isTrigger = c.wallWasTrigger;
        wall->AddComponent<TriggerLog>();
        if (c.wallFirst) RunFrames(3);
        GameObject* ball = GameObject::Create("Ball");
        ball->AddComponent<CircleCollider2D>()->radius = 0.25f;
        if (c.bodyLater) RunFrames(3);
        auto* rb = ball->AddComponent<Rigidbody2D>();
        RunFrames(2);
        EXPECT_EQ(physics->BodyCount(), c.wallWasTrigger ? 1 : 2);  // the ball, and the wall's stand-in
        if (c.bodyAgain) {
            GameObject::DestroyImmediate(rb);
            RunFrames(2);
            EXPECT_EQ(physics->BodyCount(), 0);  // no dynamic body: the wall leaves the world
            // The ball's collider must still answer queries although the Box2D world holds no body
            // at this point.
            EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), ball->GetComponent<Collider2D>());
            rb = ball->AddComponent<Rigidbody2D>();
            RunFrames(2);
        }
        if (c.wallWasTrigger) {
            // A trigger wall lets the ball through and hears of it once.
            rb->velocity = {4, 0};
            // Half a second at 4 units a second takes the ball from 0 to about 2, the middle of
            // the wall.
            RunFor(0.5f);
            EXPECT_EQ(wall->GetComponent<TriggerLog>()->hits.size(), 1u);
            rb->velocity = {};
            // The ball goes back to the start before the wall turns solid. Otherwise the two would
            // begin deep inside each other and the stop could not be measured.
            ball->transform()->SetPosition({0, 0, 0});
            wallBox->isTrigger = false;
            RunFrames(2);
        }
        rb->velocity = {4, 0};
        RunFor(1.5f);
        EXPECT_LT(ball->transform()->position().x, 2 - 0.25f - 0.25f + 0.05f);
        EXPECT_GT(ball->transform()->position().x, 1.0f);
        EXPECT_EQ(Physics2D::OverlapPoint(ball->transform()->position().xy()), ball->GetComponent<Collider2D>());
        GameObject::DestroyImmediate(wall);
        GameObject::DestroyImmediate(ball);
        // The engine isn't reset between cases, so this frame lets physics drop what belonged to
        // the destroyed pair. Both counts must then be zero, or the next case would start with
        // leftovers.
        RunFrames(1);
        EXPECT_EQ(physics->BodyCount(), 0);
        EXPECT_EQ(physics->ShapeCount(), 0);
    }
}

TEST_F(PhysicsTest, AColliderThatStoodStillMeetsWhatItsNextChangeReachesOnThatFrame) {
    // A bar stands still long enough to settle in the physics world, then changes in one frame
    // (a move alone, or with a turn, a scale, an offset or a size) and flies on. Small probes
    // meet it on exactly the frames their centres are inside it; every probe is at least 0.03
    // off the bar's edges on every frame, more than the probe's radius and the box's skin.
    struct Case {
        const char* name;
        Vector2 to;  // where the bar is on the frame of the change
        float turn = 0;
        Vector2 scale{1, 1}, offset{}, size{2, 0.2f};
    };
    const Case cases[] = {
        {"moves", {3, 0}},
        {"moves by a hair, within what the world holds for it", {0.08f, 0}},
        {"moves and turns", {3, 0}, 90},
        {"moves and grows", {3, 0}, 0, {1.5f, 1}},
        {"moves and its offset shifts", {3, 0}, 0, {1, 1}, {0.5f, 0}},
        {"moves and its size changes", {3, 0}, 0, {1, 1}, {}, {3, 0.2f}},
    };
    const std::vector<Vector2> probes = {{1.04f, 0}, {3.05f, 0.55f}, {3.95f, -0.04f}, {4.45f, 0}, {5.35f, 0.05f}, {-0.66f, 0.02f}};
    constexpr int kStill = 6, kFlight = 24;
    constexpr float kStep = 0.1f;
    // Pairs are asked for from the side with fewer colliders: the bar is alone on its layer, or
    // one of a crowd (like a shuriken among its fellows), so that only the probes look for it.
    for (const bool crowd : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (crowd ? ", in a crowd" : ", alone"));
        GameObject* bar = GameObject::Create("Bar");
        bar->SetLayer(3);
        auto* box = bar->AddComponent<BoxCollider2D>();
        box->size = {2, 0.2f};
        box->isTrigger = true;
        std::vector<GameObject*> fellows;
        for (int i = 0; crowd && i < 8; ++i) {
            fellows.push_back(Enemy({-50, 10.0f * static_cast<float>(i), 0}));
            fellows.back()->SetLayer(3);
        }
        std::vector<GameObject*> probeObjects;
        for (Vector2 p : probes) {
            GameObject* go = Enemy({p.x, p.y, 0}, 0.01f);
            go->SetName("Probe");
            probeObjects.push_back(go);
        }
        // The bar's state: inside means the point lies in its rectangle.
        Vector2 at{}, scale{1, 1}, offset{}, size{2, 0.2f};
        float turn = 0;
        const auto inside = [&](Vector2 p) {
            const float rad = turn * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
            const Vector2 d = p - at;
            const Vector2 local{(cs * d.x + sn * d.y) / scale.x - offset.x, (-sn * d.x + cs * d.y) / scale.y - offset.y};
            const float gapX = std::fabs(size.x * 0.5f - std::fabs(local.x)) * scale.x;
            const float gapY = std::fabs(size.y * 0.5f - std::fabs(local.y)) * scale.y;
            const bool in = std::fabs(local.x) < size.x * 0.5f && std::fabs(local.y) < size.y * 0.5f;
            // Off the edge the probe could touch: the nearer edge when inside, the outside one when the
            // other axis is within the bar.
            const bool clear = in ? std::min(gapX, gapY) >= 0.03f
                                  : (std::fabs(local.x) < size.x * 0.5f ? gapY : std::fabs(local.y) < size.y * 0.5f ? gapX : 1.0f) >= 0.03f;
            EXPECT_TRUE(clear) << "probe (" << p.x << ", " << p.y << ") too near an edge";
            return in;
        };
        bool reachedOnChange = false;
        std::vector<size_t> expected(probes.size(), 0);
        std::vector<bool> was(probes.size(), false);
        for (int frame = 0; frame < kStill + 1 + kFlight; ++frame) {
            if (frame == kStill) {
                at = c.to, turn = c.turn, scale = c.scale, offset = c.offset, size = c.size;
                bar->transform()->SetLocalEulerAngles({0, 0, turn});
                bar->transform()->SetLocalScale({scale.x, scale.y, 1});
                box->offset = offset;
                box->size = size;
            } else if (frame > kStill) {
                at.x += kStep;
            }
            bar->transform()->SetPosition({at.x, at.y, 0});
            RunFrames(1);
            for (size_t i = 0; i < probes.size(); ++i) {
                const bool now = inside(probes[i]);
                if (now && !was[i]) ++expected[i];
                if (now && !was[i] && frame == kStill) reachedOnChange = true;
                was[i] = now;
                EXPECT_EQ(probeObjects[i]->GetComponent<TriggerLog>()->hits.size(), expected[i])
                    << "frame " << frame << ", probe " << i;
                const auto all = Physics2D::OverlapPointAll(probes[i]);
                EXPECT_EQ(std::count(all.begin(), all.end(), box), now ? 1 : 0) << "frame " << frame << ", probe " << i;
            }
        }
        EXPECT_TRUE(reachedOnChange) << "the change reaches no probe";
        GameObject::DestroyImmediate(bar);
        for (GameObject* go : probeObjects) GameObject::DestroyImmediate(go);
        for (GameObject* go : fellows) GameObject::DestroyImmediate(go);
        RunFrames(1);
    }
}
