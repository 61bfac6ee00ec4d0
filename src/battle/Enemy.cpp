/*
 * Carries an enemy from spawn to death. Init must run once the object stands in its place, because
 * the HP bar is placed from that position; Show then plays the entrance. After that, weapon
 * contacts drive it: Hit lowers currentHP and either starts a boss jump, which Update carries on
 * frame by frame, or pays out, destroys the object and reports to EnemyManager. Thief shares this
 * hit path but has its own clips, record and Destroy.
 */
#include "battle/Enemy.h"

#include <cmath>

#include "battle/EnemyManager.h"
#include "battle/FieldView.h"
#include "battle/GameManager.h"
#include "battle/RespawnArea.h"
#include "battle/TutorialStep.h"
#include "battle/Weapon.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "presentation/EffectManager.h"
#include "presentation/EffectPak.h"
#include "presentation/SoundManager.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"

using engine::Vector3;
using Sound = SoundManager::EffectSoundType;

namespace {

// A missing object, Animation or clip counts as 0 seconds, so a routine waiting on the result gets
// a zero wait.
float ClipLength(engine::GameObject* go, const char* clip) {
    if (!go) return 0;
    auto* anim = go->GetComponent<engine::Animation>();
    const engine::AnimationClip* c = anim ? anim->GetClip(clip) : nullptr;
    return c ? c->length : 0;
}

void PlayClip(engine::GameObject* go, const char* clip) {
    if (!go) return;
    if (auto* anim = go->GetComponent<engine::Animation>(); anim && anim->GetClip(clip)) anim->Play(clip);
}

}  // namespace

// ---- virtual slots ----

void Enemy::Destroy() {
    FieldView::Current()->UnLink_HPUI(ID);
    engine::GameObject::Destroy(gameObject());
}

void Enemy::PlayNormalAni() { PlayClip(gameObject(), kClipNormal); }
float Enemy::PlayaAttackedAniTime() { return ClipLength(gameObject(), kClipAttacked); }
void Enemy::PlayaAttackedAni() { PlayClip(gameObject(), kClipAttacked); }

void Thief::Destroy() {
    // A record with Diamond 3 opens the popup with 30.
    FieldView::Current()->OpenTheifReward(info.Diamond * kRewardFactor);
    Enemy::Destroy();
}

void Thief::PlayNormalAni() { PlayClip(gameObject(), kClipNormal); }
float Thief::PlayaAttackedAniTime() { return ClipLength(gameObject(), kClipThief); }
void Thief::PlayaAttackedAni() { PlayClip(gameObject(), kClipThief); }

// A minion with 50 HP gives a thief with 500. Boss 0 keeps it out of the jump branch in Hit.
// Prefab is not copied: EnemyManager takes the thief's template from the scene.
EnemyData Thief::MakeRecord(const EnemyData& minion) {
    EnemyData record;
    record.Level = 1;
    record.Boss = 0;
    record.GoldMin = 0;
    record.GoldMax = 0;
    record.HP = 10 * minion.HP;
    record.Diamond = minion.Diamond;
    record.DiamondProb = 0;
    record.CreateCount = 0;
    record.UI_Pos = minion.UI_Pos;
    record.UI_Scale = minion.UI_Scale;
    record.HitMove = 0;
    return record;
}

// ---- life ----

void Enemy::Awake() {
    if (transform()->childCount() > 0) Body = transform()->GetChild(0)->gameObject();
}

void Enemy::Start() {
    if (HasOwnBehaviour()) PlayNormalAni();
}

void Enemy::Update() {
    if (HasOwnBehaviour() && Move) StepJump();
}

void Enemy::Init(int enemyIdx, const EnemyData& data) {
    info = data;
    ID = enemyIdx;
    FieldView* ui = FieldView::Current();
    const Vector3 pos = transform()->position();
    HPUI = ui->Link_HPUI(enemyIdx, pos + info.UI_Pos, info.UI_Scale);
    if (HPUI) HPUI->SetActive(false);
    ui->Update_HPUI(enemyIdx, 1);
    HP = currentHP = info.HP;
    HPDecrease = 0;
    // HitMove is a percentage of full HP: 20 with 500 HP gives a jump threshold of 100.
    hitMoveHP = info.HitMove * info.HP * 0.01f;
    PlayNormalAni();
    currentPos = pos;
}

void Enemy::Show() {
    const char* clip = info.Boss != 0 ? kClipBossComeout : kClipComeout;
    PlayClip(Body.get(), clip);
    StartRoutine(ShowHPUI(ClipLength(Body.get(), clip)));
}

engine::Routine Enemy::ShowHPUI(float time) {
    co_await engine::WaitSeconds(time);
    if (HPUI) HPUI->SetActive(true);
}

void Enemy::SetActive(bool enable) {
    gameObject()->SetActive(enable);
    if (HPUI) HPUI->SetActive(enable);
}

engine::Routine Enemy::Attacked() {
    PlayaAttackedAni();
    co_await engine::WaitSeconds(PlayaAttackedAniTime());
    // An empty handle tells Hit that no reaction is running.
    attacked.Reset();
}

// ---- hits ----

void Enemy::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || other->gameObject()->tag() != "Weapon") return;
    if (auto* weapon = other->GetComponent<Weapon>()) Hit(weapon);
}

void Enemy::PlayEffect(int effectType) {
    engine::GameObject* fx = EffectManager::instance()->GetEffect(static_cast<EffectManager::EffectType>(effectType));
    if (!fx) return;
    fx->transform()->SetPosition(transform()->position());
    if (auto* pak = fx->GetComponent<EffectPak>()) pak->PlayAni(true);
}

void Enemy::Hit(Weapon* weapon) {
    // A dead enemy can still be touched until the frame ends; the HP test keeps a second weapon
    // from paying out again. A weapon ignored here is not used up.
    if (EnemyManager::instance()->IsDamageLock() || currentHP <= 0) return;
    // The old routine has to stop first: left running, it would clear the new handle when its own
    // wait ended.
    if (attacked) {
        PlayNormalAni();
        StopRoutine(attacked);
    }
    attacked = StartRoutine(Attacked());
    using Fx = EffectManager::EffectType;
    PlayEffect(static_cast<int>(weapon->IsCritical() ? Fx::effect_Critical : Fx::effect_Pak));
    SoundManager::instance()->PlayerSND(engine::Random::Range(0, 10) >= 6 ? Sound::hit2 : Sound::hit1);
    const float damage = weapon->GetDamage();
    weapon->Die();
    currentHP -= damage;
    HPDecrease += damage;
    if (currentHP > 0) {
        // One threshold is taken off per hit and the rest carries over. With a threshold of 100,
        // two hits of 60 make 120: the boss jumps and 20 stays on the count.
        if (info.Boss == 1 && HPDecrease > hitMoveHP) {
            HPDecrease -= hitMoveHP;
            Move = true;
            MoveTarget = RespawnArea::instance()->GetEnemyMovePos(transform()->position());
        }
        FieldView::Current()->Update_HPUI(ID, currentHP / HP);
        return;
    }
    // EnemyDie comes last because it may bring out the next enemies. The object lives until the
    // end of the frame, so gameObject() and info still work after Destroy.
    PayOut();
    Destroy();
    EnemyManager::instance()->EnemyDie(gameObject());
    if (info.Boss == 1) {
        FieldView::Current()->ShowTutorialArrow(TutorialStep::Focus, false);
        SoundManager::instance()->PlayerSND(Sound::bossWin);
    }
}

void Enemy::PayOut() {
    GameManager* gm = GameManager::instance();
    ResManager* wallet = ResManager::instance();
    using Fx = EffectManager::EffectType;
    // With 50 gold and a 25 percent bonus, 12.5 rounds to 12 and 62 is paid.
    int gold = engine::Random::Range(info.GoldMin, info.GoldMax);
    // The bonus is rounded to the nearest integer, halves to the even one (the default mode).
    gold += static_cast<int>(std::nearbyint(static_cast<double>(gm->GetGoldBonus()) * gold / 100.0));
    wallet->AddRes(ResManager::kGold, gold, {"kill", std::to_string(gameObject()->GetInstanceID())});
    PlayEffect(static_cast<int>(Fx::effect_Gold));
    SoundManager::instance()->PlayerSND(Sound::get_gold);
    // Both parts are percentage points: 5 from the record and 10 from the bonus make 15. A thief's
    // record has 0, so its chance is the bonus alone.
    if (engine::Random::Range(0, 100) < info.DiamondProb + gm->GetDiaBonus()) {
        wallet->AddRes(ResManager::kDiamond, info.Diamond, {"kill", std::to_string(gameObject()->GetInstanceID())});
        PlayEffect(static_cast<int>(Fx::effect_Dia));
        SoundManager::instance()->PlayerSND(Sound::get_dia);
    }
}

// Each reference frame leaves 95 percent of the way, so n of them cover 1 - 0.95^n: a 1/30 s frame
// counts as 2 and covers 0.0975.
float Enemy::JumpShare(float frameSeconds) {
    // Compounded per 1/60 s: a 1/60 s frame covers kJumpFactor exactly, two 1/120 s frames the same.
    const double frames = static_cast<double>(frameSeconds) * kJumpReferenceRate;
    return static_cast<float>(1.0 - std::pow(1.0 - kJumpFactor, frames));
}

// Each step covers a share of what is left, so the target is approached but not met. The jump ends
// once less than kJumpArrival remains, without snapping to the target.
void Enemy::StepJump() {
    const Vector3 from = transform()->position();
    Vector3 to = from + (MoveTarget - from) * JumpShare(engine::Time::deltaTime());
    if ((MoveTarget - to).Magnitude() < kJumpArrival) {
        Move = false;
        if (GameConfig::instance()->GetTutorialState(TutorialStep::Focus) == 0)
            FieldView::Current()->ShowTutorialArrow(TutorialStep::Focus, true);
    }
    transform()->SetPosition(to);
    // The bar moves by the enemy's own offset since currentPos, which keeps the UI_Pos distance
    // set in Init.
    if (HPUI) HPUI->transform()->SetPosition(HPUI->transform()->position() + (to - currentPos));
    currentPos = to;
}
