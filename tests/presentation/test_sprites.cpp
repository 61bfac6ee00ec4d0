// The sprite catalogue against the shipped tables and art: every seed level the upgrade table
// sells, every ninja and every enemy level has a picture on disk, named after the template the
// table gives that row; and lookups past the lists are logged and still show a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "data/CSVReader.h"
#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "presentation/PresentationTest.h"

using engine::LogCapture;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

class SpriteTest : public presentation_test::PresentationTest {
protected:
    // The tables are reset before the sprite manager is built, so nothing an earlier test loaded
    // can influence this one. sm is borrowed from the singleton.
    void SetUp() override {
        PresentationTest::SetUp();
        CSVReader::ResetForTests();
        DataManager::ResetInstanceForTests();
        content::BuildSpriteManager();
        sm = SpriteManager::instance();
    }
    void TearDown() override {
        DataManager::ResetInstanceForTests();
        PresentationTest::TearDown();
    }
    // Loads the tables on first use in a test and returns the same ones afterwards. The callback
    // is empty and IsLoaded is checked straight away, so the load has to be finished when
    // LoadGameTable returns. A function that returns a value can't use ASSERT, hence the EXPECT.
    static const DataManager& Tables() {
        DataManager* dm = DataManager::instance();
        if (!dm->IsLoaded()) dm->LoadGameTable([] {});
        EXPECT_TRUE(dm->IsLoaded()) << dm->LastError().text;
        return *dm;
    }
    // "Prefabs/Enemy/Boss_07" -> "boss_07.svg": pictures are named after the template they dress.
    static std::string PictureOf(const std::string& prefab) {
        // Without a slash rfind gives npos, and adding one wraps round to 0, so a bare name is
        // kept whole.
        std::string base = prefab.substr(prefab.rfind('/') + 1);
        // The parameter is unsigned char because tolower is undefined for negative values, which a
        // plain char may hold.
        std::transform(base.begin(), base.end(), base.begin(), [](unsigned char c) { return std::tolower(c); });
        return base + ".svg";
    }
    static std::string Numbered(const char* pattern, int n) {
        char buf[64];
        std::snprintf(buf, sizeof buf, pattern, n);
        return buf;
    }
    // A failed ASSERT leaves only this helper and not the calling test, so a caller that goes on
    // to use the sprite must check it for null itself.
    static void ExpectOnDisk(const std::shared_ptr<engine::Sprite>& sprite, const std::string& what) {
        ASSERT_TRUE(sprite) << what;
        const std::string& path = sprite->texture()->name();
        EXPECT_TRUE(fs::is_regular_file(path)) << what << ": " << path << " is not on disk";
        // A file can exist and still fail to load, in which case the sprite is a placeholder, so
        // both checks are needed.
        EXPECT_FALSE(sprite->isPlaceholder()) << what << ": " << path << " did not load";
    }
    SpriteManager* sm = nullptr;
};

TEST_F(SpriteTest, EverySeedAndNinjaLevelOfTheShippedTablesHasItsPictureOnDisk) {
    if (!ArtPresent()) GTEST_SKIP() << "no art folder under " << AssetsDir();
    const DataManager& dm = Tables();
    // The capture starts after the tables are loaded, so the zero-error check at the end concerns
    // the picture lookups only.
    LogCapture log;

    // Every seed level the upgrade table sells shows a picture of its own: a file no other level
    // uses, with content no other level's file has, that loads.
    const auto* seedLevels = dm.UpgradeList.Find(UpgradeDef::NinjaSeedUpgrade);
    ASSERT_NE(seedLevels, nullptr);
    ASSERT_EQ(sm->stuffList.size(), seedLevels->size()) << "one seed picture per seed level";
    // Each map remembers which level first used a path or a file's bytes. When emplace finds the
    // key taken it returns the older entry, so the message can name both levels.
    std::map<std::string, int> levelOfPath, levelOfContent;
    for (const UpgradeData& record : *seedLevels) {
        const int lv = record.Level;
        const std::string what = "seed level " + std::to_string(lv);
        const auto sprite = sm->GetStuffSprite(lv);
        ExpectOnDisk(sprite, what);
        // The helper has already reported a missing sprite; skipping here avoids a null access and
        // lets the other levels still be checked.
        if (!sprite) continue;
        const std::string path = sprite->texture()->name();
        EXPECT_EQ(fs::path(path).filename(), Numbered("seed_%02d.svg", lv)) << what;
        const auto [p, newPath] = levelOfPath.emplace(path, lv);
        EXPECT_TRUE(newPath) << what << " shows the picture of seed level " << p->second << ": " << path;
        // Whole files are compared as raw bytes, so the same picture saved under two names is
        // found even though the paths differ.
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto [c, newContent] = levelOfContent.emplace(bytes, lv);
        EXPECT_TRUE(newContent) << what << ": " << path << " is a copy of the picture of seed level " << c->second;
    }

    ASSERT_EQ(sm->ninjaList.size(), dm.NinjaList.size());
    int idx = 0;
    for (const auto& [level, ninja] : dm.NinjaList) {
        const std::string what = "ninja level " + std::to_string(level);
        // Ninja pictures are looked up by position starting at 0, unlike seeds, which are looked
        // up by level starting at 1. idx counts rows in the table's own order, so ninjaList must
        // follow that same order.
        ExpectOnDisk(sm->GetNinjaSprite(idx), what);
        EXPECT_EQ(fs::path(sm->ninjaList[static_cast<size_t>(idx)]).filename(), PictureOf(ninja.Prefab)) << what;
        ++idx;
    }

    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
}

TEST_F(SpriteTest, EveryEnemyLevelOfTheShippedTablesHasItsBossPictureOnDisk) {
    if (!ArtPresent()) GTEST_SKIP() << "no art folder under " << AssetsDir();
    const DataManager& dm = Tables();
    LogCapture log;
    // The loop below indexes enemlyList by the table's row number, so the two must be equally long
    // before it starts.
    ASSERT_EQ(sm->enemlyList.size(), dm.EnemyList.size());
    int idx = 0;
    for (const auto& [level, group] : dm.EnemyList) {
        const std::string what = "enemy level " + std::to_string(level);
        // The argument is the row's position from 0 and not the level number, which appears only
        // in the messages.
        ExpectOnDisk(sm->GetEnemySprite(idx), what);
        // A level without a boss record must stop the test here, because the next check reads the
        // boss's template name.
        ASSERT_TRUE(group.DataBoss) << what;
        EXPECT_EQ(fs::path(sm->enemlyList[static_cast<size_t>(idx)]).filename(), PictureOf(group.DataBoss->Prefab))
            << what << ": the book shows the level's boss";
        ++idx;
    }
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
}

TEST_F(SpriteTest, SeedLevelsStepUpThroughTheSeedPictures) {
    // GetStuffSprite(1) is the first seed picture; each higher level has the next one.
    EXPECT_EQ(sm->stuffList.front(), "art/seed/seed_01.svg");
    EXPECT_EQ(sm->stuffList.back(), "art/seed/seed_25.svg");
    // adjacent_find looks for a neighbour that is equal to or greater than its successor, and
    // reaching the end means there is none. Text order matches number order because the numbers
    // have two digits: seed_09 sorts before seed_10, while seed_9 would sort after it.
    EXPECT_TRUE(std::adjacent_find(sm->stuffList.begin(), sm->stuffList.end(), std::greater_equal<>()) == sm->stuffList.end())
        << "strictly rising: no two levels share a picture";
    const auto first = sm->GetStuffSprite(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->texture()->name(), (fs::path(AssetsDir()) / "art/seed/seed_01.svg").string());
}

TEST_F(SpriteTest, LookupsPastTheListsLogOnceAndShowTheNearestPicture) {
    struct Case {
        const char* what;
        int arg;
        std::string expected;
    };
    const std::string lastSeed = sm->stuffList.back(), lastNinja = sm->ninjaList.back(), lastEnemy = sm->enemlyList.back();
    // Seeds count from 1, so 0 lies just before the first picture and 26 just past the
    // twenty-fifth. Ninjas and enemies count from 0, which makes -1 the nearest miss below. A miss
    // below gives the first picture, and one above gives the last, however far off it is.
    const Case cases[] = {
        {"seed", 0, sm->stuffList.front()},      {"seed", 26, lastSeed},      {"ninja", -1, sm->ninjaList.front()},
        {"ninja", 30, lastNinja},                {"enemy", 240, lastEnemy},    {"enemy", 1000, lastEnemy},
    };
    ExpectErrorLine("SpriteManager: no picture for");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.arg));
        // Each case has a capture of its own and asks three times for the same number, so the
        // single line expected below means that repeats stay quiet.
        LogCapture log;
        std::shared_ptr<engine::Sprite> s;
        for (int repeat = 0; repeat < 3; ++repeat) {
            // One side is made a std::string so that the text is compared and not the addresses of
            // two literals.
            if (c.what == std::string("seed")) s = sm->GetStuffSprite(c.arg);
            if (c.what == std::string("ninja")) s = sm->GetNinjaSprite(c.arg);
            if (c.what == std::string("enemy")) s = sm->GetEnemySprite(c.arg);
        }
        ASSERT_TRUE(s);
        EXPECT_EQ(s->texture()->name(), (fs::path(AssetsDir()) / c.expected).string());
        // Only the lookup's own line counts: a picture missing from disk is the other test's business.
        std::vector<std::string> lines;
        for (const engine::LogLine& l : log.Lines())
            if (l.level == LogLevel::Error && l.text.rfind("SpriteManager:", 0) == 0) lines.push_back(l.text);
        ASSERT_EQ(lines.size(), 1u);
        std::string number = std::to_string(c.arg);
        // Spaces on both sides make the search match the whole number: a search for 0 would
        // otherwise be satisfied by the 0 at the end of 240.
        number.insert(number.begin(), ' ');
        number.push_back(' ');
        EXPECT_NE(lines[0].find(number), std::string::npos) << lines[0];
    }
    // With an empty list there is no nearest picture to fall back on, so the lookup gives null and
    // logs a different message.
    sm->ninjaList.clear();
    LogCapture log;
    EXPECT_EQ(sm->GetNinjaSprite(0), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no pictures configured"));
}

}  // namespace
