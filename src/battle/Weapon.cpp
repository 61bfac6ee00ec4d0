#include "battle/Weapon.h"

#include <cmath>

#include "battle/GameManager.h"
#include "battle/WeaponManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/Time.h"
#include "presentation/SoundManager.h"

namespace {

// Into (-180, 180]: 180 stays, -180 becomes 180.
double WrapDegrees(double deg) {
    deg = std::fmod(deg, 360.0);
    if (deg > 180.0) deg -= 360.0;
    if (deg <= -180.0) deg += 360.0;
    return deg;
}

}  // namespace

float Weapon::GetDegree(engine::Vector3 v) {
    if (v.x == 0 && v.y == 0) return 0;
    // Up is 90 degrees counter-clockwise from +x: the turn is 90 minus the vector's own angle.
    const double own = std::atan2(static_cast<double>(v.y), static_cast<double>(v.x)) * 180.0 / 3.14159265358979323846;
    return static_cast<float>(WrapDegrees(90.0 - own));
}

void Weapon::Throw(ObjectPool* /*pool*/, engine::Vector3 pos, engine::Vector3 dir, float damageValue,
                   bool criticalValue) {
    engine::Transform* t = transform();
    t->SetPosition(pos);
    damage = damageValue;
    throwDir = dir;
    pause = false;
    throwing = true;
    // Set, not added: a pooled shuriken keeps the heading of its last flight, and adding the turn
    // to it would leave a reused one pointing off its new line (and flipped in the mirrored field).
    engine::Vector3 euler = t->localEulerAngles();
    euler.z = static_cast<float>(WrapDegrees(GetDegree({1, 0, 0}) - GetDegree(dir)));
    t->SetLocalEulerAngles(euler);
    critical = criticalValue;
    // A new flight starts here: the jump from the last one is no path to test hits along.
    if (engine::Collider2D* hit = HitCollider()) hit->sweep = {};
}

void Weapon::Start() {
    engine::AudioSource* audio = GetComponent<engine::AudioSource>();
    if (audio && SoundManager::instance()->WeaponSoundAdd()) audio->SetEnabled(true);
}

void Weapon::Update() {
    if (!throwing || pause) return;
    throw2 = throwDir * engine::Time::deltaTime();
    engine::Transform* t = transform();
    const engine::Vector3 from = t->position();
    t->Translate(throw2);
    const engine::Vector3 to = t->position();
    // Hits are tested along the whole step: a long frame cannot carry it through an enemy's corner.
    if (engine::Collider2D* hit = HitCollider())
        hit->sweep = hit->sweep + engine::Vector2{to.x - from.x, to.y - from.y};
    const float x = to.x;
    // Which edge counts is asked only out there: a crowd of shurikens is mostly in between.
    if (std::fabs(x) <= kOffScreenX) return;
    const bool offScreen = GameManager::instance()->GetScreenMode() == 1 ? x > kOffScreenX : x < -kOffScreenX;
    if (offScreen) Release();
}

engine::Collider2D* Weapon::HitCollider() {
    if (!hit) hit = GetComponent<engine::Collider2D>();
    return hit.get();
}

void Weapon::Die() { Release(); }

void Weapon::Release() {
    engine::AudioSource* audio = GetComponent<engine::AudioSource>();
    if (audio && audio->enabled()) SoundManager::instance()->WeaponSoundRemove();
    WeaponManager::instance()->ReleaseWeapon(gameObject());
}
