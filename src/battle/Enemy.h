// An enemy on the field: takes the ninjas' shurikens, keeps its HP bar in step, reacts to hits,
// jumps to the other half of the enemy area when a boss has lost enough HP, and on death pays its
// gold and maybe diamonds and hands itself back to the enemy manager.
//
// The enemy object (a template named by the enemy table's Prefab) holds this component, a trigger
// collider and an Animation with kClipNormal and kClipAttacked; its first child, the body, has an
// Animation with the come-out clips. The thief is an Enemy of its own kind (Thief) whose record is
// made from the level's minion row and whose death opens the thief reward popup.
#pragma once

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class Enemy : public engine::Component {
public:
    static constexpr const char* kClipNormal = "Enemy_Normal2";
    static constexpr const char* kClipAttacked = "Enemy_Attacked2";
    static constexpr const char* kClipComeout = "Enemy_Comeout_01";
    static constexpr const char* kClipBossComeout = "Enemy_BossComeout_01";
    // The boss jump covers this share of the remaining way every 1/60 s (at any frame rate), and
    // ends this close.
    static constexpr double kJumpFactor = 0.05;
    static constexpr double kJumpReferenceRate = 60.0;
    static constexpr float kJumpArrival = 0.01f;

    // ---- state ----
    int ID = 0;
    float currentHP = 0;
    float HP = 0;
    float HPDecrease = 0;
    float hitMoveHP = 0;
    engine::Handle<engine::GameObject> HPUI;
    EnemyData info;
    engine::RoutineHandle attacked;
    engine::Handle<engine::GameObject> Body;
    bool Move = false;
    engine::Vector3 MoveTarget;
    engine::Vector3 currentPos;

    int GetID() const { return ID; }
    float GetHP() const { return currentHP; }

    // Unlinks the HP bar and destroys the object (at the end of the frame).
    virtual void Destroy();
    virtual void PlayNormalAni();
    // Length of the hit-reaction clip.
    virtual float PlayaAttackedAniTime();
    virtual void PlayaAttackedAni();

    // Takes its id and record, links a hidden full HP bar above itself, sets its HP.
    void Init(int enemyIdx, const EnemyData& data);
    // The come-out clip of its kind on the body; the HP bar shows when the clip ends.
    void Show();
    engine::Routine ShowHPUI(float time);
    // Shows or hides the enemy and its HP bar.
    void SetActive(bool enable);
    // The hit reaction: the attacked clip, then back to none.
    engine::Routine Attacked();
    // Nothing: death is handled by the hit.
    void Die() {}

    // A shuriken's hit (the other collider tagged "Weapon").
    void Hit(class Weapon* weapon);
    // A boss that is jumping, one frame of it.
    void StepJump();
    // The share of the remaining way a jump covers in a frame of this many seconds.
    static float JumpShare(float frameSeconds);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

protected:
    // Whether this kind replays its normal clip when first updated and jumps when hit.
    virtual bool HasOwnBehaviour() const { return true; }

private:
    void PayOut();
    void PlayEffect(int effectType);
};

// The thief: tough, harmless, pays no gold; its death opens the reward popup (its Diamond × 10).
class Thief : public Enemy {
public:
    static constexpr const char* kClipThief = "Enemy_Thief_01";
    static constexpr int kRewardFactor = 10;

    void Destroy() override;
    void PlayNormalAni() override;
    float PlayaAttackedAniTime() override;
    void PlayaAttackedAni() override;

    // The thief's record, made from the level's minion row.
    static EnemyData MakeRecord(const EnemyData& minion);

protected:
    bool HasOwnBehaviour() const override { return false; }
};
