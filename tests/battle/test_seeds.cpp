// The seed store and ninja creation: the generator's clock, planting, granted ninjas, saved ninjas
// coming back (bad ones too) and the odds of the level a seed hatches into.
#include <array>
#include <cmath>

#include "battle/NinjaSceneTest.h"
#include "bot/Invariants.h"
#include "data/DataManager.h"
#include "data/WordCodes.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "save/GameConfig.h"
#include "ui/TutorialArrows.h"

using battle_test::NinjaSceneTest;

namespace {

// Drives a whole built battle scene through simulated time. A test first writes saved values such
// as SeedCount or Ninja to PlayerPrefs, because building the scene reads them, then lets RunFor
// pass the seconds and checks GameManager, the widgets of UIManager and what was saved again. New
// ninjas arrive on two paths: UseSeed spends a seed and respects the population limit, while
// CreateSeedForBuy consults neither and delivers a second later. Both number the ninja from the
// same create index. Word gives an alert's text in the current language, or an empty string for an
// unknown code.
std::string Word(int code) {
    const LanguageInfo* w = DataManager::instance()->GetLanguageWord(code, GameManager::instance()->GetLaunguageType());
    return w ? w->Text : "";
}


// ---- the generator ----

struct GeneratorCase {
    // Becomes the suffix of the generated test name, so it must be unique in the suite and made of
    // letters, digits or underscores.
    const char* name;
    bool boost;
};

// GoogleTest finds this overload by the argument's type and prints the case by name instead of
// dumping its bytes.
void PrintTo(const GeneratorCase& c, std::ostream* os) { *os << c.name; }

class SeedGeneratorTest : public NinjaSceneTest, public testing::WithParamInterface<GeneratorCase> {};

// At the plain rate a seed takes 10 s and the checks fall at 9.9, 10.1, 19.9 and 20.2 s, giving 0,
// 1, 1 and 2 seeds. With the boost the period shrinks to 10 / factor, while the margins around it
// stay the same.
TEST_P(SeedGeneratorTest, ASeedArrivesOnceTheSeedTimeHasPassedAtTheBoostedRate) {
    engine::PlayerPrefs::SetString("SeedCount", "0");
    engine::PlayerPrefs::Save();
    GameManager* gm = BuildAndStart();
    ASSERT_TRUE(gm->IsGameStarted());
    ASSERT_EQ(gm->GetSeedCount(), 0);
    float factor = 1;
    if (GetParam().boost) {
        gm->SkillUse(static_cast<int>(SkillDef::SeedBoost), true);
        factor = gm->GetSeedBoost();
        // A factor of 1 would make the boosted case a silent copy of the plain one.
        ASSERT_GT(factor, 1.0f);
    }
    // Popups pause the game; the generator does not care.
    gm->SetGamePause(true);
    const float perSeed = 10.0f / factor;
    RunFor(perSeed - 0.1f);
    EXPECT_EQ(gm->GetSeedCount(), 0);
    // The gauge shows the elapsed share of the current period: 9.9 / 10 = 0.99 at the plain rate.
    EXPECT_NEAR(UIManager::instance()->SeedSlide->value(), (perSeed - 0.1f) / perSeed, 0.01f);
    RunFor(0.2f);
    EXPECT_EQ(gm->GetSeedCount(), 1);
    // The new count must reach the preferences as soon as the seed arrives, not at some later
    // save.
    EXPECT_EQ(engine::PlayerPrefs::GetString("SeedCount", ""), "1");
    EXPECT_EQ(UIManager::instance()->SeedStep->text, "1/5");
    RunFor(perSeed - 0.2f);
    EXPECT_EQ(gm->GetSeedCount(), 1) << "the surplus of the first seed is dropped";
    RunFor(0.3f);
    EXPECT_EQ(gm->GetSeedCount(), 2);
}

// Rates prefixes the suite and the lambda supplies the suffix, so a failure reads as Plain or
// Boosted rather than as an index.
INSTANTIATE_TEST_SUITE_P(Rates, SeedGeneratorTest,
                         testing::Values(GeneratorCase{"Plain", false}, GeneratorCase{"Boosted", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NinjaSceneTest, StartingAgainBeforePlayResumesKeepsOneGenerator) {
    engine::PlayerPrefs::SetString("SeedCount", "0");
    engine::PlayerPrefs::Save();
    GameManager* gm = BuildAndStart();
    ASSERT_EQ(gm->GetSeedCount(), 0);
    // Two more starts, as a second and third tap on the start control would make.
    gm->GameStart();
    RunFor(0.3f);
    gm->GameStart();
    RunFor(1.2f);
    ASSERT_TRUE(gm->IsGameStarted());
    RunFor(10.1f);
    EXPECT_EQ(gm->GetSeedCount(), 1) << "one seed per 10 s, not one per start";
}

TEST_F(NinjaSceneTest, AFullStoreKeepsItsTimeAndGaugeUntilASeedIsSpent) {
    engine::PlayerPrefs::SetString("SeedCount", "4");
    engine::PlayerPrefs::Save();
    GameManager* gm = BuildAndStart();
    RunFor(6.0f);
    // The saved 4 seeds plus 6 s of a 10 s period must still be 4, or the gauge read below would
    // belong to another period.
    ASSERT_EQ(gm->GetSeedCount(), 4);
    // Full from elsewhere (the book, a cheat): 6 s are on the gauge and must stay there.
    gm->SetSeedCountForTest(gm->GetMaxSeedCount());
    const float gauge = UIManager::instance()->SeedSlide->value();
    EXPECT_NEAR(gauge, 0.6f, 0.01f);
    // Twenty seconds would fill two periods, so both a generator that overfills the store and one
    // that lets the gauge run on would show here.
    RunFor(20.0f);
    EXPECT_EQ(gm->GetSeedCount(), gm->GetMaxSeedCount());
    EXPECT_FLOAT_EQ(UIManager::instance()->SeedSlide->value(), gauge);
    // Spending a seed makes room again and the clock goes on from 6 s: 6 + 3.8 = 9.8 s is still
    // short, and 0.4 s more makes 10.2 s. A clock restarted from zero would stand at 4.2 s and
    // fail the last check.
    gm->UseSeed();
    ASSERT_EQ(gm->GetSeedCount(), gm->GetMaxSeedCount() - 1);
    RunFor(3.8f);
    EXPECT_EQ(gm->GetSeedCount(), gm->GetMaxSeedCount() - 1);
    RunFor(0.4f);
    EXPECT_EQ(gm->GetSeedCount(), gm->GetMaxSeedCount()) << "4 s more completed the kept 6 s";
}

// ---- planting ----

struct RefusalCase {
    const char* name;
    int seeds;
    bool fieldFull;
    // The expected word code. It is compared through its text, since the alert widget holds the
    // translated string.
    int alert;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class UseSeedRefusalTest : public NinjaSceneTest, public testing::WithParamInterface<RefusalCase> {};

// The two cases without seeds differ in the field alone and expect the same alert, so the empty
// store has to be noticed before the full field.
TEST_P(UseSeedRefusalTest, RefusesWithItsAlertAndChangesNothing) {
    const RefusalCase& c = GetParam();
    engine::PlayerPrefs::SetString("SeedCount", std::to_string(c.seeds));
    engine::PlayerPrefs::Save();
    GameManager* gm = BuildAndStart();
    // The ids start at 100, away from the low numbers the create index hands out, and the x
    // positions repeat after six ninjas, from -4.0 to -1.5.
    if (c.fieldFull)
        for (int i = 0; i < gm->GetNinjaPopMax(); ++i) PlaceNinja(100 + i, 1, -4.0f + 0.5f * static_cast<float>(i % 6), 0);
    const int ninjas = gm->GetNinjaCount();
    // Taken after the field is filled, so that the comparison further down sees nothing but the
    // effect of UseSeed.
    const std::string saved = engine::PlayerPrefs::GetString("Ninja", "");
    gm->UseSeed();
    // Long enough for the alert to show, and far too short for the generator's 10 s to change the
    // seed count under test.
    RunFor(0.15f);
    EXPECT_EQ(UIManager::instance()->AlertText(), Word(c.alert));
    // Word returns an empty string for a missing code, so without this check a missing text would
    // match an empty alert.
    EXPECT_FALSE(Word(c.alert).empty());
    EXPECT_EQ(gm->GetSeedCount(), c.seeds);
    EXPECT_EQ(gm->GetNinjaCount(), ninjas);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Ninja", ""), saved);
    auto* popAnim = UIManager::instance()->Population->GetComponent<engine::Animation>();
    EXPECT_EQ(popAnim->isPlaying(), c.alert == WordCode::FieldFull) << "only a full field flashes the population";
}

INSTANTIATE_TEST_SUITE_P(Cases, UseSeedRefusalTest,
                         testing::Values(RefusalCase{"NoSeedEmptyField", 0, false, WordCode::NoSeeds},
                                         RefusalCase{"NoSeedFullField", 0, true, WordCode::NoSeeds},
                                         RefusalCase{"SeedsButFullField", 3, true, WordCode::FieldFull}),
                         [](const auto& info) { return std::string(info.param.name); });

// Spending, numbering, taking the cell and saving are all checked before time passes, so UseSeed
// must finish them within the call. Hatching alone is left to the clock: 2.9 s is too early and
// 2.9 + 0.15 = 3.05 s is past it.
TEST_F(NinjaSceneTest, APlantedSeedTakesACellIsSavedAndHatchesThreeSecondsLater) {
    GameManager* gm = BuildAndStart();
    const int seeds = gm->GetSeedCount();
    gm->UseSeed();
    ASSERT_EQ(gm->GetNinjaCount(), 1);
    EXPECT_EQ(gm->GetSeedCount(), seeds - 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("SeedCount", ""), std::to_string(seeds - 1));
    Ninja* ninja = gm->GetNinjaList()[0]->GetComponent<Ninja>();
    // The ninja takes the current create index as its id and the index moves on by one, from 1 to
    // 2.
    EXPECT_EQ(ninja->GetID(), 1);
    EXPECT_EQ(gm->GetNinjaCreateIndex(), 2);
    EXPECT_EQ(RespawnArea::instance()->ninjaList.count(1), 1u);
    const engine::Vector3 at = ninja->transform()->position();
    namespace sv = content::scene;
    EXPECT_GE(at.x, sv::kNinjaMinX);
    EXPECT_LE(at.x, sv::kNinjaMaxX);
    EXPECT_GE(at.y, sv::kNinjaMinY);
    EXPECT_LE(at.y, sv::kNinjaMaxY);
    ASSERT_EQ(GameConfig::instance()->NinjaInfo.count(1), 1u) << "saved at once";
    // The record holds the local position, while the area limits above are checked in world
    // coordinates.
    EXPECT_FLOAT_EQ(GameConfig::instance()->NinjaInfo.at(1).x, ninja->transform()->localPosition().x);
    EXPECT_EQ(GameConfig::instance()->NinjaInfo.at(1).lv, ninja->GetLevel());
    EXPECT_EQ(UIManager::instance()->Population->text, "1/" + std::to_string(gm->GetNinjaPopMax()));

    EXPECT_FALSE(ninja->IsActive());
    EXPECT_TRUE(ninja->seed->activeSelf());
    EXPECT_FALSE(ninja->GetComponent<engine::Collider2D>()->enabled()) << "a seed cannot be picked";
    RunFor(2.9f);
    EXPECT_FALSE(ninja->IsActive());
    RunFor(0.15f);
    EXPECT_TRUE(ninja->IsActive());
    EXPECT_FALSE(ninja->seed->activeSelf());
    EXPECT_TRUE(ninja->GetComponent<engine::Collider2D>()->enabled());
}

// With a limit of 10, for example, eight ninjas leave the tutorial open and the ninth completes it
// and hides the arrow.
TEST_F(NinjaSceneTest, TheSeedBeforeTheLastFreePlaceCompletesTheCreateTutorial) {
    GameManager* gm = BuildAndStart();
    // The loop below ends only if each UseSeed succeeds; a refused one leaves the ninja count
    // unchanged. Stocking as many seeds as the limit covers the limit - 2 planted there and the
    // one after it.
    gm->SetSeedCountForTest(gm->GetNinjaPopMax());
    ASSERT_TRUE(UIManager::instance()->Tutorial()->TutorialArrowStuff->activeSelf()) << "play starts with the create arrow";
    while (gm->GetNinjaCount() < gm->GetNinjaPopMax() - 2) gm->UseSeed();
    EXPECT_EQ(GameConfig::instance()->GetTutorialState(1), 0);
    gm->UseSeed();
    EXPECT_EQ(gm->GetNinjaCount(), gm->GetNinjaPopMax() - 1);
    EXPECT_EQ(GameConfig::instance()->GetTutorialState(1), 1);
    EXPECT_FALSE(UIManager::instance()->Tutorial()->TutorialArrowStuff->activeSelf());
}

// The limit holds for the seeds of the store; a purchase or the book (both CreateSeedForBuy) may
// go past it, also across a reload of that field.
TEST_F(NinjaSceneTest, ThePopulationLimitCountsNoNinjaGrantedByAPurchaseOrTheBook) {
    GameManager* gm = BuildAndStart();
    const int limit = gm->GetNinjaPopMax();
    // Each ninja is both placed and written to the save, because the reload further down rebuilds
    // the field from the records.
    for (int i = 0; i < limit; ++i) {
        const float x = -4.0f + 0.5f * static_cast<float>(i);
        PlaceNinja(10 + i, 1, x, 1);
        GameConfig::instance()->SaveNinjaInfo(10 + i, 1, GameConfig::kNinjaStore, x, 1);
    }
    // The two grants take ids 30 and 31, clear of the placed ones that start at 10.
    gm->SetNinjaCreateIndexForTest(30);
    gm->CreateSeedForBuy(2);
    gm->CreateSeedForBuy(3);
    RunFor(1.1f);
    ASSERT_EQ(gm->GetNinjaCount(), limit + 2);
    EXPECT_EQ(bot::CheckInvariants(), std::vector<std::string>{});

    // A reload has to remember which ninjas were granted, otherwise the same limit + 2 ninjas
    // would now count as a breach.
    gm->ReInitGame();
    RunFor(1.7f);
    ASSERT_TRUE(gm->IsGameStarted());
    ASSERT_EQ(gm->GetNinjaCount(), limit + 2) << "the saved field comes back whole";
    EXPECT_EQ(bot::CheckInvariants(), std::vector<std::string>{}) << "after a reload";

    // One more that no grant brought: the limit is broken.
    PlaceNinja(40, 1, -2, 2);
    const std::vector<std::string> broken = bot::CheckInvariants();
    // Exactly one message: the extra ninja may trip the population rule and no other.
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_NE(broken[0].find(std::to_string(limit + 3) + " ninjas on a field limited to " + std::to_string(limit)),
              std::string::npos) << broken[0];
    ExpectBrokenInvariant("ninjas on a field limited to");
}

// The delay is bracketed at 0.9 s and 1.1 s. The grant takes id 20 from the create index, which
// then stands at 21, and adds its ninja at the end of the list.
TEST_F(NinjaSceneTest, AGrantedNinjaComesASecondLaterEvenOnAFullField) {
    GameManager* gm = BuildAndStart();
    for (int i = 0; i < gm->GetNinjaPopMax(); ++i) PlaceNinja(10 + i, 1, -4.0f + 0.5f * static_cast<float>(i), 1);
    gm->SetNinjaCreateIndexForTest(20);
    const int seeds = gm->GetSeedCount();
    gm->CreateSeedForBuy(5);
    RunFor(0.9f);
    EXPECT_EQ(gm->GetNinjaCount(), gm->GetNinjaPopMax());
    RunFor(0.2f);
    ASSERT_EQ(gm->GetNinjaCount(), gm->GetNinjaPopMax() + 1);
    Ninja* granted = gm->GetNinjaList().back()->GetComponent<Ninja>();
    EXPECT_EQ(granted->GetID(), 20);
    EXPECT_EQ(granted->GetLevel(), 5);
    EXPECT_FALSE(granted->IsActive()) << "shown as a seed first";
    EXPECT_EQ(RespawnArea::instance()->ninjaList.count(20), 1u);
    ASSERT_EQ(GameConfig::instance()->NinjaInfo.count(20), 1u);
    EXPECT_EQ(GameConfig::instance()->NinjaInfo.at(20).lv, 5);
    EXPECT_EQ(gm->GetSeedCount(), seeds) << "the store is not consulted";
    EXPECT_EQ(gm->GetNinjaCreateIndex(), 21);

    // The capture has to exist before the call whose error it is to record. A level missing from
    // the table creates nothing, so the count stays at the limit plus the one earlier grant.
    engine::LogCapture log;
    gm->CreateSeedForBuy(99);
    RunFor(1.1f);
    EXPECT_EQ(gm->GetNinjaCount(), gm->GetNinjaPopMax() + 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no level 99"));
}

// ---- saved ninjas ----

TEST_F(NinjaSceneTest, SavedNinjasComeBackHatchedWhereTheyStoodAndIdsContinueAboveThem) {
    // A record is id:level:x:y closed by an ampersand, so the first is ninja 3 of level 2 at
    // (-2.5, -1.25). The ids are out of order on purpose: the next one must follow the highest, 8
    // + 1 = 9, not the last, 5 + 1 = 6.
    engine::PlayerPrefs::SetString("Ninja", "3:2:-2.5:-1.25&8:1:-3:-1&5:4:-1.5:-2&");
    engine::PlayerPrefs::Save();
    GameManager* gm = BuildScene();
    // Read after the scene is built and before the ninjas are placed, so the later comparison
    // covers the placing itself.
    const std::string saved = engine::PlayerPrefs::GetString("Ninja", "");
    EXPECT_EQ(gm->GetNinjaCount(), 0);
    RunFor(1.7f);
    ASSERT_EQ(gm->GetNinjaCount(), 3) << "placed when the ready sequence ends";
    EXPECT_EQ(gm->GetNinjaCreateIndex(), 9);
    Ninja* three = gm->GetNinjaList()[0]->GetComponent<Ninja>();
    EXPECT_EQ(three->GetID(), 3);
    EXPECT_EQ(three->GetLevel(), 2);
    EXPECT_TRUE(three->IsActive());
    EXPECT_EQ(three->transform()->localPosition(), engine::Vector3(-2.5f, -1.25f, 0));
    EXPECT_TRUE(three->pause) << "loaded into the paused game";
    EXPECT_TRUE(RespawnArea::instance()->ninjaList.empty()) << "loading takes no cells";
    EXPECT_EQ(engine::PlayerPrefs::GetString("Ninja", ""), saved) << "loading saves nothing";

    UIManager::instance()->GameStart();
    RunFor(1.05f);
    gm->UseSeed();
    EXPECT_EQ(gm->GetNinjaList().back()->GetComponent<Ninja>()->GetID(), 9);
}

TEST_F(NinjaSceneTest, BadSavedNinjasAreSkippedOrPulledInsideAndTheRestLoads) {
    // 4 has a level the table lacks, 5 stands far outside the ninja area, 6 is cut short.
    engine::PlayerPrefs::SetString("Ninja", "3:1:-2:1&4:99:-2:2&5:2:-30:0.5&6:1:-2&");
    engine::PlayerPrefs::Save();
    engine::LogCapture log;
    GameManager* gm = BuildScene();
    RunFor(1.7f);
    // Ninja 3 brings level 1 and ninja 5 brings level 2. Ninja 4 is left out, which is why ninja 5
    // is second in the list below.
    ASSERT_EQ(LevelsOnField(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no level 99"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Saved ninja 5"));
    Ninja* five = gm->GetNinjaList()[1]->GetComponent<Ninja>();
    EXPECT_EQ(five->GetID(), 5);
    // The x of -30 is pulled to the near edge, while the y of 0.5 already lies inside and is kept.
    EXPECT_FLOAT_EQ(five->transform()->position().x, content::scene::kNinjaMinX);
    EXPECT_FLOAT_EQ(five->transform()->position().y, 0.5f);
    // The unplaceable ninja keeps its record and its id.
    EXPECT_EQ(GameConfig::instance()->NinjaInfo.count(4), 1u);
    EXPECT_NE(engine::PlayerPrefs::GetString("Ninja", "").find("4:99"), std::string::npos);
    // The highest id read is 5, so the next is 6; the record cut short claims no id.
    EXPECT_EQ(gm->GetNinjaCreateIndex(), 6);
}

// ---- odds ----

TEST_F(NinjaSceneTest, SeedLevelsFollowTheLinearWeightsOfTheSeedUpgrade) {
    GameManager* gm = BuildScene();
    // A fixed start makes the draws the same on each run, so the statistical bounds below cannot
    // fail at random.
    engine::Random::InitState(7);
    const struct {
        int seedLevel;
        // Entry k is the weight of level k + 1, which is 100 * (n - k) / n rounded down for seed
        // level n. For n = 7 the second is 600 / 7 = 85.
        std::vector<int> weights;
    } cases[] = {
        {1, {100}},
        {3, {100, 66, 33}},
        {7, {100, 85, 71, 57, 42, 28, 14}},
    };
    constexpr int kDraws = 1000000;
    for (const auto& c : cases) {
        SCOPED_TRACE("seed level " + std::to_string(c.seedLevel));
        gm->SetSeedLv(c.seedLevel);
        // Levels start at 1, so the extra slot lets a level index its own counter and slot 0 stays
        // unused.
        std::vector<int> counts(c.weights.size() + 1, 0);
        for (int i = 0; i < kDraws; ++i) {
            const int lv = gm->GetCreateNinjaLevel();
            // These two checks also guard the counter's index: a failing ASSERT leaves the test
            // before the write.
            ASSERT_GE(lv, 1);
            ASSERT_LE(lv, c.seedLevel);
            ++counts[static_cast<size_t>(lv)];
        }
        int total = 0;
        for (int w : c.weights) total += w;
        for (size_t k = 0; k < c.weights.size(); ++k) {
            // At seed level 3 the weights sum to 199, so level 1 has a share of 100 / 199 = 0.5025
            // with a tolerance of about 0.00175. At seed level 1 the share is 1 and its deviation
            // 0, which leaves 1e-9 as the tolerance.
            const double p = static_cast<double>(c.weights[k]) / total;
            const double observed = static_cast<double>(counts[k + 1]) / kDraws;
            // 3.5 standard errors; one unit of weight moves a share by 5 or more.
            EXPECT_NEAR(observed, p, 3.5 * std::sqrt(p * (1 - p) / kDraws) + 1e-9) << "level " << k + 1;
        }
    }
}

}  // namespace
