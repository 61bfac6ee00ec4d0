/*
 * Runs one ninja from seed to fusion. Init stores the values, builds the hidden character and
 * starts Wait, which hatches it, takes in the running skills and hands over to Attack. That clock
 * starts an AttackStart for each attack, and the attack clip calls back into Throw, which reads
 * the damage, skill and upgrade fields as they stand at that moment. A drop leads to CheckFusion,
 * where this ninja is removed and the other one goes through Upgrade and CreateCharacter again.
 * Because that replaces the character, code that resumes after a wait has to look it up afresh.
 */
#include "battle/Ninja.h"

#include <cmath>

#include "battle/AnimAttack.h"
#include "battle/EnemyManager.h"
#include "battle/FieldView.h"
#include "battle/GameHooks.h"
#include "battle/GameManager.h"
#include "battle/Seed.h"
#include "battle/Weapon.h"
#include "battle/WeaponManager.h"
#include "data/DataManager.h"
#include "engine/animation/Animation.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "presentation/EffectManager.h"
#include "presentation/EffectPak.h"
#include "presentation/SoundManager.h"
#include "save/GameConfig.h"
#include "save/PlayStats.h"
#include "skills/AchieveManager.h"
#include "skills/SkillManager.h"

using engine::GameObject;
using engine::Vector3;
using EffectType = EffectManager::EffectType;

namespace {

// Hatching: the seed is on show this long before the ninja comes out.
constexpr float kSeedShowSeconds = 3.0f;
// After hatching the ninja takes in the running skills and starts its clock this much later.
constexpr float kHatchSettleSeconds = 0.3f;

engine::Animation* AnimationOf(const engine::Handle<GameObject>& go) {
    GameObject* obj = go.get();
    return obj ? obj->GetComponent<engine::Animation>() : nullptr;
}

}  // namespace

// Reads the character's own active flag, which Init clears and Hatch sets. Picking and fusion both
// rest on it, so a seed can be neither dragged nor fused with.
bool Ninja::IsActive() const {
    GameObject* ch = character.get();
    return ch && ch->activeSelf();
}

void Ninja::Init(int id, const CreateNinjaInfo& info, bool useSeed, int seedLv) {
    ID = id;
    // The level and attackSpeedAdd must be set before CreateCharacter, which finds the table row
    // by the one and works out attackTimeAdd from the other.
    level = info.level;
    criticalAdd = info.criticalAdd;
    attackSpeedAdd = info.attackSpeedAdd;
    attackUp = static_cast<float>(info.attackup);
    CreateCharacter();
    if (GameObject* ch = character.get()) ch->SetActive(false);
    if (auto* box = GetComponent<engine::Collider2D>()) box->SetEnabled(false);
    if (GameObject* s = seed.get())
        if (auto* picture = s->GetComponent<Seed>()) picture->SetLevel(seedLv);
    StartRoutine(Wait(useSeed));
}

void Ninja::CreateCharacter() {
    const NinjaData* row = DataManager::instance()->GetNinjaInfo(level);
    if (!row) {
        engine::Log::Error("Ninja " + std::to_string(ID) + ": the ninja table has no level " + std::to_string(level) +
                           "; the character and its values stay as they were");
        return;
    }
    const engine::Template* look = engine::Resources::Load(row->Prefab);
    if (!look) {
        engine::Log::Error("Ninja " + std::to_string(ID) + ": no character template at '" + row->Prefab +
                           "' (ninja level " + std::to_string(level) + ")");
        return;
    }
    // The old character goes only once the new row and template are both found, so a failed lookup
    // does not leave the ninja without a body.
    if (GameObject* old = character.get()) GameObject::Destroy(old);
    GameObject* clone = engine::Instantiate(look, transform());
    clone->transform()->SetLocalPosition({0, 0, 0});
    // The template's scale is carried once, by the ninja object; the clone under it stays at 1.
    clone->transform()->SetLocalScale({1, 1, 1});
    transform()->SetLocalScale(look->Prototype()->transform()->localScale());
    character = clone;

    // The relay holds a handle: the character can outlive this component by a frame while both
    // wait for the end-of-frame destruction, and its clip may still reach the throw moment.
    engine::Handle<Ninja> self(this);
    clone->AddComponent<AnimAttack>()->SetCallback([self] {
        if (Ninja* n = self.get()) n->Throw();
    });

    if (const engine::Template* star = engine::Resources::Load(row->ShurikenPrefab))
        shuriken = star->name();
    else
        engine::Log::Error("Ninja level " + std::to_string(level) + ": no shuriken template at '" + row->ShurikenPrefab +
                           "'; it throws nothing");
    attackDamage = row->Damage;
    attackTime = row->Attacktime;
    // Seconds taken off the interval: an Attacktime of 2 with 25 percent gives 0.5, so
    // AttackInterval returns 1.5.
    attackTimeAdd = row->Attacktime * (static_cast<float>(attackSpeedAdd) * 0.01f);
}

engine::Routine Ninja::Wait(bool useSeed) {
    if (useSeed) co_await engine::WaitSeconds(kSeedShowSeconds);
    Hatch();
    co_await engine::WaitSeconds(kHatchSettleSeconds);
    // A ninja hatched while a skill runs joins it.
    SkillManager* skills = SkillManager::instance();
    // SetSkill ignores calls while the seed shows, so the running state is fetched here instead.
    critical = skills->RageEnable;
    accel = skills->AccEnable;
    focus = skills->FocusEnable;
    // SetSkill may already have supplied an aura during the settle time, since the seed is hidden
    // by then; the check for an empty handle stops a second one being taken.
    if (critical && !effectCritical)
        effectCritical = TakeAura(static_cast<int>(EffectType::effect_OnFire), {0, kFireAuraHeight, 0});
    else if (accel && !effectAcc)
        effectAcc = TakeAura(static_cast<int>(EffectType::effect_Speed), {0, 0, 0});
    StartRoutine(Attack());
}

// Swaps the seed for the character. Hiding the seed also lets SetSkill through, and enabling the
// collider makes the ninja pickable.
void Ninja::Hatch() {
    GameObject* flash = EffectManager::instance()->GetEffect(EffectType::effect_Fusion);
    flash->transform()->SetPosition(transform()->position());
    if (auto* pak = flash->GetComponent<EffectPak>()) pak->PlayAni(true);
    if (GameObject* ch = character.get()) ch->SetActive(true);
    PlayBodyClip(kClipAppear);
    if (GameObject* s = seed.get()) s->SetActive(false);
    if (auto* box = GetComponent<engine::Collider2D>()) box->SetEnabled(true);
    SoundManager::instance()->PlayerSND(SoundManager::EffectSoundType::fusion);
}

engine::Routine Ninja::Attack() {
    float accumulated = 0;
    float last = GameManager::instance()->GetGameTime();
    attackStartRoutine.Reset();
    for (;;) {
        co_await engine::WaitSeconds(GameManager::kBattleStep);
        // The last reading stays while paused: the first tick afterwards counts the paused time.
        if (pause) continue;
        const float now = GameManager::instance()->GetGameTime();
        accumulated += now - last;
        last = now;
        // Worked out anew each step, so an upgrade or skill change counts from the next step on,
        // even for time already gathered.
        float interval = AttackInterval();
        if (accel) interval *= 0.5f;
        if (accumulated > interval) {
            // The overshoot counts towards the next attack, so the rate does not hang on how the
            // ticks fall; more than an interval left over (the paused time) is dropped, one attack.
            accumulated -= interval;
            // With an interval of 1 s, 1.05 s leaves 0.05 for the next attack; 6 s after a pause
            // leaves 5, which becomes 0.
            if (accumulated > interval) accumulated = 0;
            // An attack still waiting for its clip to end would later reset the speed and play the
            // stand clip over the new attack.
            if (attackStartRoutine) StopRoutine(attackStartRoutine);
            attackStartRoutine = StartRoutine(AttackStart(interval));
        }
    }
}

// Fits one attack into attacktime, then returns to the stand clip. It throws nothing itself: Throw
// comes from the clip through the AnimAttack callback. With no attack clip the length is 0 and the
// stand clip follows after a wait of 0 s.
engine::Routine Ninja::AttackStart(float attacktime) {
    engine::Animation* anim = AnimationOf(character);
    const engine::AnimationClip* clip = anim ? anim->GetClip(kClipAttack) : nullptr;
    const float length = clip ? clip->length : 0.0f;
    float wait = length;
    if (anim) {
        anim->Stop();
        if (clip) anim->Play(kClipAttack);
        if (length > attacktime) {
            // A 1 s clip with 0.5 s to play in runs at speed 2 and is waited on for 0.5 s.
            anim->speed = length / attacktime;
            wait = attacktime;
        } else {
            anim->speed = 1;
        }
    }
    co_await engine::WaitSeconds(wait);
    // A fusion during the attack replaced the character: look it up again.
    if (engine::Animation* now = AnimationOf(character)) {
        // Without this the stand clip would keep the pace of a squeezed attack.
        now->speed = 1;
        if (now->GetClip(kClipStand)) now->Play(kClipStand);
    }
}

// The bonuses multiply: 100 damage with 20 percent attack-up is 120, under rage 240, and 480 if
// the hit is critical too.
float Ninja::ThrowDamage(float attackDamage, float attackUp, bool rage, bool criticalHit) {
    float damage = attackDamage + attackDamage * attackUp * 0.01f;
    if (rage) damage *= 2;
    if (criticalHit) damage *= 2;
    return damage;
}

// The horizontal speed is fixed and its sign comes from screenMode alone, so the target only sets
// the climb. For a target 4 to the right and 2 up, n.y / n.x is 0.5 and the result is (5, 2.5).
// The fabs keeps the sign of y when the target lies to the left.
Vector3 Ninja::ThrowDirection(Vector3 from, const Vector3* target, int screenMode) {
    Vector3 direction{kThrowSpeed, 0, 0};
    if (screenMode == -1) direction.x = -kThrowSpeed;
    if (target) {
        const Vector3 n = (*target - from).Normalized();
        // A target straight above or below would ask for an infinite climb: it is thrown level.
        if (std::fabs(n.x) > 1e-6f) direction.y = n.y * std::fabs(kThrowSpeed / n.x);
    }
    return direction;
}

void Ninja::Throw() {
    GameObject* star = WeaponManager::instance()->GetWeapon(shuriken);
    if (!star) return;
    star->SetActive(true);
    // For a criticalAdd of 15 the rolls 0 to 14 are critical; at 0 none is.
    const bool criticalHit = engine::Random::Range(0, 100) < criticalAdd;
    const float damage = ThrowDamage(attackDamage, attackUp, critical, criticalHit);
    // At the weakest enemy of the front column; with none on the field, straight ahead.
    const Vector3 from = transform()->position();
    GameObject* target = EnemyManager::instance()->GetMinHPEnemyPos();
    const Vector3 aim = target ? target->transform()->position() : Vector3{};
    const Vector3 direction = ThrowDirection(from, target ? &aim : nullptr, GameManager::instance()->GetScreenMode());
    if (auto* w = star->GetComponent<Weapon>())
        w->Throw(nullptr, from, direction, damage, criticalHit);
    else
        engine::Log::Error("Ninja level " + std::to_string(level) + ": shuriken '" + star->name() + "' has no Weapon");
}

// The first fitting ninja in list order wins, not the nearest, and one drop makes at most one
// fusion. This ninja is expected to be hatched, which TouchUp checks before calling.
void Ninja::CheckFusion(const std::vector<engine::Handle<GameObject>>& list) {
    // Fusion removes this ninja from the controller's list: walk a copy.
    const std::vector<engine::Handle<GameObject>> others = list;
    const Vector3 here = transform()->position();
    for (const auto& handle : others) {
        GameObject* go = handle.get();
        if (!go || go == gameObject()) continue;
        Ninja* other = go->GetComponent<Ninja>();
        if (!other || other->level != level || !other->IsActive()) continue;
        // Any later candidate would have this same level, so at the top level the search can end
        // here.
        if (level == DataManager::instance()->GetMaxNinjaLevel()) return;
        const Vector3 there = go->transform()->position();
        const float dx = here.x - there.x, dy = here.y - there.y;
        // Measured in world space without z: offsets of 0.3 and 0.2 give about 0.36 and fuse, 0.3
        // and 0.3 give about 0.42 and do not.
        if (std::sqrt(dx * dx + dy * dy) < kFusionDistance) {
            // Destruction waits for the end of the frame, so this object and its component can
            // still be used below; RemoveNinja needs them to read the id.
            GameObject::Destroy(gameObject());
            GameObject* flash = EffectManager::instance()->GetEffect(EffectType::effect_Fusion);
            flash->transform()->SetPosition(there);
            if (auto* pak = flash->GetComponent<EffectPak>()) pak->PlayAni(true);
            // The survivor keeps its id and its place; its record is saved again with the higher
            // level.
            other->Upgrade();
            PlayStats::Add(PlayStats::Fusions, 1);
            GameManager::instance()->RemoveNinja(gameObject());
            GameConfig::instance()->SetTutorialState(7);
            FieldView::Current()->ShowTutorialArrow(7, false);
            return;
        }
    }
}

// The level rises first because CreateCharacter looks up the row by it. The upgrade percents stay
// as they are, and the seconds taken off the interval are worked out again for the new row.
void Ninja::Upgrade() {
    level += 1;
    CreateCharacter();
    PlayBodyClip(kClipFusion);
    SoundManager::instance()->PlayerSND(SoundManager::EffectSoundType::fusion);
    // Only a level above the highest one on record is announced; the achievement below is updated
    // on each fusion.
    if (GameConfig::instance()->GetMaxNinjaLv() < level) {
        FieldView::Current()->OpenNewNinjaInfo(level);
        GameHooks::NewNinja(level);
    }
    const Vector3 local = transform()->localPosition();
    GameConfig::instance()->SaveNinjaInfo(ID, level, GameConfig::kNinjaStore, local.x, local.y);
    AchieveManager::instance()->UpdateAchieveRecord(AchieveDef::UnlockNinja, level, 1);
}

// Sets the flag that Attack or Throw reads and, for Rage and Acc, brings the aura in line with it.
// An end call returns the aura and takes no new one.
void Ninja::SetSkill(int skillType, bool enable) {
    if (GameObject* s = seed.get(); s && s->activeSelf()) return;
    switch (static_cast<SkillDef>(skillType)) {
        case SkillDef::Rage:
            critical = enable;
            // A second start keeps one aura: the first would otherwise stay on the field for good.
            ReturnAura(effectCritical);
            if (enable) effectCritical = TakeAura(static_cast<int>(EffectType::effect_OnFire), {0, kFireAuraHeight, 0});
            break;
        case SkillDef::Acc:
            accel = enable;
            ReturnAura(effectAcc);
            if (enable) effectAcc = TakeAura(static_cast<int>(EffectType::effect_Speed), {0, 0, 0});
            break;
        case SkillDef::Focus:
            focus = enable;
            break;
        case SkillDef::SeedBoost:
            break;
    }
}

void Ninja::SetCritical(int percent) { criticalAdd = percent; }

// The percent is kept beside the derived seconds because CreateCharacter needs it again when a
// fusion brings a new attack time.
void Ninja::SetAttackSpeed(int percent) {
    attackSpeedAdd = percent;
    attackTimeAdd = static_cast<float>(percent) * 0.01f * attackTime;
}

void Ninja::SetAttackUp(int percent) { attackUp = static_cast<float>(percent); }

void Ninja::SavePosition() {
    // Must be the local position, since LoadNinja restores the record with SetLocalPosition under
    // the field object.
    const Vector3 local = transform()->localPosition();
    GameConfig::instance()->SaveNinjaInfo(ID, level, GameConfig::kNinjaStore, local.x, local.y);
}

// Moves each held aura to the ninja's current world position, which changes while it is dragged.
// The fire aura gets the same height offset it was taken with.
void Ninja::Update() {
    if (!effectCritical && !effectAcc) return;
    const Vector3 here = transform()->position();
    if (GameObject* fx = effectCritical.get())
        if (auto* pak = fx->GetComponent<EffectPak>()) pak->UpdatePosition(here + Vector3{0, kFireAuraHeight, 0});
    if (GameObject* fx = effectAcc.get())
        if (auto* pak = fx->GetComponent<EffectPak>()) pak->UpdatePosition(here);
}

// A ninja lost to a fusion may still hold auras, which would otherwise stay behind on the field.
void Ninja::OnDestroy() {
    ReturnAura(effectCritical);
    ReturnAura(effectAcc);
}

// The offset is added in world space. The caller has to keep the returned object in its handle, as
// ReturnAura can give back only what a handle points to.
GameObject* Ninja::TakeAura(int effectType, Vector3 offset) {
    GameObject* fx = EffectManager::instance()->GetEffect(static_cast<EffectType>(effectType));
    fx->transform()->SetPosition(transform()->position() + offset);
    if (auto* pak = fx->GetComponent<EffectPak>()) pak->PlayAni(false);
    return fx;
}

// An empty handle, or one whose object is gone, is simply cleared, so callers need not check
// first. The reset also stops Update from moving an aura that was given back.
void Ninja::ReturnAura(engine::Handle<GameObject>& aura) {
    if (GameObject* fx = aura.get())
        if (auto* pak = fx->GetComponent<EffectPak>()) pak->DestroyNow();
    aura.reset();
}

// Looks the body up on each call because a fusion replaces the character. If the character, its
// body child, the Animation or the clip is missing, nothing plays and nothing is logged.
void Ninja::PlayBodyClip(const char* clip) {
    GameObject* ch = character.get();
    engine::Transform* body = ch ? ch->transform()->Find(kBodyName) : nullptr;
    auto* anim = body ? body->gameObject()->GetComponent<engine::Animation>() : nullptr;
    if (anim && anim->GetClip(clip)) anim->Play(clip);
}
