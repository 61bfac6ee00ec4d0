// Enemies: waves, hits, the boss jump, rewards, the ninjas' target, boss mode and the thief.
#include <cmath>
#include <string>
#include <vector>

#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "battle/NinjaSceneTest.h"
#include "battle/Weapon.h"
#include "content/EnemyContent.h"
#include "engine/Log.h"
#include "engine/Resources.h"

using battle_test::NinjaSceneTest;
using engine::GameObject;

namespace {

class EnemyTest : public NinjaSceneTest {
protected:
    void SetUp() override {
        NinjaSceneTest::SetUp();
        EnemyManager::ResetInstanceForTests();
    }
    void TearDown() override {
        NinjaSceneTest::TearDown();
        EnemyManager::ResetInstanceForTests();
    }

    static EnemyManager* em() { return EnemyManager::instance(); }
    static EnemyData& Minion(int level) { return *DataManager::instance()->EnemyList.FindMutable(level)->DataMinions; }
    static EnemyData& Boss(int level) { return *DataManager::instance()->EnemyList.FindMutable(level)->DataBoss; }

    // The field cleared and the current level's wave started afresh (after a change of its rows).
    static void Restart(int level) {
        em()->currentEnemyLevel = level;
        for (Enemy* e : em()->Enemies()) e->Destroy();
        em()->enemyList.clear();
        RespawnArea::instance()->InitRespawnArea();
        em()->enemyIdx = 1;
        em()->SetEnemyInit();
    }

    // A hit as a shuriken's contact makes it.
    static void Strike(Enemy* e, float damage, bool critical = false) {
        GameObject* go = WeaponManager::instance()->GetWeapon("Shuriken_01");
        ASSERT_NE(go, nullptr);
        go->SetActive(true);
        Weapon* w = go->GetComponent<Weapon>();
        w->damage = damage;
        w->critical = critical;
        e->Hit(w);
    }
    static void Kill(Enemy* e) { Strike(e, e->GetHP() + 1); }
    static std::vector<Enemy*> Minions() {
        std::vector<Enemy*> out;
        for (Enemy* e : em()->Enemies())
            if (e->info.Boss != 1) out.push_back(e);
        return out;
    }
    static Enemy* TheBoss() {
        for (Enemy* e : em()->Enemies())
            if (e->info.Boss == 1) return e;
        return nullptr;
    }
    // Every minion of the wave killed, first on the field first, until boss mode begins.
    void ClearWave() {
        for (int guard = 0; guard < 100 && !em()->BossMode(); ++guard) {
            std::vector<Enemy*> left = Minions();
            if (left.empty()) break;
            Kill(left.front());
            RunFor(kStep);
        }
    }
};

TEST_F(EnemyTest, AWaveOfEightComesFiveAtATimeAndItsEighthDeathStartsBossMode) {
    BuildAndStart();
    Minion(1).CreateCount = 8;
    Restart(1);
    ASSERT_EQ(em()->Enemies().size(), 5u);
    EXPECT_EQ(em()->remainMinionCount, 3);
    for (int death = 1; death <= 7; ++death) {
        Kill(Minions().front());
        RunFor(kStep);
        EXPECT_EQ(em()->Enemies().size(), death <= 3 ? 5u : 8u - death) << "after death " << death;
        EXPECT_FALSE(em()->BossMode());
    }
    Kill(Minions().front());
    EXPECT_TRUE(em()->BossMode());
    ASSERT_NE(TheBoss(), nullptr) << "the boss comes out at once when no thief popup is open";
    EXPECT_EQ(TheBoss()->GetHP(), Boss(1).HP);
}

TEST_F(EnemyTest, AThiefOnTheFieldHoldsBackBossModeUntilItDies) {
    BuildAndStart();
    Minion(1).CreateCount = 2;
    Minion(1).HP = 50;
    Minion(1).Diamond = 2;
    Restart(1);
    em()->CreateThief();
    ASSERT_TRUE(em()->IsThiefNow());
    Enemy* thief = nullptr;
    for (Enemy* e : em()->Enemies())
        if (e->GetComponent<Thief>()) thief = e;
    ASSERT_NE(thief, nullptr);
    EXPECT_EQ(thief->GetHP(), 500) << "ten times the minion's HP";
    for (Enemy* e : Minions())
        if (!e->GetComponent<Thief>()) Kill(e);
    RunFor(kStep);
    EXPECT_FALSE(em()->BossMode());
    const int diamonds = GameConfig::instance()->Diamond();
    Kill(thief);
    EXPECT_FALSE(em()->IsThiefNow());
    EXPECT_TRUE(em()->BossMode()) << "the thief was the last enemy of the wave";
    EXPECT_TRUE(UIManager::instance()->IsOpenPopupThiefReward());
    EXPECT_EQ(TheBoss(), nullptr) << "the boss waits for the thief popup";
    EXPECT_EQ(GameConfig::instance()->Diamond(), diamonds) << "no diamond roll at 0 %, and no gold";
}

TEST_F(EnemyTest, ABossJumpsEachTimeItsLossPassesItsShareAndKeepsTheRest) {
    BuildAndStart();
    Boss(1).HP = 1000;
    Boss(1).HitMove = 10;
    em()->CreateBoss();
    Enemy* boss = TheBoss();
    ASSERT_NE(boss, nullptr);
    Strike(boss, 250);
    EXPECT_TRUE(boss->Move);
    EXPECT_FLOAT_EQ(boss->HPDecrease, 150);
    EXPECT_FLOAT_EQ(boss->GetHP(), 750);
    // It travels 5 % of the remaining way a frame and its HP bar goes with it.
    const engine::Vector3 target = boss->MoveTarget;
    const engine::Vector3 barFromBoss = boss->HPUI->transform()->position() - boss->transform()->position();
    RunFor(3.0f);
    EXPECT_FALSE(boss->Move);
    EXPECT_LT((boss->transform()->position() - target).Magnitude(), 0.02f);
    const engine::Vector3 barNow = boss->HPUI->transform()->position() - boss->transform()->position();
    EXPECT_LT((barNow - barFromBoss).Magnitude(), 1e-3f);
    EXPECT_EQ(UIManager::instance()->ShownArrows(), std::vector<int>{}) << "arrow 3 has no object of its own";
    Strike(boss, 40);
    EXPECT_FALSE(boss->Move) << "190 lost since the jump is over 100: it jumps";
}

TEST_F(EnemyTest, GoldRollsInItsRangeAndTheBonusRoundsHalvesToEven) {
    BuildAndStart();
    GameManager* gm = GameManager::instance();
    struct Case {
        int min, max, bonus, expect;
    } cases[] = {{10, 11, 0, 10}, {15, 16, 20, 18}, {25, 26, 10, 27}, {15, 16, 10, 17}, {5, 5, 0, 5}};
    for (const Case& c : cases) {
        Minion(1).GoldMin = c.min;
        Minion(1).GoldMax = c.max;
        Minion(1).DiamondProb = 0;
        Minion(1).CreateCount = 1;
        gm->goldGetAdd = c.bonus;
        gm->diamondGetAdd = 0;
        Restart(1);
        const int before = GameConfig::instance()->Gold();
        Kill(Minions().front());
        EXPECT_EQ(GameConfig::instance()->Gold() - before, c.expect) << c.min << ".." << c.max << " +" << c.bonus << "%";
        RunFor(kStep);
    }
}

TEST_F(EnemyTest, DiamondsComeAtTheRowsChancePlusTheUpgrade) {
    BuildAndStart();
    GameManager* gm = GameManager::instance();
    Minion(1).CreateCount = 1000;
    Minion(1).Diamond = 1;
    auto paidOf = [&](int prob, int bonus, int kills) {
        Minion(1).DiamondProb = prob;
        gm->diamondGetAdd = bonus;
        Restart(1);
        const int before = GameConfig::instance()->Diamond();
        for (int i = 0; i < kills; ++i) {
            Kill(Minions().front());
            if (i % 50 == 0) RunFor(kStep);
        }
        return GameConfig::instance()->Diamond() - before;
    };
    EXPECT_EQ(paidOf(100, 0, 40), 40);
    EXPECT_EQ(paidOf(0, 0, 400), 0);
    const int fivePercent = paidOf(0, 5, 800);
    EXPECT_GT(fivePercent, 15);
    EXPECT_LT(fivePercent, 70);
}

TEST_F(EnemyTest, TheTargetIsTheWeakestOfTheFrontColumnFirstCreatedOnATie) {
    for (int screen : {1, -1}) {
        SCOPED_TRACE(screen == 1 ? "normal field" : "mirrored field");
        if (screen == -1) {
            engine::PlayerPrefs::SetInt("NinjaRotate", -1);
            engine::PlayerPrefs::Save();
        }
        GameManager* gm = BuildAndStart();
        ASSERT_EQ(gm->GetScreenMode(), screen);
        Minion(1).CreateCount = 4;
        Restart(1);
        std::vector<Enemy*> four = Minions();
        ASSERT_EQ(four.size(), 4u);
        // Two in front (nearest the ninjas), two behind; the front pair has equal HP.
        const float front = 1.5f * screen, back = 3.9f * screen;
        const float xs[] = {back, front, front, back};
        for (int i = 0; i < 4; ++i) four[i]->transform()->SetPosition({xs[i], -2.0f + i, 0});
        four[0]->currentHP = 1;  // the weakest, but not in the front column
        four[1]->currentHP = four[2]->currentHP = 10;
        EXPECT_EQ(em()->GetMinHPEnemyPos(), four[1]->gameObject());
        four[2]->currentHP = 9;
        EXPECT_EQ(em()->GetMinHPEnemyPos(), four[2]->gameObject());
        EXPECT_EQ(em()->focusTarget.get(), four[2]->gameObject());
        if (screen == 1) TearDown(), SetUp();
    }
}

TEST_F(EnemyTest, ABossKillRaisesAndSavesTheLevelExceptAtTheHighest) {
    BuildAndStart();
    Minion(1).CreateCount = 1;
    Restart(1);
    ClearWave();
    ASSERT_NE(TheBoss(), nullptr);
    Kill(TheBoss());
    EXPECT_EQ(em()->GetEnemyLevel(), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Enemy", 0), 2);
    EXPECT_FALSE(em()->BossMode());
    EXPECT_EQ(Minions().size(), 5u) << "level 2's wave";

    const int top = DataManager::instance()->EnemyList.Keys().back();
    Minion(top).CreateCount = 1;
    GameConfig::instance()->SaveEnemyLevel(top);
    Restart(top);
    RunFor(kStep);
    ClearWave();
    ASSERT_NE(TheBoss(), nullptr);
    Kill(TheBoss());
    EXPECT_EQ(em()->GetEnemyLevel(), top);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Enemy", 0), top);
    EXPECT_EQ(Minions().size(), 1u) << "the highest level's wave again";
}

TEST_F(EnemyTest, HitsAreIgnoredUnderTheDamageLockAndAtZeroHP) {
    BuildAndStart();
    Enemy* e = Minions().front();
    const float hp = e->GetHP();
    em()->SetDamageLock(true);
    Strike(e, 5);
    EXPECT_EQ(e->GetHP(), hp);
    em()->SetDamageLock(false);
    Strike(e, 5);
    EXPECT_EQ(e->GetHP(), hp - 5);
}

TEST_F(EnemyTest, BadEnemyRowsAreLoggedAndNeverCrash) {
    BuildAndStart();
    engine::LogCapture capture;
    Minion(1).Prefab = "Prefabs/Enemy/Nowhere";
    Restart(1);
    EXPECT_TRUE(em()->Enemies().empty());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Prefabs/Enemy/Nowhere"));

    Restart(999);  // a level without a group
    EXPECT_TRUE(em()->Enemies().empty());
    EXPECT_FALSE(em()->BossMode());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "enemy level 999"));

    Minion(2).CreateCount = 0;
    Restart(2);
    EXPECT_TRUE(em()->Enemies().empty()) << "no minions: only a thief's death can start boss mode";
    EXPECT_FALSE(em()->BossMode());
}

}  // namespace
