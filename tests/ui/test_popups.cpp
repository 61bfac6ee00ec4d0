// Popups on the real game scene: opening pauses and makes the popup current, the back key and the
// close control close it with its own extra effects, answers and payments happen once, and the
// blocker keeps taps from the HUD under a popup. Also the boss banner and the skill-target marker.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ObjectPath.h"
#include "battle/EnemyManager.h"
#include "content/GameState.h"
#include "data/DataManager.h"
#include "data/WordCodes.h"
#include "engine/animation/Animation.h"
#include "engine/core/App.h"
#include "engine/widgets/Canvas.h"
#include "engine/core/Input.h"
#include "engine/widgets/UIButton.h"
#include "support/GameTest.h"
#include "battle/TutorialStep.h"
#include "ui/BossBanner.h"
#include "ui/TutorialArrows.h"
#include "ui/UI_Popup.h"
#include "ui/UI_PopupOption.h"
#include "ui/UI_PopupShop.h"
#include "engine/widgets/RectTransform.h"
#include "content/UiKit.h"

using testing_support::GameTest;

namespace {

// Drives the real game scene through injected taps and keys and reads the result from the UI, the
// wallet and the state document. Tests that need the video's outcome put in FakeVideo after
// StartPlaying and then call videoResult themselves.
class PopupTest : public GameTest {
protected:
    void TearDown() override {
        // The flag is static and outlives the test's scene. It is cleared here as well because a
        // failed ASSERT leaves a test early, and the next test would then start with the developer
        // entry on.
        UI_PopupCheat::developerEntry = false;
        GameTest::TearDown();
    }
    UIManager* ui() { return UIManager::instance(); }
    GameManager* gm() { return GameManager::instance(); }
    int Diamonds() { return GameConfig::instance()->Diamond(); }

    // A real tap at the centre of the object that the runner's path names.
    void TapObject(const std::string& path) {
        // A popup may have been opened with no frame run since, so the layout is brought up to
        // date before the centre is worked out from it.
        engine::Canvas::UpdateLayouts();
        std::string error;
        engine::GameObject* go = app::FindByPath(path, error);
        // A failed ASSERT returns from this helper only. The calling test runs on, without the
        // tap.
        ASSERT_NE(go, nullptr) << error;
        std::optional<engine::Vector2> at = app::ScreenCentre(go);
        ASSERT_TRUE(at.has_value()) << path;
        // Press and release each get a frame of their own, so one tap moves the game on by two
        // frames. The tap goes to a screen point, so whatever lies on top there receives it, which
        // is what the blocker tests rely on.
        engine::Input::InjectMouseButton(0, true, *at);
        RunFrames(1);
        engine::Input::InjectMouseButton(0, false, *at);
        RunFrames(1);
    }
    void BackKey() {
        // As with a tap, key down and key up take a frame each. Checks made right after BackKey
        // are therefore two frames into whatever the key started.
        engine::Input::InjectKey(engine::KeyCode::Escape, true);
        RunFrames(1);
        engine::Input::InjectKey(engine::KeyCode::Escape, false);
        RunFrames(1);
    }
    // False for an empty handle as well as for a hidden object. It reads the object's own flag,
    // not that of its parents.
    bool Shown(const engine::Handle<engine::GameObject>& go) { return go && go->activeSelf(); }
    // Looks the word up in the language now in use, so expectations hold whatever language the
    // game runs in. A code without an entry gives a marker text that shows up in the failure
    // message.
    std::string Word(int code) {
        const LanguageInfo* w = DataManager::instance()->GetLanguageWord(code, gm()->GetLaunguageType());
        return w ? w->Text : std::string("<missing word>");
    }
    // The wallet's video hook as a video the test ends by hand; the HUD counters stay connected.
    void FakeVideo() {
        // SetHooks gets a whole new set, so the gold and diamond hooks are filled in again next to
        // the fake video.
        ResManager::Hooks hooks;
        hooks.onGold = [](int g) { UIManager::instance()->SetGold(g); };
        hooks.onDiamond = [](int d) { UIManager::instance()->SetDiamond(d); };
        // Nothing is answered here: the callback is kept, and the video counts as playing until
        // the test calls videoResult, with 1 for a rewarded video or 0 for an unpaid one. Only the
        // latest callback is held, while videosAsked counts every request.
        hooks.showVideo = [this](std::function<void(int)> result) {
            ++videosAsked;
            videoResult = std::move(result);
        };
        ResManager::instance()->SetHooks(std::move(hooks));
    }
    int videosAsked = 0;
    std::function<void(int)> videoResult;
};

// One row of the popup tables. The field is a pointer to member, read as ui()->*c.field, so a row
// does not hold the popup itself. The name also starts the tap paths and is compared with
// currentPopup in the state document.
struct PopupCase {
    const char* name;                                // field, object and dump name
    engine::Handle<engine::GameObject> UIManager::*field;
    std::function<void(UIManager*)> open;
};

// The check-ads row keeps a reference to answers and hands it on to the popup's callback, so the
// caller's vector must outlive both the returned rows and any question still open.
std::vector<PopupCase> AllPopups(std::vector<int>& answers) {
    return {
        {"PopupUpgrade", &UIManager::PopupUpgrade, [](UIManager* u) { u->OnUpgrade(); }},
        {"PopupAchieve", &UIManager::PopupAchieve, [](UIManager* u) { u->OnAchieve(); }},
        {"PopupShop", &UIManager::PopupShop, [](UIManager* u) { u->OnShop(); }},
        {"PopupBook", &UIManager::PopupBook, [](UIManager* u) { u->OnBook(); }},
        {"PopupNewNinja", &UIManager::PopupNewNinja, [](UIManager* u) { u->OpenNewNinjaInfo(4); }},
        {"PopupCheat", &UIManager::PopupCheat, [](UIManager* u) { u->OpenCheat(); }},
        {"PopupOption", &UIManager::PopupOption, [](UIManager* u) { u->OpenOption(); }},
        {"PopupThiefReward", &UIManager::PopupThiefReward, [](UIManager* u) { u->OpenTheifReward(30); }},
        {"PopupExit", &UIManager::PopupExit, [](UIManager* u) { u->OpenExitPopup(); }},
        {"PopupCheckAds", &UIManager::PopupCheckAds,
         [&answers](UIManager* u) { u->OpenCheckShowAds(WordCode::SkillVideoQuestion, [&answers](int r) { answers.push_back(r); }); }},
    };
}

}  // namespace

TEST_F(PopupTest, EveryPopupPausesIsCurrentAndClosesByBackKeyAndByItsControl) {
    StartPlaying();
    std::vector<int> answers;
    for (const PopupCase& c : AllPopups(answers)) {
        SCOPED_TRACE(c.name);
        // The same object is used for both rounds below: closing hides a popup and opening shows
        // it again.
        engine::GameObject* popup = (ui()->*c.field).get();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->name(), c.name);
        // The frame every popup has: blocker, panel, title, close control, close clip.
        for (const char* part : {"Blocker", "Panel", "Panel/TitleBar/Title", "Panel/OnClose"})
            EXPECT_NE(popup->transform()->Find(part), nullptr) << part;
        ASSERT_NE(popup->GetComponent<engine::Animation>(), nullptr);
        EXPECT_NE(popup->GetComponent<engine::Animation>()->GetClip("UI_Popup_Close_01"), nullptr);

        // The second round also proves that a popup closed by the back key can be opened again.
        for (bool byBackKey : {true, false}) {
            // Both baselines are taken before opening and anew in each round, so an effect of
            // opening would be caught too, and one round's payment does not count in the next.
            const int diamonds = Diamonds();
            const size_t answered = answers.size();
            c.open(ui());
            RunFrames(2);
            EXPECT_TRUE(popup->activeSelf());
            EXPECT_TRUE(gm()->IsPause());
            EXPECT_EQ(ui()->currentPopup(), popup);
            EXPECT_EQ(content::GameSection()["currentPopup"], c.name);
            if (byBackKey)
                BackKey();
            else
                TapObject(std::string(c.name) + "/OnClose");
            // Closing has two stages. The current popup and the pause are given up as soon as the
            // close begins, at most two frames after the input, while the object stays active
            // until its clip ends. Code that asks whether a popup is open must not rely on
            // activeSelf alone.
            EXPECT_FALSE(ui()->currentPopup());
            EXPECT_TRUE(content::GameSection()["currentPopup"].is_null());
            EXPECT_FALSE(gm()->IsPause());
            EXPECT_TRUE(popup->activeSelf()) << "the close clip plays first";
            RunFor(0.25f);
            EXPECT_FALSE(popup->activeSelf());
            // Extra effects: the new-ninja popup pays one diamond, the question answers no.
            const bool newNinja = std::string(c.name) == "PopupNewNinja";
            // The diamond is paid in each round: from 10, the back key gives 11, and the close
            // control then starts from 11 and gives 12.
            EXPECT_EQ(Diamonds(), diamonds + (newNinja ? 1 : 0));
            // Closing a question without choosing counts as a no, so whoever asked still gets its
            // answer, exactly one per round.
            if (std::string(c.name) == "PopupCheckAds") {
                ASSERT_EQ(answers.size(), answered + 1);
                EXPECT_EQ(answers.back(), 0);
            } else {
                EXPECT_EQ(answers.size(), answered);
            }
        }
    }
    EXPECT_FALSE(engine::App::QuitRequested()) << "closing the exit popup stays in the game";
}

TEST_F(PopupTest, HudOpenersWaitForPlayOthersDoNot) {
    LoadGame();
    // GameStart is not called, so the scene is loaded but play has not begun. The five openers
    // that follow must then do nothing.
    RunFor(1.7f);  // ready, not started
    ui()->OnUpgrade();
    ui()->OnShop();
    ui()->OnBook();
    ui()->OnAchieve();
    ui()->OpenOption();
    for (auto* p : {&ui()->PopupUpgrade, &ui()->PopupShop, &ui()->PopupBook, &ui()->PopupAchieve, &ui()->PopupOption})
        EXPECT_FALSE((*p)->activeSelf()) << (*p)->name();
    EXPECT_FALSE(ui()->currentPopup());
    // The exit question is the exception: a player can leave before play has started.
    ui()->OpenExitPopup();
    EXPECT_EQ(ui()->currentPopup(), ui()->PopupExit.get());
}

TEST_F(PopupTest, UpgradeOpenerMarksItsTutorialStepAndHidesItsArrow) {
    StartPlaying();
    // The arrow is shown first, otherwise finding it hidden after OnUpgrade would prove nothing.
    ui()->ShowTutorialArrow(TutorialStep::Upgrade, true);
    ASSERT_TRUE(ui()->Tutorial()->TutorialArrowUpgrade->activeSelf());
    ui()->OnUpgrade();
    EXPECT_EQ(GameConfig::instance()->GetTutorialState(TutorialStep::Upgrade), 1);
    EXPECT_FALSE(ui()->Tutorial()->TutorialArrowUpgrade->activeSelf());
}

TEST_F(PopupTest, BackKeyWithNothingOpenAsksToQuitAgainClosesAndQuitLeaves) {
    StartPlaying();
    ASSERT_FALSE(gm()->IsPause());
    BackKey();
    EXPECT_TRUE(ui()->PopupExit->activeSelf());
    EXPECT_TRUE(gm()->IsPause());
    EXPECT_EQ(ui()->currentPopup(), ui()->PopupExit.get());
    // The second press closes the question instead of confirming it. Only the OnExit control asks
    // the app to quit.
    BackKey();
    RunFor(0.25f);
    EXPECT_FALSE(ui()->PopupExit->activeSelf());
    EXPECT_FALSE(gm()->IsPause());
    EXPECT_FALSE(engine::App::QuitRequested());

    // The wait above let the close clip finish, so this press opens the question afresh.
    BackKey();
    TapObject("PopupExit/OnExit");
    EXPECT_TRUE(engine::App::QuitRequested());
}

TEST_F(PopupTest, APopupOverAnotherIsCurrentAndClosingItMakesTheOneBeneathCurrentAgain) {
    StartPlaying();
    ui()->OnShop();
    ui()->OpenTheifReward(30);
    EXPECT_EQ(ui()->currentPopup(), ui()->PopupThiefReward.get());
    // The tap lands where the shop's close control is drawn, but the thief popup's blocker is on
    // top there and takes it.
    TapObject("PopupShop/OnClose");
    RunFor(0.25f);
    EXPECT_TRUE(ui()->PopupShop->activeSelf()) << "the thief popup's blocker covers the shop's controls";
    TapObject("PopupThiefReward/OnGiveup");
    RunFor(0.25f);
    EXPECT_FALSE(ui()->PopupThiefReward->activeSelf());
    EXPECT_EQ(ui()->currentPopup(), ui()->PopupShop.get()) << "the shop, still shown, is current again";
    EXPECT_TRUE(gm()->IsPause()) << "a popup is shown: the game stays paused";
    BackKey();
    RunFor(0.25f);
    EXPECT_FALSE(ui()->PopupShop->activeSelf()) << "the back key reaches the shop";
    EXPECT_FALSE(ui()->currentPopup());
    EXPECT_FALSE(gm()->IsPause());

    // The one beneath closed by code first: the top stays current and the game paused.
    ui()->OnShop();
    ui()->OpenTheifReward(30);
    // Called directly because a tap could not get through the upper popup's blocker. The pause
    // must last until the last popup shown is closed, not just until any one of them is.
    ui()->PopupShop->GetComponent<UI_Popup>()->OnClose();
    RunFor(0.25f);
    EXPECT_FALSE(ui()->PopupShop->activeSelf());
    EXPECT_EQ(ui()->currentPopup(), ui()->PopupThiefReward.get());
    EXPECT_TRUE(gm()->IsPause());
    BackKey();
    RunFor(0.25f);
    EXPECT_FALSE(ui()->currentPopup());
    EXPECT_FALSE(gm()->IsPause());
}

TEST_F(PopupTest, APopupOpenedWhilePlayIsStartingKeepsTheGamePausedUnderIt) {
    LoadGame();
    RunFor(1.7f);
    ui()->GameStart();
    // Half a second in, the start is still under way, so the exit question opens before play
    // begins.
    RunFor(0.5f);
    BackKey();
    // Fatal, since the rest only means something with a popup open at the moment play starts.
    ASSERT_EQ(ui()->currentPopup(), ui()->PopupExit.get());
    RunFor(1.0f);  // play starts
    EXPECT_TRUE(gm()->IsGameStarted());
    EXPECT_TRUE(ui()->PopupExit->activeSelf());
    EXPECT_TRUE(gm()->IsPause()) << "the exit question is shown: the game waits under it";
    BackKey();
    RunFor(0.3f);
    EXPECT_FALSE(gm()->IsPause());
}

TEST_F(PopupTest, DecliningAQuestionAskedOverAPopupKeepsThatPopupCurrentAndTheGamePaused) {
    StartPlaying();
    std::vector<int> answers;
    ui()->OpenOption();
    ui()->OpenCheckShowAds(WordCode::CloudLoadQuestion, [&answers](int r) { answers.push_back(r); });
    TapObject("PopupCheckAds/OnClose");
    RunFor(0.3f);
    // The declined question answers 0 once and takes only itself away. The options beneath become
    // current again and keep the game paused.
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_TRUE(ui()->PopupOption->activeSelf());
    EXPECT_EQ(ui()->currentPopup(), ui()->PopupOption.get());
    EXPECT_TRUE(gm()->IsPause());
}

TEST_F(PopupTest, APopupOpenedAgainDuringItsCloseClipStaysShownAndCurrent) {
    StartPlaying();
    ui()->OpenExitPopup();
    BackKey();
    RunFor(0.05f);  // the clip is under way
    ui()->OpenExitPopup();
    // Longer than the 0.25 s in which a close normally finishes, so an end of the first close
    // still pending would have hidden the popup by now.
    RunFor(0.5f);
    EXPECT_TRUE(ui()->PopupExit->activeSelf());
    EXPECT_EQ(ui()->currentPopup(), ui()->PopupExit.get());
    EXPECT_TRUE(gm()->IsPause());
    // The close clip changes the scale, so reopening in the middle of it must undo what it had
    // done so far.
    EXPECT_FLOAT_EQ(ui()->PopupExit->transform()->localScale().x, 1.0f) << "back at full size";
    BackKey();  // and it still closes normally
    RunFor(0.25f);
    EXPECT_FALSE(ui()->PopupExit->activeSelf());
}

TEST_F(PopupTest, NewNinjaPopupPaysOneDiamondPerClosingHoweverItEnds) {
    StartPlaying();
    ui()->OpenNewNinjaInfo(4);
    // The amount shown must agree with the one diamond that closing pays.
    EXPECT_EQ(ui()->PopupNewNinja->transform()->Find("Panel/DiaCount")->gameObject()->GetComponent<engine::Text>()->text, "1");
    const int before = Diamonds();
    TapObject("PopupNewNinja/OnClose");
    // A second tap and the back key while the close clip plays.
    engine::GameObject* close = ui()->PopupNewNinja->transform()->Find("Panel/OnClose")->gameObject();
    // Invoking onClick skips the input system, so the handler runs even where a real tap would no
    // longer reach the control. The popup itself has to refuse the second payment.
    close->GetComponent<engine::Button>()->onClick.Invoke();
    BackKey();
    RunFor(0.3f);
    EXPECT_EQ(Diamonds(), before + 1);

    // Left alone it closes after 3, 2, 1, 0 and pays once, even with a tap as it ends.
    ui()->OpenNewNinjaInfo(5);
    // The text reaches 0 at 3 s and the popup stays a moment longer: still shown at 3.05 s,
    // closing by 3.15 s.
    RunFor(3.05f);
    EXPECT_TRUE(ui()->PopupNewNinja->activeSelf());
    RunFor(0.1f);  // ~3.15 s: closing
    close->GetComponent<engine::Button>()->onClick.Invoke();
    // Longer than a whole new countdown, so a timer left running would have paid again by now.
    RunFor(4.0f);
    EXPECT_FALSE(ui()->PopupNewNinja->activeSelf());
    // Two openings, two diamonds: one from the tapped close and one from the countdown.
    EXPECT_EQ(Diamonds(), before + 2);
}

TEST_F(PopupTest, QuestionShowsItsWordsAndAnswersOnce) {
    StartPlaying();
    std::vector<int> answers;
    auto record = [&answers](int r) { answers.push_back(r); };
    UI_PopupCheckShowAds* check = ui()->PopupCheckAds->GetComponent<UI_PopupCheckShowAds>();

    // Word 46 gets the load label, any other word the watch label; only 37 counts down.
    ui()->OpenCheckShowAds(WordCode::CloudLoadQuestion, record);
    EXPECT_EQ(check->desc->text, Word(WordCode::CloudLoadQuestion));
    EXPECT_EQ(check->Ok->text, Word(WordCode::LoadButton));
    EXPECT_FALSE(check->TimerObj->activeSelf());
    // OK tapped twice: one answer, 1.
    TapObject("PopupCheckAds/OnOk");
    // The tap has already answered and begun the close. This direct call stands for a second tap
    // and must not answer again.
    check->OnOk();
    RunFor(0.3f);
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_FALSE(gm()->IsPause());
    // Longer than the five-second countdown of word 37, so a timer started by mistake would have
    // added a 0.
    RunFor(6.0f);
    EXPECT_EQ(answers, std::vector<int>{1}) << "no countdown for word 46";

    // Word 37 declines by itself: 5, 4, 3, 2, 1, 0, then no at about 5.1 s.
    answers.clear();
    ui()->OpenCheckShowAds(WordCode::BossTimeQuestion, record);
    EXPECT_EQ(check->Ok->text, Word(WordCode::WatchVideoButton));
    EXPECT_TRUE(check->TimerObj->activeSelf());
    // The first reading is taken at once, before any time passes, so the list starts with the full
    // 5.
    std::vector<std::string> shown{check->Timer->text};
    for (int s = 1; s <= 5; ++s) {
        RunFor(1.0f);
        shown.push_back(check->Timer->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    // At 5 s the timer reads 0 but the answer has not gone out yet. The next 0.12 s passes the 5.1
    // s mark.
    EXPECT_TRUE(answers.empty());
    RunFor(0.12f);
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_FALSE(gm()->IsPause());

    // OK tapped just as the countdown ends: that one answer, and no self-answer after it.
    answers.clear();
    ui()->OpenCheckShowAds(WordCode::BossTimeQuestion, record);
    // 5.05 s lies between the 0 on the timer and the self-answer at about 5.1 s. The half second
    // after OnOk then runs past that mark to show that no 0 follows the 1.
    RunFor(5.05f);
    check->OnOk();
    RunFor(0.5f);
    EXPECT_EQ(answers, std::vector<int>{1});
}

TEST_F(PopupTest, ThiefPaysItsDiamondsOnlyAfterARewardedVideo) {
    StartPlaying();
    FakeVideo();
    const int before = Diamonds();
    ui()->OpenTheifReward(30);
    EXPECT_TRUE(ui()->IsOpenPopupThiefReward());
    EXPECT_EQ(ui()->PopupThiefReward->GetComponent<UI_PopupThief>()->RewardAmount->text, "30");
    // The first tap asks for the video. Until its result arrives, both a second tap and giving up
    // are ignored, so the offer cannot be paid twice or dropped under a running video.
    TapObject("PopupThiefReward/OnReward");
    TapObject("PopupThiefReward/OnReward");
    TapObject("PopupThiefReward/OnGiveup");
    EXPECT_EQ(videosAsked, 1) << "a second tap is ignored";
    // Past the five seconds after which an unanswered offer lapses.
    RunFor(7.0f);
    EXPECT_TRUE(ui()->PopupThiefReward->activeSelf()) << "the countdown does not close it under the video";
    EXPECT_EQ(Diamonds(), before);
    // The reward is paid inside the result callback, so the diamonds and the notice are checked
    // without running a frame.
    videoResult(1);
    EXPECT_EQ(Diamonds(), before + 30);
    EXPECT_TRUE(ui()->AdsReward->activeSelf());
    EXPECT_EQ(ui()->AdsReward->GetComponent<AdsRewardAlram>()->rewardAmount->text, "30");
    EXPECT_TRUE(ui()->AdsReward->GetComponent<AdsRewardAlram>()->IconDia->activeSelf());
    EXPECT_FALSE(ui()->AdsReward->GetComponent<AdsRewardAlram>()->IconGold->activeSelf());
    RunFor(0.3f);
    EXPECT_FALSE(ui()->IsOpenPopupThiefReward());
    EXPECT_FALSE(gm()->IsPause());
    // With the 0.3 s above this makes 1.6 s, just past the notice's 1.5 s.
    RunFor(1.3f);
    EXPECT_FALSE(ui()->AdsReward->activeSelf()) << "the notice goes after 1.5 s";
}

TEST_F(PopupTest, ThiefOfferLapsesAfterFiveSecondsOrAnUnpaidVideo) {
    StartPlaying();
    FakeVideo();
    const int before = Diamonds();
    ui()->OpenTheifReward(30);
    UI_PopupThief* thief = ui()->PopupThiefReward->GetComponent<UI_PopupThief>();
    std::vector<std::string> shown{thief->Timer->text};
    for (int s = 1; s <= 5; ++s) {
        RunFor(1.0f);
        shown.push_back(thief->Timer->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    EXPECT_EQ(ui()->currentPopup(), ui()->PopupThiefReward.get());
    // At about 5.12 s the offer has stopped being current, but its close clip still needs the next
    // wait to hide it.
    RunFor(0.12f);  // ~5.1 s
    EXPECT_FALSE(ui()->currentPopup());
    RunFor(0.25f);
    EXPECT_FALSE(ui()->IsOpenPopupThiefReward());
    EXPECT_FALSE(gm()->IsPause());

    ui()->OpenTheifReward(30);
    TapObject("PopupThiefReward/OnReward");
    // An unpaid video closes the offer without diamonds or notice. The count of one request
    // further down also shows that the lapsed offer asked for no video.
    videoResult(0);
    RunFor(0.3f);
    EXPECT_FALSE(ui()->IsOpenPopupThiefReward());
    EXPECT_EQ(Diamonds(), before);
    EXPECT_EQ(videosAsked, 1);
    EXPECT_FALSE(ui()->AdsReward->activeSelf());
}

TEST_F(PopupTest, EveryPopupsBlockerTakesATapMeantForTheHudUnderIt) {
    // With the developer entry on, which lies on the HUD like the rest.
    UI_PopupCheat::developerEntry = true;
    GameManager* game = StartPlaying();
    ASSERT_TRUE(ui()->Cheat->activeSelf());
    // A probe control in a screen corner, drawn under the popups: no panel covers it.
    int probed = 0;
    engine::Transform* canvas = ui()->PopupExit->transform()->parent();
    engine::Button* probe = content::ui::PushButton("Probe", canvas, {{0, 0}, {2, 2}, {20, 20}, {0, 0}}, "",
                                                    [&probed] { ++probed; });
    // Taking the upgrade popup's place among the siblings moves that popup one step later, so it
    // is drawn over the probe.
    probe->transform()->SetSiblingIndex(ui()->PopupUpgrade->transform()->GetSiblingIndex());
    std::vector<int> answers;
    std::vector<PopupCase> popups = AllPopups(answers);
    // These three open through OpenExtraPopup and are not in AllPopups, yet their blockers must
    // hold as well.
    popups.push_back({"PopupStats", &UIManager::PopupStats, [](UIManager* u) { u->OpenExtraPopup(u->PopupStats.get()); }});
    popups.push_back({"PopupExtras", &UIManager::PopupExtras, [](UIManager* u) { u->OpenExtraPopup(u->PopupExtras.get()); }});
    popups.push_back({"PopupAway", &UIManager::PopupAway, [](UIManager* u) { u->OpenExtraPopup(u->PopupAway.get()); }});
    for (const PopupCase& c : popups) {
        SCOPED_TRACE(c.name);
        engine::GameObject* popup = (ui()->*c.field).get();
        ASSERT_NE(popup, nullptr);
        c.open(ui());
        RunFrames(2);
        engine::Canvas::UpdateLayouts();
        // Read after the layout update, as the panel has only just been shown and its rectangle
        // decides which controls are tried.
        const engine::Rect panel =
            popup->transform()->Find("Panel")->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
        int tried = 0;
        for (const char* hud : {"Probe", "OnCreateNinja", "MenuButtons/OnUpgrade", "MenuButtons/OnShop", "OpenOption", "Cheat"}) {
            std::string error;
            engine::GameObject* target = app::FindByPath(hud, error);
            ASSERT_NE(target, nullptr) << hud << ": " << error;
            const std::optional<engine::Vector2> at = app::ScreenCentre(target);
            ASSERT_TRUE(at.has_value()) << hud;
            if (panel.Contains(*at)) continue;  // the panel lies over it: not the blocker's tap
            ++tried;
            // OnCreateNinja spends a seed when a tap reaches it, so an unchanged count shows that
            // the tap was stopped.
            const int seeds = game->GetSeedCount();
            TapObject(hud);
            EXPECT_EQ(game->GetSeedCount(), seeds) << hud;
            EXPECT_EQ(ui()->currentPopup(), popup) << hud << " opened a popup through the blocker";
        }
        // Without this check, a panel covering all six controls would skip every tap and the popup
        // would pass untested.
        EXPECT_GT(tried, 0) << "no control lies clear of the panel";
        EXPECT_EQ(probed, 0);
        ui()->ClosePopup(popup);
        RunFor(0.3f);
        ASSERT_FALSE(ui()->currentPopup());
    }
    // Turning the flag off does not take away the control already on the HUD: the tap on Cheat at
    // the end still opens its popup.
    UI_PopupCheat::developerEntry = false;
    // The same taps without a popup reach the HUD and the probe.
    const int seeds = game->GetSeedCount();
    TapObject("OnCreateNinja");
    EXPECT_EQ(game->GetSeedCount(), seeds - 1);
    TapObject("Probe");
    EXPECT_EQ(probed, 1);
    TapObject("Cheat");
    EXPECT_EQ(ui()->currentPopup(), ui()->PopupCheat.get());
}

TEST_F(PopupTest, BossBannerCountsDownShowsItsResultAndANewBossKeepsIt) {
    StartPlaying();
    ui()->StartBossMode(30);
    EXPECT_TRUE(Shown(ui()->Banner()->BossMode));
    EXPECT_TRUE(Shown(ui()->Banner()->BossModeAlaram));
    EXPECT_FALSE(Shown(ui()->Banner()->BossModeSuccess));
    EXPECT_FALSE(Shown(ui()->Banner()->BossModeFail));
    EXPECT_EQ(ui()->Banner()->BossModeTimer->text, "30");
    // The banner does not count by itself. Its text changes when SetBossModeTimer is called, which
    // is why it still reads 20 at the end of this test, 1.5 s after that boss began.
    ui()->SetBossModeTimer(12);
    EXPECT_EQ(ui()->Banner()->BossModeTimer->text, "12");

    for (bool success : {false, true}) {
        SCOPED_TRACE(success);
        // Starting again must clear the result of the round before, so that just one of the two
        // result objects shows.
        ui()->StartBossMode(30);
        ui()->EndBossMode(success);
        EXPECT_EQ(ui()->Banner()->BossModeTimer->text, "");
        EXPECT_FALSE(Shown(ui()->Banner()->BossModeAlaram));
        EXPECT_EQ(Shown(ui()->Banner()->BossModeSuccess), success);
        EXPECT_EQ(Shown(ui()->Banner()->BossModeFail), !success);
        // 1.9 s and then 2.1 s lie on either side of the 2 s for which a result stays up.
        RunFor(1.9f);
        EXPECT_TRUE(Shown(ui()->Banner()->BossMode));
        RunFor(0.2f);
        EXPECT_FALSE(Shown(ui()->Banner()->BossMode));
    }

    // A quick next boss: the last result's 2 s do not take its banner away.
    ui()->StartBossMode(30);
    ui()->EndBossMode(true);
    RunFor(1.0f);
    ui()->StartBossMode(20);
    // Now 2.5 s after the first boss's result. Had its 2 s hide still been pending, it would have
    // removed the second boss's banner.
    RunFor(1.5f);
    EXPECT_TRUE(Shown(ui()->Banner()->BossMode));
    EXPECT_TRUE(Shown(ui()->Banner()->BossModeAlaram));
    EXPECT_FALSE(Shown(ui()->Banner()->BossModeSuccess));
    EXPECT_EQ(ui()->Banner()->BossModeTimer->text, "20");
}

TEST_F(PopupTest, SkillTargetMarkerFollowsItsTargetAndStaysWhereItDied) {
    StartPlaying();
    engine::GameObject* enemy = engine::GameObject::Create("Target");
    // A bare object is enough, as the marker needs only a position to follow.
    enemy->transform()->SetPosition({2.5f, -1.0f, 0});
    ui()->SetSkillTarget(enemy);
    EXPECT_TRUE(ui()->SkillTargetUI->activeSelf());
    // SetSkillTarget places the marker at once; no frame has run yet.
    EXPECT_NEAR(ui()->SkillTargetUI->transform()->position().x, 2.5f, 1e-4);
    enemy->transform()->SetPosition({3.0f, 0.5f, 0});
    RunFrames(1);
    EXPECT_NEAR(ui()->SkillTargetUI->transform()->position().x, 3.0f, 1e-4);
    EXPECT_NEAR(ui()->SkillTargetUI->transform()->position().y, 0.5f, 1e-4);
    engine::GameObject::Destroy(enemy);
    // With the target gone the marker keeps its last position and stays visible. Only
    // SetSkillTarget(nullptr) hides it.
    RunFrames(2);
    EXPECT_TRUE(ui()->SkillTargetUI->activeSelf());
    EXPECT_NEAR(ui()->SkillTargetUI->transform()->position().x, 3.0f, 1e-4);
    ui()->SetSkillTarget(nullptr);
    EXPECT_FALSE(ui()->SkillTargetUI->activeSelf());
}

TEST_F(PopupTest, HpBarsComeFromThePoolFollowTheirEnemyAndGoBack) {
    LoadGame();
    UIManager* u = ui();
    // The first wave holds one bar an enemy.
    const int out = static_cast<int>(EnemyManager::instance()->Enemies().size());
    const int idle = u->hpUIPool->IdleCount();
    // The pool starts with ten bars, and each enemy of the loaded wave already holds one: with
    // three enemies, seven are idle.
    ASSERT_EQ(idle, 10 - out);
    engine::GameObject* bar = u->Link_HPUI(7, {2.0f, 1.5f, 0}, {1.6f, 1.3f, 0});
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_EQ(bar->transform()->parent(), u->HPUIParent->transform());
    EXPECT_NEAR(bar->transform()->position().x, 2.0f, 1e-4);
    EXPECT_NEAR(bar->transform()->position().y, 1.5f, 1e-4);
    EXPECT_FLOAT_EQ(bar->transform()->localScale().x, 1.6f);
    engine::Slider* slider = bar->GetComponentInChildren<engine::Slider>(true);
    ASSERT_NE(slider, nullptr);
    u->Update_HPUI(7, 0.25f);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // An id without a bar must be ignored, so an update that comes after the bar went back does no
    // harm.
    u->Update_HPUI(8, 0.5f);  // no bar: nothing
    u->UnLink_HPUI(7);
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_EQ(u->hpUIPool->IdleCount(), idle);
    u->UnLink_HPUI(7);  // twice: nothing

    u->Link_HPUI(101, {}, {1, 1, 0});  // ids clear of the wave's enemies
    u->Link_HPUI(102, {}, {1, 1, 0});
    u->Reset();
    EXPECT_TRUE(u->HPUIList.empty());
    // With three enemies, 3 + 2 bars come back and ten are new, which makes 15. The five that were
    // idle before Reset are not in the sum; with them it would be 20.
    EXPECT_EQ(u->hpUIPool->IdleCount(), 12 + out) << "ten new bars and every one that was out";
}

TEST_F(PopupTest, StateDocumentNamesTheArrowsOnShow) {
    StartPlaying();
    // Hidden first so that the list below holds only the arrows this test turns on.
    ui()->ShowTutorialArrow(TutorialStep::Stuff, false);
    for (int step : {TutorialStep::Upgrade, TutorialStep::Acc, TutorialStep::Fury, TutorialStep::StuffAcc})
        ui()->ShowTutorialArrow(step, true);
    EXPECT_EQ(content::GameSection()["arrows"], (std::vector<int>{2, 4, 5, 6}));
    // Taking away one arrow removes only its number, here 5, and the others keep their ascending
    // order.
    ui()->ShowTutorialArrow(TutorialStep::Fury, false);
    EXPECT_EQ(content::GameSection()["arrows"], (std::vector<int>{2, 4, 6}));
}
