// Animation clips: keyed tracks on an object or a child path, and events at a time; plus the
// global library that content fills and the interfaces through which clips reach other modules.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// What happens when the playhead reaches the end of a clip.
enum class WrapMode {
    Once,          // stops on the last pose
    Loop,          // starts again from 0; events fire again on every pass
    ClampForever,  // holds the last pose and keeps reporting as playing
};

enum class AnimatedProperty { LocalPosition, LocalScale, LocalEulerAngles, Color, Sprite };

// Implemented by components whose colour a clip can drive (sprite renderers, images, texts).
class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual void SetAnimatedColor(Color color) = 0;
};

// Implemented by components whose picture a clip can swap (sprite renderers, images).
class ISpriteTarget {
public:
    virtual ~ISpriteTarget() = default;
    virtual void SetAnimatedSprite(const std::string& spritePath) = 0;
};

// Implemented by components that answer a clip's events; true when the name was handled.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(const std::string& name) = 0;
};

struct Keyframe {
    float time = 0;
    float value[4] = {};  // x, y, z (position, scale, angles) or r, g, b, a (colour)
};

struct SpriteKeyframe {
    float time = 0;
    std::string sprite;
};

struct AnimationTrack {
    std::string path;  // '/'-separated child path below the animated object; "" is the object itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<Keyframe> keys;            // linear between keys, held before the first and after the last
    std::vector<SpriteKeyframe> spriteKeys;  // a key holds until the next one
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string clipName, float clipLength, WrapMode mode = WrapMode::Once)
        : name(std::move(clipName)), length(clipLength), wrapMode(mode) {}

    std::string name;
    float length = 0;  // seconds
    WrapMode wrapMode = WrapMode::Once;

    // Keys are kept in time order; a key at the time of an existing one on the same track replaces it.
    AnimationClip& PositionKey(const std::string& path, float time, Vector3 localPosition);
    AnimationClip& ScaleKey(const std::string& path, float time, Vector3 localScale);
    AnimationClip& RotationKey(const std::string& path, float time, Vector3 localEulerAngles);
    AnimationClip& ColorKey(const std::string& path, float time, Color color);
    AnimationClip& SpriteKey(const std::string& path, float time, std::string spritePath);
    // Calls OnAnimationEvent(functionName) on the animated object's receivers when the playhead passes time.
    AnimationClip& Event(float time, std::string functionName);

    const std::vector<AnimationTrack>& tracks() const { return trackList; }
    // In time order (events of equal time in the order they were added).
    const std::vector<AnimationEvent>& events() const { return eventList; }

    // The track's value at time t into out[4]; false for a sprite track or a track without keys.
    static bool Sample(const AnimationTrack& track, float t, float out[4]);
    // As Sample; segment is where the search for t's keys starts (the one before or after it are
    // tried next, as a playhead moves on), and where the keys found are kept.
    static bool Sample(const AnimationTrack& track, float t, float out[4], size_t& segment);
    // Index of the sprite key in force at time t, or -1 before the first.
    static int SpriteIndexAt(const AnimationTrack& track, float t);

private:
    AnimationTrack& TrackFor(const std::string& path, AnimatedProperty property);
    AnimationClip& AddKey(const std::string& path, AnimatedProperty property, float time, const float v[4]);
    std::vector<AnimationTrack> trackList;
    std::vector<AnimationEvent> eventList;
};

// Clips by name, shared by every Animation that adds them.
class AnimationLibrary {
public:
    // Registers (or replaces) a clip under name; the stored clip takes that name.
    static void Register(const std::string& name, AnimationClip clip);
    // The clip, or none with a log line.
    static std::shared_ptr<const AnimationClip> Get(const std::string& name);
    static bool Has(const std::string& name);
    // Sorted.
    static std::vector<std::string> Names();
    // Forgets every clip (tests).
    static void Clear();
};

}  // namespace engine
