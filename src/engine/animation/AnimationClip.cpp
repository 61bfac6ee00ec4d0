/*
 * Builds animation clips, reads values out of them at a given time, and stores them by name for
 * the process. The key builders find or make their track through TrackFor and insert in time
 * order; Sample and SpriteIndexAt depend on that order for their binary searches. Register stores
 * its own const object, so players share one copy and later edits to the caller's clip do not
 * reach it.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"

namespace engine {

AnimationTrack& AnimationClip::TrackFor(const std::string& path, AnimatedProperty property) {
    for (auto& t : trackList)
        if (t.path == path && t.property == property) return t;
    trackList.push_back(AnimationTrack{path, property, {}, {}});
    return trackList.back();
}

AnimationClip& AnimationClip::AddKey(const std::string& path, AnimatedProperty property, float time, const float v[4]) {
    // NaN would break the ordering that the search below needs. Testing before TrackFor also keeps
    // a bad key from leaving an empty track behind.
    if (!std::isfinite(time)) {
        Log::Error("AnimationClip '" + name + "': key time is not a number, key dropped");
        return *this;
    }
    auto& keys = TrackFor(path, property).keys;
    Keyframe k;
    k.time = time;
    std::copy(v, v + 4, k.value);
    // Finds the first key not earlier than time. With keys at 0 and 1, a key at 0.5 goes between
    // them and another at 1 replaces the last, so times stay strictly increasing.
    auto it = std::lower_bound(keys.begin(), keys.end(), time, [](const Keyframe& a, float t) { return a.time < t; });
    if (it != keys.end() && it->time == time)
        *it = k;
    else
        keys.insert(it, k);
    return *this;
}

AnimationClip& AnimationClip::PositionKey(const std::string& path, float time, Vector3 p) {
    const float v[4] = {p.x, p.y, p.z, 0};
    return AddKey(path, AnimatedProperty::LocalPosition, time, v);
}
AnimationClip& AnimationClip::ScaleKey(const std::string& path, float time, Vector3 s) {
    const float v[4] = {s.x, s.y, s.z, 0};
    return AddKey(path, AnimatedProperty::LocalScale, time, v);
}
// Angles are blended number by number, not along the shorter turn: halfway from 350 to 10 is 180,
// while going from 350 to 370 passes through 360.
AnimationClip& AnimationClip::RotationKey(const std::string& path, float time, Vector3 e) {
    const float v[4] = {e.x, e.y, e.z, 0};
    return AddKey(path, AnimatedProperty::LocalEulerAngles, time, v);
}
AnimationClip& AnimationClip::ColorKey(const std::string& path, float time, Color c) {
    const float v[4] = {c.r, c.g, c.b, c.a};
    return AddKey(path, AnimatedProperty::Color, time, v);
}

AnimationClip& AnimationClip::SpriteKey(const std::string& path, float time, std::string spritePath) {
    if (!std::isfinite(time)) {
        Log::Error("AnimationClip '" + name + "': sprite key time is not a number, key dropped");
        return *this;
    }
    auto& keys = TrackFor(path, AnimatedProperty::Sprite).spriteKeys;
    auto it = std::lower_bound(keys.begin(), keys.end(), time, [](const SpriteKeyframe& a, float t) { return a.time < t; });
    if (it != keys.end() && it->time == time)
        it->sprite = std::move(spritePath);
    else
        keys.insert(it, SpriteKeyframe{time, std::move(spritePath)});
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string functionName) {
    if (!std::isfinite(time) || functionName.empty()) {
        Log::Error("AnimationClip '" + name + "': event needs a finite time and a name, event dropped");
        return *this;
    }
    // lower_bound would put a new event ahead of those with the same time and so reverse their
    // order.
    auto it = std::upper_bound(eventList.begin(), eventList.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    eventList.insert(it, AnimationEvent{time, std::move(functionName)});
    return *this;
}

bool AnimationClip::Sample(const AnimationTrack& track, float t, float out[4]) {
    size_t segment = 0;
    return Sample(track, t, out, segment);
}

bool AnimationClip::Sample(const AnimationTrack& track, float t, float out[4], size_t& segment) {
    const auto& keys = track.keys;
    if (keys.empty()) return false;
    if (t <= keys.front().time) {
        std::copy(keys.front().value, keys.front().value + 4, out);
        return true;
    }
    if (t >= keys.back().time) {
        std::copy(keys.back().value, keys.back().value + 4, out);
        return true;
    }
    // The first key later than t (key times only grow, never repeat).
    auto between = [&](size_t lo) { return lo + 1 < keys.size() && keys[lo].time <= t && t < keys[lo + 1].time; };
    // A finite t now lies strictly between the first and last key, so hi is from 1 to size - 1.
    // For keys at 0, 1 and 3 with t = 2 and segment 0, the second guess fits: hi is 2, segment
    // becomes 1 and u is (2 - 1) / 2 = 0.5, so values 10 and 20 give 15.
    size_t hi;
    // A stale segment, as after a loop wraps, only costs the binary search, because between tests
    // its bounds and times first.
    if (between(segment))
        hi = segment + 1;
    else if (between(segment + 1))
        hi = segment + 2;
    else
        hi = static_cast<size_t>(
            std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; }) -
            keys.begin());
    segment = hi - 1;
    const Keyframe& a = keys[hi - 1];
    const Keyframe& b = keys[hi];
    const float span = b.time - a.time;
    const float u = span > 0 ? (t - a.time) / span : 1.0f;
    for (int i = 0; i < 4; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * u;
    return true;
}

int AnimationClip::SpriteIndexAt(const AnimationTrack& track, float t) {
    const auto& keys = track.spriteKeys;
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const SpriteKeyframe& k) { return x < k.time; });
    // The iterator is at the first key later than t, so the one before it is in force: keys at 1
    // and 2 give 0 for t = 1.5 and -1 for t = 0.5.
    return static_cast<int>(it - keys.begin()) - 1;
}

// ---- library ----

namespace {
std::map<std::string, std::shared_ptr<const AnimationClip>>& Library() {
    // Made on first use, so a clip can be registered even from another file's static initialiser.
    static std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
    return clips;
}
}  // namespace

void AnimationLibrary::Register(const std::string& name, AnimationClip clip) {
    if (name.empty()) {
        Log::Error("AnimationLibrary::Register: a clip needs a name");
        return;
    }
    if (!(clip.length >= 0) || !std::isfinite(clip.length)) {
        Log::Error("AnimationLibrary::Register: clip '" + name + "' has a bad length, set to 0");
        clip.length = 0;
    }
    clip.name = name;
    // Replacing a name makes a new object; players that hold the old clip keep it alive and
    // unchanged.
    Library()[name] = std::make_shared<const AnimationClip>(std::move(clip));
}

std::shared_ptr<const AnimationClip> AnimationLibrary::Get(const std::string& name) {
    auto it = Library().find(name);
    if (it == Library().end()) {
        Log::Warning("AnimationLibrary: no clip named '" + name + "'");
        return nullptr;
    }
    return it->second;
}

bool AnimationLibrary::Has(const std::string& name) { return Library().count(name) != 0; }

std::vector<std::string> AnimationLibrary::Names() {
    std::vector<std::string> out;
    for (auto& [n, c] : Library()) out.push_back(n);
    return out;
}

void AnimationLibrary::Clear() { Library().clear(); }

}  // namespace engine
