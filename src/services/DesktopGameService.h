// The desktop game service: a local profile, achievements kept per profile, saved games as slot
// files in a slot folder, and its screens drawn by our own widgets on the overlay canvas.
//
// Files:
//   <persistent>/gameservice/profile.json           {"name": ..., "signedIn": ...}
//   <persistent>/gameservice/achievements-<name>.json  {id: percent, ...} per profile
//   <slot folder>/<slot name>.json                  {"name", "description", "playedTime",
//                                                     "modified", "data"}
// The player's name is the "name" of profile.json (edit it to change it); a new profile takes the
// user name of the computer. The slot folder is cloud/ in the persistent folder, or the folder
// given with --cloud-dir (a synced folder lets two installs share their slots). That folder must
// exist; the default one is made when first written.
//
// Conflicts: a synced folder may hold several versions of one slot (copies made by the sync
// tool). Every file whose "name" is the slot's counts as a version; opening the slot takes, among
// the versions whose data reads as a save document (all of them when none does), the one with the
// longest played time. The next commit removes the others when what it wrote reads.
//
// Slot files are untrusted: a file over kMaxSlotFileBytes, not JSON, with a member of the wrong
// kind or a slot name that is not a plain name (letters, digits, "_" and "-") is left out with a
// log line naming the file.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/widgets/UIText.h"
#include "services/GameServiceSdk.h"

namespace gpgs {

inline constexpr const char* kSelectScreenPath = "GameService/SelectSavedGame";
inline constexpr const char* kSlotRowPath = "GameService/SlotRow";
inline constexpr const char* kAchievementScreenPath = "GameService/Achievements";
inline constexpr const char* kAchievementRowPath = "GameService/AchievementRow";

inline constexpr std::size_t kMaxSlotFileBytes = 1024 * 1024;
// Longest description read from a slot file, in bytes.
inline constexpr std::size_t kMaxDescriptionBytes = 200;
// Row layout of the screens, in reference pixels.
inline constexpr float kSlotRowPitch = 128;
inline constexpr float kAchievementRowPitch = 84;
inline constexpr float kAchievementColumn = 225;

// One row of a screen's list; the screen fills its labels.
class ServiceRow : public engine::Component {
public:
    engine::Handle<engine::Text> Title;
    engine::Handle<engine::Text> Detail;
    engine::Handle<engine::Text> State;
    engine::Handle<engine::GameObject> Done;  // marker of an unlocked achievement
};

// The saved-game selection screen.
class SlotSelectScreen : public engine::Component {
public:
    // ---- set by the template ----
    engine::Handle<engine::Text> Title;
    engine::Handle<engine::GameObject> Rows;       // parent of the slot rows
    engine::Handle<engine::GameObject> NewSlot;    // the new-slot control
    engine::Handle<engine::Text> Empty;            // shown when there is nothing to list

    // Lists the slots (rows "Item_1", "Item_2", ... newest first); done fires once.
    void Show(const SelectUIOptions& options, const std::vector<SavedGameMetadata>& slots,
              std::function<void(SelectUIStatus, SavedGameMetadata)> done);
    void OnSelect(int index);
    void OnNewSlot();
    void OnClose();

private:
    void Finish(SelectUIStatus status, SavedGameMetadata game);
    std::vector<SavedGameMetadata> listed;
    std::function<void(SelectUIStatus, SavedGameMetadata)> onDone;
};

// The achievement screen: every achievement of the game and whether it is unlocked.
class AchievementScreen : public engine::Component {
public:
    engine::Handle<engine::Text> Player;
    engine::Handle<engine::Text> Summary;
    engine::Handle<engine::GameObject> Rows;

    // Rows "Item_1", "Item_2", ... in catalogue order.
    void Show(const std::string& player, const std::vector<Achievement>& all);
    void OnClose();
};

class DesktopGameService : public GameServiceBackend {
public:
    DesktopGameService() = default;
    const char* Name() const override { return "desktop"; }

    // --cloud-dir: the slot folder; "" goes back to cloud/ in the persistent folder.
    static void SetSlotFolder(std::string folder);
    static std::string SlotFolder();
    static std::string ProfileFolder();
    // The achievements the game has, shown by the achievement screen (ids and names).
    void SetCatalogue(std::vector<Achievement> all) { catalogue = std::move(all); }

    void Activate() override;
    bool IsActivated() const override { return activated; }
    bool IsAuthenticated() const override { return activated && signedIn; }
    void Authenticate(std::function<void(bool, std::string)> done) override;
    void SignOut() override;
    std::string UserName() const override { return IsAuthenticated() ? name : std::string(); }

    void LoadAchievements(std::function<void(std::vector<Achievement>)> done) override;
    void ReportProgress(const std::string& id, double progress, std::function<void(bool)> done) override;
    // One achievement screen at a time: asked again while it is shown, nothing more opens.
    void ShowAchievementsUI() override;
    bool CloseScreen() override;
    void ShowLeaderboardUI() override;
    void ReportScore(int64_t score, const std::string& board, std::function<void(bool)> done) override;

    void ShowSelectSavedGameUI(const SelectUIOptions& options,
                               std::function<void(SelectUIStatus, SavedGameMetadata)> done) override;
    void OpenWithAutomaticConflictResolution(const std::string& filename, ConflictResolutionStrategy strategy,
                                             std::function<void(SavedGameRequestStatus, SavedGameMetadata)> done) override;
    void ReadBinaryData(const SavedGameMetadata& game,
                        std::function<void(SavedGameRequestStatus, std::vector<uint8_t>)> done) override;
    void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, std::vector<uint8_t> data,
                      std::function<void(SavedGameRequestStatus, SavedGameMetadata)> done) override;
    std::vector<SavedGameMetadata> ListSlots() const override;

    // A slot name the folder accepts: 1 to 64 letters, digits, "_" or "-".
    static bool IsPlainName(const std::string& name);
    // The text of one slot file: its metadata and data, or false with why it is left out.
    static bool ParseSlotText(std::string_view text, SavedGameMetadata& meta, std::string& data, std::string& why);

private:
    struct SlotFile {
        std::string path;
        SavedGameMetadata meta;
        std::string data;
        bool reads = false;  // data is a save document that passes its checks
    };
    // Every readable slot file of the folder (all versions).
    std::vector<SlotFile> ReadFolder() const;
    // The winning version of each slot.
    std::map<std::string, SlotFile> Resolve() const;
    void LoadProfile();
    void SaveProfile() const;
    std::string AchievementFile() const;
    void LoadProgress();
    bool SaveProgress() const;

    bool activated = false;
    bool signedIn = false;
    std::string name;
    std::map<std::string, double> progress;
    std::vector<Achievement> catalogue;
};

}  // namespace gpgs
