/*
 * Turns a player's progress into one JSON text and back. Writing starts from a plain record,
 * stores the maps as compact texts made by SaveCodec, and adds the rise members only when they
 * differ from their defaults. Reading runs from cheap to costly: size, nesting depth, JSON syntax,
 * then one member after another into a fresh record. The small helpers return an empty optional
 * and fill a shared error text, which the reader turns into a rejection, so the first bad member
 * decides the reason. Table knowledge comes in through the caller's checks, so nothing here
 * touches the game data itself.
 */
#include "save/SaveDocument.h"

#include <climits>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

namespace SaveDocument {

namespace {

using Json = nlohmann::ordered_json;

// Read pairs these names by index with its array of target pointers, so both lists must keep the
// same order and length.
constexpr const char* kIntMembers[] = {"SeedCount", "Gold", "Diamond", "Enemy"};
// Upper bounds for the keys of the pair lists: with 13 kinds, the entry "14:1" makes Read reject
// the document.
constexpr int kUpgradeKinds = 13;
constexpr int kAchieveKinds = 10;

std::string TutorialMember(int step) { return "tutorialStep" + std::to_string(step); }
std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// Deeper nesting than a document ever has is refused before the parser sees it: the parsed
// value would be torn down recursively.
bool WithinDepth(std::string_view text) {
    // Counts open brackets outside strings. Sixteen nested arrays pass and the seventeenth returns
    // false. A stray closing bracket only pushes the count below zero; such a text is not JSON, so
    // the parser refuses it afterwards.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped unseen, so an escaped quote does not end
            // the string and brackets inside text are not counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// A member that must be a whole number in the 32-bit range; 0 when missing.
std::optional<int> IntMember(const Json& doc, const std::string& name, std::string& error) {
    const auto it = doc.find(name);
    if (it == doc.end()) return 0;
    const Json& v = *it;
    if (v.is_number_integer()) {
        // The library keeps non-negative integers as unsigned 64-bit values. They are compared in
        // that type because reading 18446744073709551615 as int64_t would give -1 and pass the
        // range test.
        if (v.is_number_unsigned()) {
            const auto u = v.get<uint64_t>();
            if (u <= static_cast<uint64_t>(INT32_MAX)) return static_cast<int>(u);
        } else {
            const auto s = v.get<int64_t>();
            if (s >= INT32_MIN && s <= INT32_MAX) return static_cast<int>(s);
        }
        error = Quoted(name) + " is out of the 32-bit range";
        return std::nullopt;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Accepts 5.0 or 1e3 as whole numbers and refuses 2.5. The range is tested before the
        // cast, since converting a double that does not fit an int is undefined.
        if (std::isfinite(d) && d == std::trunc(d) && d >= INT32_MIN && d <= INT32_MAX) return static_cast<int>(d);
        error = Quoted(name) + " is not a whole number in the 32-bit range";
        return std::nullopt;
    }
    error = Quoted(name) + " must be a number, not " + std::string(v.type_name());
    return std::nullopt;
}

// A member that must be text; "" when missing.
std::optional<std::string> TextMember(const Json& doc, const std::string& name, std::string& error) {
    const auto it = doc.find(name);
    if (it == doc.end()) return std::string();
    if (!it->is_string()) {
        error = Quoted(name) + " must be text, not " + std::string(it->type_name());
        return std::nullopt;
    }
    return it->get<std::string>();
}

// Names only the first entry that was left out; `issues` must not be empty, which callers test
// beforehand.
std::string FirstIssue(const std::string& name, const std::vector<SaveCodec::ParseIssue>& issues) {
    return Quoted(name) + ": entry \"" + issues.front().entry + "\" " + issues.front().reason;
}

// Builds a new result whose `ok` stays false and whose record holds defaults, so values read
// before the failure never reach the caller.
ReadResult Reject(std::string error) {
    ReadResult r;
    r.error = std::move(error);
    return r;
}

}  // namespace

// The ordered JSON type keeps insertion order, so the order of these assignments is the order of
// members in the text. A plain nlohmann::json would sort them by name.
std::string Write(const GameSaveInfo& info) {
    Json doc = Json::object();
    doc["SeedCount"] = info.SeedCount;
    doc["Gold"] = info.Gold;
    doc["Diamond"] = info.Diamond;
    doc["Enemy"] = info.Enemy;
    doc["Upgrade"] = SaveCodec::FormatPairList(info.Upgrade);
    doc["Ninja"] = SaveCodec::FormatNinjaList(info.Ninja);
    doc["AchieveData"] = SaveCodec::FormatPairList(info.AchieveData);
    doc["AchieveRecord"] = SaveCodec::FormatPairList(info.AchieveRecord);
    // Steps are named from 1 but stored from 0: "tutorialStep1" comes from index 0 and
    // "tutorialStep7" from index 6.
    for (int step = 1; step <= 7; ++step) doc[TutorialMember(step)] = info.tutorialStep[step - 1];
    // Compares the whole rise record with a default one, so a single non-default field brings in
    // all six members, zeros included.
    if (!(info.Rise == RiseProgress{})) {
        doc["RiseMarks"] = info.Rise.marks;
        doc["RiseMarksEarned"] = info.Rise.marksEarned;
        doc["RiseCount"] = info.Rise.rises;
        doc["RiseTopBeaten"] = info.Rise.topBeaten;
        doc["RiseBookLevel"] = info.Rise.bookLevel;
        doc["RiseUpgrade"] = SaveCodec::FormatPairList(info.Rise.upgrades);
    }
    return doc.dump(4);
}

ReadResult Read(std::string_view text, const Checks& checks) {
    // Tested first, so an oversized text is neither scanned nor parsed.
    if (text.size() > kMaxBytes)
        return Reject("the document is " + std::to_string(text.size()) + " bytes; at most " +
                      std::to_string(kMaxBytes) + " are read");
    if (!WithinDepth(text))
        return Reject("the document nests deeper than " + std::to_string(kMaxDepth) + " levels");
    // With exceptions turned off, a syntax error yields a discarded value instead of a throw; it
    // has to be tested before any other use of `doc`.
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return Reject("the document is not JSON (or not UTF-8)");
    if (!doc.is_object()) return Reject("the document is a JSON " + std::string(doc.type_name()) + ", not an object");

    ReadResult r;
    GameSaveInfo& info = r.info;
    std::string error;
    // Same order as kIntMembers; the loop writes through these pointers straight into the result's
    // record.
    int* ints[] = {&info.SeedCount, &info.Gold, &info.Diamond, &info.Enemy};
    for (int i = 0; i < 4; ++i) {
        auto v = IntMember(doc, kIntMembers[i], error);
        if (!v) return Reject(error);
        *ints[i] = *v;
    }
    if (info.SeedCount < 0) return Reject("\"SeedCount\" is " + std::to_string(info.SeedCount) + "; seed counts are 0 or more");
    if (info.Gold < 0) return Reject("\"Gold\" is " + std::to_string(info.Gold) + "; balances are 0 or more");
    if (info.Diamond < 0) return Reject("\"Diamond\" is " + std::to_string(info.Diamond) + "; balances are 0 or more");
    // 0 (or a missing member) is the first level, as the local store reads it.
    if (info.Enemy == 0) info.Enemy = 1;
    // Runs after 0 has become 1, so a missing level is also looked up in the table as level 1.
    if (info.Enemy < 0 || (checks.enemyLevelKnown && !checks.enemyLevelKnown(info.Enemy)))
        return Reject("\"Enemy\" is " + std::to_string(info.Enemy) + "; the enemy table has no such level");

    // Each text is read only if the one before it succeeded. A failure therefore leaves the later
    // ones empty and `error` untouched, and testing `record` alone covers all four.
    auto upgrade = TextMember(doc, "Upgrade", error);
    auto ninja = upgrade ? TextMember(doc, "Ninja", error) : std::nullopt;
    auto achieve = ninja ? TextMember(doc, "AchieveData", error) : std::nullopt;
    auto record = achieve ? TextMember(doc, "AchieveRecord", error) : std::nullopt;
    if (!record) return Reject(error);

    // The parser leaves out entries beyond these bounds and reports them, and here any report
    // rejects the document. "3:0&" fails because levels start at 1.
    auto upgrades = SaveCodec::ParsePairList(*upgrade, {1, kUpgradeKinds, 1, INT32_MAX});
    if (!upgrades.issues.empty()) return Reject(FirstIssue("Upgrade", upgrades.issues));
    info.Upgrade = std::move(upgrades.entries);
    auto ninjas = SaveCodec::ParseNinjaList(*ninja);
    if (!ninjas.issues.empty()) return Reject(FirstIssue("Ninja", ninjas.issues));
    info.Ninja = std::move(ninjas.ninjas);
    // Counts ninjas after parsing; as a repeated id is kept once in the map, this is the number of
    // distinct ids.
    if (checks.ninjaCells > 0 && info.Ninja.size() > static_cast<std::size_t>(checks.ninjaCells))
        return Reject("\"Ninja\" holds " + std::to_string(info.Ninja.size()) + " ninjas; the field has " +
                      std::to_string(checks.ninjaCells) + " cells");
    // The parser has already ensured positive ids and levels; what remains is the upper id limit
    // and whether the table knows the level.
    for (const auto& [id, n] : info.Ninja) {
        if (id > SaveCodec::kMaxNinjaId)
            return Reject("\"Ninja\": ninja id " + std::to_string(id) + " is above " +
                          std::to_string(SaveCodec::kMaxNinjaId) + "; the ids of new ninjas would run out");
        if (checks.ninjaLevelKnown && !checks.ninjaLevelKnown(n.lv))
            return Reject("\"Ninja\": ninja " + std::to_string(id) + " has level " + std::to_string(n.lv) +
                          "; the ninja table has no such level");
    }
    auto levels = SaveCodec::ParsePairList(*achieve, {1, kAchieveKinds, 1, INT32_MAX});
    if (!levels.issues.empty()) return Reject(FirstIssue("AchieveData", levels.issues));
    info.AchieveData = std::move(levels.entries);
    // Unlike the levels above, a record may be 0, so "2:0&" is accepted here but would be refused
    // in "AchieveData".
    auto records = SaveCodec::ParsePairList(*record, {1, kAchieveKinds, 0, INT32_MAX});
    if (!records.issues.empty()) return Reject(FirstIssue("AchieveRecord", records.issues));
    info.AchieveRecord = std::move(records.entries);

    for (int step = 1; step <= 7; ++step) {
        const std::string name = TutorialMember(step);
        auto v = IntMember(doc, name, error);
        if (!v) return Reject(error);
        // IntMember lets through any 32-bit number, so the narrower 0 or 1 rule is applied here; a
        // missing step reads as 0 and passes.
        if (*v != 0 && *v != 1) return Reject(Quoted(name) + " is " + std::to_string(*v) + "; tutorial steps are 0 or 1");
        info.tutorialStep[step - 1] = *v;
    }

    // The rise members: missing ones are zero, as in a document of a player who never rose.
    RiseProgress& rise = info.Rise;
    const std::pair<const char*, int*> counts[] = {{"RiseMarks", &rise.marks},       {"RiseMarksEarned", &rise.marksEarned},
                                                   {"RiseCount", &rise.rises},       {"RiseTopBeaten", &rise.topBeaten},
                                                   {"RiseBookLevel", &rise.bookLevel}};
    for (const auto& [name, target] : counts) {
        auto v = IntMember(doc, name, error);
        if (!v) return Reject(error);
        *target = *v;
    }
    // Needs all five counts in place, because it also compares held marks with earned ones. It
    // refuses negative numbers too, so the book level below is either 0, meaning no table lookup,
    // or positive.
    if (std::string bad = ShadowMarks::Check(rise); !bad.empty()) return Reject(bad);
    if (rise.bookLevel > 0 && checks.ninjaLevelKnown && !checks.ninjaLevelKnown(rise.bookLevel))
        return Reject("\"RiseBookLevel\" is " + std::to_string(rise.bookLevel) + "; the ninja table has no such level");
    auto riseUpgrade = TextMember(doc, "RiseUpgrade", error);
    if (!riseUpgrade) return Reject(error);
    // Parsed last, after the counts have been accepted; levels run from 1 to kMaxCount, and a kind
    // that is absent simply has no entry in the map.
    auto riseLevels = SaveCodec::ParsePairList(*riseUpgrade, {1, ShadowMarksRules::kRiseUpgradeKinds, 1, ShadowMarksRules::kMaxCount});
    if (!riseLevels.issues.empty()) return Reject(FirstIssue("RiseUpgrade", riseLevels.issues));
    rise.upgrades = std::move(riseLevels.entries);
    // Set only once every member has passed, so a true `ok` means the complete record was checked.
    r.ok = true;
    return r;
}

}  // namespace SaveDocument
