// Watches play for the additions around it: the rolling gold rate and the moment last seen (for
// the time-away reward), the rolling backups every ten minutes of play, the enemy level track of
// the statistics screen. Lives on an object of the game scene; reads the comfort settings first.
// What it needs of the field, the settings and the screen comes through hooks the scene binds.
#pragma once

#include <functional>
#include <optional>

#include "core/Singleton.h"
#include "save/TimeAway.h"

class PlayWatch : public ComponentSingleton<PlayWatch> {
public:
    // The field as the watch sees it.
    struct Play {
        bool ready = false;    // the field is loaded
        bool started = false;  // play has started
        bool paused = true;
        int seeds = 0;         // in the store now
        int maxSeeds = 0;      // the store's capacity
        float secondsPerSeed = 0;
    };
    // Bound by the scene before the watch is made; an unbound hook reads as no play, the reward
    // off, no play time, and a reward that cannot be offered.
    struct Hooks {
        std::function<void()> loadSettings;   // reads the comfort settings
        std::function<bool()> timeAwayOn;     // the comfort setting of the time-away reward
        std::function<Play()> play;
        std::function<int()> playSeconds;     // seconds of play so far (the statistics)
        // Opens the reward popup with it; false while no popup can open (one is open already).
        std::function<bool(const TimeAway::Reward&)> offer;
    };
    static void Bind(Hooks hooks);

    // Real seconds between two writes of the rate and the moment last seen.
    static constexpr float kSaveEverySeconds = 10;

    // Creation: the comfort settings, the statistics and the saved rate are read.
    void Awake() override;
    // Once the field is loaded: the absence since the last run is measured.
    void Update() override;
    // Going to the background writes the moment; coming back after more than a minute offers
    // the time-away reward.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override {}

    // The gold per second the field earns now.
    double GoldPerSecond() const { return rate.PerSecond(); }
    // Measures the absence up to now from the moment last seen (logged when the clock is off)
    // and keeps the reward to offer once play runs.
    void MeasureAbsence();
    // After a reward was paid: the payout does not count as earned by the field.
    void SkipGoldSoFar();
    // Writes the rate and the moment last seen, and saves the store.
    void SaveNow();

private:
    static const Hooks& Bound();
    static Play ReadPlay();
    static bool TimeAwayOn();
    void OfferWhenPlayRuns();
    TimeAway::GoldRate rate;
    std::optional<TimeAway::Reward> pending;
    long long lastGold = 0;
    float sinceSave = 0;
    float sinceBackup = 0;
    float sinceLevelNote = 0;
    bool measured = false;
};
