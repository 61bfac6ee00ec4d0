/*
 * Plays the part of an online game service from local JSON files: a player profile, achievement
 * progress and saved-game slots, with screens for picking a slot and viewing achievements.
 * Activate has to run before Authenticate can succeed, and the requests for achievements and slots
 * check the sign-in. Answers are posted rather than given inside the call. Slot files go from
 * ReadFolder through ParseSlotText to Resolve, which keeps one version per slot name for listing,
 * opening and reading; CommitUpdate writes a new version and clears away the others.
 */
#include "services/DesktopGameService.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UIButton.h"
#include "engine/core/WallClock.h"
#include "save/FileRemoval.h"
#include "save/SaveDocument.h"
#include "services/AdHost.h"

namespace fs = std::filesystem;
using engine::Log;

namespace gpgs {

namespace {

// The first `limit` bytes of UTF-8 text, shortened to the last whole character: a cut inside one
// leaves text the labels draw as boxes and the state document cannot write.
std::string WholeCharacters(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // text[end] is the first byte to be dropped; while it is a continuation byte the cut moves
    // back. For "aé" (3 bytes) and a limit of 2, byte 2 is the tail of é, so the cut moves to 1
    // and "a" remains.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// One string shared by SetSlotFolder, SlotFolder and CommitUpdate; empty means that no folder was
// chosen and the default applies.
std::string& SlotFolderOverride() {
    static std::string folder;
    return folder;
}

std::string PlayedText(int64_t seconds) {
    // Minutes and seconds wrap at 60 but hours keep growing: 3725 s gives 1:02:05 and 90000 s
    // gives 25:00:00.
    const int64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(h), static_cast<long long>(m),
                  static_cast<long long>(s));
    return buf;
}

void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

// A row template's clone under `parent`, named for the script's paths, its top edge at `at`
// (pixels from the parent's top centre).
ServiceRow* AddRow(const char* path, engine::GameObject* parent, const std::string& name, engine::Vector2 at) {
    const engine::Template* row = engine::Resources::Load(path);
    // Null also comes back when the clone has no ServiceRow. Both Show methods stop adding rows at
    // the first null.
    if (!parent || !row) return nullptr;
    engine::GameObject* go = engine::Instantiate(row, parent->transform());
    go->SetName(name);
    if (auto* rt = go->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(at);
    return go->GetComponent<ServiceRow>();
}

// A screen from its template on the overlay canvas; none (logged) when the content lacks it.
template <class T>
T* OpenScreen(const char* path, const char* name) {
    const engine::Template* look = engine::Resources::Load(path);
    if (!look) {
        Log::Error(std::string("The game service has no screen template ") + path + "; register it with the content");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(look, AdHost::instance()->OverlayCanvas());
    go->SetName(name);
    return go->GetComponent<T>();
}

// The service's screen of that kind on show over the game, or none.
template <class T>
T* ShownScreen() {
    if (!AdHost::IsInstance()) return nullptr;
    // Only active children count: a screen switches itself off before it is destroyed, so one that
    // is closing is not taken for one on show.
    for (engine::Transform* child : AdHost::instance()->OverlayCanvas()->Children())
        if (child->gameObject()->activeSelf())
            if (T* screen = child->gameObject()->GetComponent<T>()) return screen;
    return nullptr;
}

std::string DefaultPlayerName() {
    // The first of these variables that is set and not empty gives the name.
    for (const char* var : {"USER", "LOGNAME", "USERNAME"})
        if (const char* v = std::getenv(var); v && *v) return std::string(v).substr(0, 32);
    return "Player";
}

}  // namespace

// ---- SlotSelectScreen ----

void SlotSelectScreen::Show(const SelectUIOptions& options, const std::vector<SavedGameMetadata>& slots,
                            std::function<void(SelectUIStatus, SavedGameMetadata)> done) {
    onDone = std::move(done);
    SetText(Title, options.title);
    // A negative maximum counts as 0, and the slot count caps a large one: 5 slots with a maximum
    // of 3 list the first 3. The screen keeps its own copy because the row buttons refer to slots
    // by their index in it.
    listed.assign(slots.begin(), slots.begin() + std::min<std::size_t>(slots.size(), std::max(options.maxDisplayedSlots, 0)));
    if (NewSlot) NewSlot->SetActive(options.showCreate);
    // The empty notice is for a screen that offers nothing to pick; with the new-slot control on
    // show it stays hidden.
    if (Empty) Empty->gameObject()->SetActive(listed.empty() && !options.showCreate);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        // Names count from 1 and offsets from 0: the third slot is Item_3, two pitches below the
        // top.
        ServiceRow* row = AddRow(kSlotRowPath, Rows.get(), "Item_" + std::to_string(i + 1),
                                 {0, -static_cast<float>(i) * kSlotRowPitch});
        if (!row) break;
        SetText(row->Title, listed[i].Filename);
        SetText(row->Detail, listed[i].Description);
        SetText(row->State, "Played " + PlayedText(listed[i].TotalTimePlayedSeconds));
        // The listener holds a handle instead of a bare pointer, so a click that arrives after the
        // screen is gone finds null and does nothing.
        engine::Handle<SlotSelectScreen> self(this);
        const int index = static_cast<int>(i);
        if (auto* button = row->GetComponent<engine::Button>())
            button->onClick.AddListener([self, index] {
                if (SlotSelectScreen* s = self.get()) s->OnSelect(index);
            });
    }
}

void SlotSelectScreen::OnSelect(int index) {
    if (index < 0 || index >= static_cast<int>(listed.size())) return;
    Finish(SelectUIStatus::SavedGameSelected, listed[static_cast<std::size_t>(index)]);
}

// Reports the same status as picking a slot; the empty Filename is what tells a new slot apart.
// The caller has to choose a name, since an empty one is not a plain name and cannot be opened or
// committed.
void SlotSelectScreen::OnNewSlot() { Finish(SelectUIStatus::SavedGameSelected, SavedGameMetadata{}); }

void SlotSelectScreen::OnClose() { Finish(SelectUIStatus::UserClosedUI, SavedGameMetadata{}); }

// onDone also serves as the once-only mark. It is set to null explicitly because a moved-from
// function has no guaranteed state; a second click then finds it empty and returns.
void SlotSelectScreen::Finish(SelectUIStatus status, SavedGameMetadata game) {
    auto done = std::move(onDone);
    onDone = nullptr;
    if (!done) return;
    gameObject()->SetActive(false);
    engine::GameObject::Destroy(gameObject());
    // Answered from the frame loop, like every answer of the service.
    GameServiceBackend::Post(0, [done, status, game] { done(status, game); });
}

// ---- AchievementScreen ----

void AchievementScreen::Show(const std::string& player, const std::vector<Achievement>& all) {
    SetText(Player, player);
    int unlocked = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Achievement& a = all[i];
        if (a.completed) ++unlocked;
        // Two columns: levels 1-15 left, 16-30 right.
        const float column = i < 15 ? -kAchievementColumn : kAchievementColumn;
        // Index 17 lands in the right column on the third line (17 % 15 = 2) and is named Item_18.
        ServiceRow* row = AddRow(kAchievementRowPath, Rows.get(), "Item_" + std::to_string(i + 1),
                                 {column, -static_cast<float>(i % 15) * kAchievementRowPitch});
        if (!row) break;
        SetText(row->Title, a.name);
        SetText(row->Detail, a.completed ? "Unlocked" : "Locked");
        // The cast cuts the fraction off, so 99.9 shows as 99% and never as 100% on a locked row.
        SetText(row->State, std::to_string(static_cast<int>(a.percentCompleted)) + "%");
        if (row->Done) row->Done->SetActive(a.completed);
        if (auto* button = row->GetComponent<engine::Button>()) button->interactable = false;
    }
    SetText(Summary, std::to_string(unlocked) + " / " + std::to_string(all.size()) + " unlocked");
}

void AchievementScreen::OnClose() {
    gameObject()->SetActive(false);
    engine::GameObject::Destroy(gameObject());
}

// ---- DesktopGameService: profile ----

void DesktopGameService::SetSlotFolder(std::string folder) { SlotFolderOverride() = std::move(folder); }

// Asked afresh at each use, so a folder set later applies from the next read or write.
std::string DesktopGameService::SlotFolder() {
    const std::string& chosen = SlotFolderOverride();
    return chosen.empty() ? engine::Application::persistentDataPath() + "/cloud" : chosen;
}

std::string DesktopGameService::ProfileFolder() { return engine::Application::persistentDataPath() + "/gameservice"; }

// Slot names become file names in CommitUpdate, so dots, slashes and spaces are refused: "../save"
// fails and "slot_1" passes. The length must be 1 to 64 bytes, ASCII only.
bool DesktopGameService::IsPlainName(const std::string& n) {
    if (n.empty() || n.size() > 64) return false;
    return std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

void DesktopGameService::LoadProfile() {
    // The defaults are set first, so each early return below leaves a signed-out player with the
    // default name.
    name = DefaultPlayerName();
    signedIn = false;
    const std::string path = ProfileFolder() + "/profile.json";
    const auto text = engine::Application::ReadAllText(path, 64 * 1024);
    if (!text) return;
    // With exceptions turned off, broken JSON yields a discarded value, which the object check
    // then catches.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        Log::Warning("Game service: " + path + " is not a profile; signed out as " + name);
        return;
    }
    // Each member is judged by itself: a missing, empty or non-text name keeps the default while
    // signedIn is still read.
    if (auto it = doc.find("name"); it != doc.end() && it->is_string() && !it->get<std::string>().empty())
        name = it->get<std::string>().substr(0, 32);
    if (auto it = doc.find("signedIn"); it != doc.end() && it->is_boolean()) signedIn = it->get<bool>();
}

// A failed write is only logged; the sign-in state in memory stays as it is for this run.
void DesktopGameService::SaveProfile() const {
    const nlohmann::json doc = {{"name", name}, {"signedIn", signedIn}};
    const std::string path = ProfileFolder() + "/profile.json";
    if (!engine::Application::WriteAllText(path, doc.dump(2) + "\n"))
        Log::Error("Game service: cannot write " + path + "; the sign-in is not remembered");
}

void DesktopGameService::Activate() {
    if (activated) return;
    activated = true;
    // The profile comes first because the achievement file is named after the player.
    LoadProfile();
    if (signedIn) LoadProgress();
}

void DesktopGameService::Authenticate(std::function<void(bool, std::string)> done) {
    PostHere(0, [this, done] {
        // Checked when the posted call runs, so an Activate made right after Authenticate still
        // counts.
        if (!activated) {
            if (done) done(false, "the game service is not activated");
            return;
        }
        signedIn = true;
        SaveProfile();
        LoadProgress();
        if (done) done(true, "signed in as " + name);
    });
}

// Clears progress in memory but leaves the achievement file alone, so signing in again brings it
// back.
void DesktopGameService::SignOut() {
    if (!signedIn) return;
    signedIn = false;
    progress.clear();
    SaveProfile();
}

// ---- achievements ----

std::string DesktopGameService::AchievementFile() const {
    // The profile name is the player's: only its plain characters reach the file name.
    std::string safe;
    // Tested one byte at a time: "Ann B." gives achievements-Ann_B_.json, and a letter of two
    // UTF-8 bytes becomes two underscores.
    for (char c : name) safe.push_back(IsPlainName(std::string(1, c)) ? c : '_');
    return ProfileFolder() + "/achievements-" + safe + ".json";
}

void DesktopGameService::LoadProgress() {
    // Cleared before any early return, so a missing or broken file means no progress instead of
    // leftovers from an earlier load.
    progress.clear();
    const std::string path = AchievementFile();
    const auto text = engine::Application::ReadAllText(path, 256 * 1024);
    if (!text) return;
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        Log::Warning("Game service: " + path + " is not a list of achievements; starting with none unlocked");
        return;
    }
    // Entries that are not numbers are skipped and the others are forced into 0 to 100, so a
    // stored 150 counts as 100.
    for (const auto& [id, value] : doc.items())
        if (value.is_number()) progress[id] = std::clamp(value.get<double>(), 0.0, 100.0);
}

bool DesktopGameService::SaveProgress() const {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [id, p] : progress) doc[id] = p;
    return engine::Application::WriteAllText(AchievementFile(), doc.dump(2) + "\n");
}

void DesktopGameService::LoadAchievements(std::function<void(std::vector<Achievement>)> done) {
    PostHere(0, [this, done] {
        std::vector<Achievement> all;
        if (IsAuthenticated()) {
            // The catalogue decides what is listed: an achievement without stored progress appears
            // at 0, and a stored id that the catalogue lacks does not appear. Signed out, the
            // answer is an empty list.
            for (Achievement a : catalogue) {
                auto it = progress.find(a.id);
                a.percentCompleted = it == progress.end() ? 0 : it->second;
                a.completed = a.percentCompleted >= 100;
                all.push_back(a);
            }
        }
        if (done) done(all);
    });
}

void DesktopGameService::ReportProgress(const std::string& id, double value, std::function<void(bool)> done) {
    PostHere(0, [this, id, value, done] {
        bool ok = IsAuthenticated();
        if (ok) {
            // A first report creates the entry at 0. With 70 stored, a report of 40 leaves 70 and
            // a report of 130 gives 100. If the save fails the caller hears false, but the raised
            // value stays in memory and goes out with the next successful save.
            double& p = progress[id];
            p = std::max(p, std::clamp(value, 0.0, 100.0));  // progress never goes back
            ok = SaveProgress();
            if (!ok) Log::Error("Game service: cannot write " + AchievementFile());
        }
        if (done) done(ok);
    });
}

void DesktopGameService::ShowAchievementsUI() {
    if (!IsAuthenticated()) {
        Log::Warning("Game service: sign in to see the achievements");
        return;
    }
    LoadAchievements([this](std::vector<Achievement> all) {
        // Two taps ask twice before the first list arrives: the second finds the screen up.
        if (ShownScreen<AchievementScreen>()) return;
        if (AchievementScreen* screen = OpenScreen<AchievementScreen>(kAchievementScreenPath, "AchievementScreen")) screen->Show(name, all);
    });
}

// Closes at most one screen per call, the slot screen first, and tells the caller whether there
// was one. Closing the slot screen this way also sends its UserClosedUI answer.
bool DesktopGameService::CloseScreen() {
    if (SlotSelectScreen* select = ShownScreen<SlotSelectScreen>()) {
        select->OnClose();
        return true;
    }
    if (AchievementScreen* screen = ShownScreen<AchievementScreen>()) {
        screen->OnClose();
        return true;
    }
    return false;
}

void DesktopGameService::ShowLeaderboardUI() { Log::Info("Game service: this game has no leaderboard screen on the desktop"); }

void DesktopGameService::ReportScore(int64_t, const std::string&, std::function<void(bool)> done) {
    // No score is kept, so the answer is false whatever was reported.
    PostHere(0, [done] {
        if (done) done(false);
    });
}

// ---- saved games ----

std::vector<DesktopGameService::SlotFile> DesktopGameService::ReadFolder() const {
    std::vector<SlotFile> files;
    std::error_code ec;
    const std::string folder = SlotFolder();
    // The error_code forms do not throw on file system errors: a folder that is missing or cannot
    // be opened simply gives an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path path = it->path();
        if (path.extension() != ".json" || !it->is_regular_file(ec)) continue;
        auto bad = [&](const std::string& why) {
            Log::Warning("Game service: slot file " + path.string() + " is left out: " + why);
        };
        std::error_code sizeError;
        // The size is asked before reading, so an oversized file is turned away without being
        // loaded.
        const auto size = fs::file_size(path, sizeError);
        if (sizeError || size > kMaxSlotFileBytes) {
            bad("it is larger than " + std::to_string(kMaxSlotFileBytes) + " bytes");
            continue;
        }
        const auto text = engine::Application::ReadAllText(path.string(), kMaxSlotFileBytes);
        if (!text) {
            bad("it cannot be read");
            continue;
        }
        SlotFile f;
        std::string why;
        if (!ParseSlotText(*text, f.meta, f.data, why)) {
            bad(why);
            continue;
        }
        f.path = path.string();
        // A file whose save data does not read is still kept, only marked; Resolve ranks it last
        // but can return it when the slot has nothing better.
        f.reads = SaveDocument::Read(f.data).ok;
        files.push_back(std::move(f));
    }
    return files;
}

// Fills meta and data only after every check has passed; on failure just why is set, so the
// caller's other values stay untouched.
bool DesktopGameService::ParseSlotText(std::string_view text, SavedGameMetadata& meta, std::string& data,
                                       std::string& why) {
    if (text.size() > kMaxSlotFileBytes) {
        why = "it is larger than " + std::to_string(kMaxSlotFileBytes) + " bytes";
        return false;
    }
    const auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!doc.is_object()) {
        why = "it is not a JSON object (empty, cut short or not UTF-8)";
        return false;
    }
    auto str = [&](const char* key) -> const nlohmann::json* {
        auto f = doc.find(key);
        return f != doc.end() && f->is_string() ? &*f : nullptr;
    };
    auto num = [&](const char* key) -> const nlohmann::json* {
        // Whole numbers from 0 up are accepted: -1 fails, and so does 12.0, which JSON parsing
        // stores as a floating-point value. A number too large for int64_t turns negative in the
        // conversion and fails as well.
        auto f = doc.find(key);
        return f != doc.end() && f->is_number_integer() && f->get<int64_t>() >= 0 ? &*f : nullptr;
    };
    const auto* n = str("name");
    const auto* description = str("description");
    const auto* body = str("data");
    const auto* played = num("playedTime");
    const auto* modified = num("modified");
    if (!n || !description || !body || !played || !modified) {
        why = "it needs text members name, description and data and whole numbers playedTime and modified";
        return false;
    }
    // The slot is identified by this member and not by the file's own name, so several files can
    // be versions of one slot.
    if (!IsPlainName(n->get<std::string>())) {
        why = "its slot name is not a plain name (letters, digits, _ and - only)";
        return false;
    }
    meta = SavedGameMetadata{};
    meta.Filename = n->get<std::string>();
    // An overlong description is shortened instead of refusing the whole slot.
    meta.Description = WholeCharacters(description->get<std::string>(), kMaxDescriptionBytes);
    meta.TotalTimePlayedSeconds = played->get<int64_t>();
    meta.LastModifiedTimestamp = modified->get<int64_t>();
    data = body->get<std::string>();
    return true;
}

std::map<std::string, DesktopGameService::SlotFile> DesktopGameService::Resolve() const {
    std::map<std::string, SlotFile> slots;
    for (SlotFile& f : ReadFolder()) {
        auto it = slots.find(f.meta.Filename);
        if (it == slots.end()) {
            // The map's pair copies the key before it moves the file in, so reading the name from
            // f in the same call is sound.
            slots.emplace(f.meta.Filename, std::move(f));
            continue;
        }
        // Take three versions of one slot: 100 s that reads, 250 s that reads but is older, and
        // 900 s that does not read. The 250 s one wins. The comparisons are strict, so on a
        // complete tie the version met first stays.
        const SlotFile& best = it->second;
        // A version that reads as progress beats one that does not (a damaged copy must not hide
        // the good one); then the longest played time wins, a tie going to the newer version.
        const bool wins = f.reads != best.reads ? f.reads
                          : f.meta.TotalTimePlayedSeconds != best.meta.TotalTimePlayedSeconds
                              ? f.meta.TotalTimePlayedSeconds > best.meta.TotalTimePlayedSeconds
                              : f.meta.LastModifiedTimestamp > best.meta.LastModifiedTimestamp;
        if (wins) it->second = std::move(f);
    }
    return slots;
}

std::vector<SavedGameMetadata> DesktopGameService::ListSlots() const {
    std::vector<SavedGameMetadata> list;
    for (const auto& [slotName, f] : Resolve()) list.push_back(f.meta);
    // Newest first; slots with equal times keep the map's order, which is by name.
    std::stable_sort(list.begin(), list.end(), [](const SavedGameMetadata& a, const SavedGameMetadata& b) {
        return a.LastModifiedTimestamp > b.LastModifiedTimestamp;
    });
    return list;
}

void DesktopGameService::ShowSelectSavedGameUI(const SelectUIOptions& options,
                                               std::function<void(SelectUIStatus, SavedGameMetadata)> done) {
    // Failures are posted too, so the caller gets its answer after this call has returned, just as
    // it does from the screen.
    if (!IsAuthenticated()) {
        PostHere(0, [done] {
            if (done) done(SelectUIStatus::InternalError, {});
        });
        return;
    }
    SlotSelectScreen* screen = OpenScreen<SlotSelectScreen>(kSelectScreenPath, "SelectSavedGame");
    if (!screen) {
        PostHere(0, [done] {
            if (done) done(SelectUIStatus::InternalError, {});
        });
        return;
    }
    // The list is read once here; slot files that change while the screen is open do not alter it.
    screen->Show(options, ListSlots(), std::move(done));
}

// The strategy argument is not used: the order of preference in Resolve applies whichever one is
// asked for. Opening writes nothing to disk, and a name without files gives metadata that carries
// only the name.
void DesktopGameService::OpenWithAutomaticConflictResolution(
    const std::string& filename, ConflictResolutionStrategy,
    std::function<void(SavedGameRequestStatus, SavedGameMetadata)> done) {
    PostHere(0, [this, filename, done] {
        if (!IsAuthenticated()) {
            done(SavedGameRequestStatus::AuthenticationError, {});
            return;
        }
        if (!IsPlainName(filename)) {
            Log::Error("Game service: \"" + filename + "\" is not a slot name");
            done(SavedGameRequestStatus::BadInputError, {});
            return;
        }
        const auto slots = Resolve();
        auto it = slots.find(filename);
        SavedGameMetadata meta;
        if (it != slots.end()) {
            meta = it->second.meta;
        } else {
            meta.Filename = filename;  // a new slot: created by its first commit
        }
        done(SavedGameRequestStatus::Success, meta);
    });
}

void DesktopGameService::ReadBinaryData(const SavedGameMetadata& game,
                                        std::function<void(SavedGameRequestStatus, std::vector<uint8_t>)> done) {
    PostHere(0, [this, game, done] {
        if (!IsAuthenticated()) {
            done(SavedGameRequestStatus::AuthenticationError, {});
            return;
        }
        std::error_code ec;
        // ReadFolder would show a missing folder as one without files. This check keeps the two
        // apart: a missing folder is an error, while an unknown slot in an existing folder is a
        // success with no bytes.
        if (!fs::is_directory(SlotFolder(), ec)) {
            Log::Error("Game service: the slot folder " + SlotFolder() + " does not exist");
            done(SavedGameRequestStatus::InternalError, {});
            return;
        }
        // Resolved again at the time of the read, so the bytes come from the version that wins
        // now, even if the files changed since the slot was opened.
        const auto slots = Resolve();
        auto it = slots.find(game.Filename);
        if (it == slots.end()) {
            done(SavedGameRequestStatus::Success, {});
            return;
        }
        done(SavedGameRequestStatus::Success, std::vector<uint8_t>(it->second.data.begin(), it->second.data.end()));
    });
}

void DesktopGameService::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                                      std::vector<uint8_t> data,
                                      std::function<void(SavedGameRequestStatus, SavedGameMetadata)> done) {
    PostHere(0, [this, game, update, data = std::move(data), done] {
        if (!IsAuthenticated()) {
            done(SavedGameRequestStatus::AuthenticationError, {});
            return;
        }
        if (!IsPlainName(game.Filename)) {
            done(SavedGameRequestStatus::BadInputError, {});
            return;
        }
        const std::string folder = SlotFolder();
        std::error_code ec;
        // A chosen folder (a synced one) that is not there is not made: the save would land in a
        // folder nobody syncs.
        if (!SlotFolderOverride().empty() && !fs::is_directory(folder, ec)) {
            Log::Error("Game service: the slot folder " + folder + " does not exist; check --cloud-dir");
            done(SavedGameRequestStatus::InternalError, {});
            return;
        }
        const std::string text(data.begin(), data.end());
        // Stored as JSON text: bytes that are not UTF-8 would not come back.
        nlohmann::json probe = text;
        std::string body;
        try {
            // dump throws on text that is not valid UTF-8. Trying it here turns that into
            // BadInputError before anything is written, instead of an exception leaving the posted
            // call later.
            body = probe.dump();
        } catch (const nlohmann::json::exception&) {
            Log::Error("Game service: a saved game must be UTF-8 text");
            done(SavedGameRequestStatus::BadInputError, {});
            return;
        }
        SavedGameMetadata meta = game;
        // Only the fields present in the update are replaced; the others come from the metadata
        // passed in, so a caller should pass on what opening the slot returned. A negative played
        // time becomes 0.
        if (update.description) meta.Description = *update.description;
        if (update.playedTimeSeconds) meta.TotalTimePlayedSeconds = std::max<int64_t>(*update.playedTimeSeconds, 0);
        meta.LastModifiedTimestamp = engine::WallClock::Now();
        // Notes the versions that exist before the write. If main.json and "main (1).json" both
        // carry the slot name main, a commit overwrites the first and, once the new text reads as
        // progress, removes the second.
        const std::vector<SlotFile> versions = ReadFolder();
        const nlohmann::json doc = {{"name", meta.Filename},
                                    {"description", meta.Description},
                                    {"playedTime", meta.TotalTimePlayedSeconds},
                                    {"modified", meta.LastModifiedTimestamp},
                                    {"data", text}};
        // A commit goes to the file named after the slot, whichever file the winning version was
        // read from.
        const std::string path = folder + "/" + meta.Filename + ".json";
        if (!engine::Application::WriteAllText(path, doc.dump(2) + "\n")) {
            Log::Error("Game service: cannot write " + path + "; check that the slot folder is writable");
            done(SavedGameRequestStatus::InternalError, {});
            return;
        }
        // The conflict is settled: the other versions of this slot go, unless what was written does
        // not read as progress (then a good version may be the only one left).
        if (SaveDocument::Read(text).ok)
            for (const SlotFile& f : versions)
                if (f.meta.Filename == meta.Filename && fs::path(f.path) != fs::path(path))
                    FileRemoval::Remove(f.path, "Game service", "the slot keeps an old version, which the next open settles again");
        // Old versions that could not be removed do not turn this into a failure. The metadata
        // returned carries the new time stamp.
        done(SavedGameRequestStatus::Success, meta);
    });
}

}  // namespace gpgs
