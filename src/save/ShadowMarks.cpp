/*
 * Keeps the progress that outlasts a new rise: marks held and earned, the count of rises, the book
 * level and the upgrades bought with marks. It is loaded from the preference store into one
 * in-memory record, which the other methods read, and each change here is written back to the
 * store. Upgrade levels are looked up in the data tables, and their values become factors and
 * starting levels. The static formulas depend only on their arguments, so they can be asked about
 * any number of marks. The check shared with the save document works on a record that has not been
 * taken yet.
 */
#include "save/ShadowMarks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "save/GameConfig.h"
#include "save/SaveCodec.h"

using engine::Log;
using engine::PlayerPrefs;
namespace R = ShadowMarksRules;

namespace {

// Preference keys with the same names as the members in the save document; renaming one would
// leave stored progress unread.
constexpr const char* kMarks = "RiseMarks";
constexpr const char* kMarksEarned = "RiseMarksEarned";
constexpr const char* kRises = "RiseCount";
constexpr const char* kTopBeaten = "RiseTopBeaten";
constexpr const char* kBookLevel = "RiseBookLevel";
constexpr const char* kUpgrade = "RiseUpgrade";

bool IsKind(int kind) { return kind >= 1 && kind <= R::kRiseUpgradeKinds; }

// A count key: 0 when missing; a text or a value outside 0..max is logged and read as 0.
int ReadCount(const char* key, int max) {
    if (!PlayerPrefs::HasKey(key)) return 0;
    // Asks twice with different fallbacks: a value that is not an integer returns -1 and then -2,
    // which differ. A stored -1 returns -1 both times and is caught by the range test below.
    const int a = PlayerPrefs::GetInt(key, -1), b = PlayerPrefs::GetInt(key, -2);
    if (a != b) {
        Log::Warning(std::string("ShadowMarks: saved value \"") + key + "\" is not an integer; using 0");
        return 0;
    }
    if (a < 0 || a > max) {
        Log::Warning(std::string("ShadowMarks: saved value \"") + key + "\" = " + std::to_string(a) +
                     " is out of range (0.." + std::to_string(max) + "); using 0");
        return 0;
    }
    return a;
}

}  // namespace

void ShadowMarks::Load() {
    RiseProgress p;
    p.marks = ReadCount(kMarks, R::kMaxCount);
    p.marksEarned = ReadCount(kMarksEarned, R::kMaxCount);
    p.rises = ReadCount(kRises, R::kMaxCount);
    p.topBeaten = ReadCount(kTopBeaten, 1);
    p.bookLevel = ReadCount(kBookLevel, INT32_MAX);
    // Entries that do not parse are skipped with a warning and the good ones stay, whereas
    // SaveDocument::Read rejects the whole document for the same list.
    SaveCodec::PairListParse parsed =
        SaveCodec::ParsePairList(PlayerPrefs::GetString(kUpgrade, ""), {1, R::kRiseUpgradeKinds, 1, INT32_MAX});
    for (const SaveCodec::ParseIssue& issue : parsed.issues)
        Log::Warning("ShadowMarks: saved value \"RiseUpgrade\": entry \"" + issue.entry + "\" skipped, " + issue.reason);
    p.upgrades = std::move(parsed.entries);
    // Held marks are a part of the earned ones: a store that says otherwise is read as what it earned.
    if (p.marks > p.marksEarned) {
        Log::Warning("ShadowMarks: saved \"RiseMarks\" " + std::to_string(p.marks) + " is above \"RiseMarksEarned\" " +
                     std::to_string(p.marksEarned) + "; using the earned ones");
        p.marks = p.marksEarned;
    }
    // Replaced in one step at the end, after all repairs, so `progress` never holds a half-loaded
    // state.
    progress = std::move(p);
}

void ShadowMarks::Write(bool flush) {
    // A store that never rose keeps no keys of the loop, as before it existed.
    const bool none = progress == RiseProgress{};
    // Either sets or deletes every key, so going back to an empty progress also removes the keys
    // written earlier.
    auto put = [none](const char* key, int value) {
        if (none) PlayerPrefs::DeleteKey(key);
        else PlayerPrefs::SetInt(key, value);
    };
    put(kMarks, progress.marks);
    put(kMarksEarned, progress.marksEarned);
    put(kRises, progress.rises);
    put(kTopBeaten, progress.topBeaten);
    put(kBookLevel, progress.bookLevel);
    if (none) PlayerPrefs::DeleteKey(kUpgrade);
    else PlayerPrefs::SetString(kUpgrade, SaveCodec::FormatPairList(progress.upgrades));
    // A failed save leaves both the record in memory and the preference values as they are; only
    // the error is logged.
    if (flush && !PlayerPrefs::Save()) Log::Error("ShadowMarks: could not write the rise progress to storage; it stays pending");
}

// Replaces the record whole and sets the keys without calling PlayerPrefs::Save, which leaves the
// flush to a later save.
void ShadowMarks::Take(const RiseProgress& next) {
    progress = next;
    Write(false);
}

// A kind without an entry is at level 1. A stored level above the table is read as its last row,
// so 9 with five rows gives 5; with no rows at all the stored level is returned unchanged.
int ShadowMarks::UpgradeLevel(int kind) const {
    const auto it = progress.upgrades.find(kind);
    const int level = it == progress.upgrades.end() ? 1 : it->second;
    const int rows = DataManager::instance()->GetRiseUpgradeItemCount(static_cast<RiseUpgradeDef>(kind));
    return rows > 0 ? std::min(level, rows) : level;
}

// Only the first win writes to the store. While a load is being applied nothing is recorded, so
// the loaded value is not overwritten.
void ShadowMarks::NoteTopBossBeaten() {
    if (progress.topBeaten != 0) return;
    if (GameConfig::instance()->IsApplyingLoad()) return;
    progress.topBeaten = 1;
    Write(true);
    Log::Info("ShadowMarks: the boss of the highest level fell; rising again is open");
}

// Returns 0 for an unknown kind, for the last level and for a free row alike, so 0 does not show
// that an upgrade can be bought.
int ShadowMarks::NextUpgradePrice(int kind) const {
    if (!IsKind(kind)) return 0;
    const RiseUpgradeData* next =
        DataManager::instance()->GetRiseUpgradeItem(static_cast<RiseUpgradeDef>(kind), UpgradeLevel(kind) + 1);
    return next ? std::max(0, next->Price) : 0;
}

bool ShadowMarks::BuyUpgrade(int kind) {
    if (!IsKind(kind) || GameConfig::instance()->IsApplyingLoad()) return false;
    const int level = UpgradeLevel(kind);
    // Looks for the next row itself, because the price of 0 at the last level would otherwise pass
    // the test for enough marks.
    if (!DataManager::instance()->GetRiseUpgradeItem(static_cast<RiseUpgradeDef>(kind), level + 1)) return false;
    const int price = NextUpgradePrice(kind);
    if (progress.marks < price) return false;
    // Every test lies above, so a refusal changes nothing. Only held marks are spent: with 10 held
    // and a price of 4, 6 remain while marksEarned keeps its value.
    progress.marks -= price;
    progress.upgrades[kind] = level + 1;
    Write(true);
    return true;
}

int ShadowMarks::MarksOnOffer(int enemyLevel, int ninjaLevel, int earned) {
    // Each part is divided and rounded down separately, so remainders do not add up across parts.
    // Negative inputs count as 0, which makes 1 the smallest offer, and the sum is 64-bit so that
    // it cannot overflow before the cap.
    const int64_t offer = 1 + int64_t{std::max(0, enemyLevel)} / R::kLevelsPerMark +
                          int64_t{std::max(0, ninjaLevel)} / R::kNinjaLevelsPerMark +
                          int64_t{std::max(0, earned)} / R::kEarnedPerMark;
    return static_cast<int>(std::min<int64_t>(offer, R::kMaxCount));
}

double ShadowMarks::DamageFactorOf(int earned) {
    if (earned <= 0) return 1.0;
    // The cap also covers a power so large that it becomes infinite.
    return std::min(std::pow(R::kDamagePerMark, earned), R::kMaxDamageFactor);
}

double ShadowMarks::GoldFactorOf(int earned) {
    if (earned <= 0) return 1.0;
    return std::min(std::pow(R::kGoldPerMark, earned), R::kMaxGoldFactor);
}

int ShadowMarks::ScaleGoldOf(int gold, int earned) {
    if (earned <= 0 || gold <= 0) return gold;
    // Rounds to the nearest whole number and is capped while still a double, because casting a
    // value above the int range is undefined. Zero or negative gold has already been returned
    // unscaled.
    const double scaled = std::nearbyint(static_cast<double>(gold) * GoldFactorOf(earned));
    return static_cast<int>(std::min<double>(scaled, INT32_MAX));
}

int ShadowMarks::StartEnemyLevelOf(int earned) {
    if (earned <= 0) return 1;
    // Whole division: the level goes up by one for each full kMarksPerStartLevel earned, until
    // kMaxStartLevel.
    return std::min(1 + earned / R::kMarksPerStartLevel, R::kMaxStartLevel);
}

float ShadowMarks::UpgradeValue(int kind) const {
    const RiseUpgradeData* row = DataManager::instance()->GetRiseUpgradeItem(static_cast<RiseUpgradeDef>(kind), UpgradeLevel(kind));
    // A missing row gives 0, which the methods below read as an upgrade without effect.
    return row ? row->Value : 0.0f;
}

float ShadowMarks::SeedTimeFactor() const {
    // A value of 25 gives the factor 0.75. The clamp at 90 keeps the factor from falling below
    // about 0.1, so seed time never reaches zero.
    const float percent = std::clamp(UpgradeValue(static_cast<int>(RiseUpgradeDef::SeedGenerator)), 0.0f, 90.0f);
    return percent > 0 ? 1.0f - percent / 100.0f : 1.0f;
}

int ShadowMarks::StartFieldLevel() const {
    // The table value is a bonus on top of level 1, with its fraction dropped: 2.9 gives level 3,
    // and 0 or less gives level 1.
    return 1 + std::max(0, static_cast<int>(UpgradeValue(static_cast<int>(RiseUpgradeDef::StartField))));
}

int ShadowMarks::StartSeedLevel() const {
    return 1 + std::max(0, static_cast<int>(UpgradeValue(static_cast<int>(RiseUpgradeDef::StartSeedLevel))));
}

int ShadowMarks::WaveSize(int count) const {
    if (count <= 0) return 0;
    const float percent = std::clamp(UpgradeValue(static_cast<int>(RiseUpgradeDef::SmallerWaves)), 0.0f, 90.0f);
    if (percent <= 0) return count;
    // Ten enemies at 25 percent make 7.5, which rounds to 8. One enemy at 90 percent would round
    // to 0, so the lower bound keeps at least one in a wave that had any.
    return std::max(1, static_cast<int>(std::lround(count * (1.0 - percent / 100.0))));
}

// Returns the first problem as a finished sentence, or an empty text when the counts are fine. The
// upgrades are not examined here; SaveDocument::Read bounds them while parsing.
std::string ShadowMarks::Check(const RiseProgress& p) {
    auto count = [](const char* name, int v, int max) -> std::string {
        if (v < 0 || v > max)
            return std::string("\"") + name + "\" is " + std::to_string(v) + "; it must be 0.." + std::to_string(max);
        return "";
    };
    for (const std::string& e : {count("RiseMarks", p.marks, R::kMaxCount), count("RiseMarksEarned", p.marksEarned, R::kMaxCount),
                                 count("RiseCount", p.rises, R::kMaxCount), count("RiseTopBeaten", p.topBeaten, 1),
                                 count("RiseBookLevel", p.bookLevel, INT32_MAX)})
        if (!e.empty()) return e;
    // Needs the range checks first. Holding 5 marks with 3 earned is refused here, while Load
    // lowers the held marks to 3 instead.
    if (p.marks > p.marksEarned)
        return "\"RiseMarks\" is " + std::to_string(p.marks) + ", more than the " + std::to_string(p.marksEarned) +
               " of \"RiseMarksEarned\"";
    return "";
}
