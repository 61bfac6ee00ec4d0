// The layout check on the game scene: every popup and HUD state in Korean and English at text
// scales 100, 125 and 150 %, in a window of the reference size and in the default one of half that
// size, with the real fonts; any label cut, out of its box or over another
// control, and any control a tap cannot reach, fails (tests/ui/LayoutCheck.h says how each is read).
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "content/SceneValues.h"
#include "data/WordCodes.h"
#include "engine/render/Camera.h"
#include "presentation/ComfortSettings.h"
#include "presentation/LocalizeManager.h"
#include "ui/LayoutCheck.h"
#include "ui/MenuTest.h"
#include "engine/widgets/UIScrollRect.h"
#include "save/ShadowMarks.h"
#include "services/DesktopAds.h"
#include "services/ScriptedGameService.h"
#include "ui/UI_PopupBook.h"
#include "ui/UI_PopupOption.h"
#include "ui/UI_PopupStats.h"

namespace {

class LayoutTest;

struct Screen {
    const char* name;
    std::function<void(LayoutTest&)> open;
};

std::vector<Screen> Screens();

class LayoutTest : public menu_test::MenuTest, public testing::WithParamInterface<std::tuple<int, int, int>> {
public:
    UIManager* hud() { return ui(); }
    void Tap(const std::string& path) { TapObject(path); }
    void Run(float seconds) { RunFor(seconds); }
    gpgs::ScriptedGameService* service = nullptr;

protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The desktop ads draw their strip at the bottom of the screen as a phone's banner
        // shows: what the HUD puts there is hidden.
        ads::DesktopAds::Settings quick;
        quick.initSeconds = 0;
        quick.loadSeconds = 0;
        ads::AdBackend::Use(std::make_unique<ads::DesktopAds>(quick));
        sdk = nullptr;
        service = &gpgs::ScriptedGameService::Install();
    }
    void TearDown() override {
        gpgs::GameServiceBackend::ResetForTests();
        engine::Text::SetGlobalScale(1);
        MenuTest::TearDown();
    }
    void UseLanguage(int language) {
        GameConfig::instance()->SetLanguageType(language);
        LocalizeManager::instance()->ChangeLanguage(language);
        ui()->Relabel();
    }
    // Play with a few ninjas on the field (the fusion line on show), in the language and scale.
    void Prepare() {
        StartPlaying();
        UseLanguage(std::get<0>(GetParam()));
        ComfortSettings::SetTextScale(std::get<1>(GetParam()));
        GameManager* gm = GameManager::instance();
        for (int i = 0; i < 3; ++i) gm->UseSeed();
        RunFor(4.0f);
    }
    // Device pixels per reference pixel of the window the screens are looked at in.
    float Output() const { return static_cast<float>(std::get<2>(GetParam())) / 100.0f; }
    // The faults of what shows now, each line named by the screen; a popup's list is paged
    // through so that every row is looked at.
    void LookNow(const std::string& name, std::vector<std::string>& faults) {
        engine::GameObject* top = ui()->currentPopup();
        auto add = [&](std::vector<std::string> found) {
            for (std::string& f : found)
                if (std::find(faults.begin(), faults.end(), name + ": " + f) == faults.end()) faults.push_back(name + ": " + f);
        };
        add(layout_check::Check(top, Output()));
        engine::ScrollRect* list = top ? top->GetComponentInChildren<engine::ScrollRect>() : nullptr;
        if (!list || !list->content || !list->viewport) return;
        list->StopMovement();
        engine::RectTransform* content = list->content.get();
        const engine::Vector2 start = content->anchoredPosition();
        const float page = list->viewport->rect().height * 0.6f;
        const float range = content->rect().height - list->viewport->rect().height;
        for (float moved = page; moved < range + page; moved += page) {
            content->SetAnchoredPosition(start + engine::Vector2{0, std::min(moved, std::max(0.0f, range))});
            RunFrames(1);
            add(layout_check::Check(top, Output()));
        }
        content->SetAnchoredPosition(start);
    }
    std::vector<std::string> Look(const Screen& screen) {
        std::vector<std::string> faults;
        screen.open(*this);
        RunFor(0.6f);  // past the popups' scale-in and the alert's delay
        LookNow(screen.name, faults);
        // Closed as the back key closes it: while its close clip plays it still stands over
        // everything (the ad strip included).
        if (engine::GameObject* popup = ui()->currentPopup()) {
            ui()->ClosePopup();
            RunFrames(2);
            if (popup->activeInHierarchy())
                for (const std::string& f : layout_check::Check(popup, Output()))
                    if (f.rfind("covered the popup", 0) == 0) faults.push_back(std::string(screen.name) + " closing: " + f);
        }
        ui()->HideAllPopups();
        for (int type : {1, 2, 4, 5, 6}) ui()->ShowTutorialArrow(type, false);
        RunFor(0.5f);
        return faults;
    }
};

// Each screen opened from play, as a player reaches it (the popups through their HUD handlers).
std::vector<Screen> Screens() {
    return {
        {"hud", [](LayoutTest&) {}},
        {"hud-boss",
         [](LayoutTest& t) {
             t.hud()->StartBossMode(60);
             t.hud()->SetBossModeTimer(45);
         }},
        // Later: the rise control on show (the top boss beaten) while a boss fight runs.
        {"hud-boss-rise",
         [](LayoutTest& t) {
             ShadowMarks::instance()->NoteTopBossBeaten();
             t.Run(0.1f);
             t.hud()->StartBossMode(60);
             t.hud()->SetBossModeTimer(45);
         }},
        {"hud-field-full", [](LayoutTest& t) { t.hud()->ShowAlert(WordCode::FieldFull); }},
        {"hud-seed-boost", [](LayoutTest& t) { t.hud()->SetSeedBoostEnable(true); }},
        // The arrows that point a new player at the create button, the upgrades and the skills.
        {"hud-tutorial-arrows",
         [](LayoutTest& t) {
             for (int type : {1, 2, 4, 5, 6}) t.hud()->ShowTutorialArrow(type, true);
         }},
        {"hud-mirrored", [](LayoutTest&) { GameManager::instance()->SetNinjaRotate(); }},
        {"upgrade", [](LayoutTest& t) { t.hud()->OnUpgrade(); }},
        {"upgrade-top-levels",
         [](LayoutTest& t) {
             // Every kind at its last level: the rows show their top face.
             for (const auto& [kind, rows] : DataManager::instance()->UpgradeList)
                 if (!rows.empty()) GameConfig::instance()->SaveUpgradeLevel(static_cast<int>(kind), rows.back().Level);
             t.hud()->OnUpgrade();
         }},
        {"shop", [](LayoutTest& t) { t.hud()->OnShop(); }},
        {"book", [](LayoutTest& t) { t.hud()->OnBook(); }},
        {"book-enemies",
         [](LayoutTest& t) {
             t.hud()->OnBook();
             if (auto* book = t.hud()->PopupBook->GetComponent<UI_PopupBook>()) book->OnTabEnemy();
         }},
        {"achievements", [](LayoutTest& t) { t.hud()->OnAchieve(); }},
        {"options", [](LayoutTest& t) { t.hud()->OpenOption(); }},
        {"options-signed-in",
         [](LayoutTest& t) {
             t.service->signInSucceeds = true;
             t.hud()->OpenOption();
             t.Run(0.1f);
             t.hud()->PopupOption->GetComponent<UI_PopupOption>()->OnLogin();
         }},
        {"comfort-and-saves",
         [](LayoutTest& t) {
             t.hud()->OpenOption();
             t.Run(0.5f);
             t.Tap("PopupOption/OnExtras");
         }},
        {"exit", [](LayoutTest& t) { t.hud()->OpenExitPopup(); }},
        {"thief", [](LayoutTest& t) { t.hud()->OpenTheifReward(5); }},
        {"new-ninja", [](LayoutTest& t) { t.hud()->OpenNewNinjaInfo(2); }},
        {"boss-time", [](LayoutTest& t) { t.hud()->OpenCheckShowAds(WordCode::BossTimeQuestion, [](int) {}); }},
        {"skill-video", [](LayoutTest& t) { t.hud()->OpenCheckShowAds(WordCode::SkillVideoQuestion, [](int) {}); }},
        {"stats",
         [](LayoutTest& t) {
             if (auto* s = dynamic_cast<UI_PopupStats*>(t.hud()->OpenExtraPopup(t.hud()->PopupStats.get()))) s->Open();
         }},
    };
}

}  // namespace

TEST_P(LayoutTest, EveryScreenFitsItsBoxesAndEveryControlTakesItsTaps) {
    Prepare();
    std::vector<std::string> faults;
    for (const Screen& screen : Screens())
        for (std::string& f : Look(screen)) faults.push_back(std::move(f));
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << all;
}

namespace {

class FieldLayoutTest : public menu_test::MenuTest {
protected:
    // Where the units of an area stand on screen: the rectangle of their positions.
    static engine::Rect OnScreen(float minX, float maxX, float minY, float maxY) {
        engine::Camera* camera = engine::Camera::main();
        const engine::Vector3 a = camera->WorldToScreenPoint({minX, minY, 0});
        const engine::Vector3 b = camera->WorldToScreenPoint({maxX, maxY, 0});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    static float Common(const engine::Rect& a, const engine::Rect& b) {
        return layout_check::Area(engine::Rect::Intersect(a, b));
    }
};

}  // namespace

// The fusion line teaches a new player to drag one ninja onto another: it must leave every place a
// ninja or an enemy can stand in sight, and give way to the boss banner and its countdown.
TEST_F(FieldLayoutTest, TheFusionLineHidesNoUnitAndGivesWayToTheBossBanner) {
    using namespace content::scene;
    GameManager* gm = StartPlaying();
    for (int i = 0; i < 3; ++i) gm->UseSeed();
    RunFor(4.0f);
    engine::GameObject* line = Find("FusionHint/FusionHintLine");
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->activeInHierarchy()) << "ninjas hatched, none fused yet";
    engine::Canvas::UpdateLayouts();
    const engine::Rect shown = line->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_EQ(Common(shown, OnScreen(kNinjaMinX, kNinjaMaxX, kNinjaMinY, kNinjaMaxY)), 0) << "over the ninjas' area";
    EXPECT_EQ(Common(shown, OnScreen(kEnemyMinX, kEnemyMaxX, kEnemyMinY, kEnemyMaxY)), 0) << "over the enemies' area";
    GameManager::instance()->SetNinjaRotate();
    RunFrames(1);
    EXPECT_EQ(Common(shown, OnScreen(-kNinjaMaxX, -kNinjaMinX, kNinjaMinY, kNinjaMaxY)), 0) << "over the mirrored ninjas";

    ui()->StartBossMode(30);
    RunFrames(2);
    engine::GameObject* banner = Find("BossMode");
    ASSERT_TRUE(banner && banner->activeInHierarchy());
    const bool covers = line->activeInHierarchy() &&
                        Common(line->GetComponent<engine::RectTransform>()->screenRect(),
                               banner->GetComponent<engine::RectTransform>()->screenRect()) > 0;
    EXPECT_FALSE(covers) << "the line over the boss banner";
    ui()->EndBossMode(true);
    RunFor(2.5f);
    EXPECT_TRUE(line->activeInHierarchy()) << "back once the banner is gone";
}

// The title a new player meets first, before play starts, in both languages.
TEST_F(FieldLayoutTest, TheTitleFitsAndItsStartControlStandsAboveTheAdStrip) {
    LoadGame();
    RunFor(1.7f);
    engine::GameObject* title = Find("Logo");
    ASSERT_TRUE(title && title->activeInHierarchy()) << "the title is up";
    for (int language : {0, 1}) {
        GameConfig::instance()->SetLanguageType(language);
        LocalizeManager::instance()->ChangeLanguage(language);
        RunFrames(1);
        for (float out : {1.0f, 0.5f}) {
            std::string all;
            // The title stands over the HUD as a popup does.
            for (const std::string& f : layout_check::Check(title, out)) all += "\n  " + f;
            EXPECT_TRUE(all.empty()) << "language " << language << ", window scale " << out << ":" << all;
        }
    }
}

// In a window of the reference size and in the default one of half that size.
INSTANTIATE_TEST_SUITE_P(LanguagesAndTextScales, LayoutTest,
                         testing::Combine(testing::Values(0, 1), testing::Values(100, 125, 150), testing::Values(100, 50)),
                         [](const testing::TestParamInfo<std::tuple<int, int, int>>& info) {
                             return std::string(std::get<0>(info.param) == 0 ? "ko" : "en") + "_" +
                                    std::to_string(std::get<1>(info.param)) + "_window" +
                                    std::to_string(std::get<2>(info.param));
                         });
