/*
 * Keeps the comfort settings in one shared Values object and mirrors them in the preference store.
 * Load fills the object from the store, and each setter brings its argument into range, updates
 * the object, and then saves and applies through Write. Apply pushes notation, volumes and text
 * scale to the systems that use them, while the three switches take effect only where other code
 * asks for them. Until Load runs, readers see the defaults of Values.
 */
#include "presentation/ComfortSettings.h"

#include <algorithm>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/widgets/UIText.h"
#include "presentation/NumberFormat.h"

namespace ComfortSettings {

namespace {

Values values;

// Reads only the shared values, so a setter has to update them before it calls Write. Group 0 is
// effects and group 1 is music; a setting of 50 becomes a volume of 0.5.
void Apply() {
    NumberFormat::SetCurrent(values.notation);
    engine::AudioListener::SetGroupVolume(0, static_cast<float>(values.effects) / 100.0f);
    engine::AudioListener::SetGroupVolume(1, static_cast<float>(values.music) / 100.0f);
    engine::Text::SetGlobalScale(static_cast<float>(values.textScale) / 100.0f);
}

// A stored number, or the default when it is missing or out of range (logged: the key names it).
int Read(const char* key, int fallback, bool (*ok)(int)) {
    // A missing key yields the fallback, which passes the check for every key Load reads, so only
    // a bad stored number is logged. The store itself is not corrected here.
    const int v = engine::PlayerPrefs::GetInt(key, fallback);
    if (ok(v)) return v;
    engine::Log::Warning(std::string("ComfortSettings: \"") + key + "\" is " + std::to_string(v) +
                         ", out of range; the default is used until the setting is changed");
    return fallback;
}

bool Percent(int v) { return v >= 0 && v <= 100; }
bool Flag(int v) { return v == 0 || v == 1; }
bool Notation(int v) { return v >= 0 && v < NumberFormat::kNotationCount; }
bool Scale(int v) { return std::find(kTextScales.begin(), kTextScales.end(), v) != kTextScales.end(); }

// A failed save is only logged: the new value is still applied and stays in use for this run.
void Write(const char* key, int v) {
    engine::PlayerPrefs::SetInt(key, v);
    if (!engine::PlayerPrefs::Save())
        engine::Log::Error(std::string("ComfortSettings: \"") + key + "\" is not saved yet; the store could not be written");
    Apply();
}

}  // namespace

void Load() {
    values.notation = Read(kNotationKey, 0, Notation);
    values.music = Read(kMusicKey, 100, Percent);
    values.effects = Read(kEffectsKey, 100, Percent);
    values.reducedMotion = Read(kReducedMotionKey, 0, Flag) == 1;
    values.textScale = Read(kTextScaleKey, 100, Scale);
    values.highContrast = Read(kHighContrastKey, 0, Flag) == 1;
    values.timeAway = Read(kTimeAwayKey, 0, Flag) == 1;
    Apply();
}

// The reference is to the live object, so a caller that keeps it sees later changes too.
const Values& Current() { return values; }

void SetNotation(int notation) {
    values.notation = Notation(notation) ? notation : 0;
    Write(kNotationKey, values.notation);
}

void SetMusicVolume(int percent) {
    // Volumes are clamped to the nearest limit, so 130 is saved as 100 and -5 as 0.
    values.music = std::clamp(percent, 0, 100);
    Write(kMusicKey, values.music);
}

void SetEffectsVolume(int percent) {
    values.effects = std::clamp(percent, 0, 100);
    Write(kEffectsKey, values.effects);
}

void SetReducedMotion(bool on) {
    values.reducedMotion = on;
    Write(kReducedMotionKey, on ? 1 : 0);
}

void SetTextScale(int percent) {
    // An unlisted scale falls back to 100 instead of the nearest step: 130 gives 100, not 125.
    values.textScale = Scale(percent) ? percent : 100;
    Write(kTextScaleKey, values.textScale);
}

void SetHighContrast(bool on) {
    values.highContrast = on;
    Write(kHighContrastKey, on ? 1 : 0);
}

void SetTimeAway(bool on) {
    values.timeAway = on;
    Write(kTimeAwayKey, on ? 1 : 0);
}

bool ReducedMotion() { return values.reducedMotion; }
bool HighContrast() { return values.highContrast; }
bool TimeAway() { return values.timeAway; }

}  // namespace ComfortSettings
