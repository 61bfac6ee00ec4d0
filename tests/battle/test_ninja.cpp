// Ninjas: the templates, the attack clock and clip, throws, skills on the ninja, fusion and the
// controller's touch handling.
#include <algorithm>
#include <cmath>

#include "battle/AnimAttack.h"
#include "battle/NinjaSceneTest.h"
#include "battle/Seed.h"
#include "battle/Weapon.h"
#include "data/DataManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "presentation/EffectPak.h"
#include "skills/SkillManager.h"
#include "save/GameConfig.h"

using battle_test::NinjaSceneTest;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Game-clock times at which the ninja's attack clip (re)started, watched frame by frame.
std::vector<float> AttackStarts(Ninja* ninja, float seconds, float frame = kFrame) {
    // Runs frames until the span has passed on the engine's clock and notes the game time of each
    // frame that shows a new attack. The times are read after the frame, so they can be late by up
    // to one frame.
    std::vector<float> starts;
    auto* anim = ninja->character->GetComponent<engine::Animation>();
    bool was = anim->IsPlaying(Ninja::kClipAttack);
    float lastTime = anim->time();
    const double end = engine::Time::timeAsDouble() + seconds;
    while (engine::Time::timeAsDouble() < end) {
        engine::App::Frame(frame);
        const bool now = anim->IsPlaying(Ninja::kClipAttack);
        // Going from another clip to the attack clip is a start, and so is the attack clip's time
        // falling back, say from 0.38 to 0.01: that is how a restart shows when no other clip came
        // between.
        if (now && (!was || anim->time() < lastTime)) starts.push_back(GameManager::instance()->GetGameTime());
        was = now;
        lastTime = anim->time();
    }
    return starts;
}

// Picks the weapons marked as throwing and skips handles whose object is gone. The result is a
// snapshot, so a caller asks again after another throw and finds the earlier ones in it too while
// they are still in flight.
std::vector<Weapon*> Thrown() {
    std::vector<Weapon*> out;
    for (auto& h : WeaponManager::instance()->weaponList)
        if (h)
            if (auto* w = h->GetComponent<Weapon>(); w && w->throwing) out.push_back(w);
    return out;
}


// ---- templates ----

TEST_F(NinjaSceneTest, EveryNinjaLevelHasACharacterThatThrowsOncePerAttackAndAShuriken) {
    BuildScene();
    ASSERT_EQ(DataManager::instance()->NinjaList.size(), 30u);
    for (const auto& [lv, row] : DataManager::instance()->NinjaList) {
        SCOPED_TRACE("ninja level " + std::to_string(lv));
        const engine::Template* look = engine::Resources::Load(row.Prefab);
        ASSERT_NE(look, nullptr);
        GameObject* proto = look->Prototype();
        auto* anim = proto->GetComponent<engine::Animation>();
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(anim->GetClip(Ninja::kClipStand), nullptr);
        const engine::AnimationClip* attack = anim->GetClip(Ninja::kClipAttack);
        ASSERT_NE(attack, nullptr);
        // The throw hangs on this clip event, so a second event would throw twice per attack and
        // none would leave the ninja without a throw.
        ASSERT_EQ(attack->events().size(), 1u);
        EXPECT_EQ(attack->events()[0].functionName, AnimAttack::kAttackEvent);
        EXPECT_GT(attack->events()[0].time, 0.0f);
        EXPECT_LT(attack->events()[0].time, attack->length);
        engine::Transform* body = proto->transform()->Find(Ninja::kBodyName);
        ASSERT_NE(body, nullptr);
        auto* picture = body->gameObject()->GetComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(picture && picture->sprite);
        // A sprite can be present without its picture, as a placeholder, so the pointer check
        // above is not enough.
        EXPECT_FALSE(picture->sprite->isPlaceholder()) << "the picture file loads";
        EXPECT_NEAR(picture->sprite->worldSize().y, 1.1f, 0.01f);
        EXPECT_TRUE(engine::Resources::Exists(row.ShurikenPrefab));
    }
    GameObject* ninja = GameManager::instance()->GetScene().Ninja->Prototype();
    Ninja* component = ninja->GetComponent<Ninja>();
    ASSERT_NE(component, nullptr);
    ASSERT_TRUE(component->seed);
    EXPECT_NE(component->seed->GetComponent<Seed>(), nullptr);
    EXPECT_NE(ninja->GetComponent<engine::BoxCollider2D>(), nullptr);
}

// ---- the attack clock ----

struct IntervalCase {
    const char* name;
    // Percent cut from the table's attack time: 20 takes 0.2 s off 1.0 s.
    int speedPercent;
    // Halves what the cut leaves, so 0.8 s becomes 0.4 s.
    bool acc;
    float interval;
};

// GoogleTest finds this by argument type and prints the case name instead of the struct's raw
// bytes; it has to stay in the struct's namespace.
void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }

class AttackIntervalTest : public NinjaSceneTest, public testing::WithParamInterface<IntervalCase> {};

TEST_P(AttackIntervalTest, AttacksComeAtTheShortenedAndHalvedInterval) {
    const IntervalCase& c = GetParam();
    BuildAndStart();
    Ninja* ninja = PlaceNinja(1, 1, -3, 0);  // level 1 attacks every 1.0 s
    // The expected intervals in the cases are worked out from 1.0 s, so a changed table row is
    // reported here, not as a timing error.
    ASSERT_FLOAT_EQ(ninja->attackTime, 1.0f);
    ninja->SetAttackSpeed(c.speedPercent);
    if (c.acc) {
        // As a running skill does: the flag the ninja takes when it settles, and the start.
        SkillManager::instance()->AccEnable = true;
        ninja->SetSkill(static_cast<int>(SkillDef::Acc), true);
    }
    const std::vector<float> starts = AttackStarts(ninja, 6.0f);
    ASSERT_GE(starts.size(), 4u);
    // The clock steps once a frame and fires on the first step past the interval; the overshoot
    // counts towards the next one, so a gap is off by a step at most and they do not drift.
    for (size_t i = 1; i < starts.size(); ++i) {
        const float gap = starts[i] - starts[i - 1];
        EXPECT_GE(gap, c.interval - 1.5f * kStep) << "attack " << i;
        EXPECT_LE(gap, c.interval + 1.5f * kStep) << "attack " << i;
    }
    // The gaps in between cancel out in this mean, which leaves only the rounding of the first and
    // last start. Spread over five gaps, one step of error shrinks to a fifth of a step.
    const float mean = (starts.back() - starts.front()) / static_cast<float>(starts.size() - 1);
    EXPECT_NEAR(mean, c.interval, kStep / static_cast<float>(starts.size() - 1) + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AttackIntervalTest,
                         testing::Values(IntervalCase{"Base", 0, false, 1.0f},
                                         IntervalCase{"SpeedUpgrade20", 20, false, 0.8f},
                                         IntervalCase{"SpeedUpgrade20WithAcc", 20, true, 0.4f},
                                         IntervalCase{"AccOnly", 0, true, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Phones run at 30, 60, 90 or 120 frames a second: a ninja attacks as often at each.
class AttackRateTest : public NinjaSceneTest, public testing::WithParamInterface<int> {};

TEST_P(AttackRateTest, TheMeanIntervalIsTheTablesWhateverTheFrameRate) {
    BuildAndStart();
    Ninja* ninja = PlaceNinja(1, 3, -3, 0);  // level 3 attacks every 0.98 s, not a whole number of ticks
    ASSERT_FLOAT_EQ(ninja->AttackInterval(), 0.98f);
    const std::vector<float> starts = AttackStarts(ninja, 30.0f, 1.0f / static_cast<float>(GetParam()));
    ASSERT_GE(starts.size(), 25u);
    // A gap may round up to the clock's tick, but the next one gets the overshoot back.
    const float mean = (starts.back() - starts.front()) / static_cast<float>(starts.size() - 1);
    // Thirty seconds hold about 30 attacks. Over 29 gaps the tolerance allows some 0.12 s in
    // total, so a small loss repeated at each attack would show.
    EXPECT_NEAR(mean, 0.98f, 0.004f) << starts.size() << " attacks";
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, AttackRateTest, testing::Values(30, 60, 90, 120),
                         [](const auto& info) { return std::to_string(info.param) + "Hz"; });

TEST_F(NinjaSceneTest, TheControllersPauseHoldsTheShurikensInFlight) {
    GameManager* gm = BuildAndStart();
    PlaceNinja(1, 1, -3, 0);
    std::vector<engine::GameObject*> flying;
    // Steps until the first shuriken is in the air, at most 200 steps, so a ninja that never
    // throws fails the check below instead of hanging the test.
    for (int i = 0; i < 200 && flying.empty(); ++i) {
        RunFor(kStep);
        for (auto& h : WeaponManager::instance()->weaponList)
            if (h && h->activeSelf()) flying.push_back(h.get());
    }
    ASSERT_FALSE(flying.empty()) << "the ninja never threw";
    gm->SetGamePause(true);
    const engine::Vector3 held = flying[0]->transform()->position();
    RunFor(0.5f);
    EXPECT_EQ(flying[0]->transform()->position(), held) << "a paused game lets no shuriken fly on";
    gm->SetGamePause(false);
    RunFor(0.1f);
    EXPECT_NE(flying[0]->transform()->position(), held);
}

TEST_F(NinjaSceneTest, APausedNinjaWaitsAndItsFirstTickCountsThePausedTime) {
    GameManager* gm = BuildAndStart();
    Ninja* ninja = PlaceNinja(1, 1, -3, 0);
    RunFor(0.35f);
    gm->SetGamePause(true);
    EXPECT_TRUE(ninja->pause);
    EXPECT_TRUE(AttackStarts(ninja, 3.0f).empty());
    gm->SetGamePause(false);
    // The game clock went on during the pause, so about 3 s count against a 1.0 s interval and the
    // next tick is due at once. The window of one and a half steps is for that tick; the missed
    // intervals are not thrown as a burst in it.
    EXPECT_EQ(AttackStarts(ninja, 1.5f * kStep).size(), 1u) << "3 s of pause make the first tick an attack";
}

struct ClipCase {
    const char* name;
    float attacktime;
    // Clip length over attack time when the time is shorter: 0.4 / 0.2 = 2. A longer time leaves
    // the speed at 1 and does not stretch the clip.
    float speed;
    // Seconds until the stand clip returns, which is the clip length over the speed: 0.4 / 2 =
    // 0.2.
    float standAfter;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class AttackClipTest : public NinjaSceneTest, public testing::WithParamInterface<ClipCase> {};

TEST_P(AttackClipTest, TheClipIsSqueezedIntoShortIntervalsAndThrowsOnce) {
    const ClipCase& c = GetParam();
    BuildAndStart();
    Ninja* ninja = PlaceNinja(1, 1, -3, 0);
    ninja->SetPause(true);  // only the attack started here
    RunFor(0.35f);
    auto* anim = ninja->character->GetComponent<engine::Animation>();
    ASSERT_FLOAT_EQ(anim->GetClip(Ninja::kClipAttack)->length, 0.4f);
    // Starts one attack by hand with the interval of the case; the ninja's own clock is paused and
    // cannot start another on top of it.
    ninja->StartRoutine(ninja->AttackStart(c.attacktime));
    EXPECT_TRUE(anim->IsPlaying(Ninja::kClipAttack));
    EXPECT_FLOAT_EQ(anim->speed, c.speed);
    // Looks two steps before the expected end and, after three more, one step past it, so the
    // change of clip is pinned to that window.
    RunFor(c.standAfter - 2 * kStep);
    EXPECT_TRUE(anim->IsPlaying(Ninja::kClipAttack));
    RunFor(3 * kStep);
    EXPECT_TRUE(anim->IsPlaying(Ninja::kClipStand));
    // The speed has to be put back, or the stand clip would also play at double speed after a
    // short attack.
    EXPECT_FLOAT_EQ(anim->speed, 1.0f);
    EXPECT_EQ(Thrown().size(), 1u) << "the throw moment passed once";
}

INSTANTIATE_TEST_SUITE_P(Cases, AttackClipTest,
                         testing::Values(ClipCase{"ShorterThanClip", 0.2f, 2.0f, 0.2f},
                                         ClipCase{"LongerThanClip", 0.8f, 1.0f, 0.4f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- throws ----

struct DamageCase {
    const char* name;
    // Percent added to the table damage: 50 turns 10 into 15.
    int attackUp;
    // Doubles the raised damage: 15 becomes 30.
    bool rage;
    // Percent. The cases use only 0 and 100, so the chance has a certain outcome; a critical hit
    // doubles once more, 30 to 60.
    int criticalChance;
    float damage;
    bool critical;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class ThrowDamageTest : public NinjaSceneTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(ThrowDamageTest, BonusRageAndCriticalHitsMultiply) {
    const DamageCase& c = GetParam();
    BuildAndStart();
    EmptyTheEnemyField();
    Ninja* ninja = PlaceNinja(1, 1, -3, 0);  // Damage 10
    ninja->SetPause(true);
    RunFor(0.35f);
    ninja->SetAttackUp(c.attackUp);
    ninja->SetCritical(c.criticalChance);
    ninja->SetSkill(static_cast<int>(SkillDef::Rage), c.rage);
    // No frame runs between the throws, so none can land or go back to the pool, and 40 distinct
    // weapons are left to check. Repeating also catches a critical roll that is right only now and
    // then.
    for (int i = 0; i < 40; ++i) ninja->Throw();
    const std::vector<Weapon*> thrown = Thrown();
    ASSERT_EQ(thrown.size(), 40u);
    for (Weapon* w : thrown) {
        EXPECT_FLOAT_EQ(w->GetDamage(), c.damage);
        EXPECT_EQ(w->IsCritical(), c.critical);
        EXPECT_EQ(w->throwDir, Vector3(5, 0, 0)) << "straight ahead with no enemy";
        EXPECT_TRUE(w->gameObject()->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ThrowDamageTest,
                         testing::Values(DamageCase{"Plain", 0, false, 0, 10, false},
                                         DamageCase{"AttackUp50", 50, false, 0, 15, false},
                                         DamageCase{"RageAttackUp50", 50, true, 0, 30, false},
                                         DamageCase{"RageAttackUp50Critical", 50, true, 100, 60, true},
                                         DamageCase{"CriticalOnly", 0, false, 100, 20, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NinjaSceneTest, ThrowsAimInYAtTheTargetAndFlyLeftInTheMirroredField) {
    // The x part is fixed at 5 and takes its sign from the last argument; the y part is scaled to
    // meet the target's height when x gets there. For the target above, 5 up over 5 across gives
    // 5; for the one below, 2 down over 10 across gives -1. No target gives y 0.
    const Vector3 from{-3, 0, 0};
    const Vector3 above{2, 5, 0}, below{7, -2, 0};
    EXPECT_EQ(Ninja::ThrowDirection(from, nullptr, 1), Vector3(5, 0, 0));
    const Vector3 up = Ninja::ThrowDirection(from, &above, 1);
    EXPECT_FLOAT_EQ(up.x, 5);
    EXPECT_NEAR(up.y, 5, 1e-5f) << "45 degrees up";
    const Vector3 down = Ninja::ThrowDirection(from, &below, 1);
    EXPECT_NEAR(down.y, -1, 1e-5f);
    const Vector3 mirroredTarget{-8, 2.5f, 0}, mirroredFrom{3, 0, 0};
    const Vector3 left = Ninja::ThrowDirection(mirroredFrom, &mirroredTarget, -1);
    EXPECT_FLOAT_EQ(left.x, -5);
    EXPECT_NEAR(left.y, 2.5f * 5 / 11, 1e-5f);

    GameManager* gm = BuildAndStart();
    // Both settings are needed: the scale mirrors where things stand, and the screen mode turns
    // the throw to the left.
    field->transform()->SetLocalScale({-1, 1, 1});
    gm->SetScreenModeForTest(-1);
    Ninja* ninja = PlaceNinja(1, 1, -3, 1);
    ninja->SetPause(true);
    EXPECT_FLOAT_EQ(ninja->transform()->position().x, 3.0f);
    // At the weakest enemy of the front column, mirrored with the field.
    engine::GameObject* target = EnemyManager::instance()->GetMinHPEnemyPos();
    ASSERT_NE(target, nullptr);
    const Vector3 aim = target->transform()->position();
    EXPECT_LT(aim.x, 0);
    ninja->Throw();
    ASSERT_EQ(Thrown().size(), 1u);
    EXPECT_EQ(Thrown()[0]->throwDir, Ninja::ThrowDirection(ninja->transform()->position(), &aim, -1));
    // Makes sure the enemy was off the ninja's height; otherwise a straight throw would pass the
    // check above as well.
    EXPECT_NE(Thrown()[0]->throwDir.y, 0);
    EmptyTheEnemyField();
    ninja->Throw();
    ASSERT_EQ(Thrown().size(), 2u);
    EXPECT_EQ(Thrown()[1]->throwDir, Vector3(-5, 0, 0)) << "no enemy: straight ahead";
    EXPECT_FLOAT_EQ(Thrown()[1]->transform()->position().x, 3.0f);
    ninja->SavePosition();
    // The ninja stands at 3 in the world, yet -3 is stored, so the record gives the same spot in
    // the field in either orientation.
    EXPECT_FLOAT_EQ(GameConfig::instance()->NinjaInfo.at(1).x, -3.0f) << "saved local to the mirrored field";
}

// ---- skills and upgrades on the ninja ----

TEST_F(NinjaSceneTest, SkillAurasWaitForTheHatchFollowTheNinjaAndGoBackToTheirPool) {
    GameManager* gm = BuildAndStart();
    const int rage = static_cast<int>(SkillDef::Rage), acc = static_cast<int>(SkillDef::Acc);
    SaveCodec::SavedNinja granted;
    granted.lv = 1;
    Ninja* seed = gm->CreateNinja(2, &granted, GameManager::kCreateGrant, {-2, 2, 0});
    seed->SetSkill(rage, true);
    EXPECT_FALSE(seed->critical) << "a seed ignores skills";
    EXPECT_FALSE(seed->effectCritical);

    Ninja* ninja = PlaceNinja(1, 1, -3, 0);
    gm->SkillUse(rage, true);
    gm->SkillUse(acc, true);
    EXPECT_TRUE(ninja->critical);
    EXPECT_TRUE(ninja->accel);
    ASSERT_TRUE(ninja->effectCritical);
    ASSERT_TRUE(ninja->effectAcc);
    EXPECT_FALSE(seed->critical);
    // The ninja's handles are emptied when the skill ends, so plain pointers are kept to look at
    // the pooled objects afterwards. They stay valid because the auras are pooled, not destroyed.
    GameObject* fire = ninja->effectCritical.get();
    GameObject* speed = ninja->effectAcc.get();
    EXPECT_TRUE(fire->activeSelf());

    ninja->transform()->SetPosition({-2, -1, 0});
    RunFrames(1);
    EXPECT_EQ(fire->transform()->position(), Vector3(-2, -1 + Ninja::kFireAuraHeight, 0));
    EXPECT_EQ(speed->transform()->position(), Vector3(-2, -1, 0));

    gm->SkillUse(rage, false);
    EXPECT_FALSE(ninja->critical);
    EXPECT_FALSE(ninja->effectCritical);
    EXPECT_FALSE(fire->activeSelf());
    EXPECT_TRUE(fire->GetComponent<EffectPak>()->inPool);

    // The destroy goes round the controller, which keeps referring to the ninja, so the broken
    // invariant has to be announced before the frame that finds it.
    ExpectBrokenInvariant("point at destroyed objects");  // destroyed behind the game's back
    GameObject::Destroy(ninja->gameObject());
    RunFrames(1);
    EXPECT_FALSE(speed->activeSelf()) << "a destroyed ninja hands its aura back";
    EXPECT_TRUE(speed->GetComponent<EffectPak>()->inPool);
}

TEST_F(NinjaSceneTest, UpgradesReachTheNinjasOnTheFieldAndTheOnesMadeLater) {
    GameManager* gm = BuildAndStart();
    Ninja* first = PlaceNinja(1, 1, -3, 0);
    auto value = [](UpgradeDef kind, int level) {
        return static_cast<int>(DataManager::instance()->GetUpgradeItem(kind, level)->Value);
    };
    // Set after the first ninja and before the second, so the loop below covers both ways an
    // upgrade arrives: pushed to those on the field and given to new ones.
    gm->SetNinjaCritical(4);
    gm->SetNinjaAttackSpeed(5);
    gm->SetNinjaAttackUp(6);
    const int crit = value(UpgradeDef::NinjaCriticalUpgrade, 4);
    const int speed = value(UpgradeDef::NinjaAttackSpeedUpgrade, 5);
    const int up = value(UpgradeDef::NinjaAttackUp, 6);
    // With a zero percentage the attackTimeAdd check below would hold even if nothing had been
    // applied.
    ASSERT_GT(speed, 0);
    Ninja* later = PlaceNinja(2, 1, -2, 0);
    for (Ninja* n : {first, later}) {
        EXPECT_EQ(n->criticalAdd, crit);
        EXPECT_EQ(n->attackSpeedAdd, speed);
        EXPECT_FLOAT_EQ(n->attackTimeAdd, n->attackTime * static_cast<float>(speed) * 0.01f);
        EXPECT_FLOAT_EQ(n->attackUp, static_cast<float>(up));
    }
}

// ---- fusion ----

struct DistanceCase {
    const char* name;
    // The limit is exclusive: 0.39 fuses and 0.4 does not.
    float distance;
    bool fuses;
};

void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }

class FusionDistanceTest : public NinjaSceneTest, public testing::WithParamInterface<DistanceCase> {};

TEST_P(FusionDistanceTest, ADropFusesOnlyCloserThanTheFusionDistance) {
    const DistanceCase& c = GetParam();
    GameManager* gm = BuildAndStart();
    Ninja* stay = PlaceNinja(1, 1, -3, 0);
    Ninja* dropped = PlaceNinja(2, 1, -3, c.distance);
    GameConfig::instance()->SaveNinjaInfo(2, 1, GameConfig::kNinjaStore, -3, c.distance);
    // The handle turns false once the object is destroyed; the plain dropped pointer must not be
    // used after the frame that follows the fusion.
    engine::Handle<GameObject> droppedObject(dropped->gameObject());
    dropped->CheckFusion(gm->GetNinjaList());
    RunFrames(1);
    if (c.fuses) {
        EXPECT_FALSE(droppedObject) << "the dropped ninja is gone";
        // The ninja that stood there survives with its id and rises a level; the dropped one is
        // used up.
        EXPECT_EQ(stay->GetLevel(), 2);
        EXPECT_FLOAT_EQ(stay->attackDamage, DataManager::instance()->GetNinjaInfo(2)->Damage);
        EXPECT_EQ(LevelsOnField(), std::vector<int>{2});
        EXPECT_EQ(GameConfig::instance()->NinjaInfo.count(2), 0u) << "its record is deleted";
        ASSERT_EQ(GameConfig::instance()->NinjaInfo.count(1), 1u);
        EXPECT_EQ(GameConfig::instance()->NinjaInfo.at(1).lv, 2);
        EXPECT_EQ(GameConfig::instance()->GetTutorialState(7), 1);
        EXPECT_EQ(UIManager::instance()->Population->text, "1/" + std::to_string(gm->GetNinjaPopMax()));
        EXPECT_TRUE(stay->IsActive()) << "the new character is shown at once";
    } else {
        EXPECT_TRUE(droppedObject);
        EXPECT_EQ(LevelsOnField(), (std::vector<int>{1, 1}));
        EXPECT_EQ(GameConfig::instance()->NinjaInfo.count(2), 1u);
        EXPECT_EQ(GameConfig::instance()->GetTutorialState(7), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FusionDistanceTest,
                         testing::Values(DistanceCase{"At039", 0.39f, true}, DistanceCase{"At040", 0.4f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NinjaSceneTest, TheHighestLevelDoesNotFuseButTheOneBelowReachesIt) {
    GameManager* gm = BuildAndStart();
    const int top = DataManager::instance()->GetMaxNinjaLevel();
    ASSERT_EQ(top, 30);
    // Both stand on the same spot, so distance cannot be what prevents the fusion; only the level
    // cap is left.
    PlaceNinja(1, top, -3, 0);
    Ninja* dropped = PlaceNinja(2, top, -3, 0);
    dropped->CheckFusion(gm->GetNinjaList());
    RunFrames(1);
    EXPECT_EQ(LevelsOnField(), (std::vector<int>{top, top}));

    Ninja* below = PlaceNinja(3, top - 1, -2, 2);
    PlaceNinja(4, top - 1, -2, 2)->CheckFusion(gm->GetNinjaList());
    RunFrames(1);
    EXPECT_EQ(below->GetLevel(), top);
    EXPECT_EQ(LevelsOnField(), (std::vector<int>{top, top, top}));
}

TEST_F(NinjaSceneTest, ADropFusesWithTheFirstHatchedNinjaOfItsLevelInListOrder) {
    GameManager* gm = BuildAndStart();
    SaveCodec::SavedNinja granted;
    granted.lv = 1;
    // It has the level of the drop and lies 0.02 from it, so it would be taken first if seeds were
    // not passed over.
    Ninja* seed = gm->CreateNinja(1, &granted, 2, {-3, 0, 0});  // still a seed
    Ninja* other = PlaceNinja(2, 2, -3, 0);
    Ninja* first = PlaceNinja(3, 1, -3, 0.1f);
    Ninja* second = PlaceNinja(4, 1, -3, 0.05f);
    // first is 0.08 away and second only 0.03, both within 0.4. That first wins shows that list
    // order decides, not the shorter distance.
    Ninja* dropped = PlaceNinja(5, 1, -3, 0.02f);
    dropped->CheckFusion(gm->GetNinjaList());
    RunFrames(1);
    EXPECT_EQ(seed->GetLevel(), 1);
    EXPECT_EQ(other->GetLevel(), 2);
    EXPECT_EQ(first->GetLevel(), 2);
    EXPECT_EQ(second->GetLevel(), 1);
    EXPECT_EQ(gm->GetNinjaCount(), 4);
}

// ---- touch ----

TEST_F(NinjaSceneTest, DragAndDropMovesInsideTheAreaSavesAndFuses) {
    GameManager* gm = BuildScene();
    // Past the ready sequence but before the start control, so the touches below arrive while the
    // game is ready and not started.
    RunFor(1.7f);
    // Heights from the bottom of the ninja area, wherever the scene puts it.
    const float low = content::scene::kNinjaMinY;
    Ninja* a = PlaceNinja(1, 1, -3.5f, low + 3.9f);
    Ninja* b = PlaceNinja(2, 1, -2, low + 2.4f);
    const Vector3 aStart = a->transform()->position();
    gm->TouchDown(ScreenOf(aStart));
    gm->TouchMove(ScreenOf({-2.5f, low + 4.9f, 0}));
    gm->TouchUp(ScreenOf({-2.5f, low + 4.9f, 0}));
    EXPECT_FALSE(gm->GetCurrentSelectObject()) << "touches before play are ignored";
    EXPECT_EQ(a->transform()->position(), aStart);

    UIManager::instance()->GameStart();
    RunFor(1.05f);
    ASSERT_TRUE(gm->IsGameStarted());

    // A drop far from anyone: dragged, held inside the area, saved, no fusion.
    gm->TouchDown(ScreenOf(aStart));
    ASSERT_EQ(gm->GetCurrentSelectObject(), a->gameObject());
    gm->TouchMove(ScreenOf({-2.5f, low + 5.4f, 0}));
    EXPECT_NEAR(a->transform()->position().x, -2.5f, 0.01f);
    EXPECT_NEAR(a->transform()->position().y, low + 5.4f, 0.01f);
    // Outside the area in x and y, so both are held at their limits, and the later drop at the
    // same point saves the limits and not the touch position.
    gm->TouchMove(ScreenOf({3, 9, 0}));
    EXPECT_EQ(a->transform()->position(), Vector3(content::scene::kNinjaMaxX, content::scene::kNinjaMaxY, 0));
    gm->TouchUp(ScreenOf({3, 9, 0}));
    EXPECT_FALSE(gm->GetCurrentSelectObject());
    ASSERT_EQ(GameConfig::instance()->NinjaInfo.count(1), 1u);
    EXPECT_FLOAT_EQ(GameConfig::instance()->NinjaInfo.at(1).x, content::scene::kNinjaMaxX);
    EXPECT_FLOAT_EQ(GameConfig::instance()->NinjaInfo.at(1).y, content::scene::kNinjaMaxY);
    EXPECT_EQ(LevelsOnField(), (std::vector<int>{1, 1}));

    // Onto b: the dragged ninja goes, b rises.
    RunFrames(1);
    // About 0.14 from b, well inside the fusion distance of 0.4.
    const Vector3 onB = b->transform()->position() + Vector3{0.1f, -0.1f, 0};
    gm->TouchDown(ScreenOf(a->transform()->position()));
    gm->TouchMove(ScreenOf(onB));
    gm->TouchUp(ScreenOf(onB));
    RunFrames(1);
    EXPECT_EQ(LevelsOnField(), std::vector<int>{2});
    EXPECT_EQ(b->GetLevel(), 2);
    // The earlier drop had saved this record; left behind, it would bring the used-up ninja back
    // at the next load.
    EXPECT_EQ(GameConfig::instance()->NinjaInfo.count(1), 0u);

    // A seed cannot be picked.
    SaveCodec::SavedNinja granted;
    granted.lv = 1;
    Ninja* seed = gm->CreateNinja(3, &granted, 2, {-4, low + 2.9f, 0});
    gm->TouchDown(ScreenOf(seed->transform()->position()));
    EXPECT_FALSE(gm->GetCurrentSelectObject());
}

}  // namespace
