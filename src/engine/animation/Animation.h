// The animation player: named clips on one object, one playing at a time, advanced in Update by
// Time::deltaTime × speed. Events call OnAnimationEvent on the object's IAnimationEventReceiver
// components, each event once per pass of the clip however large the step.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"

namespace engine {

class Animation final : public Component {
public:
    // The clip Play() and playAutomatically start (added to the clips when played).
    std::shared_ptr<const AnimationClip> clip;
    // Plays the default clip each time the component becomes active and enabled.
    bool playAutomatically = true;
    // Playback rate of whatever plays; 2 plays a 0.4 s clip in 0.2 s. Negative counts as 0.
    float speed = 1;

    // Adds or replaces a clip under its own name, or under newName.
    void AddClip(std::shared_ptr<const AnimationClip> c, const std::string& newName = "");
    // Adds the library's clip of that name; false with a log line when there is none.
    bool AddClip(const std::string& libraryName);
    void RemoveClip(const std::string& name);
    // The clip of that name, or none.
    const AnimationClip* GetClip(const std::string& name) const;
    int GetClipCount() const { return static_cast<int>(clips.size()); }
    // In the order they were added.
    std::vector<std::string> ClipNames() const;

    // (Re)starts the default clip from 0; false with a log line when there is none.
    bool Play();
    // (Re)starts the named clip from 0 and stops any other; false with a log line when it is missing.
    bool Play(const std::string& name);
    // Stops playback where it is (the pose stays).
    void Stop();
    void Stop(const std::string& name);
    bool isPlaying() const { return playing; }
    bool IsPlaying(const std::string& name) const { return playing && current && currentName == name; }
    // Name of the clip playing or last played ("" when none).
    const std::string& playingClip() const { return currentName; }
    // Seconds into the current pass of the playing clip.
    float time() const { return playhead; }
    // Advances the playing clip by seconds of clip time now (Update does this every frame).
    void Advance(float seconds);

    void OnEnable() override;
    void Update() override;

private:
    struct Binding {
        Handle<GameObject> target;
        int spriteIndex = -2;  // last sprite key applied; a sprite is set only when the key changes
        size_t segment = 0;    // the keys the last sample fell between, where the next one starts looking
        // The target's colour receivers, looked up again when its components change (every
        // frame of a colour track would otherwise search them).
        std::vector<IColorTarget*> colorTargets;
        uint32_t colorTargetsVersion = 0;
        bool colorTargetsFound = false;
    };
    const std::vector<IColorTarget*>& ColorTargets(Binding& b, GameObject* go);
    // Leaves the Update walk while nothing plays or waits to play (Play and OnEnable wake it).
    void RefreshIdle();
    // The pose of the playing clip (held by the caller) at time t.
    void ApplyPose(float t, const AnimationClip& posed);
    GameObject* ResolveTarget(size_t track);
    // False when a callback stopped, restarted or destroyed this player.
    bool FireEventsUpTo(float t, uint64_t serial);
    void SendEvent(const AnimationEvent& e);

    std::vector<std::pair<std::string, std::shared_ptr<const AnimationClip>>> clips;
    std::shared_ptr<const AnimationClip> current;
    std::string currentName;
    std::vector<Binding> bindings;
    std::vector<std::string> warnedEvents;
    // The event receivers of this object, found again when its components change.
    std::vector<std::pair<Handle<Component>, IAnimationEventReceiver*>> receivers;
    uint32_t receiversVersion = 0;
    bool receiversFound = false;
    float playhead = 0;
    size_t nextEvent = 0;
    uint64_t serial = 0;
    bool playing = false;
    bool autoPlayPending = false;
};

}  // namespace engine
