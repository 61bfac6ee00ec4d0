// The game-data catalogue: loads the seven game tables and the rise table once, files their records, answers lookups.
//
// Levels are positions: level L of an upgrade, achievement or skill kind is the L-th row of that
// kind in file order, whatever its Level column says. Lookups never fail: a missing key, kind or
// level gives none (nullptr) or 0. A table that cannot be read or filed stops its loader, so
// the finish callback never runs and LastError() says which file, line and column to fix.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "data/CSVReader.h"
#include "data/GameData.h"

// Where loading stopped: the table, the line (0 for the whole file) and the column (empty for
// the whole line), and the sentence the log and the loading screen show.
struct TableLoadError {
    std::string file;  // "Table/Table_Enemy.csv"
    int line = 0;
    std::string column;
    std::string text;  // "Table_Enemy.csv line 12: column HP is not a number (\"abc\")"
};

class DataManager : public Singleton<DataManager> {
public:
    // Loads the tables from the data folder and calls finish once, after the last one.
    // Later calls load nothing: finish runs at once if the tables are loaded, never if they failed.
    void LoadGameTable(std::function<void()> finish);

    // The ninja of that level, or none.
    const NinjaData* GetNinjaInfo(int level) const;
    // Largest ninja level filed; 0 before loading.
    int GetMaxNinjaLevel() const { return MaxNinjaLevel; }
    // The level-th row of the kind (from 1), or none.
    const UpgradeData* GetUpgradeItem(UpgradeDef type, int level) const;
    // Rows of the kind, so its highest level; 0 when the table lacks it.
    int GetUpgradeItemCount(UpgradeDef type) const;
    // The level-th row of the kind (from 1), or none.
    const AchieveData* GetAchieveItem(AchieveDef type, int level) const;
    // Rows of the kind; 0 when the table lacks it.
    int GetAchieveItemCount(AchieveDef type) const;
    // The level-th row of the skill (from 1), or none.
    const SkillData* GetSkillInfo(SkillDef skillType, int level) const;
    // The level-th row of the mark-priced kind (from 1), or none.
    const RiseUpgradeData* GetRiseUpgradeItem(RiseUpgradeDef type, int level) const;
    // Rows of the mark-priced kind; 0 when the table lacks it.
    int GetRiseUpgradeItemCount(RiseUpgradeDef type) const;
    // The word in language type (0 Korean, 1 English), or none.
    const LanguageInfo* GetLanguageWord(int ID, int type) const;

    // True once finish has been called: every map is complete and never changes again.
    bool IsLoaded() const { return loaded; }
    // Why loading stopped; an empty text while nothing went wrong.
    const TableLoadError& LastError() const { return lastError; }
    // Every template path the tables name (ninja characters, shurikens, enemies), first
    // appearance order, without repeats: each must be registered with the engine.
    std::vector<std::string> AllTemplatePaths() const;
    // Every sprite path the tables name (upgrade icons), first appearance order, without repeats.
    std::vector<std::string> AllSpritePaths() const;

    // The catalogue, walked in the order keys first appeared in the tables.
    TableMap<int, NinjaData> NinjaList;
    TableMap<int, EnemyDataGroup> EnemyList;
    TableMap<UpgradeDef, std::vector<UpgradeData>> UpgradeList;
    TableMap<int, ShopData> ShopList;
    TableMap<AchieveDef, std::vector<AchieveData>> AchieveList;
    TableMap<SkillDef, std::vector<SkillData>> SkillList;
    TableMap<int, LanguageData> LanguageList;
    TableMap<RiseUpgradeDef, std::vector<RiseUpgradeData>> RiseUpgradeList;

private:
    friend class detail::PlainSingleton<DataManager, detail::MainSingletons>;
    DataManager() = default;

    class ColumnPlaces;
    class RowReader;

    // One table's callback (nullptr: unreadable): builds and files a record per row, then counts down.
    void OnNinjaTable(const TableLines* lines);
    void OnEnemyTable(const TableLines* lines);
    void OnUpgradeTable(const TableLines* lines);
    void OnShopTable(const TableLines* lines);
    void OnAchieveTable(const TableLines* lines);
    void OnSkillTable(const TableLines* lines);
    void OnLanguageTable(const TableLines* lines);
    void OnRiseTable(const TableLines* lines);
    // What every callback does around its own column list (`columns`: row reader, record) and
    // filing rule (`file`: record, table, line): an unreadable table or a bad row stops the
    // loader, a table read to its end counts down.
    template <class File, class Columns>
    void ReadTable(const char* table, const TableLines* lines, File file, Columns columns);
    // Files a record under its key unless an earlier row did (logged); true when filed.
    template <class K, class V>
    static bool FileFirst(TableMap<K, V>& map, const K& key, V record, const char* table, int line, const char* what);
    // Filing rules shared by tables: the first row of a key wins, or every row joins its kind's list.
    template <class K, class V>
    static auto FirstWins(TableMap<K, V>& map, K V::*key, const char* what);
    template <class K, class V>
    static auto ByKind(TableMap<K, std::vector<V>>& map, K V::*kind);
    // Logs and records an unreadable table; its loader then stops without counting down.
    void TableUnreadable(const char* table);
    void TableFiled();
    void Fail(TableLoadError error);

    std::vector<std::function<void()>> loadList;
    int loadCount = 0;
    std::function<void()> LoadFinish;
    int MaxNinjaLevel = 0;
    bool loadStarted = false;
    bool loaded = false;
    TableLoadError lastError;
};
