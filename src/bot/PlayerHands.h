// What a player sees of the game scene and the controls a player works, for the bot. Every action
// goes through the handler the screen control calls (the create button, a drop on the field, an
// upgrade row's buy button, a skill button, a popup's answer), so the bot plays by the game's rules
// and pays the game's prices; nothing here sets a value behind the game's back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/GameData.h"

namespace bot {

// One upgrade a player could buy next.
struct UpgradeOffer {
    UpgradeDef kind{};
    int level = 0;         // the level the purchase reaches
    int priceType = 0;     // 1 diamonds, 2 gold
    int price = 0;
    float valueNow = 0;    // Value of the current row
    float valueNext = 0;   // Value of the next row
    bool affordable = false;
};

// A shop row or a HUD ad button as the player sees it.
struct ShopOffer {
    int id = 0;          // the shop record's Idx
    int index = 0;       // which HUD ad button (0, 1); the row's place for the shop
    int priceType = 0;   // 1 diamonds, 2 gold, 11 a video
    int price = 0;
    int grantType = 0;   // what it gives: 1 diamonds, 2 gold
    int amount = 0;
    bool ready = false;  // buyable now (no cool-down running)
};

// An enemy on the field, by the picture it wears.
struct EnemyLook {
    std::string prefab;
    int level = 0;
    bool boss = false;
};

// A boss fight as the banner and the HP bar show it.
struct BossView {
    float hp = 0, maxHp = 0;
    int secondsLeft = 0;
    int totalSeconds = 0;  // the countdown it started with (boss time and the bought extra)
};

class PlayerHands {
public:
    // ---- what is on screen ----
    bool GameReady() const;
    bool GameStarted() const;
    // Some popup is up (the game is paused behind it).
    bool AnyPopup() const;
    bool QuestionOpen() const;    // the yes/no video question
    bool ThiefOfferOpen() const;  // a caught thief's reward
    bool NewNinjaOpen() const;    // the new-ninja picture
    bool VideoPlaying() const;
    bool VideoReady() const;
    int Gold() const;
    int Diamonds() const;
    int Seeds() const;
    int Ninjas() const;
    int PopulationLimit() const;
    int EnemyLevel() const;
    bool BossMode() const;
    std::optional<BossView> Boss() const;
    // Levels of the hatched ninjas, highest first.
    std::vector<int> HatchedLevels() const;
    int HighestNinjaLevel() const;
    // Damage per second the hatched ninjas throw, skills aside, crits at their mean.
    double FieldPower() const;
    // The highest level with two hatched ninjas that can still fuse, or 0.
    int BestFusableLevel() const;
    // The next level of every kind the upgrade list offers (maxed kinds left out).
    std::vector<UpgradeOffer> UpgradeOffers() const;
    // Any upgrade kind not yet at its last level, priced in `priceType`.
    bool UpgradeLeft(int priceType) const;
    // Skill 1..4 can be pressed now: idle, not cooling down, and its price is in the wallet
    // (a video price counts as affordable while a video is ready).
    bool SkillReady(int skillType) const;
    // Achievement kinds whose claim button is up.
    int ClaimableAchievements() const;
    // The percent more gold a kill pays.
    int GoldBonus() const;
    // The shop's rows and the HUD's two ad buttons.
    std::vector<ShopOffer> ShopOffers() const;
    std::vector<ShopOffer> AdButtons() const;
    // The enemies on the field now.
    std::vector<EnemyLook> EnemiesShown() const;

    // ---- controls ----
    void TapStart();
    bool PlantSeed();
    // Drags one ninja of `level` onto another of that level; true when they fused.
    bool FusePair(int level);
    bool BuyUpgrade(UpgradeDef kind);
    void PressSkill(int skillType);
    // Claims every achievement whose button is up; returns how many.
    int ClaimAchievements();
    void AnswerQuestion(bool yes);
    void WatchThiefVideo();
    void GiveUpThief();
    // A shop row's buy button; true when it was paid.
    bool BuyShopItem(int id);
    // A HUD ad button (its question follows).
    void TapAdButton(int index);
    void CloseNewNinja();
};

}  // namespace bot
