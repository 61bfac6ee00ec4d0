// The game service component: sign-in, one achievement per ninja level reached (levels reached
// while signed out are caught up after the next sign-in), and the save document carried to and
// from a saved-game slot the player picks. Survives scene changes.
//
// One cloud operation at a time: from the selection screen to the last answer (for a load, the
// player's answer to the confirmation) another request is refused with an alert. Each request
// keeps its own save-or-load kind.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Routine.h"
#include "save/SaveBackup.h"
#include "services/GameServiceSdk.h"

class GooglePlayGame : public ComponentSingleton<GooglePlayGame> {
public:
    static constexpr int kLoad = 1;  // saveLoadType: the open slot is to be loaded
    static constexpr int kSave = 2;  // saveLoadType: the open slot is to be written
    // New slots are named after the seconds since this moment (2018-01-01 00:00 UTC).
    static constexpr int64_t kSlotEpochUnix = 1514764800;
    static constexpr const char* kFailedAlert = "Failed Error";
    static constexpr const char* kBusyAlert = "A cloud save or load is already running";
    static constexpr const char* kDamagedAlert = "The saved game is damaged; nothing was loaded";
    static constexpr const char* kBackupFailedAlert =
        "The current progress could not be backed up, so nothing was changed";

    bool useGooglePlayGame = true;
    std::function<void(bool)> login_Result;
    int saveLoadType = 0;
    std::vector<gpgs::Achievement> achievementData;
    std::array<std::string, 30> ninjaLvAchieve;

    bool bLogin() const { return signedIn; }

    // Registration; the object survives scene loads; the achievement ids are filled in.
    void Init() override;

    // ---- sign-in ----
    // Activates the client and signs in 2 s later; callback gets the result.
    void InitializeGPGS(std::function<void(bool)> callback);
    engine::Routine Login(std::function<void(bool)> result);
    // Signs in unless signed in already; result(true/false) once.
    void LoginGPGS(std::function<void(bool)> result);
    void LoginCallBackGPGS(bool result, const std::string& str);
    void LogoutGPGS();
    // The signed-in player's name, "" when signed out. There is no picture on the desktop.
    std::string GetNameGPGS() const;
    const void* GetImageGPGS() const { return nullptr; }

    // ---- leaderboard and achievements ----
    void ShowLeaderBoard();
    void ShowAchievementUI();
    // The back key: closes the service's screen shown over the game; false when none is.
    bool CloseServiceScreen();
    void SendBoardScore(int64_t score);
    void SpecialShowLeaderBoard() {}
    void SetAchievemntGame(int) {}
    // Unlocks the achievement of ninja level lv (2..30).
    void SetAchievementNinjaLevel(int lv);
    // 2 s after a sign-in: the records, then the catch-up.
    engine::Routine LoadAchievements();
    void CheckPastAchieveData();

    // ---- cloud save ----
    // The selection screen for loading (true) or saving (false).
    void ShowSelectUI(bool load);
    void OnSavedGameSelected(int type, gpgs::SelectUIStatus status, const gpgs::SavedGameMetadata& game);
    void OpenSavedGame(int type, const gpgs::SavedGameMetadata& game);
    void OnSavedGameOpened(int type, gpgs::SavedGameRequestStatus status, const gpgs::SavedGameMetadata& game);
    void SaveGameData(const gpgs::SavedGameMetadata& metaData);
    void OnGameSave(gpgs::SavedGameRequestStatus status, const gpgs::SavedGameMetadata& metaData);
    void LoadGameData(const gpgs::SavedGameMetadata& game);
    void OnSavedGameDataRead(gpgs::SavedGameRequestStatus status, const std::vector<uint8_t>& data);
    // Replaces the progress with a document and rebuilds the field. The progress of the moment is
    // kept as a backup of `backupKind` first (the undo of a load keeps one the next undo passes
    // over); a document that fails its checks, or a backup that cannot be written, changes
    // nothing and is alerted. Then the store and wallet refuse every write until the rebuild takes
    // the loaded copy (GameConfig::BeginLoad), and the game is held still. False when nothing
    // was applied.
    bool ApplyGameData(const std::string& text, SaveBackup::Kind backupKind = SaveBackup::Kind::BeforeLoad);
    // A cloud operation is under way.
    bool IsBusy() const { return busy; }

    static std::vector<uint8_t> StringToBytes(const std::string& text);
    static std::string BytesToString(const std::vector<uint8_t>& bytes);
    // "ShadowRiserSave_", the seconds from 2018-01-01 00:00 UTC to `unixSeconds`, "-" and eight
    // hex digits that make every name unique.
    static std::string NewSlotName(int64_t unixSeconds);
    // The ids and names the game's achievements have on the service.
    static std::vector<gpgs::Achievement> Catalogue();

private:
    void Finish();
    // True, with the alert, when the load would refuse the document.
    bool RefusedDocument(const std::string& text);
    bool signedIn = false;
    bool busy = false;
};
