// Records built from the seven game tables, the enumerations that name their kinds, and the
// insertion-ordered map the catalogue files them in. Records are built once when the tables
// load and never change afterwards.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

// Upgrade kinds: the "Type" column of the upgrade table.
enum class UpgradeDef : int32_t {
    NinjaSeedUpgrade = 1,
    NinjaSeedMaxUpgrade = 2,
    NinjaPopulationMaxUpgrade = 3,
    NinjaFocusUpgrade = 4,
    NinjaRageUpgrade = 5,
    NinjaAccUpgrade = 6,
    NinjaCriticalUpgrade = 7,
    NinjaAttackSpeedUpgrade = 8,
    GoldRewardUpgrade = 9,
    DiamondGetUpgrade = 10,
    SeedBoostUpgrade = 11,
    NinjaAttackUp = 12,
    AddBossTime = 13,
};

// Achievement kinds: the "Type" column of the achievement table.
enum class AchieveDef : int32_t {
    EnemyBossKill = 1,
    EnemyKillAll = 2,
    UnlockNinja = 3,
    FocusUse = 4,
    RageUse = 5,
    AccUse = 6,
    GetGold = 7,
    GetDiamond = 8,
    UseGold = 9,
    UseDiamond = 10,
};

// The four timed skills: the "Skill" column of the skill table.
enum class SkillDef : int32_t {
    Rage = 1,
    Acc = 2,
    Focus = 3,
    SeedBoost = 4,
};

// What a shop item grants. The numbers double as the wallet's resource types and as the price
// types of every "Pricetype" column (11: a rewarded video instead of a price).
enum class ShopItemType : int32_t {
    Diamond = 1,
    Gold = 2,
    ShowAds = 11,
};

// Mark-priced upgrades of the rise-again loop: the "Type" column of the rise table.
enum class RiseUpgradeDef : int32_t {
    SeedGenerator = 1,   // Value: percent less generator time per seed
    StartField = 2,      // Value: population upgrade levels a run starts with
    StartSeedLevel = 3,  // Value: seed upgrade levels a run starts with
    SmallerWaves = 4,    // Value: percent fewer minions in every wave
};

// Index of the Name arrays and of LanguageData::Data; also the saved language type.
inline constexpr int kLanguageKorean = 0;
inline constexpr int kLanguageEnglish = 1;
inline constexpr int kLanguageCount = 2;

using LocalizedName = std::array<std::string, kLanguageCount>;

// One ninja level (Table_Ninja).
struct NinjaData {
    int32_t Level = 0;
    LocalizedName Name;
    std::string Prefab;          // character template path
    std::string ShurikenPrefab;  // shuriken template path
    float Damage = 0;            // damage of one shuriken
    int32_t Critical = 0;        // loaded; nothing reads it
    float Attacktime = 0;        // base attack interval, seconds
};

// One row of Table_Enemy: the minion or the boss of one enemy level.
struct EnemyData {
    int32_t Level = 0;
    int32_t Boss = 0;  // 1: the boss row; anything else: the minion row
    LocalizedName Name;
    std::string Prefab;
    float HP = 0;
    int32_t GoldMin = 0;
    int32_t GoldMax = 0;  // excluded from the roll
    int32_t Diamond = 0;
    int32_t DiamondProb = 0;  // percent
    int32_t CreateCount = 0;  // minions in the wave (minion row)
    engine::Vector3 UI_Pos;    // HP-bar offset, z 0
    engine::Vector3 UI_Scale;  // HP-bar scale, z 0
    int32_t bossTime = 0;      // boss countdown, seconds (boss row; column "Time")
    float HitMove = 0;         // percent of boss HP whose loss makes it jump (boss row)
};

// The two rows of one enemy level; a slot the table did not fill stays none.
struct EnemyDataGroup {
    std::optional<EnemyData> DataMinions;
    std::optional<EnemyData> DataBoss;
};

// One level of one upgrade kind (Table_Upgrade).
struct UpgradeData {
    LocalizedName Name;
    UpgradeDef Type{};
    int32_t Level = 0;
    int32_t Pricetype = 0;  // 1 diamonds, 2 gold
    int32_t Price = 0;      // price of buying this level
    int32_t Amount = 0;     // loaded; nothing reads it
    float Value = 0;        // absolute effect at this level
    float Value2 = 0;
    std::string Sprite;  // icon path
    std::string Unit;    // shown after Value
};

// One shop item (Table_Shop).
struct ShopData {
    int32_t Idx = 0;
    LocalizedName Name;
    int32_t Level = 0;  // loaded; nothing reads it
    int32_t Pricetype = 0;
    int32_t Price = 0;
    ShopItemType ItemType{};
    int32_t Amount = 0;
    int32_t CoolTime = 0;  // seconds; 0 or less: none
    int32_t Show = 0;      // 0 hides the item from the shop list
};

// One level of one achievement kind (Table_Acheive).
struct AchieveData {
    AchieveDef Type{};
    LocalizedName Name;
    int32_t Level = 0;
    int32_t TargetID = 0;    // loaded; nothing reads it
    int32_t RecordType = 0;  // 0 adds reports, 1 keeps the highest (level-1 row decides)
    int32_t Amount = 0;      // goal
    int32_t RewardType = 0;  // 1 diamonds, 2 gold
    int32_t RewardAmount = 0;
};

// One level of one skill (Table_Skill).
struct SkillData {
    SkillDef Skill{};
    int32_t Level = 0;
    int32_t Pricetype = 0;  // column "PriceType"
    int32_t Price = 0;
    int32_t CoolTime = 0;  // seconds; 0 or less: none
};

// One level of one mark-priced upgrade (Table_Rise); level 1 is the one owned from the start.
struct RiseUpgradeData {
    RiseUpgradeDef Type{};
    LocalizedName Name;
    int32_t Level = 0;
    int32_t Price = 0;  // shadow marks for buying this level
    float Value = 0;    // absolute effect at this level
};

// One translation of a word.
struct LanguageInfo {
    std::string Text;
    int32_t FontSize = 0;
};

// One word of Table_Language.
struct LanguageData {
    int32_t ID = 0;
    std::array<LanguageInfo, kLanguageCount> Data;
};

class DataManager;

// A map that walks its entries in the order their keys were first added. Values never move once
// added (pointers handed out stay valid); only DataManager adds or changes entries.
template <class K, class V>
class TableMap {
public:
    using Entry = std::pair<const K, V>;
    using const_iterator = typename std::deque<Entry>::const_iterator;

    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    bool Contains(const K& key) const { return index.count(key) != 0; }
    // The value under key, or none.
    const V* Find(const K& key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }
    // Keys in insertion order.
    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(entries.size());
        for (const Entry& e : entries) keys.push_back(e.first);
        return keys;
    }

private:
    friend class DataManager;
    V* FindMutable(const K& key) {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }
    // Adds under a new key; returns the stored value.
    V& Add(const K& key, V value) {
        index.emplace(key, entries.size());
        entries.emplace_back(key, std::move(value));
        return entries.back().second;
    }
    // The value under key, made empty when the key is new.
    V& GetOrAdd(const K& key) {
        if (V* v = FindMutable(key)) return *v;
        return Add(key, V{});
    }
    void Clear() {
        entries.clear();
        index.clear();
    }
    // Room for n keys in the index, so that filing a table does not rehash it row after row.
    void Reserve(std::size_t n) { index.reserve(n); }

    std::deque<Entry> entries;
    std::unordered_map<K, std::size_t> index;
};
