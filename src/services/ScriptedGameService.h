// The scripted game service of tests: sign-in answers as told, achievements and slots live in
// memory, and the selection screen is answered by the next scripted choice instead of a player.
// Every answer comes on the next frame, like the real service's.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "services/GameServiceSdk.h"

namespace gpgs {

class ScriptedGameService : public GameServiceBackend {
public:
    // How the next selection screen is answered.
    struct Choice {
        SelectUIStatus status = SelectUIStatus::UserClosedUI;
        std::string slot;  // the chosen slot; "" is the new slot
    };
    struct Slot {
        SavedGameMetadata meta;
        std::string data;
    };

    const char* Name() const override { return "scripted"; }

    // ---- the script ----
    bool signInSucceeds = true;
    bool openFails = false;
    bool readFails = false;
    bool commitFails = false;
    std::deque<Choice> choices;                 // answered in order; none left: closed
    std::map<std::string, Slot> slots;          // by name
    std::map<std::string, double> achievements; // id -> percent, as the service holds them
    std::vector<Achievement> catalogue;         // the records LoadAchievements returns

    // ---- what happened ----
    std::vector<std::pair<std::string, double>> reports;  // ReportProgress calls
    std::vector<SelectUIOptions> screens;                 // selection screens opened
    int achievementScreens = 0;
    int authentications = 0;

    // Installs a fresh scripted backend and returns it.
    static ScriptedGameService& Install();

    void Activate() override { activated = true; }
    bool IsActivated() const override { return activated; }
    bool IsAuthenticated() const override { return signedIn; }
    void Authenticate(std::function<void(bool, std::string)> done) override;
    void SignOut() override { signedIn = false; }
    std::string UserName() const override { return signedIn ? "Tester" : ""; }

    void LoadAchievements(std::function<void(std::vector<Achievement>)> done) override;
    void ReportProgress(const std::string& id, double progress, std::function<void(bool)> done) override;
    void ShowAchievementsUI() override { ++achievementScreens; }
    void ShowLeaderboardUI() override {}
    void ReportScore(int64_t, const std::string&, std::function<void(bool)> done) override;

    void ShowSelectSavedGameUI(const SelectUIOptions& options,
                               std::function<void(SelectUIStatus, SavedGameMetadata)> done) override;
    void OpenWithAutomaticConflictResolution(const std::string& filename, ConflictResolutionStrategy strategy,
                                             std::function<void(SavedGameRequestStatus, SavedGameMetadata)> done) override;
    void ReadBinaryData(const SavedGameMetadata& game,
                        std::function<void(SavedGameRequestStatus, std::vector<uint8_t>)> done) override;
    void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, std::vector<uint8_t> data,
                      std::function<void(SavedGameRequestStatus, SavedGameMetadata)> done) override;
    std::vector<SavedGameMetadata> ListSlots() const override;

private:
    bool activated = false;
    bool signedIn = false;
};

}  // namespace gpgs
