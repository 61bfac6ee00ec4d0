// Word codes of the language table (Table_Language.csv, column ID). UI code names texts through
// these constants; the table holds each word in Korean and English. Codes below 100 are the
// alerts and questions the game logic raises; 100 and up are the labels of the game scene.
// Adding a code here without a table row fails the data tests.
#pragma once

namespace WordCode {

// ---- alerts and questions raised by the game ----
inline constexpr int FieldFull = 18;           // create tapped with the field at its ninja limit
inline constexpr int WatchVideoButton = 19;    // confirm label of the yes/no popup (all but 46)
inline constexpr int NoSeeds = 21;             // create tapped with an empty seed store
inline constexpr int PaymentFailed = 22;       // not enough currency, or the video did not pay
inline constexpr int RewardClaimed = 23;       // an achievement reward was claimed
inline constexpr int Done = 25;                // a shop item bought; also a cloud save that worked
inline constexpr int UpgradeDone = 26;         // an upgrade level bought
inline constexpr int NoVideo = 32;             // no rewarded video could be shown
inline constexpr int SkillVideoQuestion = 33;  // asked before a skill priced with a video
inline constexpr int BossTimeQuestion = 37;    // boss countdown ran out: watch for more time?
inline constexpr int CloudLoadQuestion = 46;   // replace the progress with the cloud save?
inline constexpr int LoadButton = 47;          // confirm label of the yes/no popup for 46
inline constexpr int SignInForAchievements = 48;  // "All achievements" tapped while signed out

// ---- title and loading ----
inline constexpr int GameTitle = 100;
inline constexpr int TapToStart = 101;
inline constexpr int Loading = 102;
inline constexpr int LoadingFailed = 103;  // shown above DataManager::LastError() text

// ---- HUD buttons and counters ----
inline constexpr int ButtonCreate = 110;
inline constexpr int ButtonUpgrade = 111;
inline constexpr int ButtonShop = 112;
inline constexpr int ButtonBook = 113;
inline constexpr int ButtonAchieve = 114;
inline constexpr int ButtonOption = 115;
inline constexpr int SkillRage = 116;
inline constexpr int SkillAcc = 117;
inline constexpr int SkillFocus = 118;
inline constexpr int SkillSeedBoost = 119;
inline constexpr int CounterGold = 120;
inline constexpr int CounterDiamond = 121;
inline constexpr int CounterPopulation = 122;
inline constexpr int CounterSeeds = 123;
inline constexpr int CounterSeedLevel = 124;
inline constexpr int SeedStoreFull = 125;
inline constexpr int SeedBoostRunning = 126;
inline constexpr int HudStage = 127;             // "Stage" before the enemy level, under the top bar

// ---- popup titles and messages ----
inline constexpr int PopupUpgradeTitle = 130;
inline constexpr int PopupShopTitle = 131;
inline constexpr int PopupBookTitle = 132;
inline constexpr int PopupAchieveTitle = 133;
inline constexpr int PopupOptionTitle = 134;
inline constexpr int PopupExitTitle = 135;
inline constexpr int PopupExitMessage = 136;
inline constexpr int PopupThiefTitle = 137;
inline constexpr int PopupThiefMessage = 138;
inline constexpr int PopupNewNinjaTitle = 139;
inline constexpr int PopupNewNinjaReward = 140;
inline constexpr int PopupConfirmTitle = 141;
inline constexpr int PopupCheatTitle = 142;
inline constexpr int AdsDiamondQuestion = 143;  // LocaCode of the HUD ad button for diamonds
inline constexpr int AdsGoldQuestion = 144;     // LocaCode of the HUD ad button for gold
inline constexpr int AdsRewardTitle = 145;

// ---- common buttons ----
inline constexpr int ButtonClose = 150;
inline constexpr int ButtonOk = 151;
inline constexpr int ButtonCancel = 152;
inline constexpr int ButtonBuy = 153;
inline constexpr int ButtonClaim = 154;
inline constexpr int ButtonQuit = 155;
inline constexpr int ButtonGiveUp = 156;
inline constexpr int ButtonWatchVideo = 157;
inline constexpr int ButtonStay = 158;

// ---- book, upgrade and achievement rows ----
inline constexpr int TabNinja = 160;
inline constexpr int TabEnemy = 161;
inline constexpr int BookUnknown = 162;
inline constexpr int MaxLevel = 163;
inline constexpr int LevelPrefix = 164;
inline constexpr int Current = 165;
inline constexpr int Next = 166;
inline constexpr int Completed = 167;
inline constexpr int ShopGivesDiamonds = 168;  // what a shop row gives: "{0}" is the amount
inline constexpr int ShopGivesGold = 169;
inline constexpr int ShopGivesNothing = 204;   // the cheer row: a video that pays nothing

// ---- options ----
inline constexpr int OptionRotate = 170;
inline constexpr int OptionSound = 171;
inline constexpr int OptionLanguage = 172;
inline constexpr int OptionSignIn = 173;
inline constexpr int OptionSignOut = 174;
inline constexpr int OptionCloudSave = 175;
inline constexpr int OptionCloudLoad = 176;
inline constexpr int LanguageKorean = 177;  // drop-down entry 0
inline constexpr int LanguageEnglish = 178;  // drop-down entry 1
inline constexpr int OptionAccount = 179;
inline constexpr int OptionPlayer = 200;         // caption of the signed-in player's name
inline constexpr int OptionRestoreBackup = 201;  // puts back the progress of before the last cloud load
inline constexpr int OptionSignedIn = 202;       // marker of the signed-in account
inline constexpr int ButtonServiceAchievements = 203;  // the game service's achievement screen

// ---- boss banner ----
inline constexpr int BossAppears = 180;
inline constexpr int BossDefeated = 181;
inline constexpr int BossFailed = 182;

// ---- tutorial hints, one per arrow (1..7) ----
inline constexpr int TutorialCreate = 191;
inline constexpr int TutorialUpgrade = 192;
inline constexpr int TutorialBoss = 193;
inline constexpr int TutorialAcc = 194;
inline constexpr int TutorialRage = 195;
inline constexpr int TutorialSeedBoost = 196;
inline constexpr int TutorialFusion = 197;

// Every code above, for the data tests and for tools.
inline constexpr int kAll[] = {
    FieldFull, WatchVideoButton, NoSeeds, PaymentFailed, RewardClaimed, Done, UpgradeDone, NoVideo,
    SkillVideoQuestion, BossTimeQuestion, CloudLoadQuestion, LoadButton, SignInForAchievements,
    GameTitle, TapToStart, Loading, LoadingFailed,
    ButtonCreate, ButtonUpgrade, ButtonShop, ButtonBook, ButtonAchieve, ButtonOption,
    SkillRage, SkillAcc, SkillFocus, SkillSeedBoost,
    CounterGold, CounterDiamond, CounterPopulation, CounterSeeds, CounterSeedLevel, SeedStoreFull, SeedBoostRunning, HudStage,
    PopupUpgradeTitle, PopupShopTitle, PopupBookTitle, PopupAchieveTitle, PopupOptionTitle, PopupExitTitle,
    PopupExitMessage, PopupThiefTitle, PopupThiefMessage, PopupNewNinjaTitle, PopupNewNinjaReward,
    PopupConfirmTitle, PopupCheatTitle, AdsDiamondQuestion, AdsGoldQuestion, AdsRewardTitle,
    ButtonClose, ButtonOk, ButtonCancel, ButtonBuy, ButtonClaim, ButtonQuit, ButtonGiveUp, ButtonWatchVideo,
    ButtonStay,
    TabNinja, TabEnemy, BookUnknown, MaxLevel, LevelPrefix, Current, Next, Completed, ShopGivesDiamonds, ShopGivesGold,
    ShopGivesNothing,
    OptionRotate, OptionSound, OptionLanguage, OptionSignIn, OptionSignOut, OptionCloudSave, OptionCloudLoad,
    LanguageKorean, LanguageEnglish, OptionAccount,
    OptionPlayer, OptionRestoreBackup, OptionSignedIn, ButtonServiceAchievements,
    BossAppears, BossDefeated, BossFailed,
    TutorialCreate, TutorialUpgrade, TutorialBoss, TutorialAcc, TutorialRage, TutorialSeedBoost, TutorialFusion,
};

}  // namespace WordCode
