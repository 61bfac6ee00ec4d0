/*
 * Connects the game to the current game-service backend for sign-in, level achievements and cloud
 * saves. A successful sign-in leads to a delayed read of the achievement records, and levels
 * reached earlier but not yet unlocked there are reported again. A cloud operation is a chain of
 * callbacks: choose a slot, open it, then either commit the current progress, or read the data,
 * ask the player and replace the progress. The busy flag is held along that whole chain, so each
 * way out of it has to call Finish. Backend callbacks hold a handle to the component and do
 * nothing once it is gone.
 */
#include "services/GooglePlayGame.h"

#include <cstdio>
#include <ctime>
#include <random>

#include "battle/GameManager.h"
#include "data/WordCodes.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/WallClock.h"
#include "save/GameConfig.h"
#include "save/SaveBackup.h"
#include "services/DesktopGameService.h"
#include "services/GPGSIds.h"
#include "services/MyStatistics.h"
#include "services/ServiceView.h"

using engine::Log;

namespace {

// Holds 1 after a successful sign-in and 0 after a logout. A failed sign-in leaves it as it was.
constexpr const char* kLoginKey = "GooglePlayLogin";

const char* TrueFalse(bool v) { return v ? "True" : "False"; }

// The description of a slot: the local date and time in the system's own format.
std::string LocalDateTime() {
    // The result is in the computer's time zone, and the layout of "%x %X" follows the locale of
    // the process, so it can differ between computers.
    const std::time_t now = static_cast<std::time_t>(engine::WallClock::Now());
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "%x %X", &local);
    return buf;
}

void SaveLoginSetting(int value) {
    engine::PlayerPrefs::SetInt(kLoginKey, value);
    engine::PlayerPrefs::Save();
}

}  // namespace

// The order carries meaning: the entry at index k - 1 belongs to level k, so index 6 is "Ninja
// level 7". Init copies the ids in this order, and the level arithmetic in
// SetAchievementNinjaLevel and CheckPastAchieveData depends on it.
std::vector<gpgs::Achievement> GooglePlayGame::Catalogue() {
    static const char* const ids[30] = {
        GPGSIds::achievement_1,  GPGSIds::achievement_2,  GPGSIds::achievement_3,  GPGSIds::achievement_4,
        GPGSIds::achievement_5,  GPGSIds::achievement_6,  GPGSIds::achievement_7,  GPGSIds::achievement_8,
        GPGSIds::achievement_9,  GPGSIds::achievement_10, GPGSIds::achievement_11, GPGSIds::achievement_12,
        GPGSIds::achievement_13, GPGSIds::achievement_14, GPGSIds::achievement_15, GPGSIds::achievement_16,
        GPGSIds::achievement_17, GPGSIds::achievement_18, GPGSIds::achievement_19, GPGSIds::achievement_20,
        GPGSIds::achievement_21, GPGSIds::achievement_22, GPGSIds::achievement_23, GPGSIds::achievement_24,
        GPGSIds::achievement_25, GPGSIds::achievement_26, GPGSIds::achievement_27, GPGSIds::achievement_28,
        GPGSIds::achievement_29, GPGSIds::achievement_30};
    std::vector<gpgs::Achievement> all;
    for (int k = 1; k <= 30; ++k) all.push_back({ids[k - 1], "Ninja level " + std::to_string(k), 0, false});
    return all;
}

void GooglePlayGame::Init() {
    // An instance that fails to register stops here, with neither a persistent object nor
    // achievement ids.
    if (!RegisterSelf()) return;
    if (!transform()->parent()) engine::GameObject::DontDestroyOnLoad(gameObject());
    const auto all = Catalogue();
    for (std::size_t i = 0; i < ninjaLvAchieve.size(); ++i) ninjaLvAchieve[i] = all[i].id;
}

// ---- sign-in ----

void GooglePlayGame::InitializeGPGS(std::function<void(bool)> callback) {
    // Clearing the flag makes the login that follows count as a fresh one, so the achievement
    // catch-up runs again even if the backend still has the player signed in.
    signedIn = false;
    gpgs::GameServiceBackend& service = gpgs::GameServiceBackend::Current();
    // Only the desktop backend takes its achievement list from the game; for another backend the
    // cast gives null and the step is skipped.
    if (auto* desktop = dynamic_cast<gpgs::DesktopGameService*>(&service)) desktop->SetCatalogue(Catalogue());
    service.Activate();
    Log::Info(std::string("GooglePlayGame: the game service client (") + service.Name() +
              ") is initialised with saved games");
    StartRoutine(Login(std::move(callback)));
}

engine::Routine GooglePlayGame::Login(std::function<void(bool)> result) {
    // The callback given to InitializeGPGS is therefore answered two seconds later at the
    // earliest.
    co_await engine::WaitSeconds(2.0f);
    LoginGPGS(std::move(result));
}

void GooglePlayGame::LoginGPGS(std::function<void(bool)> result) {
    gpgs::GameServiceBackend& service = gpgs::GameServiceBackend::Current();
    // A sign-in asked before the start-up's initialisation still finds a working client.
    if (!service.IsActivated()) {
        if (auto* desktop = dynamic_cast<gpgs::DesktopGameService*>(&service)) desktop->SetCatalogue(Catalogue());
        service.Activate();
    }
    // Copied, not moved, because the branch for a player already signed in calls result directly.
    // The other path answers later through LoginCallBackGPGS, which uses the stored copy.
    login_Result = result;
    if (service.IsAuthenticated()) {
        // Signed in from an earlier run: the flag and the catch-up as after a fresh sign-in.
        const bool was = signedIn;
        // Set before the callback, since GetNameGPGS returns an empty name while the flag is
        // false.
        signedIn = true;
        SaveLoginSetting(1);
        if (result) result(true);
        // Asking again while already signed in answers the caller but does not start a second
        // achievement read.
        if (!was) StartRoutine(LoadAchievements());
        return;
    }
    engine::Handle<GooglePlayGame> self(this);
    service.Authenticate([self](bool ok, std::string str) {
        if (GooglePlayGame* g = self.get()) g->LoginCallBackGPGS(ok, str);
    });
}

void GooglePlayGame::LoginCallBackGPGS(bool result, const std::string& str) {
    // The flag is updated before login_Result runs, so a callback that asks for the player's name
    // gets it.
    signedIn = result;
    Log::Info(std::string("LoginCallBackGPGS ") + TrueFalse(result) + " " + str);
    if (result) SaveLoginSetting(1);
    if (login_Result) login_Result(result);
    if (result) StartRoutine(LoadAchievements());
}

void GooglePlayGame::LogoutGPGS() {
    gpgs::GameServiceBackend& service = gpgs::GameServiceBackend::Current();
    // The local flag and the stored setting are cleared even when the backend has nobody signed
    // in.
    if (service.IsAuthenticated()) service.SignOut();
    signedIn = false;
    SaveLoginSetting(0);
}

std::string GooglePlayGame::GetNameGPGS() const {
    return signedIn ? gpgs::GameServiceBackend::Current().UserName() : std::string();
}

// ---- leaderboard and achievements ----

void GooglePlayGame::ShowLeaderBoard() {
    if (useGooglePlayGame) gpgs::GameServiceBackend::Current().ShowLeaderboardUI();
}

void GooglePlayGame::ShowAchievementUI() {
    if (useGooglePlayGame) gpgs::GameServiceBackend::Current().ShowAchievementsUI();
}

bool GooglePlayGame::CloseServiceScreen() { return gpgs::GameServiceBackend::Current().CloseScreen(); }

void GooglePlayGame::SendBoardScore(int64_t score) {
    // No callback is passed: nothing in the game waits for the outcome of the report.
    if (useGooglePlayGame) gpgs::GameServiceBackend::Current().ReportScore(score, "ID", nullptr);
}

void GooglePlayGame::SetAchievementNinjaLevel(int lv) {
    // Level 1 reports nothing. For the others the id sits one below the level, so level 5 unlocks
    // ninjaLvAchieve[4]; levels beyond the table are ignored.
    if (lv == 1 || !useGooglePlayGame) return;
    if (lv < 2 || lv > static_cast<int>(ninjaLvAchieve.size())) return;
    gpgs::GameServiceBackend::Current().ReportProgress(ninjaLvAchieve[static_cast<std::size_t>(lv - 1)], 100, nullptr);
}

engine::Routine GooglePlayGame::LoadAchievements() {
    co_await engine::WaitSeconds(2.0f);
    engine::Handle<GooglePlayGame> self(this);
    gpgs::GameServiceBackend::Current().LoadAchievements([self](std::vector<gpgs::Achievement> all) {
        GooglePlayGame* g = self.get();
        if (!g) return;
        // An empty answer also stands for a signed-out player. The records read earlier are kept
        // and no catch-up runs.
        if (all.empty()) {
            Log::Info("No achievements returned");
            return;
        }
        g->achievementData = std::move(all);
        g->CheckPastAchieveData();
    });
}

void GooglePlayGame::CheckPastAchieveData() {
    // Index j holds the achievement of level j + 1, so j < maxLv selects the levels already
    // reached. With a highest level of 5, indexes 1 to 4 pass and levels 2 to 5 are reported if
    // their record is below 100 percent; index 5, level 6, is not. An achievement without a record
    // in the answer is not caught up.
    const int maxLv = GameConfig::instance()->GetMaxNinjaLv();
    for (const gpgs::Achievement& a : achievementData) {
        Log::Info("CheckPastAchieveData " + a.id + " " + std::to_string(a.percentCompleted) + " " +
                  TrueFalse(a.completed));
        for (int j = 1; j <= 29; ++j)
            if (a.id == ninjaLvAchieve[static_cast<std::size_t>(j)] && a.percentCompleted < 100 && j < maxLv)
                SetAchievementNinjaLevel(j + 1);
    }
}

// ---- cloud save ----

std::string GooglePlayGame::NewSlotName(int64_t unixSeconds) {
    // The time alone repeats within a second, and across installs sharing a slot folder: a
    // random start (per process) stepped by an odd constant never repeats here before 2^32 names.
    static const uint32_t start = std::random_device{}();
    static uint32_t made = 0;
    // Unsigned arithmetic wraps at 2^32, which the sequence relies on. With a start of 1 the first
    // two names end in -9e3779ba and -3c6ef373.
    const uint32_t part = start + ++made * 0x9E3779B9u;
    char tail[16];
    std::snprintf(tail, sizeof tail, "-%08x", static_cast<unsigned>(part));
    // The name must stay within what DesktopGameService::IsPlainName accepts. The prefix has 16
    // characters, the number at most 20 and the tail 9, so it remains below the limit of 64, and a
    // minus sign before the number is allowed too.
    return "ShadowRiserSave_" + std::to_string(unixSeconds - kSlotEpochUnix) + tail;
}

// Ends a cloud operation. A path that skipped this would leave ShowSelectUI refusing every later
// save or load.
void GooglePlayGame::Finish() { busy = false; }

void GooglePlayGame::ShowSelectUI(bool load) {
    if (busy) {
        Log::Warning("GooglePlayGame: a cloud operation is running; the new one is refused");
        ServiceView::Current()->ShowAlert(std::string(kBusyAlert));
        return;
    }
    // Taken before the selection screen opens and held until the operation ends, including the
    // time the player spends on the screen or on the load question.
    busy = true;
    const int type = load ? kLoad : kSave;
    saveLoadType = type;
    gpgs::SelectUIOptions options;
    options.title = load ? "Select Load Game" : "Select Save Game";
    options.maxDisplayedSlots = 10;
    // A new slot can only be the target of a save; a load has to pick an existing one.
    options.showCreate = !load;
    options.showDelete = false;
    engine::Handle<GooglePlayGame> self(this);
    // The kind of operation travels in the callbacks as type, so the later steps do not read
    // saveLoadType.
    gpgs::GameServiceBackend::Current().ShowSelectSavedGameUI(
        options, [self, type](gpgs::SelectUIStatus status, gpgs::SavedGameMetadata game) {
            if (GooglePlayGame* g = self.get()) g->OnSavedGameSelected(type, status, game);
        });
}

void GooglePlayGame::OnSavedGameSelected(int type, gpgs::SelectUIStatus status, const gpgs::SavedGameMetadata& game) {
    // A closed screen and a failed one end alike, without an alert. The loading indicator has not
    // been shown yet, so there is nothing to hide.
    if (status != gpgs::SelectUIStatus::SavedGameSelected) {
        Finish();
        return;
    }
    OpenSavedGame(type, game);
}

void GooglePlayGame::OpenSavedGame(int type, const gpgs::SavedGameMetadata& game) {
    // The indicator stays up over the steps that follow. It is taken down by OnSavedGameOpened on
    // failure, by OnGameSave after a save and by OnSavedGameDataRead after a read.
    ServiceView::Current()->ShowLoadingUI(true);
    // An empty Filename is the new slot of the selection screen: it gets its name here, and
    // opening that name creates it.
    const std::string name = game.Filename.empty() ? NewSlotName(engine::WallClock::Now()) : game.Filename;
    engine::Handle<GooglePlayGame> self(this);
    gpgs::GameServiceBackend::Current().OpenWithAutomaticConflictResolution(
        name, gpgs::ConflictResolutionStrategy::UseLongestPlaytime,
        [self, type](gpgs::SavedGameRequestStatus status, gpgs::SavedGameMetadata opened) {
            if (GooglePlayGame* g = self.get()) g->OnSavedGameOpened(type, status, opened);
        });
}

void GooglePlayGame::OnSavedGameOpened(int type, gpgs::SavedGameRequestStatus status,
                                       const gpgs::SavedGameMetadata& game) {
    if (status != gpgs::SavedGameRequestStatus::Success) {
        // The slot could not be opened: the indicator goes, and that is all the player sees.
        Log::Warning("GooglePlayGame: the saved-game slot " + game.Filename + " could not be opened");
        ServiceView::Current()->ShowLoadingUI(false);
        Finish();
        return;
    }
    if (type == kSave)
        SaveGameData(game);
    else
        LoadGameData(game);
}

void GooglePlayGame::SaveGameData(const gpgs::SavedGameMetadata& metaData) {
    // The progress is taken now, after the slot was chosen and opened, so the save holds the state
    // of this moment and not that of when the screen appeared.
    std::vector<uint8_t> bytes = StringToBytes(GameConfig::instance()->GetGameData());
    gpgs::SavedGameMetadataUpdate update;
    update.description = "Saved game at " + LocalDateTime();
    // The played time is what a conflict between two versions of the slot is settled by.
    update.playedTimeSeconds = MyStatistics::instance()->PlaySecondsSoFar();
    engine::Handle<GooglePlayGame> self(this);
    gpgs::GameServiceBackend::Current().CommitUpdate(
        metaData, update, std::move(bytes), [self](gpgs::SavedGameRequestStatus status, gpgs::SavedGameMetadata meta) {
            if (GooglePlayGame* g = self.get()) g->OnGameSave(status, meta);
        });
}

void GooglePlayGame::OnGameSave(gpgs::SavedGameRequestStatus status, const gpgs::SavedGameMetadata& metaData) {
    // Hidden first for both outcomes, so the alert does not share the screen with the indicator.
    ServiceView::Current()->ShowLoadingUI(false);
    if (status == gpgs::SavedGameRequestStatus::Success) {
        Log::Info("GooglePlayGame: saved to " + metaData.Filename);
        ServiceView::Current()->ShowAlert(WordCode::Done);
    } else {
        ServiceView::Current()->ShowAlert(std::string(kFailedAlert));
    }
    Finish();
}

void GooglePlayGame::LoadGameData(const gpgs::SavedGameMetadata& game) {
    engine::Handle<GooglePlayGame> self(this);
    // Only reads: the running game is not touched until the player has agreed in
    // OnSavedGameDataRead.
    gpgs::GameServiceBackend::Current().ReadBinaryData(
        game, [self](gpgs::SavedGameRequestStatus status, std::vector<uint8_t> data) {
            if (GooglePlayGame* g = self.get()) g->OnSavedGameDataRead(status, data);
        });
}

void GooglePlayGame::OnSavedGameDataRead(gpgs::SavedGameRequestStatus status, const std::vector<uint8_t>& data) {
    ServiceView::Current()->ShowLoadingUI(false);
    if (status != gpgs::SavedGameRequestStatus::Success) {
        ServiceView::Current()->ShowAlert(std::string(kFailedAlert));
        Finish();
        return;
    }
    // A slot without data has nothing to load: the operation ends without an alert and the
    // progress stays.
    if (data.empty()) {
        Finish();
        return;
    }
    const std::string text = BytesToString(data);
    // A document the load would refuse is refused before the question, not after a yes.
    if (RefusedDocument(text)) {
        Finish();
        return;
    }
    engine::Handle<GooglePlayGame> self(this);
    // The text is copied into the callback because the answer comes after the byte buffer may be
    // gone. Only the answer 1 replaces the progress; Finish runs for any answer, and after the
    // replacement.
    ServiceView::Current()->OpenCheckShowAds(WordCode::CloudLoadQuestion, [self, text](int answer) {
        GooglePlayGame* g = self.get();
        if (!g) return;
        if (answer == 1) g->ApplyGameData(text);
        g->Finish();
    });
}

bool GooglePlayGame::RefusedDocument(const std::string& text) {
    std::string error;
    // Returns true for a text that must not be used. The caller then only has to stop, since the
    // log line and the alert are made here.
    if (GameConfig::instance()->CheckGameData(text, &error)) return false;
    Log::Error("GooglePlayGame: the saved game is not loaded: " + error);
    ServiceView::Current()->ShowAlert(std::string(kDamagedAlert));
    return true;
}

// Replaces the running progress with a document in a fixed order: check, back up, block writes,
// set the data, rebuild the game. Up to the backup a failure returns false with the progress
// unchanged. The check is made here as well as before the question, so a caller that comes
// straight to this method is covered too.
bool GooglePlayGame::ApplyGameData(const std::string& text, SaveBackup::Kind backupKind) {
    GameConfig* config = GameConfig::instance();
    if (RefusedDocument(text)) return false;
    // Without the copy of now there is no way back: nothing is replaced.
    const bool undo = backupKind != SaveBackup::Kind::BeforeLoad;
    // The copy is made before BeginLoad and SetGameData, while the configuration still holds the
    // progress about to be replaced.
    if (!SaveBackup::Keep(config->GetGameData(), undo ? "the progress before the undo" : "the progress before the load",
                          backupKind)) {
        Log::Error("GooglePlayGame: the progress could not be backed up; nothing is replaced");
        ServiceView::Current()->ShowAlert(std::string(kBackupFailedAlert));
        return false;
    }
    ServiceView::Current()->ShowLoadingUI(true);
    // Nothing may save the old field or wallet over the loaded progress until the rebuild takes
    // it: the store and the wallet refuse every write from here on, whoever asks.
    config->BeginLoad();
    GameManager::instance()->HoldForLoad();
    // If the data is refused at this point the player is alerted, but ReInitGame still has to run:
    // writes are blocked and the game is held, and the rebuild is what ends that state.
    if (!config->SetGameData(text)) ServiceView::Current()->ShowAlert(std::string(kDamagedAlert));
    GameManager::instance()->ReInitGame();
    return true;
}

// Bytes are copied one to one with no change of encoding, zero bytes included, so BytesToString
// gives back exactly the text that was saved.
std::vector<uint8_t> GooglePlayGame::StringToBytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string GooglePlayGame::BytesToString(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
