#pragma once
// The rise-again loop's lasting progress: shadow marks, rises and the mark-priced upgrades.
//
// Once a run has beaten the boss of the highest enemy level, the player may rise again: the field,
// the seed store, gold and the gold-priced upgrades start as a new game's, the enemy level at the
// start level below, and the run pays shadow marks. What every mark gives, for good (the published
// formulas):
//
//   marks on offer   = 1 + enemy level / 10 + highest ninja level of the run / 2
//                        + marks earned before / 8                                 (rounded down)
//   damage           x 1.012 per mark earned (compounding: 40 marks x1.61, 400 marks x118)
//   gold of a kill   x 1.008 per mark earned (compounding: 40 marks x1.38, 400 marks x24)
//   start level      1 + marks earned / 10, at most 120 (rounded down): the enemy level a run after a
//                      rise begins at; the first levels, where a new field's few ninjas set the pace
//                      whatever the damage, are skipped more as the marks grow
//
// The marks earned before count in the offer because a run that has become short gains less from
// the same factor: what a run stands on (the seed generator, the fusions up to the top ninja, the
// waves) stays, so the offer grows with the loop to keep each run a steady share quicker.
// Marks are also spent on the upgrades of the rise table (Table_Rise); spending never lowers the
// bonus, which counts every mark earned. Everything here is saved under keys of its own ("Rise..."),
// and travels in the save document, its backups, the cloud slot and the export. A store or
// document without them reads as zero: no rise, no mark, no bonus, and every figure of the game is
// what it was without this loop (the factors are exactly 1).

#include <cstdint>
#include <map>
#include <string>

#include "core/Singleton.h"

namespace ShadowMarksRules {
// The most marks (held or earned) and rises a save may hold: far beyond any play, so a larger
// count can only come from a damaged or forged save.
inline constexpr int kMaxCount = 1'000'000;
inline constexpr double kDamagePerMark = 1.012;
// Far below the float range of a shuriken's damage (about 4,600 marks).
inline constexpr double kMaxDamageFactor = 1e24;
inline constexpr double kGoldPerMark = 1.008;
// Beyond it every kill pays the 32-bit top anyway (about 3,500 marks).
inline constexpr double kMaxGoldFactor = 1e12;
inline constexpr int kLevelsPerMark = 10;
inline constexpr int kNinjaLevelsPerMark = 2;
inline constexpr int kEarnedPerMark = 8;
// A run after a rise starts at enemy level 1 + marks earned / kMarksPerStartLevel, at most kMaxStartLevel.
inline constexpr int kMarksPerStartLevel = 10;
inline constexpr int kMaxStartLevel = 120;
inline constexpr int kRiseUpgradeKinds = 4;
}  // namespace ShadowMarksRules

// The saved members of the loop, as the store keys and the document hold them.
struct RiseProgress {
    int marks = 0;        // "RiseMarks": marks held, to spend
    int marksEarned = 0;  // "RiseMarksEarned": every mark a rise paid; the bonus counts these
    int rises = 0;        // "RiseCount"
    int topBeaten = 0;    // "RiseTopBeaten": 1 once this run beat the boss of the highest level
    int bookLevel = 0;    // "RiseBookLevel": the highest ninja level of the runs before this one
    std::map<int, int> upgrades;  // "RiseUpgrade": pair list of mark-priced kind and level

    bool operator==(const RiseProgress&) const = default;
};

class ShadowMarks : public Singleton<ShadowMarks> {
public:
    ShadowMarks() = default;

    // The keys' values, read into the copy (damaged values logged and read as 0).
    void Load();
    const RiseProgress& Progress() const { return progress; }
    // Replaces the copy and writes its keys without flushing (the caller's one transaction).
    void Take(const RiseProgress& next);

    int Marks() const { return progress.marks; }
    int MarksEarned() const { return progress.marksEarned; }
    int Rises() const { return progress.rises; }
    bool TopBeaten() const { return progress.topBeaten != 0; }
    int BookLevel() const { return progress.bookLevel; }
    // The owned level of a mark-priced kind (1..4); 1 when none.
    int UpgradeLevel(int kind) const;

    // The boss of `level` fell and it is the highest level of the tables: saves the flag (once).
    void NoteTopBossBeaten();
    // Buys the next level of a mark-priced kind when the marks pay for it; saved at once.
    bool BuyUpgrade(int kind);
    // The price in marks of the next level of a kind; 0 when it is at its top.
    int NextUpgradePrice(int kind) const;

    // Marks a rise would pay for a run at `enemyLevel` whose highest ninja is `ninjaLevel`, with
    // `earned` marks from the rises before.
    static int MarksOnOffer(int enemyLevel, int ninjaLevel, int earned);
    // Damage factor of `earned` marks: 1.012^earned (exactly 1 without marks).
    static double DamageFactorOf(int earned);
    // Gold factor of `earned` marks: 1.008^earned (exactly 1 without marks).
    static double GoldFactorOf(int earned);
    // Enemy level a run after a rise starts at, with `earned` marks: 1 + earned / 10, at most 120.
    static int StartEnemyLevelOf(int earned);
    // Gold of a kill with `earned` marks: gold x the gold factor, rounded, at most INT32_MAX.
    static int ScaleGoldOf(int gold, int earned);
    double DamageFactor() const { return DamageFactorOf(progress.marksEarned); }
    double GoldFactor() const { return GoldFactorOf(progress.marksEarned); }
    int ScaleGold(int gold) const { return ScaleGoldOf(gold, progress.marksEarned); }
    // Generator time per seed is multiplied by this: 1 - the faster-seed upgrade's percent / 100.
    float SeedTimeFactor() const;
    // Population and seed upgrade levels a new run starts at (1 without the upgrades).
    int StartFieldLevel() const;
    int StartSeedLevel() const;
    // Minions of a wave of `count`: fewer by the smaller-waves upgrade's percent, at least one of any.
    int WaveSize(int count) const;

    // The checks of a document's members; "" when they are good.
    static std::string Check(const RiseProgress& p);

private:
    float UpgradeValue(int kind) const;
    void Write(bool flush);

    RiseProgress progress;
};
