#pragma once
// The player's progress on the device: an in-memory copy of everything saved, read from the
// preference store once when the game scene starts (LoadGameInfo), and kept in step with it by the
// save operations, each of which writes its key and flushes the store before it returns.
//
// The store must be open (engine::PlayerPrefs::Open) before LoadGameInfo or any save; a flush that
// fails is logged and the change stays pending in the store until its next successful save.
//
// Damaged values (a list entry cut short, a non-number, a number out of range, a key of the wrong
// kind) are logged with the key and the entry and skipped one by one; the good entries are kept and
// the stored text stays as it is until the game next saves that key.
//
// Save operations refuse, with a log line and no write, what the loader would drop on the next
// start: kinds out of range, levels below 1, negative records, ninja ids or levels below 1 or
// positions that are not finite, orientations other than 1 and -1, languages other than 0 and 1.
// Running totals of achievement records stop at INT32_MAX instead of wrapping.
//
// While a load is being applied (BeginLoad to EndLoad: from the player's yes to the rebuild taking
// the loaded copy) the old field, wallet and popups are still about; every save of the progress
// is refused then (one log line per key), so that nothing of theirs lands on the loaded progress.
// The device's own settings (orientation, sound, language, first-game and play time) still save.
//
// Kinds are the plain numbers of the game tables: upgrade kinds 1..13, achievement kinds 1..10.
// A saved level above the last table row of its kind reads as that row's level (the stored text
// keeps it), so every lookup at a level read here finds a row once the tables are loaded.

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "core/Singleton.h"
#include "save/SaveCodec.h"
#include "save/ShadowMarks.h"

class GameConfig : public Singleton<GameConfig> {
public:
    using ninjaInfo = SaveCodec::SavedNinja;

    // What the store needs from the game scene, plugged in by it. Each may be left unset:
    // defaultSeedCount then reads as kFallbackDefaultSeedCount, the badge refresh is skipped, a
    // document's number of ninjas goes unchecked.
    struct Hooks {
        std::function<int()> defaultSeedCount;        // the game controller's DefaultSeedCount
        std::function<void()> onAchieveEnableRefresh; // the HUD recounts its claimable-achievement badge
        std::function<int()> ninjaCells;              // the field's ninja cells: the most ninjas a document may hold
        std::function<void(const std::string&)> tellPlayer;  // shows the player a notice of the store
    };
    static constexpr int kFallbackDefaultSeedCount = 5;

    // Made by Singleton::instance(); tests drop it with ResetInstanceForTests().
    GameConfig() = default;

    // Replaces the scene hooks.
    void SetHooks(Hooks hooks);

    // When the store was found damaged and set aside at its open (engine::PlayerPrefs), applies
    // the newest backup that passes the document's checks, and tells the player what happened and
    // from when the progress comes (or that no backup could be restored). Once per open; the game
    // calls it before LoadGameInfo, once the tables are loaded.
    void RecoverSetAsideStore();
    // Reads every key into the copy, in the fixed order of the save format; sets the master volume.
    void LoadGameInfo();
    // Same as LoadGameInfo.
    void Load();

    // The copy, as last loaded or saved.
    int SeedCount() const { return seedCount; }
    int Gold() const { return gold; }
    int Diamond() const { return diamond; }
    // The highest ninja level reached: of this run's field, or of the runs before a rise (the book).
    int GetMaxNinjaLv() const { return std::max(maxNinjaLv, ShadowMarks::instance()->BookLevel()); }
    // The highest ninja level of this run's field only.
    int GetRunMaxNinjaLv() const { return maxNinjaLv; }
    int GetEnemyLevel() const { return EnemyLevel; }
    int GetNinjaRotate() const { return ninjaRotate; }
    int GetLanguageType() const { return languageType; }

    // Writes "SeedCount", as decimal text.
    void SaveSeedCount(int count);
    // Writes "Gold"; the wallet keeps it in step with its balance.
    void SaveGold(int amount);
    // Writes "Diamond"; the wallet keeps it in step with its balance.
    void SaveDiamond(int amount);
    // Writes "Enemy".
    void SaveEnemyLevel(int level);
    // The operations of SaveNinjaInfo.
    static constexpr int kNinjaStore = 1;   // store or update the record
    static constexpr int kNinjaRemove = 2;  // any op but kNinjaStore removes it
    // kNinjaStore stores or updates ninja `id`, any other op removes it; rewrites "Ninja".
    void SaveNinjaInfo(int id, int level, int op, float x, float y);

    // Saved level of an upgrade kind (so of the skill it feeds); 1 when none; at most the kind's
    // last table row, with a log line once per kind.
    int GetUpgradeItemLevel(int upgradeType) const;
    // Rewrites "Upgrade".
    void SaveUpgradeLevel(int upgradeType, int level);
    // Saved level of an achievement kind; 1 when none; at most the kind's last table row, with a
    // log line once per kind.
    int GetAchieveItemLevel(int achieveType) const;
    // Rewrites "Achieve".
    void SaveAchieveLevel(int achieveType, int level);
    // Saved record of an achievement kind; 0 when none.
    int GetAchieveItemRecord(int achieveType) const;
    // First record is taken as is; later: recordType 1 replaces, 0 adds, others keep. Rewrites
    // "AchieveRecord", then the HUD badge hook runs.
    void SaveAchieveRecord(int achieveType, int recordType, int record);

    // Writes "NinjaRotate": 1 or -1.
    void SaveNinjaRotate(int rotate);
    // "ShopItemTime_<idx>" read from the store, 0 when never saved.
    int GetShopItemTime(int idx) const;
    // Writes "ShopItemTime_<idx>": seconds since 2000-01-01 UTC of the item's last payout.
    void SaveShopItemTime(int idx, int time);
    // "AudioState" read from the store, 1 when never saved; not part of the copy.
    int GetAudioState() const;
    // Writes "AudioState": 0 sound off, otherwise on. Does not touch the volume.
    void SetAudioState(int state);
    // Writes "languageType": 0 Korean, 1 English.
    void SetLanguageType(int type);
    // Tutorial step 1..7: 1 when done.
    int GetTutorialState(int type) const;
    // Marks tutorial step 1..7 done.
    void SetTutorialState(int type);
    // Seconds since 2000-01-01 UTC of the first start, read from the store.
    int GetFirstGameTime() const;
    // Writes the current wall-clock time as the first start.
    void SaveFirstGameTime();
    // Accumulated play seconds, read from the store.
    int GetPlayTime() const;
    // Writes "PlayTime".
    void SavePlayTime(int time);

    // Deletes every key of the store (other owners' too); the copy stays, nothing is flushed.
    void Reset();

    // ---- the save document (SaveDocument.h) ----
    // The document of the copy; logs "GetGameData " followed by it.
    std::string GetGameData() const;
    // Replaces the copy and its keys with a document, flushing once at the end; the device's
    // settings stay. A document that fails its checks changes nothing: false, with the reason in
    // `error` and a log line.
    bool SetGameData(const std::string& data, std::string* error = nullptr);
    // Whether SetGameData would take the document; changes nothing.
    bool CheckGameData(const std::string& data, std::string* error = nullptr) const;

    // ---- rising again (ShadowMarks.h) ----
    // The marks a rise would pay now.
    int RiseMarksOnOffer() const;
    // The run ends: the seed store, gold, the gold-priced upgrades, the field and the enemy level
    // become a new game's (with the start levels the mark upgrades give), the marks on offer are
    // paid and the book keeps the run's highest ninja. Diamonds, diamond-priced upgrades,
    // achievements, tutorial and settings stay. Every key is written in one transaction of the
    // store, so a kill leaves the old run or the new one. Called between BeginLoad and the rebuild.
    void ApplyRise();

    // ---- a load being applied ----
    // From now on the save operations of the progress are refused; counts one more load.
    void BeginLoad();
    // The rebuild takes the loaded copy: saves are accepted again. LoadGameInfo ends it too.
    void EndLoad();
    // Between BeginLoad and EndLoad.
    bool IsApplyingLoad() const { return applyingLoad; }
    // Loads begun in this process: an answer to something asked before one belongs to the old
    // progress.
    int LoadsBegun() const { return loadsBegun; }

    int gold = 0;
    int diamond = 0;
    std::map<int, ninjaInfo> NinjaInfo;

private:
    int DefaultSeedCount() const;
    void WriteInt(const char* key, int value);
    void WriteString(const char* key, const std::string& value);
    void Flush(const char* key);
    // True (logged once per key and load) when a load is being applied.
    bool RefusedDuringLoad(const std::string& key);

    Hooks hooks;
    int seedCount = 0;
    int EnemyLevel = 1;
    std::map<int, int> UpgradeLevel;
    std::map<int, int> AchieveLevel;
    std::map<int, int> AchieveRecord;
    // Kinds whose saved level was read capped at the table since the last load or save of it.
    mutable std::set<int> cappedUpgradeKinds;
    mutable std::set<int> cappedAchieveKinds;
    int maxNinjaLv = 0;
    int ninjaRotate = 1;
    int languageType = 0;
    std::array<int, 7> tutorialState{};
    bool applyingLoad = false;
    int loadsBegun = 0;
    std::set<std::string> refusedKeys;  // logged during the load being applied
};
