/*
 * Plays one keyed clip at a time on a game object, firing its events and writing its poses. Play
 * makes a clip current, resets the playhead, event index and per-track bindings, and shows the
 * pose at 0; while it plays, Update calls Advance, which fires the events passed and only
 * afterwards applies the pose. Event and pose calls can re-enter the player, so Play and Stop bump
 * serial, and Advance gives up when an event changes it. Local copies of the clip pointer keep the
 * clip alive through such calls.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// A tiny looping clip under a long frame would fire its events thousands of times: past this many
// passes in one step the rest are skipped.
constexpr int kMaxPassesPerStep = 64;
}  // namespace

void Animation::AddClip(std::shared_ptr<const AnimationClip> c, const std::string& newName) {
    if (!c) {
        Log::Error("Animation on '" + name() + "': AddClip with no clip");
        return;
    }
    const std::string key = newName.empty() ? c->name : newName;
    for (auto& [n, existing] : clips)
        if (n == key) {
            // Replaced in place, so the order of names holds. A clip now playing is held by
            // current and goes on unchanged until the next Play.
            existing = std::move(c);
            return;
        }
    clips.emplace_back(key, std::move(c));
}

bool Animation::AddClip(const std::string& libraryName) {
    auto c = AnimationLibrary::Get(libraryName);
    if (!c) return false;
    AddClip(std::move(c), libraryName);
    return true;
}

void Animation::RemoveClip(const std::string& clipName) {
    if (currentName == clipName) Stop();
    clips.erase(std::remove_if(clips.begin(), clips.end(), [&](auto& p) { return p.first == clipName; }), clips.end());
}

const AnimationClip* Animation::GetClip(const std::string& clipName) const {
    for (auto& [n, c] : clips)
        if (n == clipName) return c.get();
    return nullptr;
}

std::vector<std::string> Animation::ClipNames() const {
    std::vector<std::string> out;
    out.reserve(clips.size());
    for (auto& [n, c] : clips) out.push_back(n);
    return out;
}

bool Animation::Play() {
    if (!clip) {
        Log::Warning("Animation on '" + name() + "': Play with no default clip");
        return false;
    }
    if (!GetClip(clip->name)) AddClip(clip);
    return Play(clip->name);
}

bool Animation::Play(const std::string& clipName) {
    std::shared_ptr<const AnimationClip> found;
    for (auto& [n, c] : clips)
        if (n == clipName) found = c;
    if (!found) {
        Log::Warning("Animation on '" + name() + "': no clip named '" + clipName + "'");
        return false;
    }
    ++serial;
    autoPlayPending = false;
    current = std::move(found);
    currentName = clipName;
    playhead = 0;
    nextEvent = 0;
    playing = true;
    // Fresh bindings force the targets to be looked up again and the first sprite key to be
    // applied even if it was the last one shown.
    bindings.assign(current->tracks().size(), Binding{});
    RefreshIdle();
    const auto keep = current;  // a callback of the pose may replace the clip
    ApplyPose(0, *keep);
    return true;
}

void Animation::Stop() {
    ++serial;
    playing = false;
    autoPlayPending = false;
    RefreshIdle();
}

void Animation::Stop(const std::string& clipName) {
    if (currentName == clipName) Stop();
}

void Animation::OnEnable() {
    autoPlayPending = playAutomatically;
    RefreshIdle();
}

void Animation::Update() {
    // Deferred to the first Update so that a builder can set the clip after AddComponent.
    if (autoPlayPending && playAutomatically && clip) Play();
    // One chance per enable: if no clip was set by now, setting one later does not start it.
    autoPlayPending = false;
    if (playing) Advance(Time::deltaTime() * std::max(0.0f, speed));
    RefreshIdle();
}

void Animation::RefreshIdle() {
    // With nothing playing and no automatic start ahead, Update has nothing to do.
    SetUpdateIdle(!playing && !autoPlayPending);
}

// Takes one step that may cover several passes. For a looping clip of length 1 at 0.9, a step of
// 0.3 makes t 1.2: the remaining events up to 1 fire, t drops to 0.2, events from the start up to
// 0.2 fire, and the pose is taken at 0.2.
void Animation::Advance(float seconds) {
    if (!playing || !current) return;
    if (!(seconds > 0)) return;
    const uint64_t mySerial = serial;
    const auto keep = current;  // a callback may replace the clip or remove it from the player
    const AnimationClip& c = *keep;
    const float len = std::max(0.0f, c.length);
    float t = playhead + seconds;
    for (int pass = 0;; ++pass) {
        if (!FireEventsUpTo(std::min(t, len), mySerial)) return;
        if (t < len) break;
        if (c.wrapMode == WrapMode::Loop && len > 0) {
            t -= len;
            // Passes 0 to 64 fire in full; the remainder then falls below len, so the next pass is
            // the last.
            if (pass >= kMaxPassesPerStep) t = std::fmod(t, len);
            nextEvent = 0;
            continue;
        }
        t = len;
        // Once ends here, and so does Loop with length 0, which could not move on. The state is
        // set before the pose so that a Play made by a pose callback is not overwritten.
        if (c.wrapMode != WrapMode::ClampForever) {
            playhead = len;
            playing = false;
            ApplyPose(len, c);
            return;
        }
        break;
    }
    playhead = t;
    ApplyPose(t, c);
}

bool Animation::FireEventsUpTo(float t, uint64_t mySerial) {
    const auto& events = current->events();
    const float len = std::max(0.0f, current->length);
    // An event later than the clip's end fires at the end: one at 1.5 in a clip of length 1 counts
    // as 1.
    while (nextEvent < events.size() && std::min(events[nextEvent].time, len) <= t) {
        const AnimationEvent e = events[nextEvent++];  // a copy: the clip may go away inside the call
        SendEvent(e);
        if (!IsAlive() || serial != mySerial) return false;
    }
    return true;
}

void Animation::SendEvent(const AnimationEvent& e) {
    GameObject* go = gameObject();
    if (!receiversFound || receiversVersion != go->ComponentsVersion()) {
        receivers.clear();
        for (auto& comp : go->Components())
            if (auto* r = dynamic_cast<IAnimationEventReceiver*>(comp.get())) receivers.emplace_back(comp.get(), r);
        receiversVersion = go->ComponentsVersion();
        receiversFound = true;
    }
    // A copy: a receiver may add or remove components of this object.
    const auto now = receivers;
    bool handled = false;
    // The call stands left of || so that a receiver gets the event even after an earlier one has
    // handled it. One destroyed by an earlier receiver is skipped through its handle.
    for (auto& [h, receiver] : now)
        if (h.get()) handled = receiver->OnAnimationEvent(e.functionName) || handled;
    if (!handled && IsAlive() &&
        std::find(warnedEvents.begin(), warnedEvents.end(), e.functionName) == warnedEvents.end()) {
        warnedEvents.push_back(e.functionName);
        Log::Warning("Animation on '" + go->Path() + "': event '" + e.functionName + "' of clip '" + currentName +
                     "' has no receiver");
    }
}

// Null when the child is not there; ApplyPose asks again at the next pose, so a child added later
// is picked up.
GameObject* Animation::ResolveTarget(size_t track) {
    Binding& b = bindings[track];
    if (GameObject* go = b.target.get()) return go;
    const std::string& path = current->tracks()[track].path;
    Transform* t = path.empty() ? transform() : transform()->Find(path);
    b.target = t ? t->gameObject() : nullptr;
    // A new object's component version may equal the old one's, so the version test alone could
    // keep the wrong list.
    b.colorTargetsFound = false;
    return b.target.get();
}

const std::vector<IColorTarget*>& Animation::ColorTargets(Binding& b, GameObject* go) {
    if (!b.colorTargetsFound || b.colorTargetsVersion != go->ComponentsVersion()) {
        b.colorTargets = go->GetComponents<IColorTarget>();
        b.colorTargetsVersion = go->ComponentsVersion();
        b.colorTargetsFound = true;
    }
    return b.colorTargets;
}

void Animation::ApplyPose(float t, const AnimationClip& posed) {
    const auto& tracks = posed.tracks();
    // Tests the bindings too, since a callback may call Play with a clip of fewer tracks.
    for (size_t i = 0; i < tracks.size() && i < bindings.size(); ++i) {
        const AnimationTrack& track = tracks[i];
        GameObject* go = bindings[i].target.get();
        if (!go) go = ResolveTarget(i);
        if (!go) continue;
        if (track.property == AnimatedProperty::Sprite) {
            const int index = AnimationClip::SpriteIndexAt(track, t);
            // With keys at 0 and 0.5, times 0.6 and 0.7 both give index 1, so the sprite is set
            // once. Before the first key the index is -1 and the sprite stays as it was.
            if (index < 0 || index == bindings[i].spriteIndex) continue;
            bindings[i].spriteIndex = index;
            for (auto* target : go->GetComponents<ISpriteTarget>()) target->SetAnimatedSprite(track.spriteKeys[index].sprite);
            continue;
        }
        float v[4];
        if (!AnimationClip::Sample(track, t, v, bindings[i].segment)) continue;
        Transform* tr = go->transform();
        switch (track.property) {
            case AnimatedProperty::LocalPosition: tr->SetLocalPosition({v[0], v[1], v[2]}); break;
            case AnimatedProperty::LocalScale: tr->SetLocalScale({v[0], v[1], v[2]}); break;
            case AnimatedProperty::LocalEulerAngles: tr->SetLocalEulerAngles({v[0], v[1], v[2]}); break;
            case AnimatedProperty::Color:
                for (auto* target : ColorTargets(bindings[i], go)) target->SetAnimatedColor({v[0], v[1], v[2], v[3]});
                break;
            case AnimatedProperty::Sprite: break;
        }
    }
}

}  // namespace engine
