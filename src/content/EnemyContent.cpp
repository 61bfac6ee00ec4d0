#include "content/EnemyContent.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "battle/Enemy.h"
#include "content/SceneValues.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

using engine::AnimationClip;
using engine::AnimationLibrary;
using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace content {

namespace {

// Heights on the field, in world units.
constexpr float kMinionHeight = 1.2f;
constexpr float kBossHeight = 2.2f;
constexpr float kThiefHeight = 1.3f;
// The hit box covers most of the body: a shuriken grazing the outline does not count.
constexpr float kHitShare = 0.8f;
// The picture stands this share of its height above the enemy's origin, so that the HP bar the
// table puts above the origin floats just over the head.
constexpr float kPictureLift = 0.25f;
// Enemies stand over the field and under the shurikens and effects.
constexpr int kEnemySortingOrder = -10;
constexpr int kAuraSortingOrder = -11;

constexpr const char* kBodyName = "Body";
constexpr const char* kPictureName = "Picture";

std::string Numbered(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// Relays a clip's colour keys to the sprite renderer beside it: the hit flash.
class EnemyTint : public engine::Component, public engine::IColorTarget {
public:
    void SetAnimatedColor(Color color) override {
        if (auto* r = GetComponent<engine::SpriteRenderer>()) r->color = color;
    }
};

void RegisterClips() {
    const std::string picture = std::string(kBodyName) + "/" + kPictureName;
    // Standing: a slow breath of the body.
    AnimationLibrary::Register(Enemy::kClipNormal, AnimationClip(Enemy::kClipNormal, 1.2f, engine::WrapMode::Loop)
                                                       .ScaleKey(picture, 0, {1, 1, 1})
                                                       .ScaleKey(picture, 0.6f, {1.04f, 0.96f, 1})
                                                       .ScaleKey(picture, 1.2f, {1, 1, 1})
                                                       .ColorKey(picture, 0, Color::white()));
    // Hit: a red flash and a squash.
    AnimationLibrary::Register(Enemy::kClipAttacked, AnimationClip(Enemy::kClipAttacked, 0.25f)
                                                         .ScaleKey(picture, 0, {0.9f, 1.08f, 1})
                                                         .ScaleKey(picture, 0.25f, {1, 1, 1})
                                                         .ColorKey(picture, 0, Color::FromHex(scene::kDanger))
                                                         .ColorKey(picture, 0.25f, Color::white()));
    // The thief, hit: a quick shake and a yellow flash (it keeps its sack).
    AnimationLibrary::Register(Thief::kClipThief, AnimationClip(Thief::kClipThief, 0.3f)
                                                      .RotationKey(picture, 0, {0, 0, 0})
                                                      .RotationKey(picture, 0.08f, {0, 0, 12})
                                                      .RotationKey(picture, 0.18f, {0, 0, -12})
                                                      .RotationKey(picture, 0.3f, {0, 0, 0})
                                                      .ColorKey(picture, 0, Color::FromHex(scene::kGold))
                                                      .ColorKey(picture, 0.3f, Color::white()));
    // A minion pops out of the ground.
    AnimationLibrary::Register(Enemy::kClipComeout, AnimationClip(Enemy::kClipComeout, 0.4f)
                                                        .ScaleKey("", 0, {0, 0, 1})
                                                        .ScaleKey("", 0.28f, {1.15f, 1.15f, 1})
                                                        .ScaleKey("", 0.4f, {1, 1, 1}));
    // A boss drops in from above and lands heavily.
    AnimationLibrary::Register(Enemy::kClipBossComeout, AnimationClip(Enemy::kClipBossComeout, 0.9f)
                                                            .PositionKey("", 0, {0, 4, 0})
                                                            .PositionKey("", 0.5f, {0, 0, 0})
                                                            .PositionKey("", 0.9f, {0, 0, 0})
                                                            .ScaleKey("", 0, {0.6f, 0.6f, 1})
                                                            .ScaleKey("", 0.5f, {1.2f, 0.8f, 1})
                                                            .ScaleKey("", 0.7f, {0.95f, 1.05f, 1})
                                                            .ScaleKey("", 0.9f, {1, 1, 1}));
}

void AddPicture(GameObject* go, const std::string& path, float height, int order) {
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    const int natural = engine::Texture::Load(path)->height();
    r->sprite = engine::Sprite::Load(path, static_cast<float>(natural > 0 ? natural : 100) / height);
    r->sortingOrder = order;
    go->AddComponent<EnemyTint>();
}

// The enemy object: Enemy (or Thief), the trigger box, the clip player, and the body with its picture.
template <class Kind>
GameObject* BuildEnemy(const std::string& name, const std::string& picture, float height, bool boss) {
    GameObject* root = GameObject::Create(name);
    auto* box = root->AddComponent<engine::BoxCollider2D>();
    box->isTrigger = true;
    box->size = {height * kHitShare, height * kHitShare};
    box->offset = {0, height * kPictureLift};
    auto* anim = root->AddComponent<engine::Animation>();
    anim->AddClip(Enemy::kClipNormal);
    anim->AddClip(Enemy::kClipAttacked);
    if constexpr (std::is_same_v<Kind, Thief>) anim->AddClip(Thief::kClipThief);

    GameObject* body = GameObject::Create(kBodyName, root->transform());
    auto* comeout = body->AddComponent<engine::Animation>();
    comeout->AddClip(Enemy::kClipComeout);
    comeout->AddClip(Enemy::kClipBossComeout);
    if (boss) {
        // A boss stands in a red glow, so it reads as one at a glance.
        GameObject* aura = GameObject::Create("Aura", body->transform());
        aura->transform()->SetLocalPosition({0, height * kPictureLift, 0});
        AddPicture(aura, "art/enemy/boss_aura.svg", height * 1.25f, kAuraSortingOrder);
    }
    GameObject* look = GameObject::Create(kPictureName, body->transform());
    look->transform()->SetLocalPosition({0, height * kPictureLift, 0});
    AddPicture(look, picture, height, kEnemySortingOrder);
    root->AddComponent<Kind>();
    return root;
}

// The look schedule: inside its family's twelve levels, look v starts at offset k[v] (0-11) and
// lasts until the next one starts. A new minion or boss comes every level up to level 19, while a
// new player spends minutes on each level, then every two levels through the ronin and every four
// after. tools/art/make_art.py holds the same schedule (it draws the looks and writes the
// enemy table's Prefab column from it).
using Starts = std::vector<int>;
const std::vector<Starts>& MinionStarts() {
    static const std::vector<Starts> starts = [] {
        std::vector<Starts> s = {{0, 2, 4, 6, 8, 10}, {0, 2, 4, 6, 10}, {0, 4, 8}};
        s.resize(kEnemyFamilyCount, {0, 8});
        return s;
    }();
    return starts;
}
const std::vector<Starts>& BossStarts() {
    static const std::vector<Starts> starts = [] {
        std::vector<Starts> s = {{0, 1, 3, 5, 7, 9, 11}, {0, 1, 3, 5, 8}, {0, 2, 6}};
        s.resize(kEnemyFamilyCount, {0, 4});
        return s;
    }();
    return starts;
}

std::string Suffix(int variant) { return variant == 0 ? "" : std::string(1, static_cast<char>('a' + variant)); }

std::string LookPath(const char* kind, int family, int variant) {
    return Numbered(kind, family) + Suffix(variant);
}

}  // namespace

std::string MinionTemplatePath(int family, int variant) { return LookPath("Prefabs/Enemy/Enemy_%02d", family, variant); }
std::string BossTemplatePath(int family, int variant) { return LookPath("Prefabs/Enemy/Boss_%02d", family, variant); }

int MinionLookCount(int family) {
    return family >= 1 && family <= kEnemyFamilyCount ? static_cast<int>(MinionStarts()[family - 1].size()) : 0;
}
int BossLookCount(int family) {
    return family >= 1 && family <= kEnemyFamilyCount ? static_cast<int>(BossStarts()[family - 1].size()) : 0;
}

std::vector<std::string> EnemyTemplatePaths() {
    std::vector<std::string> paths;
    for (int n = 1; n <= kEnemyFamilyCount; ++n) {
        for (int v = 0; v < MinionLookCount(n); ++v) paths.push_back(MinionTemplatePath(n, v));
        for (int v = 0; v < BossLookCount(n); ++v) paths.push_back(BossTemplatePath(n, v));
    }
    return paths;
}

std::string ScheduledTemplatePath(int lv, bool boss) {
    // Levels past the last family keep its last look.
    const int family = std::clamp((lv - 1) / kEnemyLevelsPerFamily + 1, 1, kEnemyFamilyCount);
    const int offset = lv < 1 ? 0 : std::min(lv - 1 - (family - 1) * kEnemyLevelsPerFamily, kEnemyLevelsPerFamily - 1);
    const Starts& starts = (boss ? BossStarts() : MinionStarts())[family - 1];
    int variant = 0;
    for (int v = 0; v < static_cast<int>(starts.size()); ++v)
        if (starts[v] <= offset) variant = v;
    return boss ? BossTemplatePath(family, variant) : MinionTemplatePath(family, variant);
}

std::string EnemyPicturePath(const std::string& templatePath) {
    std::string base = templatePath.substr(templatePath.rfind('/') + 1);
    std::transform(base.begin(), base.end(), base.begin(), [](unsigned char c) { return std::tolower(c); });
    return "art/enemy/" + base + ".svg";
}

void RegisterEnemyContent() {
    RegisterClips();
    for (const std::string& path : EnemyTemplatePaths()) {
        const bool boss = path.find("/Boss_") != std::string::npos;
        const std::string name = path.substr(path.rfind('/') + 1);
        engine::Resources::Register(path, [name, boss, picture = EnemyPicturePath(path)] {
            return BuildEnemy<Enemy>(name, picture, boss ? kBossHeight : kMinionHeight, boss);
        });
    }
    engine::Resources::Register(kThiefTemplatePath,
                                [] { return BuildEnemy<Thief>("Thief", "art/enemy/thief.svg", kThiefHeight, false); });
}

}  // namespace content
