// Enemies: waves, hits, the boss jump, rewards, the ninjas' target, boss mode and the thief.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "battle/NinjaSceneTest.h"
#include "battle/Weapon.h"
#include "content/EnemyContent.h"
#include "content/PresentationContent.h"
#include "data/CSVReader.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "presentation/SoundManager.h"
#include "services/GoogleAdmob.h"
#include "services/GooglePlayGame.h"
#include "services/ScriptedAds.h"
#include "ui/BossBanner.h"
#include "ui/UI_PopupOption.h"
#include "ui/UI_PopupShop.h"

using battle_test::NinjaSceneTest;
using engine::GameObject;

namespace {

// Levels between two new enemy looks after the first two families.
constexpr int kLateLookGap = 4;

// The shipped data with tables a test may edit before the scene comes up: the art is linked, the
// tables are copies.
class EnemyTest : public NinjaSceneTest {
protected:
    // The instances and the CSV reader are dropped so that no table read by an earlier test is
    // served again. The scene is not built here: a test edits its tables after this and before
    // BuildScene or BuildAndStart, which load them.
    void SetUp() override {
        NinjaSceneTest::SetUp();
        EnemyManager::ResetInstanceForTests();
        // Videos load at once and are watched to the end unless a test says otherwise.
        ads::AdBackend::ResetForTests();
        ads::ScriptedAds::Use();
        // The tables are read afresh from the copies below.
        DataManager::ResetInstanceForTests();
        CSVReader::ResetForTests();
        const std::filesystem::path shipped = std::getenv("SR_TEST_ASSETS");
        modded = dir / "assets";
        std::filesystem::create_directories(modded);
        // Only Table is a real copy, because EditTable writes into it; through a link the edit
        // would reach the shipped files. The other entries are only read, so a link is enough.
        for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
            if (entry.path().filename() == "Table")
                std::filesystem::copy(entry.path(), modded / "Table", std::filesystem::copy_options::recursive);
            else
                std::filesystem::create_directory_symlink(entry.path(), modded / entry.path().filename());
        }
        // Set before a scene is built, so that the tables come from the copy and not from the
        // shipped folder.
        engine::Application::SetDataPath(modded.string());
    }
    // Tests that need several fresh scenes call TearDown and SetUp themselves, so the pair has to
    // leave the state ready for another round.
    void TearDown() override {
        NinjaSceneTest::TearDown();
        EnemyManager::ResetInstanceForTests();
    }

    // Sets one cell of the rows of a table whose first key columns match, before the scene loads.
    void EditTable(const std::string& table, const std::vector<std::pair<std::string, std::string>>& keys,
                   const std::string& column, const std::string& value) {
        // The whole file is read, changed in memory and written back. It has no effect on tables
        // that are already loaded, so call it before the scene is built.
        const auto path = modded / "Table" / (table + ".csv");
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            // The carriage return is taken off here and put back when the file is written, or it
            // would stick to the last cell of the row and spoil comparisons.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        // Cells are parted at every comma, without regard for quotes, so a table edited here must
        // hold no comma inside a cell.
        auto split = [](const std::string& line) {
            std::vector<std::string> cells;
            std::stringstream ss(line);
            for (std::string cell; std::getline(ss, cell, ',');) cells.push_back(cell);
            return cells;
        };
        std::vector<std::string> header = split(lines[0]);
        // A UTF-8 byte order mark, three bytes, would otherwise become part of the first column's
        // name and hide that column. Only this parsed copy loses it; lines[0] is written back as
        // it was read.
        if (!header.empty() && header[0].rfind("\xEF\xBB\xBF", 0) == 0) header[0] = header[0].substr(3);
        auto col = [&](const std::string& name) {
            auto it = std::find(header.begin(), header.end(), name);
            EXPECT_NE(it, header.end()) << name;
            return static_cast<size_t>(it - header.begin());
        };
        int changed = 0;
        for (size_t i = 1; i < lines.size(); ++i) {
            std::vector<std::string> cells = split(lines[i]);
            bool match = true;
            // All keys must match. The size is compared first, so a short or blank row is passed
            // over and not read past its end.
            for (const auto& [k, v] : keys) match = match && cells.size() > col(k) && cells[col(k)] == v;
            if (!match) continue;
            cells[col(column)] = value;
            std::string joined;
            for (size_t c = 0; c < cells.size(); ++c) joined += (c ? "," : "") + cells[c];
            lines[i] = joined;
            ++changed;
        }
        // An edit that matches no row fails at once; without this the test would go on with the
        // shipped values and fail, or pass, for a reason that is hard to see.
        ASSERT_GT(changed, 0) << table << ": no row matches";
        std::ofstream out(path);
        for (const std::string& line : lines) out << line << "\r\n";
    }
    // A level has two rows, so both key columns are needed: Boss 0 is the minions' row and Boss 1
    // the boss's.
    void EditEnemy(int level, int boss, const std::string& column, const std::string& value) {
        EditTable("Table_Enemy", {{"Level", std::to_string(level)}, {"Boss", std::to_string(boss)}}, column, value);
    }
    void EditMinion(int level, const std::string& column, const std::string& value) { EditEnemy(level, 0, column, value); }
    void EditBoss(int level, const std::string& column, const std::string& value) { EditEnemy(level, 1, column, value); }
    // Written straight to the store, so it must come before the scene is built, which is when the
    // saved data is applied.
    void SaveEnemyLevel(int level) {
        engine::PlayerPrefs::SetInt("Enemy", level);
        engine::PlayerPrefs::Save();
    }

    static EnemyManager* em() { return EnemyManager::instance(); }
    // The level must be in the table, since the result of Find is used without a check; the same
    // goes for Boss below.
    static const EnemyData& Minion(int level) { return *DataManager::instance()->EnemyList.Find(level)->DataMinions; }
    static const EnemyData& Boss(int level) { return *DataManager::instance()->EnemyList.Find(level)->DataBoss; }

    // The field cleared and a level's wave started afresh, as a new wave starts.
    static void Restart(int level) {
        // The level is set first, as SetEnemyInit at the end builds the wave from it. The list is
        // cleared by hand because a destroyed object goes only at the end of the frame, and the
        // old enemies would otherwise be counted with the new wave.
        em()->currentEnemyLevel = level;
        for (Enemy* e : em()->Enemies()) e->Destroy();
        em()->enemyList.clear();
        RespawnArea::instance()->InitRespawnArea();
        em()->enemyIdx = 1;
        em()->SetEnemyInit();
    }

    // A hit as a shuriken's contact makes it.
    static void Strike(Enemy* e, float damage, bool critical = false) {
        // Takes a real pooled shuriken and sets its values just before the hit, so that nothing
        // depends on which ninja threw it or on a leftover from its last use.
        GameObject* go = WeaponManager::instance()->GetWeapon("Shuriken_01");
        ASSERT_NE(go, nullptr);
        go->SetActive(true);
        Weapon* w = go->GetComponent<Weapon>();
        w->damage = damage;
        w->critical = critical;
        e->Hit(w);
    }
    // One point more than the HP that is left, so a single hit brings the enemy to zero or below.
    static void Kill(Enemy* e) { Strike(e, e->GetHP() + 1); }
    std::filesystem::path modded;

    // Whatever is not a boss counts, so a thief on the field is in this list too; tests that want
    // ordinary minions alone leave it out by its Thief component.
    static std::vector<Enemy*> Minions() {
        std::vector<Enemy*> out;
        for (Enemy* e : em()->Enemies())
            if (e->info.Boss != 1) out.push_back(e);
        return out;
    }
    // Null while no boss is out, which can also be so during boss mode when a popup holds the boss
    // back.
    static Enemy* TheBoss() {
        for (Enemy* e : em()->Enemies())
            if (e->info.Boss == 1) return e;
        return nullptr;
    }
    // The level-1 boss with 1000 HP that jumps after every 10 % it loses, on the field.
    Enemy* StartAJumpingBoss() {
        // Both edits come before the scene, which loads the tables. The boss is then created
        // directly, without clearing a wave first. 10 % of 1000 HP makes a jump due once the loss
        // passes 100.
        EditBoss(1, "HP", "1000");
        EditBoss(1, "HitMove", "10");
        BuildAndStart();
        em()->CreateBoss();
        return TheBoss();
    }
    // Every minion of the wave killed, first on the field first, until boss mode begins.
    void ClearWave() {
        // The bound of 100 ends the loop when boss mode never comes, so a failure shows as a
        // failed check and not as a test that hangs. The step after each kill lets the dead object
        // go before the list is read again.
        for (int guard = 0; guard < 100 && !em()->BossMode(); ++guard) {
            std::vector<Enemy*> left = Minions();
            if (left.empty()) break;
            Kill(left.front());
            RunFor(kStep);
        }
    }
};

// Every look the shipped table names is a registered template whose picture loads, the table
// follows the look schedule (the book shows the same bosses), and the looks come early and often:
// one a new player has not seen yet every level or two at first, every few levels later on.
TEST_F(EnemyTest, EveryLookOfTheShippedTableLoadsItsOwnPictureAndNewLooksComeEarlyAndOften) {
    BuildScene();
    // Opened after the scene is built, so the error count at the end covers only the loading of
    // the looks below.
    engine::LogCapture log;
    const auto& levels = DataManager::instance()->EnemyList;
    ASSERT_EQ(levels.size(), static_cast<size_t>(content::kEnemyLevelCount));
    std::map<std::string, std::string> pictureOf;  // template -> picture bytes
    std::set<std::string> bossLooks, minionLooks;
    std::vector<int> newLookLevels;
    std::set<std::string> seen;
    for (const auto& [lv, group] : levels) {
        ASSERT_TRUE(group.DataMinions && group.DataBoss) << "level " << lv;
        bool fresh = false;
        for (const EnemyData* row : {&*group.DataMinions, &*group.DataBoss}) {
            const bool boss = row->Boss == 1;
            const std::string what = "level " + std::to_string(lv) + (boss ? " boss " : " minion ") + row->Prefab;
            EXPECT_EQ(row->Prefab, content::ScheduledTemplatePath(lv, boss)) << what << ": off the look schedule";
            (boss ? bossLooks : minionLooks).insert(row->Prefab);
            // The insert stands before the || on purpose: the other way round, a new minion look
            // would short-circuit it and the same level's boss look would never be recorded.
            fresh = seen.insert(row->Prefab).second || fresh;
            // A look used at several levels is loaded and measured only once, though its place in
            // the schedule is checked at each level above.
            if (pictureOf.count(row->Prefab)) continue;
            ASSERT_TRUE(engine::Resources::Exists(row->Prefab)) << what;
            const engine::Template* look = engine::Resources::Load(row->Prefab);
            ASSERT_NE(look, nullptr) << what;
            engine::Transform* picture = look->Prototype()->transform()->Find("Body/Picture");
            ASSERT_NE(picture, nullptr) << what;
            auto* r = picture->gameObject()->GetComponent<engine::SpriteRenderer>();
            ASSERT_TRUE(r && r->sprite) << what;
            EXPECT_FALSE(r->sprite->isPlaceholder()) << what << ": its picture did not load";
            // A boss picture stands 2.2 world units high and a minion's 1.2.
            EXPECT_NEAR(r->sprite->worldSize().y, boss ? 2.2f : 1.2f, 0.01f) << what;
            const std::filesystem::path path = modded / content::EnemyPicturePath(row->Prefab);
            EXPECT_EQ(std::filesystem::path(r->sprite->texture()->name()).filename(), path.filename()) << what;
            std::ifstream in(path, std::ios::binary);
            pictureOf[row->Prefab].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            EXPECT_FALSE(pictureOf[row->Prefab].empty()) << what;
        }
        if (fresh) newLookLevels.push_back(lv);
    }
    // Forty looks or more, each its own picture, and no boss in a picture of a minion.
    std::map<std::string, std::string> templateOfPicture;
    // The picture's bytes are the key here, so two templates with equal files collide even when
    // their file names differ, and it->second names the one that came first.
    for (const auto& [prefab, bytes] : pictureOf) {
        const auto [it, unique] = templateOfPicture.emplace(bytes, prefab);
        EXPECT_TRUE(unique) << prefab << " shows the same picture as " << it->second;
    }
    EXPECT_GE(pictureOf.size(), 40u);
    for (const std::string& b : bossLooks) EXPECT_EQ(minionLooks.count(b), 0u) << b << " is both a minion and a boss";
    // Every registered look is met somewhere.
    for (const std::string& path : content::EnemyTemplatePaths()) EXPECT_TRUE(seen.count(path)) << path << " is never shown";
    // A new look every level up to level 19, every other level through the ronin, then at least
    // every few levels.
    ASSERT_FALSE(newLookLevels.empty());
    EXPECT_EQ(newLookLevels.front(), 1);
    for (size_t i = 1; i < newLookLevels.size(); ++i) {
        const int gap = newLookLevels[i] - newLookLevels[i - 1];
        // The later level of each pair picks the limit. From 19 to 21 is a gap of 2 and allowed,
        // as 21 is no more than 33; from 17 to 19 is too wide, as up to 19 each level must bring a
        // new look.
        EXPECT_LE(gap, newLookLevels[i] <= 19 ? 1 : newLookLevels[i] <= 33 ? 2 : kLateLookGap) << "no new look from level " << newLookLevels[i - 1]
                                                                   << " to level " << newLookLevels[i];
    }
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 0);
}

TEST_F(EnemyTest, AWaveOfEightComesFiveAtATimeAndItsEighthDeathStartsBossMode) {
    // Five of the eight come out at the start, which leaves three waiting.
    EditMinion(1, "CreateCount", "8");
    BuildAndStart();
    ASSERT_EQ(em()->Enemies().size(), 5u);
    EXPECT_EQ(em()->remainMinionCount, 3);
    for (int death = 1; death <= 7; ++death) {
        Kill(Minions().front());
        RunFor(kStep);
        // The first three deaths are each made good by a waiting minion, so five stay. From the
        // fourth on nobody is left to come: 8 - 4 gives 4, and after the seventh death one
        // remains.
        EXPECT_EQ(em()->Enemies().size(), death <= 3 ? 5u : 8u - death) << "after death " << death;
        EXPECT_FALSE(em()->BossMode());
    }
    // No frame is run after this kill: boss mode must begin within the hit itself.
    Kill(Minions().front());
    EXPECT_TRUE(em()->BossMode());
    ASSERT_NE(TheBoss(), nullptr) << "the boss comes out at once when no thief popup is open";
    EXPECT_EQ(TheBoss()->GetHP(), Boss(1).HP);
}

TEST_F(EnemyTest, AThiefOnTheFieldHoldsBackBossModeUntilItDies) {
    // Two minions keep the wave short. With 50 HP in the row the thief must come out with 500.
    EditMinion(1, "CreateCount", "2");
    EditMinion(1, "HP", "50");
    EditMinion(1, "Diamond", "2");
    BuildAndStart();
    em()->CreateThief();
    ASSERT_TRUE(em()->IsThiefNow());
    Enemy* thief = nullptr;
    for (Enemy* e : em()->Enemies())
        if (e->GetComponent<Thief>()) thief = e;
    ASSERT_NE(thief, nullptr);
    EXPECT_EQ(thief->GetHP(), 500) << "ten times the minion's HP";
    // Only the ordinary minions are killed. The thief is also in Minions(), and killing it here
    // would end the wave before the check that it holds boss mode back.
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
    Enemy* boss = StartAJumpingBoss();
    ASSERT_NE(boss, nullptr);
    // A jump takes one share of 100 from the loss and keeps the rest: 250 leaves 150. The later
    // hit of 40 brings that to 190, which passes 100 again, and 90 stays.
    Strike(boss, 250);
    EXPECT_TRUE(boss->Move);
    EXPECT_FLOAT_EQ(boss->HPDecrease, 150);
    EXPECT_FLOAT_EQ(boss->GetHP(), 750);
    // It travels 5 % of the remaining way a frame and its HP bar goes with it.
    const engine::Vector3 target = boss->MoveTarget;
    // The bar's offset is measured before the boss has travelled, so that the same offset
    // afterwards proves both moved together.
    const engine::Vector3 barFromBoss = boss->HPUI->transform()->position() - boss->transform()->position();
    // At 60 frames a second this is 180 frames, after which 0.95^180, about a ten-thousandth of
    // the way, would be left; the jump has to be over by then.
    RunFor(3.0f);
    EXPECT_FALSE(boss->Move);
    EXPECT_LT((boss->transform()->position() - target).Magnitude(), 0.02f);
    const engine::Vector3 barNow = boss->HPUI->transform()->position() - boss->transform()->position();
    EXPECT_LT((barNow - barFromBoss).Magnitude(), 1e-3f);
    const std::vector<int> arrows = UIManager::instance()->ShownArrows();
    EXPECT_EQ(std::count(arrows.begin(), arrows.end(), 3), 0) << "arrow 3 shows nothing";
    Strike(boss, 40);
    EXPECT_TRUE(boss->Move) << "190 lost since the last jump is over 100: it jumps again";
    EXPECT_FLOAT_EQ(boss->HPDecrease, 90);
}

TEST_F(EnemyTest, ABossJumpCoversTheSameWayInTheSameTimeAtEveryFrameRate) {
    EXPECT_EQ(Enemy::JumpShare(1.0f / 60.0f), 0.05f) << "5 % a frame at 60 Hz, as ever";
    Enemy* boss = StartAJumpingBoss();
    ASSERT_NE(boss, nullptr);
    for (int fps : {30, 60, 90, 120}) {
        SCOPED_TRACE(std::to_string(fps) + " Hz");
        // Just over the share of 100, so each pass starts exactly one jump. One point is carried
        // over each time, which over four passes adds up to 4 and never to a second jump.
        Strike(boss, 101);
        ASSERT_TRUE(boss->Move);
        const engine::Vector3 start = boss->transform()->position(), target = boss->MoveTarget;
        const float way = (target - start).Magnitude();
        // A jump that is too short would make the ratio below meaningless, or divide by nearly
        // zero.
        ASSERT_GT(way, 0.5f);
        // About a quarter of a second: 15 frames of 5 % at 60 Hz leave 0.95^15 of the way.
        const int frames = (fps + 3) / 4;
        // The frame count is a quarter of the rate rounded up: 8, 15, 23 and 30. The spans
        // therefore differ a little, so the expected value is worked out from the time really run.
        // At 30 Hz that is 8/30 s, or 16 steps of 60 Hz, leaving 0.95^16, about 0.44.
        for (int i = 0; i < frames; ++i) engine::App::Frame(1.0f / static_cast<float>(fps));
        const float seconds = static_cast<float>(frames) / static_cast<float>(fps);
        const float left = (target - boss->transform()->position()).Magnitude() / way;
        EXPECT_NEAR(left, std::pow(0.95f, seconds * 60.0f), 0.002f);
        // Lets the jump finish before the next rate is tried, so that each pass measures a jump
        // from rest.
        RunFor(3.0f);
        ASSERT_FALSE(boss->Move);
        boss->currentHP = boss->HP;
    }
}

TEST_F(EnemyTest, GoldRollsInItsRangeAndTheBonusRoundsHalvesToEven) {
    // The upper bound is not rolled: 10 to 11 gives only 10, while equal bounds give that value.
    // The bonus is rounded by itself and then added: 10 % of 25 is 2.5, which goes to the even 2
    // and makes 27, and 10 % of 15 is 1.5, which also goes to 2 and makes 17. Rounding the sum
    // would give 28 and 16.
    struct Case {
        int min, max, bonus, expect;
    } cases[] = {{10, 11, 0, 10}, {15, 16, 20, 18}, {25, 26, 10, 27}, {15, 16, 10, 17}, {5, 5, 0, 5}};
    // One enemy level a case.
    for (int level = 1; level <= 5; ++level) {
        EditMinion(level, "GoldMin", std::to_string(cases[level - 1].min));
        EditMinion(level, "GoldMax", std::to_string(cases[level - 1].max));
        EditMinion(level, "DiamondProb", "0");
        EditMinion(level, "CreateCount", "1");
    }
    GameManager* gm = BuildAndStart();
    int level = 0;
    for (const Case& c : cases) {
        // The first value is the gold bonus and the second the diamond bonus, both in percent. It
        // is set before the kill, whose payment it changes.
        gm->SetRewardBonusForTest(c.bonus, 0);
        Restart(++level);
        const int before = GameConfig::instance()->Gold();
        Kill(Minions().front());
        EXPECT_EQ(GameConfig::instance()->Gold() - before, c.expect) << c.min << ".." << c.max << " +" << c.bonus << "%";
        RunFor(kStep);
    }
}

TEST_F(EnemyTest, DiamondsComeAtTheRowsChancePlusTheUpgrade) {
    for (int level = 1; level <= 3; ++level) {
        // A wave of 1000 outlasts the 800 kills of the longest run, so no boss comes in between to
        // disturb the count.
        EditMinion(level, "CreateCount", "1000");
        EditMinion(level, "Diamond", "1");
        EditMinion(level, "DiamondProb", level == 1 ? "100" : "0");
    }
    GameManager* gm = BuildAndStart();
    // Gives the diamonds earned by a number of kills at one level. The gold bonus is passed back
    // unchanged, because the setter takes both values at once.
    auto paidOf = [&](int level, int bonus, int kills) {
        gm->SetRewardBonusForTest(gm->GetGoldBonus(), bonus);
        Restart(level);
        const int before = GameConfig::instance()->Diamond();
        for (int i = 0; i < kills; ++i) {
            Kill(Minions().front());
            // A frame only after every fiftieth kill keeps the test quick and still clears away
            // the dead objects from time to time.
            if (i % 50 == 0) RunFor(kStep);
        }
        return GameConfig::instance()->Diamond() - before;
    };
    EXPECT_EQ(paidOf(1, 0, 40), 40) << "a chance of 100 % always pays";
    EXPECT_EQ(paidOf(2, 0, 400), 0);
    // With one diamond at 5 %, 800 kills pay 40 on average with a standard deviation of about 6.
    // The limits 15 and 70 lie four deviations or more away, so chance alone hardly ever breaks
    // them.
    const int fivePercent = paidOf(3, 5, 800);
    EXPECT_GT(fivePercent, 15);
    EXPECT_LT(fivePercent, 70);
}

TEST_F(EnemyTest, TheTargetIsTheWeakestOfTheFrontColumnFirstCreatedOnATie) {
    for (int screen : {1, -1}) {
        SCOPED_TRACE(screen == 1 ? "normal field" : "mirrored field");
        // The mirrored field is a saved setting, so it is stored before the scene is built.
        if (screen == -1) {
            engine::PlayerPrefs::SetInt("NinjaRotate", -1);
            engine::PlayerPrefs::Save();
        }
        EditMinion(1, "CreateCount", "4");
        GameManager* gm = BuildAndStart();
        ASSERT_EQ(gm->GetScreenMode(), screen);
        // The four are in the order in which they were created, which is what decides the tie
        // below.
        std::vector<Enemy*> four = Minions();
        ASSERT_EQ(four.size(), 4u);
        // Two in front (nearest the ninjas), two behind; the front pair has equal HP.
        const float front = 1.5f * screen, back = 3.9f * screen;
        const float xs[] = {back, front, front, back};
        // The x picks the column and each enemy gets its own y, so no two stand in the same place.
        for (int i = 0; i < 4; ++i) four[i]->transform()->SetPosition({xs[i], -2.0f + i, 0});
        four[0]->currentHP = 1;  // the weakest, but not in the front column
        four[1]->currentHP = four[2]->currentHP = 10;
        EXPECT_EQ(em()->GetMinHPEnemyPos(), four[1]->gameObject());
        // One point less breaks the tie in favour of the later one, which shows that HP counts
        // before the order of creation.
        four[2]->currentHP = 9;
        EXPECT_EQ(em()->GetMinHPEnemyPos(), four[2]->gameObject());
        EXPECT_EQ(em()->focusTarget.get(), four[2]->gameObject());
        // The second pass needs a new scene for its setting. After the last pass the test
        // framework calls TearDown itself.
        if (screen == 1) TearDown(), SetUp();
    }
}

TEST_F(EnemyTest, ABossKillRaisesAndSavesTheLevelExceptAtTheHighest) {
    const int top = content::kEnemyLevelCount;
    // One minion per wave, so a single kill calls the boss; the last check of the test relies on
    // the same count.
    EditMinion(1, "CreateCount", "1");
    EditMinion(top, "CreateCount", "1");
    BuildAndStart();
    ASSERT_EQ(DataManager::instance()->EnemyList.Keys().back(), top);
    ClearWave();
    ASSERT_NE(TheBoss(), nullptr);
    Kill(TheBoss());
    EXPECT_EQ(em()->GetEnemyLevel(), 2);
    // The store is read directly, because the level in memory alone would be lost at the next
    // start.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Enemy", 0), 2);
    EXPECT_FALSE(em()->BossMode());
    EXPECT_EQ(Minions().size(), 5u) << "level 2's wave";

    // Both the saved and the running level are put at the top, so the check after the kill shows
    // that neither one moves past the last row.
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

    // The killing hit, then more in the same frame (the object goes at the end of it): the dead
    // enemy takes no damage, pays once, dies once, and the later shurikens fly on.
    const int gold = GameConfig::instance()->Gold();
    const int kills = GameConfig::instance()->GetAchieveItemRecord(static_cast<int>(AchieveDef::EnemyKillAll));
    // A waiting minion takes the dead one's place, so the number on the field stays the same; with
    // none waiting it falls by one. Five on the field give 5 in the first case and 4 in the
    // second.
    const size_t onField = em()->Enemies().size() - (em()->remainMinionCount >= 1 ? 0 : 1);
    Kill(e);
    ASSERT_LE(e->GetHP(), 0.0f);
    // The HP may be below zero, as Kill strikes for one point too many, so the later hits are
    // compared with this value and not with 0.
    const float dead = e->GetHP();
    const int paid = GameConfig::instance()->Gold() - gold;
    EXPECT_GT(paid, 0);
    for (int i = 0; i < 2; ++i) {
        // Strike is not used here because the shuriken itself is needed afterwards, to see that it
        // is still active.
        GameObject* go = WeaponManager::instance()->GetWeapon("Shuriken_01");
        ASSERT_NE(go, nullptr);
        go->SetActive(true);
        Weapon* w = go->GetComponent<Weapon>();
        w->damage = 7;
        e->Hit(w);
        EXPECT_TRUE(go->activeSelf()) << "a shuriken that hits a dead enemy is not spent on it";
    }
    EXPECT_EQ(e->GetHP(), dead);
    EXPECT_EQ(GameConfig::instance()->Gold() - gold, paid) << "paid once";
    EXPECT_EQ(GameConfig::instance()->GetAchieveItemRecord(static_cast<int>(AchieveDef::EnemyKillAll)), kills + 1);
    EXPECT_EQ(em()->Enemies().size(), onField) << "one death";
}

TEST_F(EnemyTest, BadEnemyRowsAreLoggedAndNeverCrash) {
    EditMinion(1, "Prefab", "Prefabs/Enemy/Nowhere");
    EditMinion(2, "CreateCount", "0");
    // Opened before the scene is built, since the missing template is reported while the first
    // wave is created.
    engine::LogCapture capture;
    BuildAndStart();
    EXPECT_TRUE(em()->Enemies().empty());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Prefabs/Enemy/Nowhere"));

    // The bad level must give an empty field and a log entry, and must not be mistaken for a wave
    // that has been cleared, which would start boss mode.
    Restart(999);  // a level without a group
    EXPECT_TRUE(em()->Enemies().empty());
    EXPECT_FALSE(em()->BossMode());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "enemy level 999"));

    Restart(2);
    EXPECT_TRUE(em()->Enemies().empty()) << "no minions: only a thief's death can start boss mode";
    EXPECT_FALSE(em()->BossMode());
}

}  // namespace

namespace {

TEST_F(EnemyTest, ReInitGameRebuildsTheFieldFromTheSavedDataAndDropsTheBossCountdown) {
    EditMinion(1, "CreateCount", "1");
    GameManager* gm = BuildAndStart();
    // The saved record and the ninja on the field share id 4, while id 9 is only on the field.
    // Exactly one ninja of level 3 left after the rebuild shows that the list comes from the save.
    GameConfig::instance()->SaveNinjaInfo(4, 3, GameConfig::kNinjaStore, -3, 0);
    PlaceNinja(4, 3, -3, 0);
    PlaceNinja(9, 1, -2, -1);  // on the field but not saved: it goes
    ClearWave();
    ASSERT_TRUE(em()->BossMode());
    // Long enough for the countdown to start and for shurikens to be in the air; the two asserts
    // make sure there is something to drop.
    RunFor(2.0f);
    ASSERT_TRUE(gm->IsBossCountdownRunning());
    ASSERT_FALSE(WeaponManager::instance()->FlyingWeapons().empty());

    gm->ReInitGame();
    EXPECT_FALSE(gm->IsGameStarted());
    EXPECT_TRUE(UIManager::instance()->Loading->activeSelf());
    RunFor(0.55f);
    EXPECT_FALSE(UIManager::instance()->Loading->activeSelf());
    EXPECT_FALSE(gm->IsBossCountdownRunning()) << "the countdown is gone";
    EXPECT_FALSE(em()->BossMode());
    EXPECT_TRUE(WeaponManager::instance()->FlyingWeapons().empty());
    EXPECT_EQ(LevelsOnField(), std::vector<int>{3});
    EXPECT_EQ(em()->Enemies().size(), 1u) << "the saved level's wave";
    EXPECT_EQ(TheBoss(), nullptr);
    // Together with the 0.55 s above this covers the reload and the one-second start, after which
    // the generator and the thief timer must be running again.
    RunFor(1.05f);
    EXPECT_TRUE(gm->IsGameStarted());
    EXPECT_FALSE(gm->IsPause());
    EXPECT_TRUE(gm->IsSeedGeneratorRunning());
    EXPECT_TRUE(gm->IsThiefTimerRunning());
}

}  // namespace

namespace {

// ---- boss countdown ----

class BossTest : public EnemyTest {
protected:
    // Level 1 with one minion, a 30 s boss and 5 s from the boss-time upgrade's first level.
    void SetUp() override {
        // The base goes first, as it makes the table copies that the edits below change.
        EnemyTest::SetUp();
        EditMinion(1, "CreateCount", "1");
        EditBoss(1, "Time", "30");
        EditTable("Table_Upgrade", {{"Type", "13"}, {"Level", "1"}}, "Value", "5");
    }
    // Play runs; the wave's minion is killed and the boss is out.
    GameManager* StartBoss() {
        // EXPECT is used throughout because the ASSERT macros work only in functions that return
        // void. A test that needs the boss checks for it again.
        GameManager* gm = BuildAndStart();
        ClearWave();
        EXPECT_TRUE(em()->BossMode());
        EXPECT_NE(TheBoss(), nullptr);
        return gm;
    }
    static std::string Timer() { return UIManager::instance()->Banner()->BossModeTimer->text; }
    static engine::GameObject* Current() { return UIManager::instance()->currentPopup(); }
    static UI_PopupCheckShowAds* Offer() {
        return UIManager::instance()->PopupCheckAds->GetComponent<UI_PopupCheckShowAds>();
    }
};

TEST_F(BossTest, TheCountdownShowsBossTimePlusTheUpgradeAndOffersTheVideoAtZero) {
    StartBoss();
    UIManager* ui = UIManager::instance();
    // The timer starts about one second after the boss comes out. The checks fall at 1.02, 2.02,
    // 35.92 and 36.12 s, so the last two lie on either side of the end of its 35 s.
    RunFor(1.02f);
    EXPECT_TRUE(ui->Banner()->BossMode->activeSelf());
    EXPECT_EQ(Timer(), "35");
    RunFor(1.0f);
    EXPECT_EQ(Timer(), "34") << "the first second shows the whole time";
    RunFor(33.9f);
    EXPECT_EQ(Timer(), "1");
    EXPECT_EQ(Current(), nullptr);
    RunFor(0.2f);
    ASSERT_EQ(Current(), ui->PopupCheckAds.get()) << "35 s of play after the timer started";
    ASSERT_NE(TheBoss(), nullptr);
    EXPECT_TRUE(GameManager::instance()->IsPause());
    EXPECT_TRUE(em()->IsDamageLock());
    const float hp = TheBoss()->GetHP();
    // This hit would kill, so unchanged HP proves that the damage lock works and not just that the
    // damage was small.
    Strike(TheBoss(), hp + 1);
    EXPECT_EQ(TheBoss()->GetHP(), hp) << "no kill while the offer is open";
}

TEST_F(BossTest, AnOpenPopupStopsTheCountdown) {
    StartBoss();
    UIManager* ui = UIManager::instance();
    // Well into the countdown, so the text that is compared is a running one.
    RunFor(6.0f);
    const std::string before = Timer();
    ui->OpenExitPopup();
    RunFor(10.0f);
    EXPECT_EQ(Timer(), before);
    ui->ClosePopup();
    // More than one tick of a second, so a countdown that runs again must show another number.
    RunFor(2.0f);
    EXPECT_NE(Timer(), before);
}

TEST_F(BossTest, AWatchedVideoGivesTheBonusTimeOnceAndTheNextTimeOutFails) {
    GameManager* gm = StartBoss();
    // The offer opens at about 36 s and answers no by itself some five seconds later, so 37 s lies
    // within the time it can be accepted.
    RunFor(37.0f);
    ASSERT_EQ(Current(), UIManager::instance()->PopupCheckAds.get());
    Offer()->OnOk();
    RunFor(3.0f);  // the loading wait, the scripted video, the 0.3 s before the answer
    EXPECT_FALSE(gm->IsPause());
    EXPECT_FALSE(em()->IsDamageLock());
    const int left = std::stoi(Timer());
    EXPECT_GE(left, gm->GetScene().BossBonusTime - 2);
    EXPECT_LE(left, gm->GetScene().BossBonusTime - 1) << "the bonus time counts from the answer";
    // A full bonus time from here is more than what is left on the timer, so the second time-out
    // must have come.
    RunFor(static_cast<float>(gm->GetScene().BossBonusTime));
    EXPECT_FALSE(em()->BossMode()) << "the second time-out fails without a second offer";
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(TheBoss(), nullptr);
    EXPECT_EQ(Minions().size(), 1u) << "the same level's wave again";
    EXPECT_EQ(em()->GetEnemyLevel(), 1);
    EXPECT_TRUE(UIManager::instance()->Banner()->BossModeFail->activeSelf());
}

TEST_F(BossTest, ADeclinedOrUnwatchedOfferFailsTheBoss) {
    for (bool decline : {true, false}) {
        SCOPED_TRACE(decline ? "declined" : "skipped video");
        // In this mode the video pays no reward, so the yes of the offer still ends in a failed
        // boss.
        if (!decline) ads::ScriptedAds::Use().SetMode("skip");
        StartBoss();
        RunFor(37.0f);
        ASSERT_EQ(Current(), UIManager::instance()->PopupCheckAds.get());
        if (decline)
            Offer()->OnClose();
        else
            Offer()->OnOk();
        // Covers the longer of the two ways, the skipped video: 0.5 s of loading, the video and
        // 0.3 s before the answer.
        RunFor(3.0f);
        EXPECT_FALSE(em()->BossMode());
        EXPECT_FALSE(em()->IsDamageLock());
        EXPECT_EQ(TheBoss(), nullptr);
        if (decline) TearDown(), SetUp();
    }
}

TEST_F(BossTest, TheOfferAnswersNoByItselfAfterFiveSeconds) {
    StartBoss();
    RunFor(36.1f);
    ASSERT_EQ(Current(), UIManager::instance()->PopupCheckAds.get());
    // The offer has been open a little under five seconds after this, and the 0.6 s below carry it
    // past its last tick.
    RunFor(4.8f);
    EXPECT_TRUE(em()->BossMode());
    RunFor(0.6f);
    EXPECT_FALSE(em()->BossMode()) << "5, 4, ... 0, then no";
}

TEST_F(BossTest, TheBossWaitsForTheThiefPopupAndComesOutOnTheFirstTickAfter) {
    BuildAndStart();
    // The popup is opened directly, with no thief on the field, so the only minion's death starts
    // boss mode while the popup is still up.
    UIManager::instance()->OpenTheifReward(20);
    Kill(Minions().front());
    ASSERT_TRUE(em()->BossMode());
    RunFor(2.0f);
    EXPECT_EQ(TheBoss(), nullptr);
    UIManager::instance()->PopupThiefReward->GetComponent<UI_PopupThief>()->OnGiveup();
    RunFor(0.3f);
    EXPECT_NE(TheBoss(), nullptr);
}

// What a player can do while the bonus video loads or plays: a popup opened and closed, the back
// key, a popup left open. The countdown waits for its video, the back key is the video's, and the
// answer leaves a popup's pause alone: the boss gets its bonus time in every case.
TEST_F(BossTest, TheBonusVideoKeepsTheBossItsTimeWhatPopupsOrTheBackKeyDoMeanwhile) {
    // Press and release each get a frame of their own; without the frame between them the input
    // could not be seen as a press, nor the next call as a new one.
    auto back = [this] {
        engine::Input::InjectKey(engine::KeyCode::Escape, true);
        RunFrames(1);
        engine::Input::InjectKey(engine::KeyCode::Escape, false);
        RunFrames(1);
    };
    struct Case {
        const char* what;
        // It has to be short because the run after it allows only 2 s for the video to answer.
        std::function<void()> meanwhile;  // from the yes on, over under a second
        bool upgradeStaysOpen;
    };
    const Case cases[] = {
        {"a popup opens and closes while it loads",
         [this] {
             // Still inside the 0.5 s that VideoFlow waits before it asks for the video.
             RunFor(0.2f);
             UIManager::instance()->OpenExitPopup();
             RunFor(0.1f);
             UIManager::instance()->ClosePopup();
         },
         false},
        {"back while it loads and twice while it plays",
         [&] {
             // The first back key falls into that loading wait. The other two come after about 0.7
             // s, when the video has been asked for.
             RunFor(0.2f);
             back();
             RunFor(0.5f);
             back();
             back();
         },
         false},
        {"the upgrade popup opens while it plays",
         [this] {
             RunFor(0.8f);
             UIManager::instance()->OnUpgrade();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture has already been set up once, so it is taken down first; every case then
        // starts from the same fresh state.
        TearDown();
        SetUp();
        GameManager* gm = StartBoss();
        UIManager* ui = UIManager::instance();
        RunFor(37.0f);
        ASSERT_EQ(Current(), ui->PopupCheckAds.get());
        Offer()->OnOk();
        c.meanwhile();
        RunFor(2.0f);  // the video has answered
        EXPECT_TRUE(em()->BossMode()) << "the boss is still there";
        // Without the boss the remaining checks say nothing, so the loop goes on to the next case.
        if (!em()->BossMode()) continue;
        EXPECT_NE(TheBoss(), nullptr);
        EXPECT_FALSE(em()->IsDamageLock());
        const int bonus = std::stoi(Timer());
        // Up to 2.8 s have passed since the yes, so at most a few ticks can be gone.
        EXPECT_GE(bonus, gm->GetScene().BossBonusTime - 3);
        if (c.upgradeStaysOpen) {
            EXPECT_EQ(Current(), ui->PopupUpgrade.get());
            EXPECT_TRUE(gm->IsPause()) << "the popup still holds the game";
            // The same number after five seconds shows that the popup holds the bonus time even
            // though the video has already answered.
            RunFor(5.0f);
            EXPECT_EQ(Timer(), std::to_string(bonus)) << "no countdown behind the popup";
            ui->ClosePopup();
        }
        EXPECT_EQ(Current(), nullptr);
        RunFor(2.0f);
        EXPECT_FALSE(gm->IsPause());
        EXPECT_LT(std::stoi(Timer()), bonus) << "the bonus time runs once play does";
    }
}

TEST_F(BossTest, ALoadThatEndsBossModeStopsTheBossMusic) {
    engine::App::AddSubsystem(std::make_unique<engine::Audio>(engine::Audio::Backend::Silent));
    StartBoss();
    SoundManager* sound = SoundManager::instance();
    // The boss music has to be heard first, or its silence at the end would prove nothing.
    ASSERT_TRUE(sound->BGPlayer2->isPlaying());
    // The game's own current data is loaded back, so nothing but the load itself can end boss
    // mode.
    ASSERT_TRUE(GooglePlayGame::instance()->ApplyGameData(GameConfig::instance()->GetGameData()));
    RunFor(2.0f);
    EXPECT_FALSE(em()->BossMode());
    EXPECT_FALSE(sound->BGPlayer2->isPlaying()) << "no boss, no boss music";
    EXPECT_TRUE(sound->BGPlayer1->isPlaying());
}

// ---- thief raids ----

class ThiefTest : public EnemyTest {
protected:
    // A thief is told by its component, as it stands in the same list as the other enemies.
    static Enemy* TheThief() {
        for (Enemy* e : em()->Enemies())
            if (e->GetComponent<Thief>()) return e;
        return nullptr;
    }
    // Play at level 3 with ThiefTime {60, 120}, from the moment the first video is ready.
    GameManager* StartAtLevel3() {
        // Level 3 is the lowest level at which a thief comes, and it is saved before the scene is
        // built so that the game starts there.
        SaveEnemyLevel(3);
        EditMinion(3, "HP", "50");
        EditMinion(3, "Diamond", "2");
        GameManager* gm = BuildAndStart();
        // A copy is changed and handed back whole, so the other scene values stay as they were.
        GameManager::SceneValues values = gm->GetScene();
        values.ThiefTime = {60, 120};
        gm->SetScene(values);
        // The thief clock counts only while a video is ready. The wait ends after 60 steps at the
        // latest, and the timer is then started anew, so the tests can count their seconds from
        // the return of this helper.
        for (int i = 0; i < 60 && !GoogleAdmob::instance()->IsVideoReady(); ++i) RunFor(kStep);
        EXPECT_TRUE(GoogleAdmob::instance()->IsVideoReady());
        gm->StartThiefTimer();
        return gm;
    }
};

TEST_F(ThiefTest, TheFirstThiefComesAfter61SecondsAndEachNextOne121AfterTheLastDied) {
    StartAtLevel3();
    // A ThiefTime of 60 brings the thief after 61 s; 60.9 and 61.1 lie on either side.
    RunFor(60.9f);
    EXPECT_EQ(TheThief(), nullptr);
    RunFor(0.2f);
    Enemy* thief = TheThief();
    ASSERT_NE(thief, nullptr);
    EXPECT_FLOAT_EQ(thief->GetHP(), 500);
    // The thief is left alive for a while, so that the 121 s below can fit only if they count from
    // its death and not from its arrival.
    RunFor(30.0f);
    Kill(thief);
    UIManager* ui = UIManager::instance();
    ASSERT_TRUE(ui->IsOpenPopupThiefReward());
    // Ten times the 2 of the row's Diamond column.
    EXPECT_EQ(ui->PopupThiefReward->GetComponent<UI_PopupThief>()->reward, 20);
    ui->PopupThiefReward->GetComponent<UI_PopupThief>()->OnGiveup();
    RunFor(120.9f);
    EXPECT_EQ(TheThief(), nullptr);
    RunFor(0.2f);
    EXPECT_NE(TheThief(), nullptr) << "the last wait repeats";
}

TEST_F(ThiefTest, NoReadyVideoOrALowLevelHoldsTheThiefClock) {
    GameManager* gm = StartAtLevel3();
    ads::ScriptedAds::Use().SetMode("none");
    RunFor(5.0f);
    EXPECT_FALSE(GoogleAdmob::instance()->IsVideoReady());
    // Longer than the 61 s a running clock would need, so an empty field shows that the clock is
    // held.
    RunFor(100.0f);
    EXPECT_EQ(TheThief(), nullptr);
    // The level is lowered before videos are ready again, so there is no moment at which both
    // conditions are met.
    em()->currentEnemyLevel = 2;
    ads::ScriptedAds::Use().SetMode("ready");
    GoogleAdmob::instance()->RequestRewardBasedVideo();
    RunFor(100.0f);
    EXPECT_EQ(TheThief(), nullptr) << "below StartTheifBossLevel";
    em()->currentEnemyLevel = 3;
    // Enough for the full first wait, even when the clock has counted nothing so far.
    RunFor(61.5f);
    EXPECT_NE(TheThief(), nullptr);
    (void)gm;
}

TEST_F(ThiefTest, AnEmptyThiefTimeIsLoggedAndNoThiefComes) {
    GameManager* gm = StartAtLevel3();
    GameManager::SceneValues values = gm->GetScene();
    values.ThiefTime.clear();
    gm->SetScene(values);
    engine::LogCapture capture;
    // Started again so that the timer meets the empty list; the capture above is already open for
    // its report.
    gm->StartThiefTimer();
    // Longer than both waits of the earlier list together, 61 and 121 s, so a timer still using
    // those would have brought a thief.
    RunFor(200.0f);
    EXPECT_EQ(TheThief(), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "ThiefTime"));
}

}  // namespace
