// The HUD: counters, the seed store, alerts and the tutorial arrows on the real game scene.
#include "data/DataManager.h"
#include "data/WordCodes.h"
#include "battle/Ninja.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "presentation/SpriteManager.h"
#include "support/GameTest.h"
#include "battle/EnemyManager.h"
#include "skills/SkillManager.h"
#include "ui/UIMiniButton.h"
#include "ui/HudStatus.h"
#include "ui/TutorialArrows.h"

using testing_support::GameTest;

using HudTest = GameTest;

TEST_F(HudTest, ResetShowsTheFirstStateAndTheStoreMarksFullOnlyWhenFull) {
    LoadGame();
    UIManager* ui = UIManager::instance();
    ui->Reset();
    EXPECT_EQ(ui->Gold->text, "0");
    EXPECT_EQ(ui->Diamond->text, "0");
    EXPECT_EQ(ui->Population->text, "0");
    EXPECT_EQ(ui->SeedLevel->text, "3");
    EXPECT_EQ(ui->SeedStep->text, "0/5");
    EXPECT_FLOAT_EQ(ui->SeedSlide->value(), 0);
    ASSERT_TRUE(ui->UpgradeCount && ui->AchieveCount);
    EXPECT_FALSE(ui->UpgradeCount->activeSelf());
    EXPECT_FALSE(ui->AchieveCount->activeSelf());
    EXPECT_EQ(ui->UpgradeCountText->text, "0");
    EXPECT_EQ(ui->AchieveCountText->text, "0");
    EXPECT_FALSE(ui->NewBook->activeSelf());
    EXPECT_TRUE(ui->ShownArrows().empty());

    ui->Set_SeedStep(5, 5);
    EXPECT_EQ(ui->SeedStep->text, "5/5");
    EXPECT_TRUE(ui->SeedMax->activeSelf());
    ui->Set_SeedStep(4, 5);
    EXPECT_EQ(ui->SeedStep->text, "4/5");
    EXPECT_FALSE(ui->SeedMax->activeSelf());
    ui->SetPopulation(7, 10);
    EXPECT_EQ(ui->Population->text, "7/10");
    ui->SetGold(1234567);
    EXPECT_EQ(ui->Gold->text, "1234567") << "plain digits, no separators";
}

TEST_F(HudTest, AlertsDoNotQueueTheFirstTimerHidesTheSecondText) {
    LoadGame();
    UIManager* ui = UIManager::instance();
    ui->ShowAlert(std::string("first"));
    RunFor(0.12f);
    EXPECT_EQ(ui->AlertText(), "first");
    RunFor(0.9f);  // ~1.02 s
    ui->ShowAlert(std::string("second"));
    RunFor(0.05f);
    EXPECT_EQ(ui->AlertText(), "first") << "the second shows 0.1 s after its call";
    RunFor(0.1f);  // ~1.17 s
    EXPECT_EQ(ui->AlertText(), "second");
    RunFor(0.47f);  // ~1.64 s: the first alert's routine hides the object
    EXPECT_EQ(ui->AlertText(), "");
    EXPECT_FALSE(ui->Alert->activeSelf());
}

TEST_F(HudTest, AlertsByWordUseTheTableAndKeepItsFontSize) {
    LoadGame();
    UIManager* ui = UIManager::instance();
    const LanguageInfo* word = DataManager::instance()->GetLanguageWord(WordCode::NoSeeds, GameManager::instance()->GetLaunguageType());
    ASSERT_NE(word, nullptr);
    ui->ShowAlert(WordCode::NoSeeds);
    RunFor(0.2f);
    EXPECT_EQ(ui->AlertText(), word->Text);
    EXPECT_EQ(ui->TextAlert->fontSize, word->FontSize);
    RunFor(2.0f);
    ui->ShowAlert(std::string("plain"));
    RunFor(0.2f);
    EXPECT_EQ(ui->TextAlert->fontSize, word->FontSize) << "a text alert keeps the size the last word set";
    RunFor(2.0f);
    ui->ShowAlert(987654);  // no such word
    RunFor(0.2f);
    EXPECT_EQ(ui->AlertText(), "");
}

TEST_F(HudTest, TutorialArrowsByTypeAndTheTravellingFusionArrow) {
    GameManager* gm = StartPlaying();
    UIManager* ui = UIManager::instance();
    ui->ShowTutorialArrow(1, false);
    ui->ShowTutorialArrow(3, true);
    EXPECT_TRUE(ui->ShownArrows().empty()) << "3 does nothing";

    gm->UseSeed();
    gm->UseSeed();
    RunFor(3.5f);  // both hatched
    ASSERT_EQ(gm->GetNinjaCount(), 2);
    const engine::Vector3 a = gm->GetNinjaPos(0), b = gm->GetNinjaPos(1);
    ui->ShowTutorialArrow(7, true);
    RunFor(4.9f);
    EXPECT_TRUE(ui->ShownArrows().empty()) << "the fusion arrow waits 5 s";
    RunFor(0.2f);
    ASSERT_EQ(ui->ShownArrows(), std::vector<int>{7});
    const engine::Vector3 p = ui->Tutorial()->TutorialArrowFusion->transform()->position();
    EXPECT_LT(engine::Vector3::Distance(p, a), engine::Vector3::Distance(a, b)) << "on its way from the first ninja";
    // It shuttles at 5 units a second: past the time to reach the far ninja it heads back.
    RunFor(engine::Vector3::Distance(a, b) / 5.0f + 0.1f);
    const engine::Vector3 p1 = ui->Tutorial()->TutorialArrowFusion->transform()->position();
    RunFor(0.1f);
    const engine::Vector3 p2 = ui->Tutorial()->TutorialArrowFusion->transform()->position();
    EXPECT_LT(engine::Vector3::Distance(p2, a), engine::Vector3::Distance(p1, a));
    EXPECT_NEAR(engine::Vector3::Distance(p1, p2), 0.5f, 0.1f);
    ui->ShowTutorialArrow(7, false);
    EXPECT_TRUE(ui->ShownArrows().empty());
    EXPECT_FALSE(ui->Tutorial()->moveArrowRoutine.IsRunning());
}

// The picture on show, as the path it was loaded from ("" for none).
static std::string PictureName(const std::shared_ptr<engine::Sprite>& sprite) {
    return sprite && sprite->texture() ? sprite->texture()->name() : std::string();
}

// Arrow numbers come from the code: another one stops a test build, and a Release game shows nothing.
TEST_F(HudTest, AnUnknownArrowNumberIsAProgrammerError) {
    StartPlaying();
    UIManager* ui = UIManager::instance();
    for (int type : {0, 8, 12}) {
        SCOPED_TRACE(type);
        EXPECT_DEATH(ui->ShowTutorialArrow(type, true), "tutorial arrow " + std::to_string(type) + " is no arrow");
    }
    testing_support::AssertsOnlyLog release;
    ExpectErrorLine("tutorial arrow 12 is no arrow (1 to 7)");
    const std::vector<int> shown = ui->ShownArrows();
    ui->ShowTutorialArrow(12, true);
    EXPECT_EQ(ui->ShownArrows(), shown);
}

TEST_F(HudTest, TheSeedStoreAndTheFieldsSeedsShowThePictureOfTheSeedLevel) {
    // A save at seed level 12: the store shows it from the start, and so does the seed the button makes.
    engine::PlayerPrefs::SetString("Upgrade", "1:12&");
    GameManager* gm = StartPlaying();
    ASSERT_EQ(gm->GetSeedLevel(), 12);
    UIManager* ui = UIManager::instance();
    SpriteManager* sm = SpriteManager::instance();
    const std::string level1 = PictureName(sm->GetStuffSprite(1)), level12 = PictureName(sm->GetStuffSprite(12));
    ASSERT_NE(level12, level1);
    EXPECT_EQ(ui->SeedLevel->text, "12");
    EXPECT_EQ(PictureName(ui->SeedImg->sprite), level12);

    gm->UseSeed();
    ASSERT_EQ(gm->GetNinjaCount(), 1);
    Ninja* ninja = gm->GetNinjaList().front()->GetComponent<Ninja>();
    ASSERT_TRUE(ninja && ninja->seed);
    EXPECT_EQ(PictureName(ninja->seed->GetComponent<engine::SpriteRenderer>()->sprite), level12);

    // Each call swaps the picture, down as well as up.
    for (int lv : {1, 12, 25, 3}) {
        ui->Set_SeedLv(lv);
        EXPECT_EQ(ui->SeedLevel->text, std::to_string(lv));
        EXPECT_EQ(PictureName(ui->SeedImg->sprite), PictureName(sm->GetStuffSprite(lv))) << "seed level " << lv;
    }
}

// The first words a new player meets: the fusion line from the first hatch to the first fusion,
// and the field-full alert that names every way to make room.
TEST_F(HudTest, TheFusionLineTeachesFromTheFirstHatchUntilTheFirstFusion) {
    GameManager* gm = StartPlaying();
    UIManager* ui = UIManager::instance();
    engine::GameObject* holder = engine::GameObject::Find("FusionHint");
    ASSERT_NE(holder, nullptr);
    engine::Transform* lineAt = holder->transform()->Find("FusionHintLine");
    ASSERT_NE(lineAt, nullptr);
    engine::GameObject* line = lineAt->gameObject();
    RunFrames(2);
    EXPECT_FALSE(line->activeInHierarchy()) << "nothing on the field yet";
    gm->UseSeed();
    RunFor(1.0f);
    EXPECT_FALSE(line->activeInHierarchy()) << "still a seed";
    RunFor(3.0f);
    ASSERT_TRUE(line->activeInHierarchy()) << "the first ninja hatched";
    const LanguageInfo* word = DataManager::instance()->GetLanguageWord(WordCode::TutorialFusion, gm->GetLaunguageType());
    ASSERT_NE(word, nullptr);
    auto* text = line->GetComponentInChildren<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, word->Text);

    ui->OnShop();
    RunFrames(2);
    EXPECT_FALSE(line->activeInHierarchy()) << "hidden under a popup";
    ui->ClosePopup();
    RunFor(0.5f);
    EXPECT_TRUE(line->activeInHierarchy());

    gm->UseSeed();
    RunFor(4.0f);
    ASSERT_EQ(gm->GetNinjaCount(), 2);
    engine::GameObject* first = gm->GetNinjaList()[0].get();
    engine::GameObject* second = gm->GetNinjaList()[1].get();
    ASSERT_EQ(first->GetComponent<Ninja>()->GetLevel(), second->GetComponent<Ninja>()->GetLevel());
    second->transform()->SetPosition(first->transform()->position());
    gm->SetSelectObject(second);
    gm->TouchUp({});
    RunFrames(2);
    ASSERT_EQ(gm->GetNinjaCount(), 1) << "fused";
    EXPECT_FALSE(line->activeInHierarchy());
    gm->UseSeed();
    RunFor(4.0f);
    EXPECT_FALSE(line->activeInHierarchy()) << "taught once";
}

TEST_F(HudTest, TheFieldFullAlertSaysHowToMakeRoomInBothLanguages) {
    LoadGame();
    struct Case {
        int language;
        std::vector<std::string> ways;  // fuse, capacity, book
    };
    for (const Case& c : {Case{0, {"합치", "정원", "도감"}}, Case{1, {"Fuse", "capacity", "Book"}}}) {
        const LanguageInfo* word = DataManager::instance()->GetLanguageWord(WordCode::FieldFull, c.language);
        ASSERT_NE(word, nullptr);
        for (const std::string& way : c.ways)
            EXPECT_NE(word->Text.find(way), std::string::npos) << c.language << ": " << word->Text;
    }
}

// What the HUD says beside its counters: the stage, each skill's price, the cool-down left.
TEST_F(HudTest, TheStageAndEachSkillsPriceAndCoolDownShowOnTheHud) {
    GameManager* gm = StartPlaying();
    engine::GameObject* stage = engine::GameObject::Find("StagePill");
    ASSERT_NE(stage, nullptr);
    auto* stageText = stage->GetComponentInChildren<engine::Text>();
    RunFrames(1);
    EXPECT_EQ(stageText->text, HudStatus::StageText(EnemyManager::instance()->GetEnemyLevel()));
    EnemyManager::instance()->currentEnemyLevel = 7;
    RunFrames(1);
    EXPECT_NE(stageText->text.find("7"), std::string::npos) << stageText->text;

    UIManager* ui = UIManager::instance();
    engine::Transform* rage = ui->Rage->transform();
    engine::Transform* tag = rage->Find("PriceTag");
    engine::Transform* left = rage->Find("CoolLeft");
    ASSERT_TRUE(tag && left);
    EXPECT_EQ(ui->Focus->transform()->Find("PriceTag"), nullptr) << "the locked focus button shows no price";
    const SkillData* info = DataManager::instance()->GetSkillInfo(SkillDef::Rage, SkillManager::instance()->RageLevel);
    ASSERT_TRUE(info && info->Pricetype == ResManager::kDiamond && info->CoolTime > 60);
    EXPECT_TRUE(tag->gameObject()->activeSelf());
    EXPECT_TRUE(tag->Find("PriceDiamond")->gameObject()->activeSelf());
    EXPECT_FALSE(tag->Find("PriceGold")->gameObject()->activeSelf());
    EXPECT_EQ(tag->Find("PriceText")->gameObject()->GetComponent<engine::Text>()->text, std::to_string(info->Price));
    EXPECT_FALSE(left->gameObject()->activeSelf());

    ResManager::instance()->AddRes(ResManager::kDiamond, 100, {"test", {}});
    ui->OnRage();
    RunFrames(2);
    ASSERT_TRUE(SkillManager::instance()->IsRage());
    EXPECT_FALSE(tag->gameObject()->activeSelf()) << "no price while it runs";
    RunFor(static_cast<float>(SkillManager::instance()->Duration(1)) + 0.5f);
    ASSERT_FALSE(SkillManager::instance()->IsRage());
    ASSERT_GT(ui->Rage->RemainingCoolTime(), 0.0f);
    EXPECT_FALSE(tag->gameObject()->activeSelf()) << "nor while it cools down";
    EXPECT_TRUE(left->gameObject()->activeSelf());
    auto* leftText = left->gameObject()->GetComponent<engine::Text>();
    EXPECT_EQ(leftText->text, HudStatus::CoolText(ui->Rage->RemainingCoolTime()));
    EXPECT_NE(leftText->text.find(':'), std::string::npos) << "over a minute reads m:ss: " << leftText->text;
    RunFor(static_cast<float>(info->CoolTime));
    EXPECT_FALSE(left->gameObject()->activeSelf());
    EXPECT_TRUE(tag->gameObject()->activeSelf());
    (void)gm;
}

TEST(HudStatusText, CoolDownsRoundUpAndReadMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* shown;
    };
    for (const Case& c : {Case{0.2f, "1"}, Case{45.0f, "45"}, Case{59.5f, "1:00"}, Case{89.0f, "1:29"}, Case{600.0f, "10:00"}})
        EXPECT_EQ(HudStatus::CoolText(c.seconds), c.shown) << c.seconds;
}
