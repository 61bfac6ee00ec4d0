// Our game-service layer: the calls the game makes on a game service (sign-in, achievements and
// their screen, a leaderboard, saved games with a selection screen and automatic conflict
// resolution), over a backend that decides where things are kept and how screens are shown
// (DesktopGameService keeps them in files and draws its screens, ScriptedGameService plays a script).
//
// Every operation answers once, on the main thread, from the frame loop, never inside the call
// that started it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/PostingBackend.h"

namespace gpgs {

// One achievement as the service reports it.
struct Achievement {
    std::string id;
    std::string name;
    double percentCompleted = 0;
    bool completed = false;
};

// A saved-game slot. An empty Filename is a new slot chosen in the selection screen.
struct SavedGameMetadata {
    std::string Filename;
    std::string Description;
    int64_t TotalTimePlayedSeconds = 0;  // the longest one wins a conflict
    int64_t LastModifiedTimestamp = 0;   // seconds since 1970-01-01 UTC
};

// What a commit changes in a slot's metadata; unset members stay.
struct SavedGameMetadataUpdate {
    std::optional<std::string> description;
    std::optional<int64_t> playedTimeSeconds;
};

enum class SelectUIStatus { SavedGameSelected, UserClosedUI, InternalError };
enum class SavedGameRequestStatus { Success, AuthenticationError, InternalError, BadInputError, TimeoutError };

struct SelectUIOptions {
    std::string title;
    int maxDisplayedSlots = 10;
    bool showCreate = false;
    bool showDelete = false;
};

// Names of the conflict rule for opening a slot.
enum class ConflictResolutionStrategy { UseLongestPlaytime };

class GameServiceBackend : public services::PostingBackend {
public:
    virtual ~GameServiceBackend() = default;
    virtual const char* Name() const = 0;

    // Configures the client with saved games enabled and activates it; safe to call again.
    virtual void Activate() = 0;
    virtual bool IsActivated() const = 0;
    virtual bool IsAuthenticated() const = 0;
    // Signs the local user in: done(success, message).
    virtual void Authenticate(std::function<void(bool, std::string)> done) = 0;
    virtual void SignOut() = 0;
    // The signed-in player's name, "" when signed out.
    virtual std::string UserName() const = 0;

    // The achievement records of the signed-in player (empty when signed out).
    virtual void LoadAchievements(std::function<void(std::vector<Achievement>)> done) = 0;
    // Progress 0..100 of an achievement; 100 unlocks it.
    virtual void ReportProgress(const std::string& id, double progress, std::function<void(bool)> done) = 0;
    virtual void ShowAchievementsUI() = 0;
    // The back key on the service's screen (achievements or saved games) over the game: closes
    // it as its own close control does. False when none is shown.
    virtual bool CloseScreen() { return false; }
    virtual void ShowLeaderboardUI() = 0;
    virtual void ReportScore(int64_t score, const std::string& board, std::function<void(bool)> done) = 0;

    // The selection screen: done(status, slot) once, when a slot (or the new slot) is chosen,
    // the screen is closed or it fails.
    virtual void ShowSelectSavedGameUI(const SelectUIOptions& options,
                                       std::function<void(SelectUIStatus, SavedGameMetadata)> done) = 0;
    // Opens (or creates) the slot by name, resolving conflicting versions by the strategy.
    virtual void OpenWithAutomaticConflictResolution(const std::string& filename, ConflictResolutionStrategy strategy,
                                                     std::function<void(SavedGameRequestStatus, SavedGameMetadata)> done) = 0;
    virtual void ReadBinaryData(const SavedGameMetadata& game,
                                std::function<void(SavedGameRequestStatus, std::vector<uint8_t>)> done) = 0;
    virtual void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                              std::vector<uint8_t> data,
                              std::function<void(SavedGameRequestStatus, SavedGameMetadata)> done) = 0;
    // The slots as the selection screen would list them, newest first (for the state document).
    virtual std::vector<SavedGameMetadata> ListSlots() const = 0;

    // The backend in use: the one installed by Use, else a DesktopGameService.
    static GameServiceBackend& Current();
    static void Use(std::unique_ptr<GameServiceBackend> backend);
    // The current backend when it is a T, else none.
    template <class T>
    static T* CurrentAs() {
        return dynamic_cast<T*>(&Current());
    }
    // Tests only: no backend installed.
    static void ResetForTests();
};

}  // namespace gpgs
