// A ninja on the field: a seed that hatches into the character of its level, then attacks on its
// own clock, throws shurikens at the throw moment of its attack clip, carries the skill auras and
// fuses with a ninja of its level when dropped onto it.
//
// The ninja object (GameManager::Ninja) holds this component, a BoxCollider2D for picking (off
// until hatched) and the seed picture child (`seed`, with Seed). The character is a clone of the
// level's template (the ninja table's Prefab), a child at local position 0 whose Animation holds
// kClipStand and kClipAttack; the attack clip's event "Attack" reaches AnimAttack, added here.
// Its picture sits on a child named kBodyName whose own Animation holds kClipAppear (hatching)
// and kClipFusion (the survivor of a fusion); either may be missing.
#pragma once

#include <string>
#include <vector>

#include "battle/CreateNinjaInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class Ninja : public engine::Component {
public:
    static constexpr const char* kClipStand = "Ninja_Stand_1";
    static constexpr const char* kClipAttack = "Ninja_Attack_1";
    static constexpr const char* kClipAppear = "Ninja_Appear_1";
    static constexpr const char* kClipFusion = "Ninja_Fusion_1";
    static constexpr const char* kBodyName = "Body";
    // Drops closer than this fuse.
    static constexpr float kFusionDistance = 0.4f;
    // Shurikens fly at this horizontal speed, in world units per second.
    static constexpr float kThrowSpeed = 5.0f;
    // The fire aura sits this far above the ninja's position.
    static constexpr float kFireAuraHeight = 0.5f;

    // ---- set in the template ----
    engine::Handle<engine::GameObject> seed;
    engine::Handle<engine::GameObject> weapon;  // never used

    // ---- state ----
    int ID = 0;
    int level = 0;
    float attackDamage = 0;
    float attackTime = 0;
    int criticalAdd = 0;
    int attackSpeedAdd = 0;
    float attackTimeAdd = 0;
    float attackUp = 0;
    bool focus = false;
    bool accel = false;
    bool critical = false;
    engine::Handle<engine::GameObject> character;
    bool pause = false;
    engine::Handle<engine::GameObject> effectAcc;
    engine::Handle<engine::GameObject> effectCritical;
    std::string shuriken;

    int GetID() const { return ID; }
    int GetLevel() const { return level; }
    // True once hatched: the character is on show.
    bool IsActive() const;
    // Seconds between two throws with the attack-speed upgrade, before Haste halves them.
    float AttackInterval() const { return attackTime - attackTimeAdd; }
    void SetPause(bool value) { pause = value; }

    // Takes the ninja's values, builds its character hidden behind the seed of level seedLv and
    // starts the hatching (3 s of seed first when useSeed).
    void Init(int id, const CreateNinjaInfo& info, bool useSeed, int seedLv);
    // Replaces the character by the one of the current level and takes that row's values.
    void CreateCharacter();
    // Hatching, then the attack clock.
    engine::Routine Wait(bool useSeed);
    // The attack clock: an attack each time the interval has passed on the game clock.
    engine::Routine Attack();
    // One attack: the attack clip squeezed into attacktime when it is longer, then the stand loop.
    engine::Routine AttackStart(float attacktime);
    // The throw moment: a shuriken with this ninja's damage towards the enemies.
    void Throw();
    // Fuses with the first other hatched ninja of the same level closer than 0.4 in the list:
    // this ninja goes, the other rises one level.
    void CheckFusion(const std::vector<engine::Handle<engine::GameObject>>& list);
    // One level up: new character, values and shuriken; saved.
    void Upgrade();
    // A skill starts or ends on this ninja (ignored before hatching).
    void SetSkill(int skillType, bool enable);
    void SetCritical(int percent);
    void SetAttackSpeed(int percent);
    void SetAttackUp(int percent);
    // Saves the ninja's level and position local to the field.
    void SavePosition();

    // Damage of one throw: attack-up bonus, doubled under Rage, doubled again on a critical hit.
    static float ThrowDamage(float attackDamage, float attackUp, bool rage, bool criticalHit);
    // Velocity of a throw from `from`: 5 units a second along x (towards -x in the mirrored field),
    // aimed in y at the target when there is one.
    static engine::Vector3 ThrowDirection(engine::Vector3 from, const engine::Vector3* target, int screenMode);

    // The auras follow the ninja.
    void Update() override;
    // The auras go back to their pool.
    void OnDestroy() override;

private:
    void Hatch();
    engine::GameObject* TakeAura(int effectType, engine::Vector3 offset);
    void ReturnAura(engine::Handle<engine::GameObject>& aura);
    void PlayBodyClip(const char* clip);
    engine::RoutineHandle attackStartRoutine;
};
