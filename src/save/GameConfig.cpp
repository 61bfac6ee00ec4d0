#include "save/GameConfig.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Check.h"
#include "engine/platform/Device.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/WallClock.h"
#include "save/SaveBackup.h"
#include "save/SaveDocument.h"

using engine::Log;
using engine::PlayerPrefs;

namespace {

constexpr int kUpgradeKinds = 13;
constexpr int kAchieveKinds = 10;
constexpr int kTutorialSteps = 7;

// A damaged list of thousands of entries should not bury the log: past this many lines per key
// the rest is counted in one line.
constexpr std::size_t kIssueLinesPerKey = 10;

constexpr const char* kSeedCount = "SeedCount";
constexpr const char* kGold = "Gold";
constexpr const char* kDiamond = "Diamond";
constexpr const char* kEnemy = "Enemy";
constexpr const char* kUpgrade = "Upgrade";
constexpr const char* kNinja = "Ninja";
constexpr const char* kAchieve = "Achieve";
constexpr const char* kAchieveRecord = "AchieveRecord";
constexpr const char* kNinjaRotate = "NinjaRotate";
constexpr const char* kAudioState = "AudioState";
constexpr const char* kLanguageType = "languageType";
constexpr const char* kFirstGameTime = "FirstGameTime";
constexpr const char* kPlayTime = "PlayTime";

std::string Quoted(const std::string& key) { return "\"" + key + "\""; }

std::string TutorialKey(int step) { return "tutorial_" + std::to_string(step); }
std::string ShopItemKey(int idx) { return "ShopItemTime_" + std::to_string(idx); }

void Warn(const std::string& text) { Log::Warning("GameConfig: " + text); }

// A stored text as a log line shows it: a damaged value may be long or hold any bytes.
std::string Shown(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, 40)) out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    return text.size() > 40 ? out + "..." : out;
}

// GetInt answers its default both for a missing key and for a key holding text; asking with two
// different defaults tells a text value apart from a stored integer equal to either default.
bool HoldsText(const std::string& key) {
    return PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key, 0) == 0 && PlayerPrefs::GetInt(key, 1) == 1;
}
bool HoldsInteger(const std::string& key) {
    return PlayerPrefs::HasKey(key) && PlayerPrefs::GetString(key, "a") == "a" && PlayerPrefs::GetString(key, "b") == "b";
}

// The integer under `key`, or `fallback` when it is missing, holds text, or fails `valid`
// (the last two with a log line; `expected` says what a good value is, `instead` what the game
// uses in its place when that is not the fallback number itself).
template <class Valid>
int ReadInt(const std::string& key, int fallback, Valid valid, const char* expected, std::string instead = "") {
    if (instead.empty()) instead = std::to_string(fallback);
    if (!PlayerPrefs::HasKey(key)) return fallback;
    if (HoldsText(key)) {
        Warn("saved value " + Quoted(key) + " holds text \"" + Shown(PlayerPrefs::GetString(key)) +
             "\" where an integer belongs; using " + instead);
        return fallback;
    }
    const int value = PlayerPrefs::GetInt(key, fallback);
    if (!valid(value)) {
        Warn("saved value " + Quoted(key) + " = " + std::to_string(value) + " is out of range (" + expected +
             "); using " + instead);
        return fallback;
    }
    return value;
}

// The text under `key`, or `fallback` when it is missing or holds an integer (logged).
std::string ReadString(const std::string& key, const std::string& fallback) {
    if (HoldsInteger(key)) {
        Warn("saved value " + Quoted(key) + " holds the integer " + std::to_string(PlayerPrefs::GetInt(key)) +
             " where text belongs; reading it as \"" + fallback + "\"");
        return fallback;
    }
    return PlayerPrefs::GetString(key, fallback);
}

void LogIssues(const std::string& key, const std::vector<SaveCodec::ParseIssue>& issues) {
    const std::size_t shown = std::min(issues.size(), kIssueLinesPerKey);
    for (std::size_t i = 0; i < shown; ++i) {
        Warn("saved value " + Quoted(key) + ": entry \"" + issues[i].entry + "\" skipped, " + issues[i].reason);
    }
    if (issues.size() > shown) {
        Warn("saved value " + Quoted(key) + ": " + std::to_string(issues.size() - shown) + " more damaged entries skipped");
    }
}

std::map<int, int> ReadPairList(const std::string& key, const SaveCodec::PairRange& range) {
    SaveCodec::PairListParse parsed = SaveCodec::ParsePairList(ReadString(key, ""), range);
    LogIssues(key, parsed.issues);
    return std::move(parsed.entries);
}

int DeviceLanguageType() { return engine::Device::SystemLanguage() == "ko" ? 0 : 1; }

bool IsUpgradeKind(int kind) { return kind >= 1 && kind <= kUpgradeKinds; }
bool IsAchieveKind(int kind) { return kind >= 1 && kind <= kAchieveKinds; }
bool IsTutorialStep(int step) { return step >= 1 && step <= kTutorialSteps; }

int LookupOr(const std::map<int, int>& map, int key, int fallback) {
    const auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

// A level above the last row of its kind (a damaged or modded save) reads as the last row's level:
// a lookup at it would find no row, and a population limit taken from no row is 0, which leaves
// the field full for good. A kind the tables lack (or tables not loaded yet) reads as saved.
int WithinTable(const char* key, int kind, int level, int rows, std::set<int>& logged) {
    if (rows < 1 || level <= rows) return level;
    if (logged.insert(kind).second) {
        Warn("saved value " + Quoted(key) + ": level " + std::to_string(level) + " of kind " + std::to_string(kind) +
             " is above the last level of the table (" + std::to_string(rows) + "); using " + std::to_string(rows));
    }
    return rows;
}

}  // namespace

void GameConfig::SetHooks(Hooks newHooks) { hooks = std::move(newHooks); }

int GameConfig::DefaultSeedCount() const {
    return hooks.defaultSeedCount ? hooks.defaultSeedCount() : kFallbackDefaultSeedCount;
}

void GameConfig::Load() { LoadGameInfo(); }

void GameConfig::RecoverSetAsideStore() {
    const std::string aside = PlayerPrefs::TakeSetAside();
    if (aside.empty()) return;
    std::string notice;
    // Newest first, in the order they were written.
    for (const SaveBackup::Entry& entry : SaveBackup::Entries()) {
        if (!entry.ok) continue;
        const std::optional<std::string> text = SaveBackup::ReadFile(entry.path);
        std::string error;
        if (!text || !SetGameData(*text, &error)) continue;
        // The time as the backup list of the options shows it.
        notice = "The saved progress could not be read; the progress of " + engine::WallClock::FormatDate(entry.time) +
                 " was restored from a backup";
        Log::Warning("GameConfig: the damaged store is kept as " + aside + "; restored " + entry.path);
        break;
    }
    if (notice.empty()) {
        notice = "The saved progress could not be read and no backup could be restored; the game starts anew";
        Log::Error("GameConfig: the damaged store is kept as " + aside + "; no backup in " + SaveBackup::Folder() +
                   " could be restored");
    }
    if (hooks.tellPlayer) hooks.tellPlayer(notice);
}

void GameConfig::LoadGameInfo() {
    // A fresh read of the store: whatever load was being applied is over (its rebuild, too).
    EndLoad();
    // 1. Seed count: a decimal text; "-1" marks it as never saved.
    const std::string seedText = ReadString(kSeedCount, "-1");
    const std::optional<int32_t> seeds = SaveCodec::ParseSavedInt(seedText);
    if (seeds && *seeds >= 0) {
        seedCount = *seeds;
    } else {
        if (!seeds || *seeds != -1) {
            Warn("saved value \"SeedCount\" = \"" + Shown(seedText) + "\" is not a seed count; using the default");
        }
        seedCount = DefaultSeedCount();
    }

    // 2-3. Currencies and enemy level. A stored enemy level of 0 means the first level.
    auto notNegative = [](int v) { return v >= 0; };
    gold = ReadInt(kGold, 0, notNegative, "0 or more");
    diamond = ReadInt(kDiamond, 0, notNegative, "0 or more");
    EnemyLevel = ReadInt(kEnemy, 1, notNegative, "0 or more");
    if (EnemyLevel == 0) EnemyLevel = 1;

    // 4. Upgrade levels.
    cappedUpgradeKinds.clear();
    UpgradeLevel = ReadPairList(kUpgrade, {1, kUpgradeKinds, 1, INT32_MAX});

    // 5. Ninjas; the highest level among them, at least 1.
    {
        SaveCodec::NinjaListParse parsed = SaveCodec::ParseNinjaList(ReadString(kNinja, ""));
        LogIssues(kNinja, parsed.issues);
        NinjaInfo = std::move(parsed.ninjas);
        maxNinjaLv = 1;
        for (const auto& [id, ninja] : NinjaInfo) maxNinjaLv = std::max(maxNinjaLv, ninja.lv);
    }

    // 6. Achievement levels and records.
    cappedAchieveKinds.clear();
    AchieveLevel = ReadPairList(kAchieve, {1, kAchieveKinds, 1, INT32_MAX});
    AchieveRecord = ReadPairList(kAchieveRecord, {1, kAchieveKinds, 0, INT32_MAX});

    // 7. Field orientation.
    ninjaRotate = ReadInt(kNinjaRotate, 1, [](int v) { return v == 1 || v == -1; }, "1 or -1");

    // 8. Sound.
    engine::AudioListener::SetVolume(GetAudioState() != 0 ? 1.0f : 0.0f);

    // 9. Language: never chosen means the device decides, and that choice is saved at once.
    // A damaged value is answered the same way but left in the store until the player picks one.
    const bool neverChosen = !PlayerPrefs::HasKey(kLanguageType) ||
                             (!HoldsText(kLanguageType) && PlayerPrefs::GetInt(kLanguageType, -1) == -1);
    const int storedLanguage =
        ReadInt(kLanguageType, -1, [](int v) { return v >= -1 && v <= 1; }, "0 or 1", "the device language");
    if (storedLanguage != -1) {
        languageType = storedLanguage;
    } else if (neverChosen) {
        SetLanguageType(DeviceLanguageType());
    } else {
        languageType = DeviceLanguageType();
    }

    // 10. Tutorial steps.
    for (int step = 1; step <= kTutorialSteps; ++step) {
        tutorialState[step - 1] = ReadInt(TutorialKey(step), 0, [](int v) { return v == 0 || v == 1; }, "0 or 1");
    }

    // 11. The rise-again loop's marks and upgrades.
    ShadowMarks::instance()->Load();
}

void GameConfig::Flush(const char* key) {
    if (!PlayerPrefs::Save()) {
        Log::Error(std::string("GameConfig: could not write \"") + key + "\" to storage; it stays pending");
    }
}

void GameConfig::WriteInt(const char* key, int value) {
    PlayerPrefs::SetInt(key, value);
    Flush(key);
}

void GameConfig::WriteString(const char* key, const std::string& value) {
    PlayerPrefs::SetString(key, value);
    Flush(key);
}

void GameConfig::BeginLoad() {
    applyingLoad = true;
    ++loadsBegun;
    refusedKeys.clear();
}

void GameConfig::EndLoad() { applyingLoad = false; }

bool GameConfig::RefusedDuringLoad(const std::string& key) {
    if (!applyingLoad) return false;
    if (refusedKeys.insert(key).second)
        Warn("\"" + key + "\" is not written while a load is being applied; the loaded progress stands");
    return true;
}

void GameConfig::SaveSeedCount(int count) {
    if (RefusedDuringLoad(kSeedCount)) return;
    seedCount = count;
    WriteString(kSeedCount, std::to_string(count));
}

void GameConfig::SaveGold(int amount) {
    if (RefusedDuringLoad(kGold)) return;
    gold = amount;
    WriteInt(kGold, amount);
}

void GameConfig::SaveDiamond(int amount) {
    if (RefusedDuringLoad(kDiamond)) return;
    diamond = amount;
    WriteInt(kDiamond, amount);
}

void GameConfig::SaveEnemyLevel(int level) {
    if (RefusedDuringLoad(kEnemy)) return;
    EnemyLevel = level;
    WriteInt(kEnemy, level);
}

void GameConfig::SaveNinjaInfo(int id, int level, int op, float x, float y) {
    if (RefusedDuringLoad(kNinja)) return;
    if (op == kNinjaStore) {
        // Refused rather than written: the list reader would drop such an entry at the next start.
        if (id <= 0 || level <= 0 || !std::isfinite(x) || !std::isfinite(y)) {
            Log::Error("GameConfig: SaveNinjaInfo(" + std::to_string(id) + ", " + std::to_string(level) + ", 1, " +
                       SaveCodec::FormatSavedFloat(x) + ", " + SaveCodec::FormatSavedFloat(y) +
                       ") refused: ids and levels must be positive and positions finite");
            return;
        }
        NinjaInfo[id] = ninjaInfo{level, x, y};
        maxNinjaLv = std::max(maxNinjaLv, level);
    } else {
        NinjaInfo.erase(id);
    }
    WriteString(kNinja, SaveCodec::FormatNinjaList(NinjaInfo));
}

int GameConfig::GetUpgradeItemLevel(int upgradeType) const {
    const int rows = DataManager::instance()->GetUpgradeItemCount(static_cast<UpgradeDef>(upgradeType));
    return WithinTable(kUpgrade, upgradeType, LookupOr(UpgradeLevel, upgradeType, 1), rows, cappedUpgradeKinds);
}

void GameConfig::SaveUpgradeLevel(int upgradeType, int level) {
    if (RefusedDuringLoad(kUpgrade)) return;
    if (!IsUpgradeKind(upgradeType) || level < 1) {
        Log::Error("GameConfig: SaveUpgradeLevel(" + std::to_string(upgradeType) + ", " + std::to_string(level) +
                   ") refused: kinds are 1.." + std::to_string(kUpgradeKinds) + ", levels 1 or more");
        return;
    }
    UpgradeLevel[upgradeType] = level;
    cappedUpgradeKinds.erase(upgradeType);
    WriteString(kUpgrade, SaveCodec::FormatPairList(UpgradeLevel));
}

int GameConfig::GetAchieveItemLevel(int achieveType) const {
    const int rows = DataManager::instance()->GetAchieveItemCount(static_cast<AchieveDef>(achieveType));
    return WithinTable(kAchieve, achieveType, LookupOr(AchieveLevel, achieveType, 1), rows, cappedAchieveKinds);
}

void GameConfig::SaveAchieveLevel(int achieveType, int level) {
    if (RefusedDuringLoad(kAchieve)) return;
    if (!IsAchieveKind(achieveType) || level < 1) {
        Log::Error("GameConfig: SaveAchieveLevel(" + std::to_string(achieveType) + ", " + std::to_string(level) +
                   ") refused: kinds are 1.." + std::to_string(kAchieveKinds) + ", levels 1 or more");
        return;
    }
    AchieveLevel[achieveType] = level;
    cappedAchieveKinds.erase(achieveType);
    WriteString(kAchieve, SaveCodec::FormatPairList(AchieveLevel));
}

int GameConfig::GetAchieveItemRecord(int achieveType) const { return LookupOr(AchieveRecord, achieveType, 0); }

void GameConfig::SaveAchieveRecord(int achieveType, int recordType, int record) {
    if (RefusedDuringLoad(kAchieveRecord)) return;
    if (!IsAchieveKind(achieveType) || record < 0) {
        Log::Error("GameConfig: SaveAchieveRecord(" + std::to_string(achieveType) + ", " + std::to_string(recordType) +
                   ", " + std::to_string(record) + ") refused: kinds are 1.." + std::to_string(kAchieveKinds) +
                   ", records 0 or more");
        return;
    }
    const auto it = AchieveRecord.find(achieveType);
    if (it == AchieveRecord.end()) {
        AchieveRecord.emplace(achieveType, record);
    } else if (recordType == 1) {
        it->second = record;
    } else if (recordType == 0) {
        // Running totals (gold earned, enemies killed) stop at the top of the 32-bit range instead
        // of wrapping into negative records.
        it->second = static_cast<int>(std::min<int64_t>(int64_t{it->second} + record, INT32_MAX));
    }
    WriteString(kAchieveRecord, SaveCodec::FormatPairList(AchieveRecord));
    if (hooks.onAchieveEnableRefresh) hooks.onAchieveEnableRefresh();
}

void GameConfig::SaveNinjaRotate(int rotate) {
    // The caller is the code (the flip control), never a document: another value is a programmer error.
    if (!SR_ASSERT(rotate == 1 || rotate == -1,
                   "GameConfig: SaveNinjaRotate(" + std::to_string(rotate) + ") refused: the orientation is 1 or -1"))
        return;
    ninjaRotate = rotate;
    WriteInt(kNinjaRotate, rotate);
}

int GameConfig::GetShopItemTime(int idx) const { return PlayerPrefs::GetInt(ShopItemKey(idx), 0); }

void GameConfig::SaveShopItemTime(int idx, int time) {
    const std::string key = ShopItemKey(idx);
    if (RefusedDuringLoad(key)) return;
    WriteInt(key.c_str(), time);
}

int GameConfig::GetAudioState() const { return PlayerPrefs::GetInt(kAudioState, 1); }

void GameConfig::SetAudioState(int state) { WriteInt(kAudioState, state); }

void GameConfig::SetLanguageType(int type) {
    // Only the option list calls it, with its own two entries.
    if (!SR_ASSERT(type == 0 || type == 1,
                   "GameConfig: SetLanguageType(" + std::to_string(type) + ") refused: 0 Korean or 1 English"))
        return;
    languageType = type;
    WriteInt(kLanguageType, type);
}

int GameConfig::GetTutorialState(int type) const {
    // Step numbers are the code's constants.
    if (!SR_ASSERT(IsTutorialStep(type), "GameConfig: GetTutorialState(" + std::to_string(type) + "): steps are 1..7"))
        return 0;
    return tutorialState[type - 1];
}

void GameConfig::SetTutorialState(int type) {
    if (!SR_ASSERT(IsTutorialStep(type),
                   "GameConfig: SetTutorialState(" + std::to_string(type) + ") refused: steps are 1..7"))
        return;
    const std::string key = TutorialKey(type);
    if (RefusedDuringLoad(key)) return;
    tutorialState[type - 1] = 1;
    WriteInt(key.c_str(), 1);
}

int GameConfig::GetFirstGameTime() const { return PlayerPrefs::GetInt(kFirstGameTime, 0); }

void GameConfig::SaveFirstGameTime() {
    // The key holds 32 bits: seconds since 2000 fit until 2068, later times stay at the top.
    const int64_t now = engine::WallClock::SecondsSince2000();
    WriteInt(kFirstGameTime, static_cast<int>(std::clamp<int64_t>(now, 0, INT32_MAX)));
}

int GameConfig::GetPlayTime() const { return PlayerPrefs::GetInt(kPlayTime, 0); }

void GameConfig::SavePlayTime(int time) { WriteInt(kPlayTime, time); }

void GameConfig::Reset() { PlayerPrefs::DeleteAll(); }

std::string GameConfig::GetGameData() const {
    SaveDocument::GameSaveInfo info;
    info.SeedCount = seedCount;
    info.Gold = gold;
    info.Diamond = diamond;
    info.Enemy = EnemyLevel;
    info.Upgrade = UpgradeLevel;
    info.Ninja = NinjaInfo;
    info.AchieveData = AchieveLevel;
    info.AchieveRecord = AchieveRecord;
    for (int step = 1; step <= kTutorialSteps; ++step) info.tutorialStep[step - 1] = GetTutorialState(step);
    info.Rise = ShadowMarks::instance()->Progress();
    std::string text = SaveDocument::Write(info);
    Log::Info("GetGameData " + text);
    return text;
}

namespace {

// Checked against the tables when they are loaded: a level the game cannot show or fight would
// leave the field empty or the waves stopped.
SaveDocument::ReadResult ReadDocument(const std::string& data, const GameConfig::Hooks& hooks) {
    SaveDocument::Checks checks;
    if (hooks.ninjaCells) checks.ninjaCells = hooks.ninjaCells();
    DataManager* tables = DataManager::instance();
    if (tables->IsLoaded()) {
        checks.enemyLevelKnown = [tables](int level) { return tables->EnemyList.Find(level) != nullptr; };
        checks.ninjaLevelKnown = [tables](int level) { return tables->GetNinjaInfo(level) != nullptr; };
    }
    return SaveDocument::Read(data, checks);
}

}  // namespace

bool GameConfig::CheckGameData(const std::string& data, std::string* error) const {
    SaveDocument::ReadResult read = ReadDocument(data, hooks);
    if (!read.ok && error) *error = read.error;
    return read.ok;
}

bool GameConfig::SetGameData(const std::string& data, std::string* error) {
    SaveDocument::ReadResult read = ReadDocument(data, hooks);
    if (!read.ok) {
        Log::Error("GameConfig: the save document was rejected, nothing changed: " + read.error);
        if (error) *error = read.error;
        return false;
    }
    const SaveDocument::GameSaveInfo& info = read.info;
    seedCount = info.SeedCount;
    gold = info.Gold;
    diamond = info.Diamond;
    EnemyLevel = info.Enemy;
    UpgradeLevel = info.Upgrade;
    cappedUpgradeKinds.clear();
    maxNinjaLv = 1;
    NinjaInfo = info.Ninja;
    for (const auto& [id, ninja] : NinjaInfo) maxNinjaLv = std::max(maxNinjaLv, ninja.lv);
    AchieveLevel = info.AchieveData;
    cappedAchieveKinds.clear();
    AchieveRecord = info.AchieveRecord;

    PlayerPrefs::SetString(kSeedCount, std::to_string(seedCount));
    PlayerPrefs::SetInt(kGold, gold);
    PlayerPrefs::SetInt(kDiamond, diamond);
    PlayerPrefs::SetInt(kEnemy, EnemyLevel);
    PlayerPrefs::SetString(kUpgrade, SaveCodec::FormatPairList(UpgradeLevel));
    PlayerPrefs::SetString(kNinja, SaveCodec::FormatNinjaList(NinjaInfo));
    PlayerPrefs::SetString(kAchieve, SaveCodec::FormatPairList(AchieveLevel));
    PlayerPrefs::SetString(kAchieveRecord, SaveCodec::FormatPairList(AchieveRecord));
    for (int step = 1; step <= kTutorialSteps; ++step) {
        tutorialState[step - 1] = info.tutorialStep[step - 1];
        PlayerPrefs::SetInt(TutorialKey(step), tutorialState[step - 1]);
    }
    ShadowMarks::instance()->Take(info.Rise);
    Flush("the save document");
    return true;
}

int GameConfig::RiseMarksOnOffer() const {
    return ShadowMarks::MarksOnOffer(EnemyLevel, maxNinjaLv, ShadowMarks::instance()->MarksEarned());
}

namespace {

// An upgrade kind bought with gold: the price type of its first level for sale.
bool GoldPriced(int kind) {
    const DataManager* tables = DataManager::instance();
    const UpgradeData* row = tables->GetUpgradeItem(static_cast<UpgradeDef>(kind), 2);
    if (!row) row = tables->GetUpgradeItem(static_cast<UpgradeDef>(kind), 1);
    return row && row->Pricetype == 2;
}

}  // namespace

void GameConfig::ApplyRise() {
    ShadowMarks* rise = ShadowMarks::instance();
    RiseProgress next = rise->Progress();
    const int paid = RiseMarksOnOffer();
    next.marks = static_cast<int>(std::min<int64_t>(int64_t{next.marks} + paid, ShadowMarksRules::kMaxCount));
    next.marksEarned = static_cast<int>(std::min<int64_t>(int64_t{next.marksEarned} + paid, ShadowMarksRules::kMaxCount));
    next.rises = std::min(next.rises + 1, ShadowMarksRules::kMaxCount);
    next.topBeaten = 0;
    next.bookLevel = GetMaxNinjaLv();

    seedCount = DefaultSeedCount();
    gold = 0;
    // The marks earned skip the first levels of the new run, within the tables.
    const int levels = static_cast<int>(DataManager::instance()->EnemyList.size());
    EnemyLevel = std::min(ShadowMarks::StartEnemyLevelOf(next.marksEarned), std::max(levels, 1));
    for (int kind = 1; kind <= kUpgradeKinds; ++kind)
        if (GoldPriced(kind)) UpgradeLevel.erase(kind);
    // The mark upgrades' start levels, within the table.
    auto startAt = [this](UpgradeDef kind, int level) {
        const int rows = DataManager::instance()->GetUpgradeItemCount(kind);
        level = rows > 0 ? std::min(level, rows) : level;
        if (level > 1) UpgradeLevel[static_cast<int>(kind)] = level;
    };
    startAt(UpgradeDef::NinjaPopulationMaxUpgrade, rise->StartFieldLevel());
    startAt(UpgradeDef::NinjaSeedUpgrade, rise->StartSeedLevel());
    cappedUpgradeKinds.clear();
    NinjaInfo.clear();
    maxNinjaLv = 1;

    PlayerPrefs::SetString(kSeedCount, std::to_string(seedCount));
    PlayerPrefs::SetInt(kGold, gold);
    PlayerPrefs::SetInt(kEnemy, EnemyLevel);
    PlayerPrefs::SetString(kUpgrade, SaveCodec::FormatPairList(UpgradeLevel));
    PlayerPrefs::SetString(kNinja, SaveCodec::FormatNinjaList(NinjaInfo));
    rise->Take(next);
    Flush("the rise");
    Log::Info("GameConfig: rose again (rise " + std::to_string(next.rises) + "), " + std::to_string(paid) +
              " shadow marks paid, " + std::to_string(next.marks) + " held");
}
