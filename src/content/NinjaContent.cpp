#include "content/NinjaContent.h"

#include <cstdio>

#include "battle/AnimAttack.h"
#include "battle/CharacterSort.h"
#include "battle/Ninja.h"
#include "battle/Seed.h"
#include "content/PresentationContent.h"
#include "content/SceneValues.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "presentation/ContrastOutline.h"
#include "presentation/KeepReadable.h"

using engine::AnimationClip;
using engine::AnimationLibrary;
using engine::GameObject;
using engine::Vector3;

namespace content {

namespace {

// The character pictures are 120 × 140 and stand 1.1 units tall.
constexpr float kCharacterHeight = 1.1f;
constexpr float kCharacterPictureHeight = 140.0f;
// Centre of the belt plate from the centre of the 120 × 140 picture (64.5, 97.5 against 60, 70),
// in world units.
constexpr float kPlateOffsetX = 4.5f * kCharacterHeight / kCharacterPictureHeight;
constexpr float kPlateOffsetY = -27.5f * kCharacterHeight / kCharacterPictureHeight;
// The picture's centre sits this far above the ninja's origin, so the origin is about at the
// hands: shurikens leave from there, the fire aura (0.5 higher) wraps the chest.
constexpr float kBodyLift = 0.2f;
// The picking box covers the standing character.
constexpr engine::Vector2 kPickSize{0.8f, 1.1f};
// The seed pictures are 100 × 100 at 100 pixels a unit, shown at this scale.
constexpr float kSeedScale = 0.7f;

constexpr float kStandLength = 1.0f;
constexpr float kStandBob = 0.045f;
constexpr float kAttackLength = 0.4f;
constexpr const char* kClipSeedRock = "Ninja_Seed_Rock";

std::string Numbered(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

Vector3 Lifted(float dx, float dy) { return {dx, kBodyLift + dy, 0}; }

void RegisterClips() {
    // Stand: a slow bob of the body.
    AnimationClip stand(Ninja::kClipStand, kStandLength, engine::WrapMode::Loop);
    stand.PositionKey(Ninja::kBodyName, 0, Lifted(0, 0))
        .PositionKey(Ninja::kBodyName, kStandLength * 0.5f, Lifted(0, kStandBob))
        .PositionKey(Ninja::kBodyName, kStandLength, Lifted(0, 0));
    stand.RotationKey(Ninja::kBodyName, 0, {0, 0, 0});
    AnimationLibrary::Register(Ninja::kClipStand, std::move(stand));

    // Attack: lean back, snap forward and let go at the middle, settle.
    AnimationClip attack(Ninja::kClipAttack, kAttackLength);
    const float release = kAttackLength * 0.5f;
    attack.PositionKey(Ninja::kBodyName, 0, Lifted(0, 0))
        .PositionKey(Ninja::kBodyName, kAttackLength * 0.3f, Lifted(-0.06f, 0.01f))
        .PositionKey(Ninja::kBodyName, release, Lifted(0.1f, -0.02f))
        .PositionKey(Ninja::kBodyName, kAttackLength, Lifted(0, 0));
    attack.RotationKey(Ninja::kBodyName, 0, {0, 0, 0})
        .RotationKey(Ninja::kBodyName, kAttackLength * 0.3f, {0, 0, 10})
        .RotationKey(Ninja::kBodyName, release, {0, 0, -12})
        .RotationKey(Ninja::kBodyName, kAttackLength, {0, 0, 0});
    attack.Event(release, AnimAttack::kAttackEvent);
    AnimationLibrary::Register(Ninja::kClipAttack, std::move(attack));

    // Hatching: the character grows out of the burst seed, overshooting a little.
    AnimationClip appear(Ninja::kClipAppear, 0.3f);
    appear.ScaleKey("", 0, {0, 0, 1}).ScaleKey("", 0.2f, {1.15f, 1.15f, 1}).ScaleKey("", 0.3f, {1, 1, 1});
    AnimationLibrary::Register(Ninja::kClipAppear, std::move(appear));

    // The survivor of a fusion: a short punch.
    AnimationClip fusion(Ninja::kClipFusion, 0.26f);
    fusion.ScaleKey("", 0, {1, 1, 1})
        .ScaleKey("", 0.08f, {1.3f, 1.3f, 1})
        .ScaleKey("", 0.18f, {0.95f, 0.95f, 1})
        .ScaleKey("", 0.26f, {1, 1, 1});
    AnimationLibrary::Register(Ninja::kClipFusion, std::move(fusion));

    // The waiting seed rocks on its base.
    AnimationClip rock(kClipSeedRock, 0.8f, engine::WrapMode::Loop);
    rock.RotationKey("", 0, {0, 0, 0})
        .RotationKey("", 0.2f, {0, 0, 7})
        .RotationKey("", 0.6f, {0, 0, -7})
        .RotationKey("", 0.8f, {0, 0, 0});
    AnimationLibrary::Register(kClipSeedRock, std::move(rock));
}

GameObject* BuildNinjaObject() {
    GameObject* root = GameObject::Create("Ninja");
    root->SetLayer(kNinjaLayer);
    auto* box = root->AddComponent<engine::BoxCollider2D>();
    box->size = kPickSize;
    box->offset = {0, kBodyLift};

    GameObject* seed = GameObject::Create("Seed", root->transform());
    seed->transform()->SetLocalScale({kSeedScale, kSeedScale, 1});
    auto* picture = seed->AddComponent<engine::SpriteRenderer>();
    picture->sprite = engine::Sprite::Load(SeedPicturePaths().front());
    seed->AddComponent<Seed>();
    auto* rock = seed->AddComponent<engine::Animation>();
    rock->clip = AnimationLibrary::Get(kClipSeedRock);
    // Placed after creation: the order must follow the position, not the spot it was built at.
    seed->AddComponent<CharacterSort>()->useUpdateLate = true;

    auto* ninja = root->AddComponent<Ninja>();
    ninja->seed = seed;
    return root;
}

GameObject* BuildCharacter(int lv) {
    GameObject* root = GameObject::Create(Numbered("Ninja_%02d", lv));
    auto* anim = root->AddComponent<engine::Animation>();
    anim->AddClip(Ninja::kClipStand);
    anim->AddClip(Ninja::kClipAttack);
    anim->clip = AnimationLibrary::Get(Ninja::kClipStand);
    anim->playAutomatically = true;

    GameObject* body = GameObject::Create(Ninja::kBodyName, root->transform());
    body->transform()->SetLocalPosition(Lifted(0, 0));
    auto* renderer = body->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Sprite::Load(Numbered("art/ninja/ninja_%02d_body.svg", lv),
                                            kCharacterPictureHeight / kCharacterHeight);
    // The numeral is a picture of its own over the belt plate, so that it reads the right way
    // round on the mirrored field too.
    // The high-contrast outline: the numeral's own picture, larger and dark, drawn just before it.
    GameObject* outline = GameObject::Create("NumeralOutline", body->transform());
    outline->transform()->SetLocalPosition({kPlateOffsetX, kPlateOffsetY, 0});
    outline->transform()->SetLocalScale({1.25f, 1.25f, 1});
    auto* outlineDigits = outline->AddComponent<engine::SpriteRenderer>();
    outlineDigits->sprite = engine::Sprite::Load(Numbered("art/ninja/numeral_%02d.svg", lv),
                                                 kCharacterPictureHeight / kCharacterHeight);
    outlineDigits->color = engine::Color(0, 0, 0, 0);
    outlineDigits->sortingOrder = renderer->sortingOrder + 1;
    outline->AddComponent<KeepReadable>();
    GameObject* numeral = GameObject::Create("Numeral", body->transform());
    numeral->transform()->SetLocalPosition({kPlateOffsetX, kPlateOffsetY, 0});
    auto* digits = numeral->AddComponent<engine::SpriteRenderer>();
    digits->sprite = engine::Sprite::Load(Numbered("art/ninja/numeral_%02d.svg", lv),
                                          kCharacterPictureHeight / kCharacterHeight);
    digits->sortingOrder = renderer->sortingOrder + 1;
    numeral->AddComponent<KeepReadable>();
    numeral->AddComponent<ContrastOutline>()->outlineName = "NumeralOutline";
    auto* pop = body->AddComponent<engine::Animation>();
    pop->AddClip(Ninja::kClipAppear);
    pop->AddClip(Ninja::kClipFusion);
    pop->playAutomatically = false;
    // Ninjas are dragged about: the order follows them every frame.
    root->AddComponent<CharacterSort>()->useUpdateLate = true;
    return root;
}

}  // namespace

std::string NinjaCharacterPath(int lv) { return Numbered("Prefabs/Ninja/Ninja_%02d", lv); }

void RegisterNinjaContent() {
    RegisterClips();
    engine::Physics2D::IgnoreLayerCollision(kNinjaLayer, kNinjaLayer);
    engine::Physics2D::IgnoreLayerCollision(kNinjaLayer, scene::kWeaponLayer);
    engine::Resources::Register(kNinjaTemplatePath, BuildNinjaObject);
    for (int lv = 1; lv <= kNinjaLevelCount; ++lv)
        engine::Resources::Register(NinjaCharacterPath(lv), [lv] { return BuildCharacter(lv); });
}

}  // namespace content
