// The screen overlay of the game scene: counters, the seed store, the title and loading overlays,
// HP bars of the enemies, the popups, alerts, the boss banner, the skill-target marker and the
// tutorial arrows. The popup stack (PopupStack), the boss banner (BossBanner), the tutorial
// arrows (TutorialArrows) and the rewarded-video flow (VideoFlow) are components of their own on
// this object; UIManager forwards to them. It is the view of the field (FieldView), the skills (SkillView) and the services
// (ServiceView).
//
// Popups stack: the one opened last is current, and closing it makes the one beneath current
// again. The game is paused exactly while a popup is shown (closing clips aside).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/FieldView.h"
#include "core/ObjectPool.h"
#include "core/Singleton.h"
#include "engine/widgets/UIImage.h"
#include "engine/widgets/UISlider.h"
#include "engine/widgets/UIText.h"
#include "services/ServiceView.h"
#include "skills/SkillView.h"
#include "ui/UIMiniButton.h"

class BossBanner;
class PopupStack;
class Button_ShopAds;
class TutorialArrows;
class SkillTargetUI;
class VideoFlow;
class UI_Popup;

class UIManager : public ComponentSingleton<UIManager>, public FieldView, public SkillView, public ServiceView {
public:
    // ---- scene objects (set by the scene builder) ----
    engine::Handle<engine::GameObject> Cheat;
    engine::Handle<engine::GameObject> Logo;
    engine::Handle<engine::Text> Gold;
    engine::Handle<engine::Text> Diamond;
    engine::Handle<engine::Text> Population;
    engine::Handle<engine::GameObject> UpgradeCount;
    engine::Handle<engine::Text> UpgradeCountText;
    engine::Handle<engine::GameObject> AchieveCount;
    engine::Handle<engine::Text> AchieveCountText;
    engine::Handle<engine::GameObject> NewBook;
    engine::Handle<engine::GameObject> HPUIParent;
    const engine::Template* HPUI = nullptr;
    engine::Handle<engine::Text> SeedLevel;
    engine::Handle<engine::Image> SeedImg;
    engine::Handle<engine::Text> SeedStep;
    engine::Handle<engine::Slider> SeedSlide;
    engine::Handle<engine::GameObject> SeedMax;
    // Menu buttons and the four skill buttons (skills 1 Rage, 2 Acc, 3 Focus, 4 SeedBoost).
    engine::Handle<UIMiniButton> Achieve;
    engine::Handle<UIMiniButton> Book;
    engine::Handle<UIMiniButton> Rage;
    engine::Handle<UIMiniButton> Acc;
    engine::Handle<UIMiniButton> Focus;
    engine::Handle<UIMiniButton> SeedBoost;
    engine::Handle<engine::GameObject> SkillSeedBoost;
    engine::Handle<engine::GameObject> Loading;
    engine::Handle<engine::Text> LoadingText;  // what the loading overlay says (a table error, when there is one)
    engine::Handle<engine::GameObject> AdsParent;

    // The alert.
    engine::Handle<engine::GameObject> Alert;
    engine::Handle<engine::Text> TextAlert;
    // The tutorial arrows, a component on this object (made on first use); the scene builder sets
    // its objects.
    TutorialArrows* Tutorial();

    // Popups, each an object with its UI_Popup component (set by the scene builder).
    engine::Handle<engine::GameObject> PopupUpgrade;
    engine::Handle<engine::GameObject> PopupAchieve;
    engine::Handle<engine::GameObject> PopupShop;
    engine::Handle<engine::GameObject> PopupBook;
    engine::Handle<engine::GameObject> PopupNewNinja;
    engine::Handle<engine::GameObject> PopupCheat;
    engine::Handle<engine::GameObject> PopupOption;
    engine::Handle<engine::GameObject> PopupThiefReward;
    engine::Handle<engine::GameObject> PopupExit;
    engine::Handle<engine::GameObject> PopupCheckAds;
    // The time-away, statistics and comfort-and-saves popups (ExtrasContent).
    engine::Handle<engine::GameObject> PopupAway;
    engine::Handle<engine::GameObject> PopupStats;
    engine::Handle<engine::GameObject> PopupExtras;
    // The popup stack, a component on this object (made on first use).
    PopupStack* Stack();
    // The rise-again popup (RiseContent).
    engine::Handle<engine::GameObject> PopupRise;
    // The popup the back key closes (the top of the shown popups), or none.
    engine::GameObject* currentPopup() const;

    // Marker over the focus skill's target (the object carries the SkillTargetUI component).
    engine::Handle<engine::GameObject> SkillTargetUI;

    // The boss banner, a component on this object (made on first use); the scene builder sets
    // its objects.
    BossBanner* Banner();

    // The short notice of what a rewarded video paid (carries AdsRewardAlram).
    engine::Handle<engine::GameObject> AdsReward;

    // ---- the two HUD ad buttons, each bound to one shop item (set by the menu content) ----
    engine::Handle<Button_ShopAds> Ads1;
    engine::Handle<Button_ShopAds> Ads2;
    // ---- end of the HUD ad buttons ----

    std::unique_ptr<ObjectPool> hpUIPool;
    std::map<int, engine::Handle<engine::GameObject>> HPUIList;

    // Creation: hides the cheat entry and the loading overlay, then Reset. Registration waits for
    // the first instance() call, which finds this component in the scene.
    void Awake() override;
    // The scene's HUD as the field's view (what FieldView::Current finds).
    static FieldView* FieldViewOfScene();
    // The scene's HUD as the skills' view (what SkillView::Current finds).
    static SkillView* SkillViewOfScene();
    // The scene's HUD as the services' view (what ServiceView::Current finds), and the HUD only
    // when one is in the scene (ServiceView::IfPresent).
    static ServiceView* ServiceViewOfScene();
    static ServiceView* ServiceViewIfPresent();

    // The whole overlay back to its first state.
    void Reset();
    // Reset, then the popup lists, the ad buttons and the saved field rotation.
    void Init() override;
    // Asks the upgrade and achievement popups to publish their badge counts.
    void ShowToolTip() override;
    // Shows the title overlay.
    void GameStartReady() override;
    // The title overlay's tap: starts play once the controller is ready.
    void GameStart();

    // Takes an HP bar for an enemy, shows and places it.
    engine::GameObject* Link_HPUI(int enemyIdx, engine::Vector3 pos, engine::Vector3 scale) override;
    void UnLink_HPUI(int enemyIdx) override;
    void Update_HPUI(int enemyIdx, float hp) override;

    void Set_SeedGauge(float value) override;
    void Set_SeedLv(int lv) override;
    void Set_SeedStep(int current, int max) override;
    void SetGold(int count);
    void SetDiamond(int count);
    void SetPopulation(int current, int max) override;
    void SetPopulationAlert() override;
    void SetSeedBoostEnable(bool enable) override;

    // Upgrade badge; a positive count shows the upgrade arrow while that tutorial step is open.
    void SetUpgradeEnableCount(int count);
    // Achievement badge, shown exactly when count > 0.
    void SetAchieveEnableCount(int count);
    // Recounts the affordable upgrades, updates the badge and every upgrade row (after every gain).
    void SetUpgradeEnableRefresh();
    // Recounts the claimable achievements from the tables and the saved records.
    void SetAchieveEnableRefresh();
    // Claimable achievement kinds: level below the kind's row count and record at the level's goal.
    static int CountAchieveEnable();

    // Skill buttons: use the skill and close its tutorial step (whether or not it could be used).
    void OnRage();
    void OnAcc();
    void OnSeedAcc();
    // The focus button does nothing.
    void OnFocus();
    // The button of skill 1..4 shows `time` / `level`; other numbers are ignored.
    void SetSkillTime(int skillType, int time) override;
    // The button of skill 1..4, or none.
    UIMiniButton* SkillButton(int skillType) override;
    void SetSkillLevel(int skillType, int level);
    // Mirrors the ad-button strip.
    void Rotate() override;
    void ShowLoadingUI(bool show) override;
    // Keeps the loading overlay up with the reason the game cannot start.
    void ShowLoadingError(const std::string& text) override;

    // The create button: click sound, then the controller's UseSeed.
    void OnCreateNinja();

    // A short text in the middle of the screen: shown 0.1 s after the call, hidden 1.6 s after it.
    void ShowAlert(const std::string& msg) override;
    // The word in the player's language; nothing when the table lacks it.
    void ShowAlert(int wordCode) override;
    engine::Routine HideAlert(std::string msg, int fontSize = -1);
    // Forwards to Tutorial().
    void ShowTutorialArrow(int type, bool active) override;
    engine::Routine HideObject(engine::Handle<engine::GameObject> obj, float time);
    // Numbers of the arrows on show, for the state document.
    std::vector<int> ShownArrows();
    // The alert text on show, or "".
    std::string AlertText() const;

    // ---- popups: openers (each shows its popup, pauses the game and makes it current) ----
    // HUD buttons; these four act only while play runs.
    void OnUpgrade();
    void OnShop();
    void OnBook();
    void OnAchieve();
    // HUD option button; only while play runs.
    void OpenOption();
    // A popup outside the ten above (time away, statistics, comfort and saves): shown, made
    // current, the game paused; its own code fills it.
    UI_Popup* OpenExtraPopup(engine::GameObject* popup);
    // The hidden developer entry.
    void OpenCheat();
    // The achievement popup's control: the game service's achievement screen.
    void OpenGooglePlayAchieve();
    // A fusion reached a new highest ninja level.
    void OpenNewNinjaInfo(int ninjaLevel) override;
    // A caught thief offers `reward` diamonds for a video.
    void OpenTheifReward(int reward) override;
    // The back key with no popup open.
    void OpenExitPopup();
    // Yes/no question with message word `type`; callback gets 1 for yes, 0 for no, once.
    void OpenCheckShowAds(int type, std::function<void(int)> callback) override;

    // The back key: the game service's screen takes it first, then the current popup; with
    // neither, the exit popup.
    void OnBackKey() override;

    // ---- popups: closing ----
    // Takes the popup off the stack (the one beneath becomes current), plays the close clip and
    // hides the popup when it ends; the game resumes when no popup is left shown.
    void ClosePopup(engine::GameObject* popup);
    // The current popup's own OnClose; false when none is current.
    bool ClosePopup() override;
    // Every popup hidden at once and none current (a load replaces the game under them).
    void HideAllPopups() override;
    // The texts code wrote in the popups and the inline-worded labels, in the language now saved.
    void Relabel();
    // The book popup's OnClose.
    void CloseBookPopup();
    // Whether the thief-reward popup is shown.
    bool IsOpenPopupThiefReward() override;
    // Whether a popup is current.
    bool HasCurrentPopup() const override;
    // Whether a popup is on screen: current, beneath the current one, or playing its close clip.
    bool AnyPopupOnScreen();
    // The UI_Popup on a popup object, or none.
    static UI_Popup* PopupOf(engine::GameObject* popup);

    // ---- boss banner (forwards to Banner()) ----
    void StartBossMode(int time) override;
    void SetBossModeTimer(int time) override;
    void EndBossMode(bool success) override;

    // Marker over the focus skill's target; nullptr hides it.
    void SetSkillTarget(engine::GameObject* target) override;
    // Whether the marker is on show.
    bool IsSkillTargetShown() const override;

    // The reward notice: icon of resType (1 diamond, 2 gold) and the amount, for 1.5 s.
    void ShowAdsRewardUI(int resType, int res);

    // ---- rewarded video (forwards to Video()) ----
    // The video flow, a component on this object (made on first use).
    VideoFlow* Video();
    void StartVideo(std::function<void(int)> result);
    bool IsVideoInFlight() const override;

private:
    // Every label on the ad strip turned to read forwards, however the strip is flipped.
    void FaceAdLabelsForward();
    // Each mini button's press handler (Reset step 4).
    void RegisterButtonCallbacks();
    // The ten popups, in field order.
    std::array<engine::Handle<engine::GameObject>*, 10> Popups();
    // The ten and the three of the additions.
    std::array<engine::Handle<engine::GameObject>*, 14> AllPopups();
    // A HUD menu button's popup, only while play runs: the click, shown, `fill` (when given), then
    // current. False when play does not run or the scene has no such popup.
    bool OpenMenu(engine::GameObject* popup, const std::function<void(UI_Popup*)>& fill = {});
};
