#include "content/WeaponContent.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "battle/Weapon.h"
#include "content/SceneValues.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/audio/Synth.h"
#include "engine/render/Texture.h"

namespace content {

namespace {

using engine::GameObject;

// Drawn this wide on the field whatever size the picture file has.
constexpr float kShurikenWorldSize = 0.35f;
// A little inside the blades' tips, so that a graze past an enemy's edge does not count.
constexpr float kHitRadius = 0.15f;
// The pictures point up; the flight code turns a shuriken as if it faced +x at rest.
constexpr float kPictureTurn = -90.0f;
// Over the characters (whose orders follow their place on the field), under the hit effects.
constexpr int kShurikenSortingOrder = 0;
// Three flights may sound at once together with hits and music: keep the whoosh soft.
constexpr float kWhooshPeak = 0.08f;
constexpr float kWhooshVolume = 0.7f;

std::string Numbered(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// A short breath of filtered noise that swells and fades, rendered once for every shuriken.
std::shared_ptr<const engine::AudioClip> FlightSound() {
    static const std::shared_ptr<const engine::AudioClip> clip = [] {
        engine::Envelope env;
        env.attack = 0.06f;
        env.decay = 0.12f;
        env.sustain = 0.0f;
        env.release = 0.03f;
        std::vector<float> samples = engine::Synth::Noise(0.18f, env, 1.0f, 1400.0f, 0x51u);
        engine::Synth::Normalize(samples, kWhooshPeak);
        return std::shared_ptr<const engine::AudioClip>(engine::AudioClip::FromSamples("shuriken_flight", samples));
    }();
    return clip;
}

GameObject* BuildShuriken(int kind) {
    GameObject* root = GameObject::Create(Numbered("Shuriken_%02d", kind));
    root->SetTag("Weapon");
    root->SetLayer(scene::kWeaponLayer);

    GameObject* picture = GameObject::Create("Picture", root->transform());
    picture->transform()->SetLocalEulerAngles({0, 0, kPictureTurn});
    const std::string path = Numbered("art/shuriken/shuriken_%02d.svg", kind);
    const int natural = engine::Texture::Load(path)->width();
    auto* sprite = picture->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprite::Load(path, static_cast<float>(natural > 0 ? natural : 100) / kShurikenWorldSize);
    sprite->sortingLayer = engine::SortingLayer::Foreground;
    sprite->sortingOrder = kShurikenSortingOrder;

    // No rigidbody: triggers meet other colliders whatever moves them.
    auto* hit = root->AddComponent<engine::CircleCollider2D>();
    hit->isTrigger = true;
    hit->radius = kHitRadius;

    auto* audio = root->AddComponent<engine::AudioSource>();
    audio->clip = FlightSound();
    audio->volume = kWhooshVolume;
    audio->playOnAwake = true;  // each flight starts with the object being shown
    audio->SetEnabled(false);   // until the sound manager grants a slot

    root->AddComponent<Weapon>();
    return root;
}

}  // namespace

std::string ShurikenTemplatePath(int kind) { return Numbered("Prefabs/Weapon/Shuriken_%02d", kind); }

void RegisterWeaponContent() {
    for (int kind = 1; kind <= kShurikenKindCount; ++kind) {
        const std::string path = ShurikenTemplatePath(kind);
        // The pools keep the template they clone from for the whole process.
        if (engine::Resources::Exists(path)) continue;
        engine::Resources::Register(path, [kind] { return BuildShuriken(kind); });
    }
    engine::Physics2D::IgnoreLayerCollision(scene::kWeaponLayer, scene::kWeaponLayer);
}

}  // namespace content
