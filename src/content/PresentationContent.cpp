#include "content/PresentationContent.h"

#include <cstdio>

#include "content/EnemyContent.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/core/World.h"
#include "presentation/EffectPak.h"
#include "presentation/SoundBank.h"
#include "presentation/SoundManager.h"
#include "presentation/SpriteManager.h"

using engine::AnimationClip;
using engine::AnimationLibrary;
using engine::Color;
using engine::GameObject;
using engine::Vector3;
using EffectType = EffectManager::EffectType;

namespace content {

const char* const kEffectTemplatePaths[EffectManager::kEffectTypeCount] = {
    "Prefabs/Effect/Effect_Pak",    "Prefabs/Effect/Effect_Fusion", "Prefabs/Effect/Effect_Gold",
    "Prefabs/Effect/Effect_Dia",    "Prefabs/Effect/Effect_OnFire", "Prefabs/Effect/Effect_Speed",
    "Prefabs/Effect/Effect_Critical",
};

namespace {

// Effects draw over the characters they decorate.
constexpr int kEffectSortingOrder = 10;

// Relays a clip's colour keys to the sprite renderer beside it, so that effects can fade.
class SpriteTint : public engine::Component, public engine::IColorTarget {
public:
    void SetAnimatedColor(Color color) override {
        if (auto* r = GetComponent<engine::SpriteRenderer>()) r->color = color;
    }
};

std::string Numbered(const char* pattern, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// A picture drawn `worldWidth` units wide, whatever size the artist gave the file.
void AddPicture(GameObject* go, const std::string& path, float worldWidth, Color color) {
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    const int natural = engine::Texture::Load(path)->width();
    r->sprite = engine::Sprite::Load(path, static_cast<float>(natural > 0 ? natural : 100) / worldWidth);
    r->color = color;
    r->sortingLayer = engine::SortingLayer::Foreground;
    r->sortingOrder = kEffectSortingOrder;
    go->AddComponent<SpriteTint>();
}

Color Alpha(float a) { return Color(1, 1, 1, a); }

// ---- clips ----

// Pop in, hold, fade: the shape every one-shot flash shares.
AnimationClip Flash(const std::string& name, float length, float from, float peak, float to, float peakAt, float spin) {
    AnimationClip c(name, length);
    c.ScaleKey("", 0, {from, from, 1}).ScaleKey("", peakAt, {peak, peak, 1}).ScaleKey("", length, {to, to, 1});
    c.ColorKey("", 0, Alpha(1)).ColorKey("", peakAt + (length - peakAt) * 0.3f, Alpha(1)).ColorKey("", length, Alpha(0));
    c.RotationKey("", 0, {0, 0, 0}).RotationKey("", length, {0, 0, spin});
    return c;
}

// The reward itself (a coin, a diamond) rises out of its burst and fades: the player sees what came.
void Rise(AnimationClip& c, const std::string& path, float length) {
    c.PositionKey(path, 0, {0, 0, 0}).PositionKey(path, length, {0, 0.9f, 0});
    c.ScaleKey(path, 0, {0.6f, 0.6f, 1}).ScaleKey(path, 0.15f, {1.15f, 1.15f, 1}).ScaleKey(path, 0.3f, {1, 1, 1});
    c.ColorKey(path, 0, Alpha(1)).ColorKey(path, length * 0.6f, Alpha(1)).ColorKey(path, length, Alpha(0));
}

void RegisterClips() {
    AnimationLibrary::Register("Effect_Hit_01", Flash("Effect_Hit_01", 0.25f, 0.35f, 1.0f, 1.1f, 0.08f, 30));
    AnimationLibrary::Register("Effect_Hit_02", Flash("Effect_Hit_02", 0.25f, 0.5f, 0.9f, 1.0f, 0.06f, -25));

    AnimationClip critical = Flash("Effect_Critical_01", 0.4f, 0.3f, 1.3f, 1.5f, 0.15f, -40);
    critical.ScaleKey("Spark", 0, {0.5f, 0.5f, 1}).ScaleKey("Spark", 0.1f, {1.2f, 1.2f, 1}).ScaleKey("Spark", 0.25f, {1.3f, 1.3f, 1});
    critical.ColorKey("Spark", 0, Alpha(1)).ColorKey("Spark", 0.1f, Alpha(1)).ColorKey("Spark", 0.25f, Alpha(0));
    AnimationLibrary::Register("Effect_Critical_01", critical);

    AnimationClip fusion("Effect_Fusion_01", 0.6f);
    fusion.ScaleKey("", 0, {0.2f, 0.2f, 1}).ScaleKey("", 0.15f, {1.2f, 1.2f, 1}).ScaleKey("", 0.6f, {1.5f, 1.5f, 1});
    fusion.ColorKey("", 0, Alpha(0)).ColorKey("", 0.05f, Alpha(1)).ColorKey("", 0.25f, Alpha(1)).ColorKey("", 0.6f, Alpha(0));
    fusion.RotationKey("", 0, {0, 0, 0}).RotationKey("", 0.6f, {0, 0, 90});
    AnimationLibrary::Register("Effect_Fusion_01", fusion);

    AnimationClip gold = Flash("Effect_Gold_01", 0.5f, 0.4f, 1.1f, 1.25f, 0.12f, 0);
    gold.length = 0.8f;  // the burst is gone at 0.5 s, the coin goes on rising
    Rise(gold, "Coin", gold.length);
    AnimationLibrary::Register("Effect_Gold_01", gold);

    AnimationClip dia = Flash("Effect_Dia_01", 0.5f, 0.4f, 1.1f, 1.25f, 0.12f, 0);
    dia.length = 0.9f;
    Rise(dia, "Gem", dia.length);
    AnimationLibrary::Register("Effect_Dia_01", dia);

    // Auras loop until the skill ends; their last key equals the first so the loop has no seam.
    AnimationClip fire("Effect_OnFire_01", 0.6f, engine::WrapMode::Loop);
    fire.ScaleKey("", 0, {1, 1, 1}).ScaleKey("", 0.3f, {1.05f, 1.12f, 1}).ScaleKey("", 0.6f, {1, 1, 1});
    fire.ColorKey("", 0, Alpha(0.85f)).ColorKey("", 0.3f, Alpha(0.6f)).ColorKey("", 0.6f, Alpha(0.85f));
    AnimationLibrary::Register("Effect_OnFire_01", fire);

    AnimationClip speed("Effect_Speed_01", 0.4f, engine::WrapMode::Loop);
    speed.PositionKey("", 0, {0.08f, 0, 0}).PositionKey("", 0.2f, {-0.08f, 0, 0}).PositionKey("", 0.4f, {0.08f, 0, 0});
    speed.ColorKey("", 0, Alpha(0.9f)).ColorKey("", 0.2f, Alpha(0.5f)).ColorKey("", 0.4f, Alpha(0.9f));
    AnimationLibrary::Register("Effect_Speed_01", speed);
}

// ---- templates ----

struct Part {
    const char* name;
    const char* picture;
    float worldWidth;
};

struct EffectRecipe {
    EffectType type;
    const char* name;
    const char* picture;
    float worldWidth;
    std::vector<const char*> clips;
    std::vector<Part> parts;
};

std::vector<EffectRecipe> Recipes() {
    return {
        {EffectType::effect_Pak, "Effect_Pak", "art/effect/hit_spark.svg", 0.7f, {"Effect_Hit_01", "Effect_Hit_02"}, {}},
        {EffectType::effect_Fusion, "Effect_Fusion", "art/effect/fusion_flash.svg", 1.6f, {"Effect_Fusion_01"}, {}},
        {EffectType::effect_Gold, "Effect_Gold", "art/effect/gold_burst.svg", 1.0f, {"Effect_Gold_01"},
         {{"Coin", "art/effect/coin.svg", 0.45f}}},
        {EffectType::effect_Dia, "Effect_Dia", "art/effect/diamond_burst.svg", 1.0f, {"Effect_Dia_01"},
         {{"Gem", "art/effect/diamond.svg", 0.45f}}},
        {EffectType::effect_OnFire, "Effect_OnFire", "art/effect/fire_aura.svg", 1.3f, {"Effect_OnFire_01"}, {}},
        {EffectType::effect_Speed, "Effect_Speed", "art/effect/speed_lines.svg", 1.2f, {"Effect_Speed_01"}, {}},
        {EffectType::effect_Critical, "Effect_Critical", "art/effect/critical_burst.svg", 1.2f, {"Effect_Critical_01"},
         {{"Spark", "art/effect/hit_spark.svg", 0.8f}}},
    };
}

// Root: the EffectPak. Child "Effect": the picture and the animation; the bursts' extra pictures
// are its children, so the clips reach them by name. Everything starts transparent: a clone shows
// nothing until it plays.
GameObject* BuildEffect(const EffectRecipe& recipe) {
    GameObject* root = GameObject::Create(recipe.name);
    auto* pak = root->AddComponent<EffectPak>();
    pak->type = recipe.type;
    GameObject* visual = GameObject::Create("Effect", root->transform());
    AddPicture(visual, recipe.picture, recipe.worldWidth, Alpha(0));
    for (const Part& p : recipe.parts) AddPicture(GameObject::Create(p.name, visual->transform()), p.picture, p.worldWidth, Alpha(0));
    auto* anim = visual->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    for (const char* clip : recipe.clips) anim->AddClip(std::string(clip));
    pak->effect = visual;
    return root;
}

engine::AudioSource* AddPlayer(GameObject* parent, const char* name) {
    auto* s = GameObject::Create(name, parent->transform())->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;  // music and effects start when the game asks, not when the scene wakes
    return s;
}

}  // namespace

void RegisterPresentationContent() {
    RegisterClips();
    for (const EffectRecipe& recipe : Recipes())
        engine::Resources::Register(kEffectTemplatePaths[static_cast<int>(recipe.type)], [recipe] { return BuildEffect(recipe); });
}

std::vector<EffectManager::EffectInfo> EffectTemplateList() {
    std::vector<EffectManager::EffectInfo> list;
    for (int kind = 0; kind < EffectManager::kEffectTypeCount; ++kind)
        list.push_back({static_cast<EffectType>(kind), engine::Resources::Load(kEffectTemplatePaths[kind])});
    return list;
}

std::vector<std::string> SeedPicturePaths() {
    // One picture per seed level, named after it: the store and the field show the level they hold.
    std::vector<std::string> paths;
    for (int lv = 1; lv <= kSeedLevelCount; ++lv) paths.push_back(Numbered("art/seed/seed_%02d.svg", lv));
    return paths;
}

std::vector<std::string> NinjaPicturePaths() {
    std::vector<std::string> paths;
    for (int lv = 1; lv <= kNinjaLevelCount; ++lv) paths.push_back(Numbered("art/ninja/ninja_%02d.svg", lv));
    return paths;
}

std::vector<std::string> EnemyPicturePaths() {
    std::vector<std::string> paths;
    for (int lv = 1; lv <= kEnemyLevelCount; ++lv) paths.push_back(EnemyPicturePath(ScheduledTemplatePath(lv, true)));
    return paths;
}

GameObject* BuildEffectManager() {
    engine::World::BuildScope scope;  // Awake sees the list
    GameObject* go = GameObject::Create("EffectManager");
    go->AddComponent<EffectManager>()->effectList = EffectTemplateList();
    return go;
}

GameObject* BuildSoundManager() {
    engine::World::BuildScope scope;  // Awake builds its clip map from the list set here
    GameObject* go = GameObject::Create("SoundManager");
    auto* sm = go->AddComponent<SoundManager>();
    // The bank may still be rendering on its worker: it is waited for at the first play.
    sm->clipSource = [](SoundManager& m) {
        const SoundBank& bank = SoundBank::Get();
        m.BGSND_Normal = bank.fieldMusic;
        m.BGSND_Boss = bank.bossMusic;
        m.soundList = bank.soundList;
    };
    sm->BGPlayer1 = AddPlayer(go, "BGPlayer1");
    sm->BGPlayer2 = AddPlayer(go, "BGPlayer2");
    sm->EffectPlayer = AddPlayer(go, "EffectPlayer");
    return go;
}

GameObject* BuildSpriteManager() {
    GameObject* go = GameObject::Create("SpriteManager");
    auto* sm = go->AddComponent<SpriteManager>();
    sm->stuffList = SeedPicturePaths();
    sm->ninjaList = NinjaPicturePaths();
    sm->enemlyList = EnemyPicturePaths();
    return go;
}

}  // namespace content
