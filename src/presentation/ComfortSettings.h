#pragma once
// The player's comfort settings, each under a preference key of its own (never in the save
// document): number notation, music and effects volumes, reduced motion, text scale and the
// high-contrast outline, and whether a return after time away offers its reward. Every default leaves the game as it always looked and sounded. The
// sound switch of the option popup still mutes both volumes through the master volume.

#include <array>

namespace ComfortSettings {

inline constexpr const char* kNotationKey = "NumberNotation";   // 0 plain, 1 short, 2 Korean units
inline constexpr const char* kMusicKey = "MusicVolume";         // 0..100
inline constexpr const char* kEffectsKey = "EffectsVolume";     // 0..100
inline constexpr const char* kReducedMotionKey = "ReducedMotion";  // 0 or 1
inline constexpr const char* kTextScaleKey = "TextScale";       // 100, 125 or 150
inline constexpr const char* kHighContrastKey = "HighContrast"; // 0 or 1
inline constexpr const char* kTimeAwayKey = "TimeAwayReward";   // 0 or 1: the time-away popup
inline constexpr std::array<int, 3> kTextScales{100, 125, 150};

struct Values {
    int notation = 0;
    int music = 100;
    int effects = 100;
    bool reducedMotion = false;
    int textScale = 100;
    bool highContrast = false;
    bool timeAway = false;
};

// Reads every key (a value out of range is logged and read as its default) and applies them.
void Load();
// The settings in use.
const Values& Current();
// Each setter saves its key, flushes the store and applies the value at once.
void SetNotation(int notation);
void SetMusicVolume(int percent);
void SetEffectsVolume(int percent);
void SetReducedMotion(bool on);
void SetTextScale(int percent);
void SetHighContrast(bool on);
void SetTimeAway(bool on);
// Shorthands for the code that changes its look with them.
bool ReducedMotion();
bool HighContrast();
bool TimeAway();

}  // namespace ComfortSettings
