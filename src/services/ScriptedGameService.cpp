/*
 * Plays the saved-game and achievement service from memory. Calls that take a callback post their
 * work, and the flags, sign-in state and slots are read when that work runs, so a test can still
 * change them after the call. The selection choice and the call records are taken at the call
 * itself. Slots come into being only through CommitUpdate or the test's own writes; opening,
 * reading and listing them look at the same map.
 */
#include "services/ScriptedGameService.h"

#include <algorithm>

#include "engine/core/WallClock.h"

namespace gpgs {

namespace {
// Stands in for a slot that is not stored yet: only the filename is set, and nothing is added to
// slots.
SavedGameMetadata Named(const std::string& name) {
    SavedGameMetadata meta;
    meta.Filename = name;
    return meta;
}
}  // namespace

// Ownership goes to Use, so the object is fetched back through CurrentAs to hand out a reference.
ScriptedGameService& ScriptedGameService::Install() {
    Use(std::make_unique<ScriptedGameService>());
    return *CurrentAs<ScriptedGameService>();
}

void ScriptedGameService::Authenticate(std::function<void(bool, std::string)> done) {
    ++authentications;
    PostHere(0, [this, done] {
        // Needs Activate first. A refused attempt also ends an earlier sign-in, since the flag is
        // overwritten either way.
        signedIn = activated && signInSucceeds;
        if (done) done(signedIn, signedIn ? "signed in" : "sign-in refused");
    });
}

void ScriptedGameService::LoadAchievements(std::function<void(std::vector<Achievement>)> done) {
    PostHere(0, [this, done] {
        std::vector<Achievement> all;
        // Signed out, the answer is an empty list, the same as for an empty catalogue.
        if (signedIn)
            for (Achievement a : catalogue) {
                // The stored percent replaces the catalogue's own, and count keeps the lookup from
                // adding an entry. A stored 40 gives 40 and not completed; 100 gives completed.
                a.percentCompleted = achievements.count(a.id) ? achievements[a.id] : 0;
                a.completed = a.percentCompleted >= 100;
                all.push_back(a);
            }
        if (done) done(all);
    });
}

void ScriptedGameService::ReportProgress(const std::string& id, double progress, std::function<void(bool)> done) {
    // Recorded before the sign-in test, so refused reports are listed too.
    reports.emplace_back(id, progress);
    PostHere(0, [this, id, progress, done] {
        // Progress never falls: 30 after 50 leaves 50. A new id starts from 0.
        if (signedIn) achievements[id] = std::max(achievements[id], progress);
        if (done) done(signedIn);
    });
}

void ScriptedGameService::ReportScore(int64_t, const std::string&, std::function<void(bool)> done) {
    PostHere(0, [done] {
        if (done) done(true);
    });
}

void ScriptedGameService::ShowSelectSavedGameUI(const SelectUIOptions& options,
                                                std::function<void(SelectUIStatus, SavedGameMetadata)> done) {
    screens.push_back(options);
    Choice choice;
    if (!choices.empty()) {
        // Taken now rather than in the posted work, so the screens use up the choices in the order
        // they were opened.
        choice = choices.front();
        choices.pop_front();
    }
    PostHere(0, [this, choice, done] {
        SavedGameMetadata meta;
        if (choice.status == SelectUIStatus::SavedGameSelected && !choice.slot.empty()) {
            auto it = slots.find(choice.slot);
            // An unknown name still counts as selected and comes back with only its filename.
            meta = it != slots.end() ? it->second.meta : Named(choice.slot);
        }
        done(choice.status, meta);
    });
}

void ScriptedGameService::OpenWithAutomaticConflictResolution(
    const std::string& filename, ConflictResolutionStrategy,
    std::function<void(SavedGameRequestStatus, SavedGameMetadata)> done) {
    PostHere(0, [this, filename, done] {
        // Signed out wins over openFails when both hold.
        if (!signedIn) return done(SavedGameRequestStatus::AuthenticationError, {});
        if (openFails) return done(SavedGameRequestStatus::InternalError, {});
        auto it = slots.find(filename);
        done(SavedGameRequestStatus::Success, it != slots.end() ? it->second.meta : Named(filename));
    });
}

void ScriptedGameService::ReadBinaryData(const SavedGameMetadata& game,
                                         std::function<void(SavedGameRequestStatus, std::vector<uint8_t>)> done) {
    PostHere(0, [this, game, done] {
        if (readFails) return done(SavedGameRequestStatus::InternalError, {});
        auto it = slots.find(game.Filename);
        // A slot never committed reads as a success with no bytes; only readFails makes a read
        // fail.
        if (it == slots.end()) return done(SavedGameRequestStatus::Success, {});
        done(SavedGameRequestStatus::Success, std::vector<uint8_t>(it->second.data.begin(), it->second.data.end()));
    });
}

void ScriptedGameService::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                                       std::vector<uint8_t> data,
                                       std::function<void(SavedGameRequestStatus, SavedGameMetadata)> done) {
    // The arguments are captured by value, because the caller's references may be gone when this
    // runs.
    PostHere(0, [this, game, update, data = std::move(data), done] {
        if (commitFails) return done(SavedGameRequestStatus::InternalError, {});
        // Creates the slot on its first commit. A failed commit has returned above and leaves the
        // map untouched.
        Slot& slot = slots[game.Filename];
        slot.meta = game;
        // A field absent from the update keeps the value that game brought, not the one stored
        // before.
        if (update.description) slot.meta.Description = *update.description;
        if (update.playedTimeSeconds) slot.meta.TotalTimePlayedSeconds = *update.playedTimeSeconds;
        slot.meta.LastModifiedTimestamp = engine::WallClock::Now();
        slot.data.assign(data.begin(), data.end());
        done(SavedGameRequestStatus::Success, slot.meta);
    });
}

std::vector<SavedGameMetadata> ScriptedGameService::ListSlots() const {
    std::vector<SavedGameMetadata> list;
    // The map gives name order. This answers at once and does not ask for sign-in.
    for (const auto& [name, slot] : slots) list.push_back(slot.meta);
    return list;
}

}  // namespace gpgs
