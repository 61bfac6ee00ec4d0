#include "data/DataManager.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace {

constexpr const char* kNinjaTable = "Table/Table_Ninja";
constexpr const char* kEnemyTable = "Table/Table_Enemy";
constexpr const char* kUpgradeTable = "Table/Table_Upgrade";
constexpr const char* kShopTable = "Table/Table_Shop";
constexpr const char* kAchieveTable = "Table/Table_Acheive";  // the shipped file is spelled so
constexpr const char* kSkillTable = "Table/Table_Skill";
constexpr const char* kLanguageTable = "Table/Table_Language";

std::string FileName(const char* table) {
    std::string name(table);
    const std::size_t slash = name.find_last_of('/');
    return (slash == std::string::npos ? name : name.substr(slash + 1)) + ".csv";
}

// A value quoted in a log line: short, and unable to forge extra lines.
std::string Excerpt(const std::string& text) {
    std::string out = text.size() > 40 ? text.substr(0, 40) + "..." : text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return "\"" + out + "\"";
}

// False when the cell cannot read as an integer or a float: what those need first (after white
// space) is a digit, a sign or a point.
bool MayBeNumber(std::string_view cell) {
    if (cell.empty()) return false;
    const char c = cell.front();
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ' ' || (c >= '\t' && c <= '\r');
}

template <class T>
const T* Nth(const std::vector<T>* list, int level) {
    if (!list || level < 1 || static_cast<std::size_t>(level) > list->size()) return nullptr;
    return &(*list)[static_cast<std::size_t>(level) - 1];
}

}  // namespace

// Where the columns a loader asks for sit in a table's header, looked up on the first row that
// asks and kept for the later rows. A loader asks for the same columns in the same order on
// every row, so the k-th question of a row is matched against the k-th answer kept (by the
// pointer of the column's name, then by its text) before the header is searched.
class DataManager::ColumnPlaces {
public:
    explicit ColumnPlaces(const std::vector<std::string>& header) : header(header) {}

    struct Place {
        const char* column;
        // Header positions of the column, the later first (positions[first, first + count)): with
        // two equal names the later wins where the line is long enough for it.
        std::size_t first;
        std::size_t count;
        std::size_t last;  // positions[first], or none (npos) when the header lacks the column
    };

    std::size_t HeaderSize() const { return header.size(); }
    void StartRow() { asked = 0; }
    const Place& Find(const char* column) {
        const std::size_t k = asked++;
        if (k < places.size() && places[k].column == column) return places[k];
        return Resolve(column);
    }
    // The field of the place on a line cut into `fields`, of which the first `limit` have a
    // header name; none when the line ends before it.
    const std::string_view* Field(const Place& p, const std::vector<std::string_view>& fields, std::size_t limit) const {
        if (p.last < limit) return &fields[p.last];
        for (std::size_t k = p.first + 1; k < p.first + p.count; ++k)
            if (positions[k] < limit) return &fields[positions[k]];
        return nullptr;
    }

private:
    const Place& Resolve(const char* column) {
        for (const Place& p : places)
            if (std::strcmp(p.column, column) == 0) return p;
        Place p{column, positions.size(), 0, std::string::npos};
        for (std::size_t j = header.size(); j-- > 0;)
            if (header[j] == column) {
                if (p.count++ == 0) p.last = j;
                positions.push_back(j);
            }
        places.push_back(p);
        return places.back();
    }

    const std::vector<std::string>& header;
    std::vector<Place> places;
    std::vector<std::size_t> positions;
    std::size_t asked = 0;
};

// Reads the columns of one row straight from its fields, typed as the table reader types a cell
// (integer, else float, else the cleaned text); the first column that is missing or does not
// parse is kept as the error and every later read returns a default, so a loader reads a whole
// record and then checks once.
class DataManager::RowReader {
public:
    RowReader(const char* table, const TableLines& lines, std::size_t row, const std::vector<std::string_view>& fields,
              ColumnPlaces& places, std::string& scratch)
        : table(table), lines(lines), row(row), fields(fields), places(places), scratch(scratch),
          limit(std::min(places.HeaderSize(), fields.size())), backslashes(lines.HasBackslash(row)) {
        places.StartRow();
    }

    int32_t Int(const char* column) {
        std::string_view cell;
        if (!Get(column, cell)) return 0;
        if (std::optional<int32_t> i = CSVReader::ParseInt32(cell)) return *i;
        std::string text;
        if (std::optional<float> f = CSVReader::ParseFloat32(cell)) {
            // A float cell reads through its shortest text: whole numbers below 10^7 are digits.
            text = CSVReader::FormatFloat(*f);
            if (std::optional<int32_t> parsed = CSVReader::ParseInt32(text)) return *parsed;
        } else {
            text = std::string(cell);
        }
        Bad(column, "is not an integer (" + Excerpt(text) + ")");
        return 0;
    }
    float Float(const char* column) {
        std::string_view cell;
        if (!Get(column, cell)) return 0;
        // An integer cell gives what ParseFloat32 of its digits gives.
        if (std::optional<int32_t> i = CSVReader::ParseInt32(cell)) return static_cast<float>(*i);
        if (std::optional<float> f = CSVReader::ParseFloat32(cell)) return *f;
        Bad(column, "is not a number (" + Excerpt(std::string(cell)) + ")");
        return 0;
    }
    // Numbers come back in their shortest text ("007" reads "7", "1.50" reads "1.5").
    std::string Text(const char* column) {
        std::string_view cell;
        if (!Get(column, cell)) return std::string();
        // Names and paths, most text cells, cannot read as a number: no need to try.
        if (!MayBeNumber(cell)) return std::string(cell);
        if (std::optional<int32_t> i = CSVReader::ParseInt32(cell)) return std::to_string(*i);
        if (std::optional<float> f = CSVReader::ParseFloat32(cell)) return CSVReader::FormatFloat(*f);
        return std::string(cell);
    }

    bool ok() const { return !failed; }
    int line() const { return TableLines::Line(row); }
    const TableLoadError& error() const { return err; }

private:
    // The cleaned cell of the column; false (and the error kept) when there is none.
    bool Get(const char* column, std::string_view& cell) {
        if (failed) return false;
        const ColumnPlaces::Place& place = places.Find(column);
        const std::string_view* field = places.Field(place, fields, limit);
        if (!field) {
            Bad(column, place.count > 0 ? "has no value (the line ends before it)" : "is missing from the header");
            return false;
        }
        // One look for a backslash per line: most lines hold none, and then cleaning only trims quotes.
        cell = backslashes ? CSVReader::CleanView(*field, scratch) : CSVReader::TrimQuotes(*field);
        return true;
    }
    void Bad(const char* column, const std::string& what) {
        failed = true;
        err.file = std::string(table) + ".csv";
        err.line = line();
        err.column = column;
        err.text = FileName(table) + " line " + std::to_string(line()) + ": column " + column + " " + what;
        if (lines.HasUnpairedQuote(row))
            err.text += "; the line has an unpaired double quote, which joins the fields after it";
    }

    const char* table;
    const TableLines& lines;
    std::size_t row;
    const std::vector<std::string_view>& fields;
    ColumnPlaces& places;
    std::string& scratch;
    std::size_t limit;  // fields with a header name
    bool backslashes;
    bool failed = false;
    TableLoadError err;
};

void DataManager::LoadGameTable(std::function<void()> finish) {
    // The tables load once per process; reading them again would file every list row twice.
    // A later caller (a game scene built again) is told at once that they are there.
    if (loadStarted) {
        if (loaded) {
            if (finish) finish();
        } else {
            engine::Log::Warning("DataManager: the tables did not load (" + lastError.text +
                                 "); this LoadGameTable call does not try again");
        }
        return;
    }
    loadStarted = true;
    LoadFinish = std::move(finish);

    auto loader = [this](const char* table, void (DataManager::*callback)(const TableLines*)) {
        return [this, table, callback] {
            CSVReader* reader = CSVReader::instance();
            if (!reader) {
                TableUnreadable(table);
                return;
            }
            reader->ReadLines(table, [this, callback](const TableLines* lines) { (this->*callback)(lines); });
        };
    };
    loadList.push_back(loader(kNinjaTable, &DataManager::OnNinjaTable));
    loadList.push_back(loader(kEnemyTable, &DataManager::OnEnemyTable));
    loadList.push_back(loader(kUpgradeTable, &DataManager::OnUpgradeTable));
    loadList.push_back(loader(kShopTable, &DataManager::OnShopTable));
    loadList.push_back(loader(kAchieveTable, &DataManager::OnAchieveTable));
    loadList.push_back(loader(kSkillTable, &DataManager::OnSkillTable));
    loadList.push_back(loader(kLanguageTable, &DataManager::OnLanguageTable));

    // Counted before any loader runs: a loader that completes at once must not finish early.
    loadCount = static_cast<int>(loadList.size());
    for (const auto& load : loadList) load();
}

namespace {

// The record a filing rule takes: the first parameter of its call.
template <class F>
struct RecordOf : RecordOf<decltype(&F::operator())> {};
template <class C, class V, class... Rest>
struct RecordOf<void (C::*)(V, Rest...) const> {
    using type = V;
};

}  // namespace

// The skeleton every table callback shares: `columns` reads one row into a fresh record, `file`
// files it. Rows are filed one by one, so the rows before a bad one stay filed; the bad row, like
// an unreadable file, stops the loader without counting down.
template <class File, class Columns>
void DataManager::ReadTable(const char* table, const TableLines* lines, File file, Columns columns) {
    if (!lines) return TableUnreadable(table);
    ColumnPlaces places(lines->Header());
    std::vector<std::string_view> fields;
    fields.reserve(lines->Header().size() + 1);
    std::string scratch;
    for (std::size_t row = 0; row < lines->RowCount(); ++row) {
        lines->Fields(row, fields);
        RowReader r(table, *lines, row, fields, places, scratch);
        typename RecordOf<File>::type record;
        columns(r, record);
        if (!r.ok()) return Fail(r.error());
        file(std::move(record), table, r.line());
    }
    TableFiled();
}

template <class K, class V>
bool DataManager::FileFirst(TableMap<K, V>& map, const K& key, V record, const char* table, int line,
                            const char* what) {
    if (map.Contains(key)) {
        engine::Log::Warning(FileName(table) + " line " + std::to_string(line) + ": " + what + " " +
                             std::to_string(key) + " is already filed by an earlier row; this row is ignored");
        return false;
    }
    map.Add(key, std::move(record));
    return true;
}

template <class K, class V>
auto DataManager::FirstWins(TableMap<K, V>& map, K V::*key, const char* what) {
    return [&map, key, what](V record, const char* table, int line) {
        const K k = record.*key;
        FileFirst(map, k, std::move(record), table, line, what);
    };
}

template <class K, class V>
auto DataManager::ByKind(TableMap<K, std::vector<V>>& map, K V::*kind) {
    return [&map, kind](V record, const char*, int) { map.GetOrAdd(record.*kind).push_back(std::move(record)); };
}

void DataManager::OnNinjaTable(const TableLines* lines) {
    auto file = [this](NinjaData d, const char* table, int line) {
        const int level = d.Level;
        if (FileFirst(NinjaList, level, std::move(d), table, line, "level"))
            MaxNinjaLevel = std::max(MaxNinjaLevel, level);
    };
    if (lines) NinjaList.Reserve(lines->RowCount());  // at most a key per row
    ReadTable(kNinjaTable, lines, file, [](RowReader& r, NinjaData& d) {
        d.Level = r.Int("Level");
        d.Name[kLanguageKorean] = r.Text("Name_KOR");
        d.Name[kLanguageEnglish] = r.Text("Name_ENG");
        d.Prefab = r.Text("Prefab");
        d.ShurikenPrefab = r.Text("ShurikenPrefab");
        d.Damage = r.Float("Damage");
        d.Critical = r.Int("Critical");
        d.Attacktime = r.Float("Attacktime");
    });
}

void DataManager::OnEnemyTable(const TableLines* lines) {
    // The later row of a level and slot wins.
    auto file = [this](EnemyData d, const char* table, int line) {
        const bool boss = d.Boss == 1;
        if (EnemyDataGroup* group = EnemyList.FindMutable(d.Level)) {
            std::optional<EnemyData>& slot = boss ? group->DataBoss : group->DataMinions;
            if (slot)
                engine::Log::Warning(FileName(table) + " line " + std::to_string(line) + ": replaces the " +
                                     (boss ? "boss" : "minion") + " row of level " + std::to_string(d.Level) +
                                     " given by an earlier row");
            slot = std::move(d);
        } else {
            EnemyDataGroup fresh;
            const int level = d.Level;
            (boss ? fresh.DataBoss : fresh.DataMinions) = std::move(d);
            EnemyList.Add(level, std::move(fresh));
        }
    };
    if (lines) EnemyList.Reserve(lines->RowCount());  // at most a key per row
    ReadTable(kEnemyTable, lines, file, [](RowReader& r, EnemyData& d) {
        d.Level = r.Int("Level");
        d.Boss = r.Int("Boss");
        d.Name[kLanguageKorean] = r.Text("Name_KOR");
        d.Name[kLanguageEnglish] = r.Text("Name_ENG");
        d.Prefab = r.Text("Prefab");
        d.HP = r.Float("HP");
        d.GoldMin = r.Int("GoldMin");
        d.GoldMax = r.Int("GoldMax");
        d.Diamond = r.Int("Diamond");
        d.DiamondProb = r.Int("DiamondProb");
        d.CreateCount = r.Int("CreateCount");
        d.UI_Pos.x = r.Float("UI_PosX");
        d.UI_Pos.y = r.Float("UI_PosY");
        d.UI_Scale.x = r.Float("UI_ScaleX");
        d.UI_Scale.y = r.Float("UI_ScaleY");
        d.bossTime = r.Int("Time");
        d.HitMove = r.Float("HitMove");
    });
}

void DataManager::OnUpgradeTable(const TableLines* lines) {
    ReadTable(kUpgradeTable, lines, ByKind(UpgradeList, &UpgradeData::Type), [](RowReader& r, UpgradeData& d) {
        d.Name[kLanguageKorean] = r.Text("Name_KOR");
        d.Name[kLanguageEnglish] = r.Text("Name_ENG");
        d.Type = static_cast<UpgradeDef>(r.Int("Type"));
        d.Level = r.Int("Level");
        d.Pricetype = r.Int("Pricetype");
        d.Price = r.Int("Price");
        d.Amount = r.Int("Amount");
        d.Value = r.Float("Value");
        d.Value2 = r.Float("Value2");
        d.Sprite = r.Text("Sprite");
        d.Unit = r.Text("Unit");
    });
}

void DataManager::OnShopTable(const TableLines* lines) {
    if (lines) ShopList.Reserve(lines->RowCount());  // at most a key per row
    ReadTable(kShopTable, lines, FirstWins(ShopList, &ShopData::Idx, "item"), [](RowReader& r, ShopData& d) {
        d.Idx = r.Int("Idx");
        d.Name[kLanguageKorean] = r.Text("Name_KOR");
        d.Name[kLanguageEnglish] = r.Text("Name_ENG");
        d.Level = r.Int("Level");
        d.Pricetype = r.Int("Pricetype");
        d.Price = r.Int("Price");
        d.ItemType = static_cast<ShopItemType>(r.Int("ItemType"));
        d.Amount = r.Int("Amount");
        d.CoolTime = r.Int("CoolTime");
        d.Show = r.Int("Show");
    });
}

void DataManager::OnAchieveTable(const TableLines* lines) {
    ReadTable(kAchieveTable, lines, ByKind(AchieveList, &AchieveData::Type), [](RowReader& r, AchieveData& d) {
        d.Type = static_cast<AchieveDef>(r.Int("Type"));
        d.Name[kLanguageKorean] = r.Text("Name_KOR");
        d.Name[kLanguageEnglish] = r.Text("Name_ENG");
        d.Level = r.Int("Level");
        d.TargetID = r.Int("TargetID");
        d.RecordType = r.Int("RecordType");
        d.Amount = r.Int("Amount");
        d.RewardType = r.Int("RewardType");
        d.RewardAmount = r.Int("RewardAmount");
    });
}

void DataManager::OnSkillTable(const TableLines* lines) {
    ReadTable(kSkillTable, lines, ByKind(SkillList, &SkillData::Skill), [](RowReader& r, SkillData& d) {
        d.Skill = static_cast<SkillDef>(r.Int("Skill"));
        d.Level = r.Int("Level");
        d.Pricetype = r.Int("PriceType");  // capital T in this table only
        d.Price = r.Int("Price");
        d.CoolTime = r.Int("CoolTime");
    });
}

void DataManager::OnLanguageTable(const TableLines* lines) {
    if (lines) LanguageList.Reserve(lines->RowCount());  // at most a key per row
    ReadTable(kLanguageTable, lines, FirstWins(LanguageList, &LanguageData::ID, "word"), [](RowReader& r, LanguageData& d) {
        d.ID = r.Int("ID");
        d.Data[kLanguageKorean].Text = r.Text("KOR");
        d.Data[kLanguageEnglish].Text = r.Text("ENG");
        d.Data[kLanguageKorean].FontSize = r.Int("KOR_Font");
        d.Data[kLanguageEnglish].FontSize = r.Int("ENG_Font");
    });
}

void DataManager::TableUnreadable(const char* table) {
    TableLoadError error;
    error.file = std::string(table) + ".csv";
    error.text = FileName(table) + ": cannot be read from " + engine::Application::dataPath() + "/" + table + ".csv";
    Fail(std::move(error));
}

void DataManager::Fail(TableLoadError error) {
    engine::Log::Error(error.text + "; the game stays on the loading screen");
    lastError = std::move(error);
}

void DataManager::TableFiled() {
    if (--loadCount != 0) return;
    loaded = true;
    if (LoadFinish) LoadFinish();
}

const NinjaData* DataManager::GetNinjaInfo(int level) const { return NinjaList.Find(level); }

const UpgradeData* DataManager::GetUpgradeItem(UpgradeDef type, int level) const {
    return Nth(UpgradeList.Find(type), level);
}

int DataManager::GetUpgradeItemCount(UpgradeDef type) const {
    const std::vector<UpgradeData>* list = UpgradeList.Find(type);
    return list ? static_cast<int>(list->size()) : 0;
}

const AchieveData* DataManager::GetAchieveItem(AchieveDef type, int level) const {
    return Nth(AchieveList.Find(type), level);
}

int DataManager::GetAchieveItemCount(AchieveDef type) const {
    const std::vector<AchieveData>* list = AchieveList.Find(type);
    return list ? static_cast<int>(list->size()) : 0;
}

const SkillData* DataManager::GetSkillInfo(SkillDef skillType, int level) const {
    return Nth(SkillList.Find(skillType), level);
}

const LanguageInfo* DataManager::GetLanguageWord(int ID, int type) const {
    if (type < 0 || type >= kLanguageCount) return nullptr;
    const LanguageData* word = LanguageList.Find(ID);
    return word ? &word->Data[static_cast<std::size_t>(type)] : nullptr;
}

std::vector<std::string> DataManager::AllTemplatePaths() const {
    std::vector<std::string> paths;
    std::unordered_set<std::string> seen;
    auto add = [&](const std::string& path) {
        if (!path.empty() && seen.insert(path).second) paths.push_back(path);
    };
    for (const auto& [level, ninja] : NinjaList) {
        add(ninja.Prefab);
        add(ninja.ShurikenPrefab);
    }
    for (const auto& [level, group] : EnemyList) {
        if (group.DataMinions) add(group.DataMinions->Prefab);
        if (group.DataBoss) add(group.DataBoss->Prefab);
    }
    return paths;
}

std::vector<std::string> DataManager::AllSpritePaths() const {
    std::vector<std::string> paths;
    std::unordered_set<std::string> seen;
    for (const auto& [type, list] : UpgradeList)
        for (const UpgradeData& u : list)
            if (!u.Sprite.empty() && seen.insert(u.Sprite).second) paths.push_back(u.Sprite);
    return paths;
}
