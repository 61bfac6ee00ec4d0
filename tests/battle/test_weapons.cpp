// Shurikens: the pools per template, flight, heading, pause, release off screen and on a hit, and
// the weapon-sound slots.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "battle/Weapon.h"
#include "battle/WeaponManager.h"
#include "content/SceneValues.h"
#include "content/WeaponContent.h"
#include "data/CSVReader.h"
#include "data/DataManager.h"
#include "engine/core/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "presentation/SoundManager.h"
#include "support/BareControllerTest.h"
#include "support/CleanGameTest.h"
#include "ui/UIManager.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Exercises shurikens from the pool to their return. WeaponManager::Init fills a pool per
// template; a test then takes a clone with GetWeapon, shows it and calls Throw, after which it
// stands in weaponList until the screen edge, Die or Reset hides it and gives it back. Most checks
// compare that list with the pool's idle count, since a shuriken missing from both or present in
// both would break reuse. Tests call Init themselves and step the time with RunFor, RunFrames or
// App::Frame. The two hit tests add the Physics2D subsystem and an enemy box that records
// contacts.
TEST(WeaponDegree, TurnOntoUpIsTakenInMinus180To180) {
    struct Case {
        Vector3 v;
        // Measured clockwise from up: right is 90, left is -90, and straight down is 180 rather
        // than -180.
        float degrees;
    };
    // The expected values follow 90 - atan2(y, x), less 360 once that passes 180. For (-1, -1) it
    // is 90 + 135 = 225, hence -135. Length and z play no part, as (5, 0) and (5, 2, 7) show.
    const Case cases[] = {
        {{1, 0, 0}, 90},     {{5, 0, 0}, 90},   {{0, 1, 0}, 0},     {{5, 5, 0}, 45},
        {{-5, 0, 0}, -90},   {{0, -1, 0}, 180}, {{-1, -1, 0}, -135}, {{1, -1, 0}, 135},
        {{-1, 1, 0}, -45},   {{5, 2, 7}, 90 - std::atan2(2.0f, 5.0f) * engine::kRad2Deg},
        {{-5, -0.01f, 0}, -90 - std::atan2(0.01f, 5.0f) * engine::kRad2Deg},  // just past 225: wraps
    };
    for (const Case& c : cases) EXPECT_NEAR(Weapon::GetDegree(c.v), c.degrees, 1e-4f) << c.v.x << ", " << c.v.y;
    // The zero vector has no direction and must give exactly 0.
    EXPECT_EQ(Weapon::GetDegree({0, 0, 0}), 0.0f);
}

// The shipped tables and shuriken templates, and a controller that never loads them itself: its
// creation handler meets an empty data folder first and stays in its loading state.
class WeaponTest : public testing_support::BareControllerTest {
protected:
    // The pools are made for the templates that the ninja table names, so both the tables and the
    // templates must be in place before a test calls Init. Init itself is left to the tests, as
    // one of them counts the objects it makes.
    void SetUp() override {
        BareControllerTest::SetUp();
        LoadShippedTables();
        content::RegisterWeaponContent();
        SoundManager::instance();  // made now, so that the first shown shuriken does not add its objects
        manager = WeaponManager::instance();
    }

    // What a ninja's throw does: take one, show it, throw it.
    GameObject* ThrowOne(const std::string& name, Vector3 from, Vector3 direction, float damage = 10, bool critical = false) {
        GameObject* go = manager->GetWeapon(name);
        // An unknown template is passed on as null, so callers that use the result directly must
        // name a registered one.
        if (!go) return nullptr;
        go->SetActive(true);
        go->GetComponent<Weapon>()->Throw(nullptr, from, direction, damage, critical);
        return go;
    }
    // Works after Init has made the pool; at() throws for a name that has none.
    int IdleCount(const std::string& name) const { return manager->weaponPool.at(name)->IdleCount(); }
    // Compares the object's address with that of each listed handle, so equal names or positions
    // do not count as a match.
    bool Listed(const GameObject* go) const {
        for (const auto& h : manager->weaponList)
            if (h.get() == go) return true;
        return false;
    }

    WeaponManager* manager = nullptr;
};

// Looks at the prototypes themselves without cloning. It pins down what the other code relies on:
// the trigger collider, the Weapon component and the tag by which a hit is recognised.
TEST_F(WeaponTest, EveryNinjaLevelNamesARegisteredShurikenTemplate) {
    for (const auto& [level, row] : DataManager::instance()->NinjaList) {
        const engine::Template* templ = engine::Resources::Load(row.ShurikenPrefab);
        ASSERT_NE(templ, nullptr) << "level " << level << ": " << row.ShurikenPrefab;
        const GameObject* proto = templ->Prototype();
        // The table holds the full resource path while pools are asked for by the short name, so
        // the path must end in the prototype's own name.
        EXPECT_EQ(row.ShurikenPrefab, "Prefabs/Weapon/" + proto->name());
        EXPECT_EQ(proto->tag(), "Weapon");
        const auto* hit = proto->GetComponent<engine::CircleCollider2D>();
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit->isTrigger);
        EXPECT_NE(proto->GetComponent<Weapon>(), nullptr);
        const auto* audio = proto->GetComponent<engine::AudioSource>();
        ASSERT_NE(audio, nullptr);
        // The source must start switched off, because a shuriken sounds only once it has been
        // granted one of the few sound slots.
        EXPECT_FALSE(audio->enabled());
        ASSERT_NE(audio->clip, nullptr);
        // About 0.35 units on the field, from a real picture.
        const auto* picture = proto->GetComponentInChildren<engine::SpriteRenderer>(true);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->sprite, nullptr);
        EXPECT_FALSE(picture->sprite->isPlaceholder()) << row.ShurikenPrefab;
        EXPECT_NEAR(picture->sprite->worldSize().x, 0.35f, 1e-3f);
    }
}

TEST_F(WeaponTest, InitMakesTenHiddenClonesPerDistinctTemplateOnce) {
    // Taken before Init, so the last check can prove that the two calls together added the clones
    // and no other root object.
    const size_t rootsBefore = engine::World::Roots().size();
    manager->Init();
    // A set, because several levels may name the same template and must then share one pool.
    std::set<std::string> kinds;
    for (const auto& [level, row] : DataManager::instance()->NinjaList)
        kinds.insert(engine::Resources::Load(row.ShurikenPrefab)->name());
    ASSERT_EQ(manager->weaponPool.size(), kinds.size());
    EXPECT_LT(kinds.size(), DataManager::instance()->NinjaList.size());  // levels share templates
    for (const std::string& name : kinds) EXPECT_EQ(IdleCount(name), WeaponManager::kPoolSize) << name;
    int clones = 0;
    // Clones carry their template's name and sit at the top level of the world, which is how they
    // are found here. Five templates, for example, would mean 5 * 10 = 50 hidden roots.
    for (GameObject* root : engine::World::Roots())
        if (kinds.count(root->name())) {
            ++clones;
            EXPECT_FALSE(root->activeSelf());
        }
    EXPECT_EQ(clones, static_cast<int>(kinds.size()) * WeaponManager::kPoolSize);
    // A second Init finds every pool in place.
    manager->Init();
    EXPECT_EQ(IdleCount("Shuriken_01"), WeaponManager::kPoolSize);
    EXPECT_EQ(engine::World::Roots().size(), rootsBefore + static_cast<size_t>(clones));
}

// The failed request must also leave the list empty, so that no null entry waits there for a later
// pause or reset.
TEST_F(WeaponTest, AnUnknownTemplateNameYieldsNoShuriken) {
    manager->Init();
    EXPECT_EQ(manager->GetWeapon("Shuriken_99"), nullptr);
    EXPECT_TRUE(manager->weaponList.empty());
}

// The shuriken turns counterclockwise from right, so (5, 5) gives 45 and (5, -2) gives atan2(-2,
// 5) = -21.8. The same numbers come from 90 minus the angle of GetDegree.
TEST_F(WeaponTest, ThrowTurnsTheShurikenTowardsItsFlight) {
    manager->Init();
    struct Case {
        Vector3 dir;
        float turn;
    };
    const Case cases[] = {{{5, 0, 0}, 0}, {{5, 5, 0}, 45}, {{-5, 0, 0}, 180}, {{5, -2, 0}, -21.801409f}};
    for (const Case& c : cases) {
        GameObject* go = ThrowOne("Shuriken_01", {0, 0, 0}, c.dir);
        ASSERT_NE(go, nullptr);
        EXPECT_NEAR(go->transform()->localEulerAngles().z, c.turn, 1e-3f) << c.dir.x << ", " << c.dir.y;
        // The picture's point (its up) now runs along the flight.
        const engine::Transform* picture = go->transform()->GetChild(0);
        // At a turn of 0 the flight goes right and the picture's up must do so too, so the picture
        // child carries its own quarter turn clockwise. Checking the world direction covers both
        // turns together.
        const Vector3 up = picture->LocalToWorld().ApplyVector({0, 1, 0}).Normalized();
        const Vector3 want = c.dir.Normalized();
        EXPECT_NEAR(up.x, want.x, 1e-4f);
        EXPECT_NEAR(up.y, want.y, 1e-4f);
    }
    // A reused shuriken still turned from its last flight faces its new one.
    GameObject* go = manager->GetWeapon("Shuriken_01");
    // The leftover 30 degrees must be replaced, not added to: the result is 45 and not 75.
    go->transform()->SetLocalEulerAngles({0, 0, 30});
    go->SetActive(true);
    go->GetComponent<Weapon>()->Throw(nullptr, {0, 0, 0}, {5, 5, 0}, 1, false);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 45, 1e-3f);
}

// Screen mode 1 releases past the right edge and mode -1 past the left one. At 5 units a second
// the edge at 10 is reached after 2.0 s, and the tolerance allows two and a half frames of 1/60 s.
TEST_F(WeaponTest, AShurikenIsReleasedWhenItFirstPassesTheScreenEdgeOfItsField) {
    manager->Init();
    struct Case {
        int screenMode;
        Vector3 dir;
    };
    for (const Case c : {Case{1, {5, 0, 0}}, Case{-1, {-5, 0, 0}}}) {
        gm->SetScreenModeForTest(c.screenMode);
        GameObject* go = ThrowOne("Shuriken_01", {0, 0, 0}, c.dir, 12.5f, true);
        ASSERT_TRUE(Listed(go));
        const double start = engine::Time::timeAsDouble();
        float lastX = 0;
        // The limit of 5 s ends the loop if the shuriken is not released, and the check after it
        // then reports the failure.
        while (go->activeSelf() && engine::Time::timeAsDouble() - start < 5) {
            // Stored before the frame runs, so after the loop it holds the position one frame
            // before the release. The release leaves the object where it was, which is why its own
            // position can still be read as the one past the edge.
            lastX = go->transform()->position().x;
            RunFrames(1);
        }
        ASSERT_FALSE(go->activeSelf()) << "mode " << c.screenMode;
        // Released on the frame that carried it past 10: the frame before it was still inside.
        EXPECT_LE(std::fabs(lastX), Weapon::kOffScreenX) << "mode " << c.screenMode;
        EXPECT_GT(std::fabs(go->transform()->position().x), Weapon::kOffScreenX);
        EXPECT_NEAR(engine::Time::timeAsDouble() - start, 2.0, 2.5 / 60) << "mode " << c.screenMode;
        EXPECT_FALSE(Listed(go));
        EXPECT_EQ(IdleCount("Shuriken_01"), WeaponManager::kPoolSize);
    }
}

TEST_F(WeaponTest, TheScreenEdgeIsOnlyOnTheEnemySideOfTheField) {
    manager->Init();
    gm->SetScreenModeForTest(-1);
    GameObject* go = ThrowOne("Shuriken_01", {0, 1, 0}, {5, 0, 0});
    // In 2.5 s the shuriken covers 12.5 units and is well beyond 10 on the right, but mode -1
    // watches the left side, so it flies on and stays listed.
    RunFor(2.5f);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_GT(go->transform()->position().x, 12);
    EXPECT_FLOAT_EQ(go->transform()->position().y, 1);
    EXPECT_TRUE(Listed(go));
}

TEST_F(WeaponTest, PauseFreezesListedShurikensAndAThrowWhilePausedStillFlies) {
    manager->Init();
    std::vector<GameObject*> flying;
    for (int i = 0; i < 3; ++i) flying.push_back(ThrowOne("Shuriken_01", {-4, float(i), 0}, {5, 1, 0}));
    RunFor(0.5f);
    // Marks the shurikens listed at this moment. One thrown afterwards carries no mark, which is
    // why the late one flies from -4 to 1 in the next second while the others stand still.
    manager->SetGamePause(true);
    std::vector<Vector3> held;
    for (GameObject* go : flying) held.push_back(go->transform()->position());
    GameObject* late = ThrowOne("Shuriken_01", {-4, -2, 0}, {5, 0, 0});
    RunFor(1.0f);
    for (size_t i = 0; i < flying.size(); ++i) {
        EXPECT_EQ(flying[i]->transform()->position(), held[i]);
        EXPECT_TRUE(Listed(flying[i]));
    }
    EXPECT_NEAR(late->transform()->position().x, 1.0f, 0.01f);

    // A hit while paused sends a shuriken back still marked paused; unpausing reaches only the listed ones.
    GameObject* hitWhilePaused = flying.back();
    // Removed from both vectors, so that each remaining shuriken still shares its index with its
    // held position.
    flying.pop_back();
    held.pop_back();
    hitWhilePaused->GetComponent<Weapon>()->Die();
    manager->SetGamePause(false);
    RunFor(0.5f);
    for (size_t i = 0; i < flying.size(); ++i) {
        // Half a second at (5, 1) adds 2.5 and 0.5 to the held position; time spent paused must
        // not be caught up.
        EXPECT_NEAR(flying[i]->transform()->position().x, held[i].x + 2.5f, 0.01f);
        EXPECT_NEAR(flying[i]->transform()->position().y, held[i].y + 0.5f, 0.01f);
    }
    // Its next throw flies all the same.
    GameObject* again = nullptr;
    // Makes no assumption about the order in which the pool hands out its objects. Idle ones go
    // out before a new clone is made, so the wanted shuriken turns up within the pool's size.
    while (again != hitWhilePaused) {
        again = manager->GetWeapon("Shuriken_01");
        ASSERT_NE(again, nullptr);
    }
    again->SetActive(true);
    // Throw has to clear the old pause mark itself, since unpausing did not reach this one. In 0.2
    // s it must then cover 1 unit.
    again->GetComponent<Weapon>()->Throw(nullptr, {0, 0, 0}, {5, 0, 0}, 1, false);
    RunFor(0.2f);
    EXPECT_NEAR(again->transform()->position().x, 1.0f, 0.01f);
}

// The first ten throws must use up the objects made by Init, and the eleventh must be an object
// not seen before. After the reset the pool keeps all eleven, so it grows with the largest number
// out at once.
TEST_F(WeaponTest, AnEleventhShurikenOutAtOnceIsAFreshCloneThatStaysInThePool) {
    manager->Init();
    std::set<GameObject*> pooled;
    for (GameObject* root : engine::World::Roots())
        if (root->name() == "Shuriken_01") pooled.insert(root);
    std::vector<GameObject*> out;
    for (int i = 0; i < 11; ++i) out.push_back(ThrowOne("Shuriken_01", {0, 0, 0}, {5, 0, 0}));
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(pooled.count(out[i]));
    EXPECT_FALSE(pooled.count(out[10]));
    EXPECT_EQ(out[10]->name(), "Shuriken_01");
    EXPECT_EQ(manager->weaponList.size(), 11u);
    manager->Reset();
    EXPECT_EQ(IdleCount("Shuriken_01"), 11);

    // A steady stream with never more than ten out clones nothing.
    const int objects = engine::World::ObjectCount();
    for (int wave = 0; wave < 5; ++wave) {
        // Starting at 8, the shurikens need 0.4 s to pass 10, so the wait of 0.5 s brings a whole
        // wave back before the next is thrown.
        for (int i = 0; i < 10; ++i) ThrowOne("Shuriken_01", {8, 0, 0}, {5, 0, 0});
        RunFor(0.5f);
        EXPECT_TRUE(manager->weaponList.empty());
    }
    EXPECT_EQ(engine::World::ObjectCount(), objects);
}

TEST_F(WeaponTest, ResetHidesAndUnlistsEveryShuriken) {
    manager->Init();
    std::vector<GameObject*> flying;
    for (const char* name : {"Shuriken_01", "Shuriken_02", "Shuriken_01"})
        flying.push_back(ThrowOne(name, {0, 0, 0}, {5, 0, 0}));
    // Two of one template and one of another are out, so a full idle count in both pools shows
    // that each went back to its own.
    manager->Reset();
    EXPECT_TRUE(manager->weaponList.empty());
    for (GameObject* go : flying) EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(IdleCount("Shuriken_01"), WeaponManager::kPoolSize);
    EXPECT_EQ(IdleCount("Shuriken_02"), WeaponManager::kPoolSize);
    EXPECT_TRUE(manager->FlyingWeapons().empty());
}

TEST_F(WeaponTest, ResetEndsWithShurikensThatNoLongerExist) {
    manager->Init();
    GameObject* gone = ThrowOne("Shuriken_01", {0, 0, 0}, {5, 0, 0});
    GameObject* stray = GameObject::Create("NotAShuriken");
    // The list accepts an object that belongs to no pool, so Reset must cope with one it cannot
    // return.
    manager->AddWeaponList(stray);
    // Thrown after the other two, so Reset has to get past a destroyed entry and a foreign one
    // before it reaches a regular shuriken.
    ThrowOne("Shuriken_03", {0, 0, 0}, {5, 0, 0});
    GameObject::DestroyImmediate(gone);
    manager->Reset();
    EXPECT_TRUE(manager->weaponList.empty());
    EXPECT_TRUE(stray->activeSelf());  // no pool claims it
}

TEST_F(WeaponTest, ReleasingTwiceOrReleasingAStrangerChangesNothing) {
    manager->Init();
    GameObject* go = ThrowOne("Shuriken_01", {0, 0, 0}, {5, 0, 0});
    manager->ReleaseWeapon(go);
    // Were the second release counted, the pool would hold the same object twice and hand it to
    // two throws. The idle count of ten and the ten different objects drawn below both exclude
    // that.
    manager->ReleaseWeapon(go);
    EXPECT_EQ(IdleCount("Shuriken_01"), WeaponManager::kPoolSize);
    GameObject* stranger = GameObject::Create("Stranger");
    manager->ReleaseWeapon(stranger);
    EXPECT_TRUE(stranger->activeSelf());
    // Every shuriken handed out now is a different object.
    std::set<GameObject*> handed;
    for (int i = 0; i < WeaponManager::kPoolSize; ++i) handed.insert(manager->GetWeapon("Shuriken_01"));
    EXPECT_EQ(handed.size(), static_cast<size_t>(WeaponManager::kPoolSize));
}

// The reports keep the order of the throws. After 0.2 s the first stands at -3 + 1 = -2, and the
// second at -2 + 1 = -1 with y at -1 + 0.4 = -0.6.
TEST_F(WeaponTest, FlyingWeaponsReportPositionDamageAndCritical) {
    manager->Init();
    ThrowOne("Shuriken_01", {-3, 1, 0}, {5, 0, 0}, 10, false);
    ThrowOne("Shuriken_04", {-2, -1, 0}, {5, 2, 0}, 40, true);
    RunFor(0.2f);
    const auto list = manager->FlyingWeapons();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NEAR(list[0].x, -2, 0.02f);
    EXPECT_FLOAT_EQ(list[0].y, 1);
    EXPECT_EQ(list[0].damage, 10);
    EXPECT_FALSE(list[0].critical);
    EXPECT_NEAR(list[1].x, -1, 0.02f);
    EXPECT_NEAR(list[1].y, -0.6f, 0.01f);
    EXPECT_EQ(list[1].damage, 40);
    EXPECT_TRUE(list[1].critical);
}

TEST_F(WeaponTest, OnlyTheFirstThreeShownShurikensGetAFlightSound) {
    manager->Init();
    std::vector<GameObject*> flying;
    for (int i = 0; i < 4; ++i) flying.push_back(ThrowOne("Shuriken_01", {-4, float(i), 0}, {5, 0, 0}));
    // A frame runs before the sources are read, so that the shown shurikens have settled whether
    // they sound.
    RunFrames(1);
    int sounding = 0;
    for (GameObject* go : flying) sounding += go->GetComponent<engine::AudioSource>()->enabled();
    EXPECT_EQ(sounding, 3);
    EXPECT_EQ(SoundManager::instance()->WeaponSoundCount, 3);
    EXPECT_FALSE(flying[3]->GetComponent<engine::AudioSource>()->enabled());

    // Hits give the slots back; a silent shuriken frees none.
    flying[3]->GetComponent<Weapon>()->Die();
    EXPECT_EQ(SoundManager::instance()->WeaponSoundCount, 3);
    flying[0]->GetComponent<Weapon>()->Die();
    EXPECT_EQ(SoundManager::instance()->WeaponSoundCount, 2);
    EXPECT_FALSE(flying[0]->activeSelf());
    // The answer is kept for the object's later flights.
    GameObject* again = nullptr;
    // Tries at most a pool's worth of throws until the first shuriken comes round again. Those
    // thrown on the way stay in flight, so one shown for the first time can claim the slot freed
    // above, while the returning shuriken keeps the sound it was granted before.
    for (int i = 0; i < WeaponManager::kPoolSize && again != flying[0]; ++i)
        again = ThrowOne("Shuriken_01", {-4, 0, 0}, {5, 0, 0});
    ASSERT_EQ(again, flying[0]);
    RunFrames(1);
    EXPECT_TRUE(again->GetComponent<engine::AudioSource>()->enabled());
    EXPECT_EQ(SoundManager::instance()->WeaponSoundCount, 3);  // the newly shown ones took the free slot
}

// Stands in for an enemy's hit handling: keeps what the shuriken carried and sends it back.
class HitRecorder : public engine::Component {
public:
    // Entry i here and entry i of criticals describe the same hit.
    std::vector<float> damages;
    std::vector<bool> criticals;
    void OnTriggerEnter2D(engine::Collider2D* other) override {
        GameObject* go = other->gameObject();
        // Other colliders are ignored. The component is then used without a null check, which
        // relies on each object with this tag being a shuriken.
        if (!go->CompareTag("Weapon")) return;
        Weapon* w = go->GetComponent<Weapon>();
        // Both values are read before Die, which gives the shuriken back to the pool for another
        // throw.
        damages.push_back(w->GetDamage());
        criticals.push_back(w->IsCritical());
        w->Die();
    }
};

// An enemy's trigger box, 0.8 x 1.2 at (2, 0), that records the hits it takes.
static HitRecorder* EnemyTarget() {
    GameObject* enemy = GameObject::Create("Enemy");
    enemy->transform()->SetPosition({2, 0, 0});
    auto* box = enemy->AddComponent<engine::BoxCollider2D>();
    box->isTrigger = true;
    // Around (2, 0) this spans x from 1.6 to 2.4 and y from -0.6 to 0.6; the corner test below is
    // computed from these edges.
    box->size = {0.8f, 1.2f};
    return enemy->AddComponent<HitRecorder>();
}

TEST_F(WeaponTest, AHitCarriesDamageAndCriticalToTheEnemyAndReleasesTheShuriken) {
    engine::App::AddSubsystem(std::make_unique<engine::Physics2D>());
    manager->Init();
    auto* recorder = EnemyTarget();

    // At y = 0.2 this one meets the box's left edge at 1.6 and would be at x = 3 after the second,
    // past the box. The other flies at y = 3, far above the top edge at 0.6. Their different
    // damages tell which one was recorded.
    GameObject* hit = ThrowOne("Shuriken_05", {-2, 0.2f, 0}, {5, 0, 0}, 33, true);
    GameObject* miss = ThrowOne("Shuriken_05", {-2, 3, 0}, {5, 0, 0}, 7, false);
    RunFor(1.0f);
    // Exactly one entry: passing through the box must not count again on later frames.
    ASSERT_EQ(recorder->damages.size(), 1u);
    EXPECT_EQ(recorder->damages[0], 33);
    EXPECT_TRUE(recorder->criticals[0]);
    EXPECT_FALSE(hit->activeSelf());
    EXPECT_FALSE(Listed(hit));
    EXPECT_TRUE(miss->activeSelf());
    // Shurikens passing each other make no contacts.
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(content::scene::kWeaponLayer, content::scene::kWeaponLayer));
}

TEST_F(WeaponTest, ALongFrameCannotCarryAShurikenThroughAnEnemysCornerUnhit) {
    engine::App::AddSubsystem(std::make_unique<engine::Physics2D>());
    manager->Init();
    auto* recorder = EnemyTarget();
    // Up and to the right past the top-left corner (1.6, 0.6), 0.12 off it: a shuriken of radius
    // 0.15 grazes it for 0.18 of its way. Frames of 0.1 s (the longest the window makes) step
    // 0.71, placed so that no frame ends on the graze; a second throw passes 0.2 off, clear.
    const auto start = [](float off) {
        // The x and y share of a unit step along the 45 degree flight.
        const float s = 1.0f / std::sqrt(2.0f);
        const float back = 0.3536f + 4 * 0.7071f;  // half a step before the graze, four more steps back
        // The terms with off shift the path sideways, up and to the left of the corner; those with
        // back set the start behind it along the flight. For 0.12 this gives about (-0.735,
        // -1.565). After four frames the shuriken is 0.35 short of the closest point and after
        // five 0.35 past it, so a test of end positions alone would find nothing.
        return Vector3{1.6f - off * s - back * s, 0.6f + off * s - back * s, 0};
    };
    GameObject* grazing = ThrowOne("Shuriken_01", start(0.12f), {5, 5, 0}, 21);
    GameObject* clear = ThrowOne("Shuriken_01", start(0.2f), {5, 5, 0}, 8);
    // The geometry rests on this radius: 0.12 lies inside 0.15 and 0.2 outside, and the path
    // within reach is 2 * sqrt(0.15² - 0.12²) = 0.18 long.
    ASSERT_FLOAT_EQ(grazing->GetComponent<engine::CircleCollider2D>()->radius, 0.15f);
    // Frame is called directly to fix the step at 0.1 s. Twelve steps carry both shurikens well
    // beyond the corner, the clear one to about x = 5.2.
    for (int i = 0; i < 12; ++i) engine::App::Frame(0.1f);
    ASSERT_EQ(recorder->damages.size(), 1u) << "the graze is a hit";
    EXPECT_EQ(recorder->damages[0], 21);
    EXPECT_FALSE(grazing->activeSelf());
    // A hit would have hidden the shuriken near the box, so being still active or having left past
    // the screen edge both prove a miss.
    EXPECT_TRUE(clear->activeSelf() || clear->transform()->position().x > Weapon::kOffScreenX) << "0.2 off is a miss";
}

}  // namespace
