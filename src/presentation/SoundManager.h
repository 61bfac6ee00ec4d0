// Music and sound effects of the game scene: the field music, the boss music laid over it, one-shot
// effects picked by kind on one shared source, and the few weapon-sound slots that keep a volley of
// shurikens from drowning everything else. Muting is not done here: the player's sound setting sets
// the master volume, which every source plays under.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"

class SoundManager : public ComponentSingleton<SoundManager> {
public:
    enum class EffectSoundType : int32_t {
        gameStart = 0,
        button_click = 1,
        get_gold = 2,
        get_dia = 3,
        newarrive = 4,
        fusion = 5,
        hit1 = 6,
        hit2 = 7,
        bossWin = 8,
    };
    static constexpr int kEffectSoundTypeCount = 9;
    // Shurikens heard at once; later ones fly silently.
    static constexpr int kWeaponSoundSlots = 3;

    // One configured kind. `variants` are optional takes of the same sound (hits at slightly other
    // pitches); each play picks one of clip and variants at random.
    struct SoundInfo {
        EffectSoundType type = EffectSoundType::gameStart;
        std::shared_ptr<const engine::AudioClip> clip;
        std::vector<std::shared_ptr<const engine::AudioClip>> variants;
    };

    // ---- scene values (set by the scene builder) ----
    std::shared_ptr<const engine::AudioClip> BGSND_Normal;
    std::shared_ptr<const engine::AudioClip> BGSND_Boss;
    engine::Handle<engine::AudioSource> BGPlayer1;
    engine::Handle<engine::AudioSource> BGPlayer2;
    engine::Handle<engine::AudioSource> EffectPlayer;
    std::vector<SoundInfo> soundList;
    // When set, fills BGSND_Normal, BGSND_Boss and soundList at the first play instead of the scene
    // builder: the bank is synthesised on a worker during start-up, and the scene's first frame
    // need not wait for it (the first sound plays a tenth of a second into the game).
    std::function<void(SoundManager&)> clipSource;
    // Volume of the field music while the boss music plays over it.
    float BGVolumeUnderBoss = 0.45f;

    // ---- state ----
    std::map<EffectSoundType, SoundInfo> soundListDic;
    int WeaponSoundCount = 0;
    int HitSoundCount = 0;  // nothing counts against it: hits overlap freely

    // Creation: registers, builds soundListDic from soundList and gives itself any player the scene left out.
    void Awake() override;

    // Field music on BGPlayer1, looping; a call while it already plays leaves it running.
    void PlayBGSND();
    // Boss music on BGPlayer2, looping, over the field music (turned down, never stopped).
    void PlayBGSND_Boss();
    // Ends the boss music; the field music comes back up.
    void StopBGSND_Boss();
    // Plays the clip of the kind once on EffectPlayer, over whatever sounds.
    void PlayerSND(EffectSoundType type);
    // Grants a shuriken a flight-sound slot: false when all are taken.
    bool WeaponSoundAdd();
    // Frees a slot; never below 0.
    void WeaponSoundRemove();

    // Kind name as the callers spell it ("hit1").
    static const char* TypeName(EffectSoundType type);

private:
    void BuildSoundDic();
    // Runs clipSource once, before the first play, and files what it gave.
    void TakeClips();
    engine::AudioSource* EnsurePlayer(engine::Handle<engine::AudioSource>& player, const char* name);

    float normalVolume = 1;  // BGPlayer1's own volume, restored when the boss music ends
    bool ducked = false;
    bool warnedMissing[kEffectSoundTypeCount] = {};
    // Its own generator: picking a take must not move the game's random sequence.
    engine::Pcg32 variantPicker{0x5eedu};
};

// A component of the game scene that only points at the game controller; its two operations do
// nothing and are kept for objects that still call them.
class SoundPlayer : public engine::Component {
public:
    engine::Handle<engine::GameObject> GameManager;
    void PlayStartSound() {}
    void PlayHitSound() {}
};
