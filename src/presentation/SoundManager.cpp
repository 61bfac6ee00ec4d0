/*
 * Routes music and effects to three audio sources. Awake registers the object, files soundList
 * into a map by kind and creates the sources the scene left out. The three play calls begin with
 * TakeClips, so clips delivered late are in place before they are needed. Boss and field music
 * share normalVolume and ducked: starting the boss music lowers the field source, stopping it
 * restores the saved volume. Weapon slots are a plain counter that touches no source.
 */
#include "presentation/SoundManager.h"

#include <string>

#include "engine/core/Log.h"

using engine::AudioSource;
using engine::Handle;
using engine::Log;

const char* SoundManager::TypeName(EffectSoundType type) {
    switch (type) {
        case EffectSoundType::gameStart: return "gameStart";
        case EffectSoundType::button_click: return "button_click";
        case EffectSoundType::get_gold: return "get_gold";
        case EffectSoundType::get_dia: return "get_dia";
        case EffectSoundType::newarrive: return "newarrive";
        case EffectSoundType::fusion: return "fusion";
        case EffectSoundType::hit1: return "hit1";
        case EffectSoundType::hit2: return "hit2";
        case EffectSoundType::bossWin: return "bossWin";
    }
    return "unknown";
}

void SoundManager::Awake() {
    // A second copy destroyed itself while registering: nothing of it may be touched now.
    if (!RegisterSelf()) return;
    BuildSoundDic();
    EnsurePlayer(BGPlayer1, "BGPlayer1");
    EnsurePlayer(BGPlayer2, "BGPlayer2");
    EnsurePlayer(EffectPlayer, "EffectPlayer");
    // The music players follow the music volume; every other source is an effect.
    for (auto* player : {&BGPlayer1, &BGPlayer2})
        if (AudioSource* music = player->get()) music->group = 1;
    if (AudioSource* bg = BGPlayer1.get()) normalVolume = bg->volume;
}

void SoundManager::BuildSoundDic() {
    // Runs in Awake and again after clipSource has delivered, so entries of an earlier build must
    // go first or they would count as duplicates.
    soundListDic.clear();
    for (const SoundInfo& info : soundList) {
        const int kind = static_cast<int>(info.type);
        if (kind < 0 || kind >= kEffectSoundTypeCount) {
            Log::Error("SoundManager: soundList holds an unknown sound kind " + std::to_string(kind) + "; entry skipped");
            continue;
        }
        if (!info.clip) {
            Log::Error(std::string("SoundManager: the soundList entry of ") + TypeName(info.type) + " has no clip; entry skipped");
            continue;
        }
        if (soundListDic.count(info.type)) {
            Log::Error(std::string("SoundManager: soundList holds ") + TypeName(info.type) +
                       " twice; the first entry is kept");
            continue;
        }
        soundListDic.emplace(info.type, info);
    }
}

void SoundManager::TakeClips() {
    if (!clipSource) return;
    // The function is moved out and the member cleared before the call: it runs once, and a play
    // call made from inside it finds nothing to take instead of recursing.
    const std::function<void(SoundManager&)> source = std::move(clipSource);
    clipSource = nullptr;
    source(*this);
    BuildSoundDic();
}

// A source the scene supplied is returned with its settings untouched; otherwise a child object is
// created and the handle is pointed at its source.
AudioSource* SoundManager::EnsurePlayer(Handle<AudioSource>& player, const char* name) {
    if (AudioSource* s = player.get()) return s;
    engine::GameObject* child = engine::GameObject::Create(name, transform());
    AudioSource* s = child->AddComponent<AudioSource>();
    // Music starts when the game asks for it, never because the object woke up.
    s->playOnAwake = false;
    player = s;
    return s;
}

void SoundManager::PlayBGSND() {
    TakeClips();
    AudioSource* bg = BGPlayer1.get();
    if (!bg) {
        Log::Error("SoundManager: BGPlayer1 is gone; no field music");
        return;
    }
    if (!BGSND_Normal) {
        Log::Error("SoundManager: BGSND_Normal has no clip; no field music");
        return;
    }
    if (bg->clip == BGSND_Normal && bg->loop && bg->isPlaying()) return;
    bg->clip = BGSND_Normal;
    bg->loop = true;
    bg->Play();
}

void SoundManager::PlayBGSND_Boss() {
    TakeClips();
    AudioSource* boss = BGPlayer2.get();
    if (!boss) {
        Log::Error("SoundManager: BGPlayer2 is gone; no boss music");
        return;
    }
    if (!BGSND_Boss) {
        Log::Error("SoundManager: BGSND_Boss has no clip; no boss music");
        return;
    }
    // Lowered once, and after the checks above, so a missing boss clip leaves the field music at
    // its own volume. Without ducked, a second call at volume 1 and factor 0.45 would save 0.45 as
    // normal and play at 0.2025.
    if (AudioSource* bg = BGPlayer1.get(); bg && !ducked) {
        normalVolume = bg->volume;
        bg->volume = normalVolume * BGVolumeUnderBoss;
        ducked = true;
    }
    if (boss->clip == BGSND_Boss && boss->loop && boss->isPlaying()) return;
    boss->clip = BGSND_Boss;
    boss->loop = true;
    boss->Play();
}

void SoundManager::StopBGSND_Boss() {
    if (AudioSource* boss = BGPlayer2.get()) boss->Stop();
    if (AudioSource* bg = BGPlayer1.get(); bg && ducked) bg->volume = normalVolume;
    ducked = false;
}

void SoundManager::PlayerSND(EffectSoundType type) {
    TakeClips();
    const int kind = static_cast<int>(type);
    auto it = soundListDic.find(type);
    if (it == soundListDic.end()) {
        // The range check guards the warnedMissing index; a known kind is logged once, an unknown
        // one at each call.
        const bool known = kind >= 0 && kind < kEffectSoundTypeCount;
        if (!known || !warnedMissing[kind]) {
            if (known) warnedMissing[kind] = true;
            Log::Error("SoundManager: no clip for sound kind " + std::to_string(kind) + " (" + TypeName(type) +
                       "); add it to soundList");
        }
        return;
    }
    AudioSource* player = EffectPlayer.get();
    if (!player) {
        Log::Error("SoundManager: EffectPlayer is gone; " + std::string(TypeName(type)) + " not played");
        return;
    }
    const SoundInfo& info = it->second;
    std::shared_ptr<const engine::AudioClip> clip = info.clip;
    if (!info.variants.empty()) {
        // With two variants the bound is 3: 0 keeps the main clip, 1 and 2 pick variants[0] and
        // variants[1]. A null variant falls back to the main clip.
        const uint32_t pick = variantPicker.Bounded(static_cast<uint32_t>(info.variants.size() + 1));
        if (pick > 0 && info.variants[pick - 1]) clip = info.variants[pick - 1];
    }
    player->PlayOneShot(clip);
}

// The caller owes one WeaponSoundRemove for a true and none for a false; a refused caller that
// removes would free another's slot.
bool SoundManager::WeaponSoundAdd() {
    if (WeaponSoundCount >= kWeaponSoundSlots) return false;
    ++WeaponSoundCount;
    return true;
}

void SoundManager::WeaponSoundRemove() {
    if (WeaponSoundCount > 0) --WeaponSoundCount;
}
