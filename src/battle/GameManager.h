// The controller of the game scene: brings it up from the tables and the saved progress, runs the
// ready and start sequences, keeps the game clock and the pause, owns the ninjas on the field and
// the values that bought upgrades produce.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "data/GameData.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "save/SaveCodec.h"
#include "skills/SkillField.h"

class Ninja;

class GameManager : public ComponentSingleton<GameManager>, public SkillField {
public:
    // Battle timers (seed generator, attack clocks) resume this often and read the game clock.
    static constexpr float kBattleStep = 0.0166666f;

    // The values the game scene provides when it is built.
    struct SceneValues {
        const engine::Template* Ninja = nullptr;        // every ninja is cloned from it
        engine::Handle<engine::GameObject> PlayerObject;  // mirrored by the field rotation
        engine::Handle<engine::GameObject> UI_HP;         // layer of the enemy HP bars, mirrored with it
        int SeedCreateTime = 10;                        // seconds of generator time per seed
        int DefaultSeedCount = 5;                       // seed store capacity when saved data are applied
        const engine::Template* Theif = nullptr;        // the thief enemy
        std::vector<int> ThiefTime;                     // seconds before the 1st, 2nd, ... thief; the last repeats
        int StartTheifBossLevel = 3;                    // lowest enemy level with thieves
        int BossBonusTime = 0;                          // seconds granted by the boss video bonus
    };
    // The scene builder hands over the scene's values once, before the first frame.
    void SetScene(SceneValues values) { scene = std::move(values); }
    const SceneValues& GetScene() const { return scene; }

    int GetScreenMode() const { return screenMode; }
    int GetSeedCount() const { return currentSeedCount; }
    int GetMaxSeedCount() const { return maxSeedCount; }
    // Seeds the store can still take.
    int GetSeedRoom() const { return std::max(0, maxSeedCount - currentSeedCount); }
    int GetSeedLevel() const { return seedLevel; }
    // Generator seconds per seed: the running generator's, else the scene's.
    float GetSecondsPerSeed() const {
        return CreateSeedTime > 0 ? CreateSeedTime : static_cast<float>(scene.SeedCreateTime);
    }
    // The field's population limit.
    int GetNinjaPopMax() const { return ninjaPopMax; }
    // The ninjas on the field, in the order they came.
    const std::vector<engine::Handle<engine::GameObject>>& GetNinjaList() const { return NinjaList; }
    // The ninja a drag has picked up (none when nothing is held).
    void SetSelectObject(engine::GameObject* ninja) { currentSelectObject = ninja; }
    engine::GameObject* GetCurrentSelectObject() const { return currentSelectObject.get(); }
    // The id the next new ninja receives.
    int GetNinjaCreateIndex() const { return ninjaCreateIndex; }
    // The generator's speed factor: 1, or the seed boost's while that skill runs.
    float GetSeedBoost() const { return CreateSeedBoost; }
    int GetCriticalLevel() const { return criticalLevel; }
    int GetAttackSpeedLevel() const { return attackSpeedLevel; }
    int GetAttackUpLevel() const { return attackUpLevel; }
    int GetSeedBoostLevel() const { return seedBoostLevel; }
    int GetBossTimeLevel() const { return bossTimeLevel; }
    bool IsSeedGeneratorRunning() const { return static_cast<bool>(seedRoutine); }
    bool IsThiefTimerRunning() const { return static_cast<bool>(thiefRoutine); }
    bool IsBossCountdownRunning() const { return static_cast<bool>(bossModeRoutine); }
    int GetNinjaCount() const { return static_cast<int>(NinjaList.size()); }
    // The ninjas on the field that a purchase or the book granted (or a load brought past the
    // limit): the population limit does not count them.
    int GetGrantedNinjaCount() const;
    bool IsGameStarted() const override { return GameStarted; }
    bool IsGameReady() const { return GameReady; }
    bool IsPause() const override { return pause; }
    int GetGoldBonus() const { return goldGetAdd; }
    int GetDiaBonus() const { return diamondGetAdd; }

    // Creation: clears the clock, asks for the tables with InitGame as their finish, keeps the screen on.
    void Awake() override;
    // The scene's controller as the skills' field (what SkillField::Current finds).
    static SkillField* SkillFieldOfScene();
    // Every frame: the game clock; the back key closes the open popup or opens the exit popup
    // (nothing while a rewarded video is on its way or on show).
    void Update() override;

    // Once every table is filed: reads and applies the saved progress, then the ready sequence.
    void InitGame();
    // Applies the saved progress (also after a cloud load).
    void SetGameData();
    // 0.1 s, title, 1.5 s, then the saved field is shown and the start control may start play.
    engine::Routine StartGameReady();
    // The start control: play begins 1 s later.
    void GameStart();
    engine::Routine StartGame();
    // Rebuilds the field from the saved data GameConfig now holds (after a cloud load).
    void ReInitGame();
    engine::Routine ReInitGame2();
    // Holds the field still before loaded progress replaces the saved one: play stops, every popup
    // goes, no shuriken flies and the boss countdown, seed generator and thief timer are stopped,
    // so nothing of the old field is saved over the loaded progress.
    void HoldForLoad();
    // The global pause: the controller, every ninja and every flying shuriken.
    void SetGamePause(bool value);
    float GetGameTime() const override { return gameTime; }
    // Index of the player's language (0 Korean, 1 English).
    int GetLaunguageType() const;
    // A skill starts (true) or ends (false).
    void SkillUse(int skillType, bool enable) override;

    // Upgrade setters: the purchase saves the level first, then calls the setter of its kind.
    void SetSeedLv(int level);
    void SetSeedTimeLv(int level);
    void SetSeedMaxAmount(int level);
    void SetNinjaMaxCount(int level);
    void SetNinjaCritical(int level);
    void SetNinjaAttackSpeed(int level);
    void SetNinjaAttackUp(int level);
    void SetGoldReward(int level);
    void SetDiamondGet(int level);
    void SetSeedBoostLv(int level);
    void SetBossTimeLevel(int level);

    // ---- field orientation (GameManagerField.cpp) ----
    // At start-up: enters the mirrored field when -1 is saved.
    void SetInitRotate();
    // The rotate control: mirrors the field and saves the new orientation.
    void SetNinjaRotate();
    // World position the fusion tutorial arrow points at (type 0 or 1: the two ninjas to fuse).
    engine::Vector3 GetNinjaPos(int type);

    // ---- seeds and ninja creation (GameManagerSeeds.cpp) ----
    engine::Routine RunCreateSeed();
    // Up to `count` seeds into the store, as many as it has room for: shown and saved. Returns
    // how many went in.
    int AddSeeds(int count);
    void UseSeed();
    void CreateSeed();
    void CreateSeedForBuy(int lv);
    engine::Routine CreateSeedForBuyStart(int lv);
    void LoadNinja();
    // The kinds of CreateNinja.
    static constexpr int kCreateLoad = 0;   // a saved ninja, placed at its saved spot, already hatched
    static constexpr int kCreateHatch = 1;  // a seed of a level drawn from the seed level's odds
    static constexpr int kCreateGrant = 2;  // a seed of a given level (a purchase)
    // ::Ninja: the field named Ninja (the template) hides the class inside GameManager.
    ::Ninja* CreateNinja(int id, const SaveCodec::SavedNinja* record, int createType, engine::Vector3 pos);
    void AddNinja(engine::GameObject* ninja);
    void RemoveNinja(engine::GameObject* ninja);
    int GetCreateNinjaLevel();

    // ---- touch handling (GameManagerTouch.cpp) ----
    // The hatched ninja under a world point, or none.
    engine::GameObject* GetSelectObject(engine::Vector2 worldPos);
    // Touch handling of the first pointer (screen pixels, origin bottom-left): pick, drag, drop and fuse.
    void TouchDown(engine::Vector2 screenPos);
    void TouchMove(engine::Vector2 screenPos);
    void TouchUp(engine::Vector2 screenPos);

    // ---- boss mode and thief raids (GameManagerBoss.cpp) ----
    // What one boss countdown keeps; the video offer's callbacks change it between two ticks.
    struct BossCountdown {
        int totalTime = 0;      // the seconds shown
        float currentTime = 0;  // the seconds left, plus one
        bool checkAds = false;  // the video offer has been made
        bool videoAsked = false;  // its video is on its way or on show: the countdown waits
    };
    // The running boss countdown, or none.
    const BossCountdown* GetBossCountdown() const { return bossCountdown.get(); }

    // The boss comes out (once the thief reward popup is gone), then its countdown runs on
    // unpaused game time; the first time-out offers a video for BossBonusTime more seconds.
    engine::Routine StartBossMode2(int totalTime);
    // Starts StartBossMode2(time) and keeps its handle.
    void StartBossMode(int time);
    // The end of boss mode: stops the countdown; a failure removes the boss and restarts the wave.
    void EndBossMode(bool success);
    // Thieves come on their timer while a rewarded video is ready (from StartTheifBossLevel on).
    engine::Routine RunThief();
    // One seed generator and one thief timer at a time: each start stops the running one first.
    void StartSeedGenerator();
    void StartThiefTimer();

    // Developer commands of the cheat popup; neither is saved.
    void CheatNinjaMaxCount();
    void CheatNinjaSeed();

    // ---- test-only setters: state that no operation of play sets directly ----
    void SetSeedCountForTest(int count) { currentSeedCount = count; }
    void SetScreenModeForTest(int mode) { screenMode = mode; }
    void SetNinjaCreateIndexForTest(int index) { ninjaCreateIndex = index; }
    void SetRewardBonusForTest(int gold, int diamond) {
        goldGetAdd = gold;
        diamondGetAdd = diamond;
    }

private:
    SceneValues scene;

    // ---- state ----
    int screenMode = 1;
    int ninjaCreateIndex = 1;
    engine::Handle<engine::GameObject> currentSelectObject;
    int currentSeedCount = 0;
    float CreateSeedTime = 0;
    float CreateSeedBoost = 0;
    int seedLevel = 0;
    int seedTimeLevel = 0;  // never set or read
    int maxSeedCount = 0;
    int ninjaPopMax = 0;
    int criticalLevel = 0;
    int attackSpeedLevel = 0;
    int goldGetLevel = 0;
    int diamondGetLevel = 0;
    int seedBoostLevel = 0;
    int attackUpLevel = 0;
    int bossTimeLevel = 0;
    std::vector<engine::Handle<engine::GameObject>> NinjaList;
    std::set<int> grantedIds;  // ids of the granted ninjas (GetGrantedNinjaCount)
    bool GameStarted = false;
    bool GameReady = false;
    bool pause = true;
    int goldGetAdd = 0;
    int diamondGetAdd = 0;
    engine::RoutineHandle bossModeRoutine;
    float gameTime = 0;      // the game clock as handed out: seconds since the scene started
    double gameClock = 0;    // the same, summed in double: a float sum rounds every frame time after hours
    engine::RoutineHandle seedRoutine;
    engine::RoutineHandle thiefRoutine;
    std::shared_ptr<BossCountdown> bossCountdown;

    // Stops the boss countdown, the seed generator and the thief timer, whichever run.
    void StopTimedRoutines();
    // The kind's row at that level; a missing one is a data error of the tables, logged.
    static const UpgradeData* UpgradeRow(UpgradeDef kind, int level);
    // Value and Value2 of that row (0 when the row is missing).
    static float UpgradeValue(UpgradeDef kind, int level);
    static float UpgradeValue2(UpgradeDef kind, int level);
};
