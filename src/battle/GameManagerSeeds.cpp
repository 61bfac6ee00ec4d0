// The seed store and ninja creation of the game controller.
#include <algorithm>
#include <cmath>

#include "battle/GameManager.h"
#include "battle/FieldView.h"
#include "battle/Ninja.h"
#include "battle/RespawnArea.h"
#include "data/DataManager.h"
#include "data/WordCodes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "save/GameConfig.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// A ninja granted from the book arrives this long after the video.
constexpr float kBoughtNinjaDelay = 1.0f;
constexpr int kTutorialCreate = 1;
// Ninja::CheckFusion passes the same 7 to mark this step done and hide its arrow, so the two
// numbers must stay equal.
constexpr int kTutorialFusion = 7;
// The field object every ninja is a child of; saved positions are local to it.
constexpr const char* kFieldObject = "PlayObject";

GameObject* FieldObject() { return GameObject::Find(kFieldObject); }

}  // namespace

// Endless routine that adds up game time in steps of kBattleStep and trades a filled
// CreateSeedTime for one seed. Starting it puts the boost back to 1 and the gathered time back to
// zero, so a restart loses both.
engine::Routine GameManager::RunCreateSeed() {
    CreateSeedBoost = 1;
    CreateSeedTime = static_cast<float>(scene.SeedCreateTime);
    float accumulated = 0;
    float last = GetGameTime();
    for (;;) {
        co_await engine::WaitSeconds(kBattleStep);
        const float now = GetGameTime();
        const float dt = now - last;
        // Moved on before the full-store check, so the time spent full is not counted once a seed
        // is used.
        last = now;
        // A full store neither gains nor loses time: spending a seed resumes from what was kept.
        if (currentSeedCount >= maxSeedCount) continue;
        accumulated += dt * CreateSeedBoost;
        if (accumulated > CreateSeedTime) {
            ++currentSeedCount;
            FieldView::Current()->Set_SeedStep(currentSeedCount, maxSeedCount);
            GameConfig::instance()->SaveSeedCount(currentSeedCount);
            // Whatever ran past CreateSeedTime is dropped, and one step yields at most one seed:
            // with 10 s to fill, 10.3 s gives one seed and the count restarts from 0.
            accumulated = 0;
        }
        FieldView::Current()->Set_SeedGauge(accumulated / CreateSeedTime);
    }
}

// Adds up to count seeds, cut to the room GetSeedRoom reports, and returns how many went in: 5
// asked with room for 3 adds and returns 3. With no room, or a zero or negative count, nothing
// changes and the result is 0.
int GameManager::AddSeeds(int count) {
    const int seeds = std::min(count, GetSeedRoom());
    if (seeds <= 0) return 0;
    currentSeedCount += seeds;
    FieldView::Current()->Set_SeedStep(currentSeedCount, maxSeedCount);
    GameConfig::instance()->SaveSeedCount(currentSeedCount);
    return seeds;
}

void GameManager::StartSeedGenerator() {
    // Two generators running at once would both add to the same store, so an earlier one is
    // stopped first.
    if (seedRoutine) StopRoutine(seedRoutine);
    seedRoutine = StartRoutine(RunCreateSeed());
}

// Spends one seed on one new ninja. Both refusals come before anything is taken, so a refused call
// costs no seed; an empty store is reported ahead of a full field.
void GameManager::UseSeed() {
    FieldView* ui = FieldView::Current();
    if (currentSeedCount <= 0) {
        ui->ShowAlert(WordCode::NoSeeds);
        return;
    }
    if (GetNinjaCount() >= ninjaPopMax) {
        ui->ShowAlert(WordCode::FieldFull);
        ui->SetPopulationAlert();
        return;
    }
    --currentSeedCount;
    ui->Set_SeedStep(currentSeedCount, maxSeedCount);
    GameConfig::instance()->SaveSeedCount(currentSeedCount);
    CreateSeed();
    // Checked after the new ninja has joined the list: with a limit of 10, the creation step
    // closes once 9 or more are counted.
    if (GetNinjaCount() >= ninjaPopMax - 1) {
        GameConfig::instance()->SetTutorialState(kTutorialCreate);
        ui->ShowTutorialArrow(kTutorialCreate, false);
    }
    if (GetNinjaCount() == ninjaPopMax && GameConfig::instance()->GetTutorialState(kTutorialFusion) == 0)
        ui->ShowTutorialArrow(kTutorialFusion, true);
}

// The same id goes to RespawnArea and to the ninja, so RemoveNinja can later name it to the area.
// The record is null because a hatched ninja draws its level in CreateNinja.
void GameManager::CreateSeed() {
    const int id = ninjaCreateIndex;
    const Vector3 pos = RespawnArea::instance()->GetNinjaCreatePos(id);
    // Init takes no pause flag, so a ninja made while the game is paused gets it here, before its
    // attack clock starts.
    if (::Ninja* made = CreateNinja(id, nullptr, kCreateHatch, pos)) made->SetPause(pause);
    ++ninjaCreateIndex;
}

void GameManager::CreateSeedForBuy(int lv) { StartRoutine(CreateSeedForBuyStart(lv)); }

// Unlike UseSeed, this does not check the population limit and spends no seed, so a grant can take
// the field past ninjaPopMax.
engine::Routine GameManager::CreateSeedForBuyStart(int lv) {
    co_await engine::WaitSeconds(kBoughtNinjaDelay);
    if (!DataManager::instance()->GetNinjaInfo(lv)) {
        engine::Log::Error("CreateSeedForBuy: the ninja table has no level " + std::to_string(lv) +
                           "; no ninja is granted");
        co_return;
    }
    SaveCodec::SavedNinja record;
    record.lv = lv;
    // Read after the wait, since seeds used during the delay may have moved ninjaCreateIndex on.
    const int id = ninjaCreateIndex;
    const Vector3 pos = RespawnArea::instance()->GetNinjaCreatePos(id);
    if (::Ninja* made = CreateNinja(id, &record, kCreateGrant, pos)) made->SetPause(pause);
    ++ninjaCreateIndex;
}

// Rebuilds the field from the saved records in ascending id order. Afterwards ninjaCreateIndex is
// above every saved id: with ids 2 and 7 saved and the index at 0, it ends at 8.
void GameManager::LoadNinja() {
    GameObject* field = FieldObject();
    RespawnArea* area = RespawnArea::instance();
    DataManager* data = DataManager::instance();
    // CreateNinja saves nothing for loaded ninjas, but a copy keeps the walk safe from any save.
    const std::map<int, GameConfig::ninjaInfo> saved = GameConfig::instance()->NinjaInfo;
    for (const auto& [id, stored] : saved) {
        // Even a ninja that cannot be shown keeps its id: its saved record must not be overwritten
        // by a new ninja's.
        if (id >= ninjaCreateIndex) ninjaCreateIndex = id + 1;
        if (!data->GetNinjaInfo(stored.lv)) {
            engine::Log::Error("Saved ninja " + std::to_string(id) + ": the ninja table has no level " +
                               std::to_string(stored.lv) + "; it is not placed (its saved record is kept)");
            continue;
        }
        SaveCodec::SavedNinja record = stored;
        // A position outside the ninja area (older field bounds, edited data) is pulled back to its
        // edge; the saved record changes when the ninja is next moved or fused.
        if (field) {
            // Records are local to the field while the area checks world positions, so the point
            // goes out to world space and, if it was moved, back again.
            const Vector3 world = field->transform()->TransformPoint({record.x, record.y, 0});
            const Vector3 inside = area->CheckNinjaBoundary(world);
            if (!(inside == world)) {
                const Vector3 local = field->transform()->InverseTransformPoint(inside);
                engine::Log::Warning("Saved ninja " + std::to_string(id) + ": position (" +
                                     SaveCodec::FormatSavedFloat(record.x) + ", " + SaveCodec::FormatSavedFloat(record.y) +
                                     ") lies outside the ninja area; placed at (" + SaveCodec::FormatSavedFloat(local.x) +
                                     ", " + SaveCodec::FormatSavedFloat(local.y) + ")");
                record.x = local.x;
                record.y = local.y;
            }
        }
        if (::Ninja* made = CreateNinja(id, &record, kCreateLoad, Vector3{})) {
            made->SetPause(pause);
            // A saved field holds more than the limit only through grants: those past it stay granted.
            if (GetNinjaCount() > ninjaPopMax) grantedIds.insert(id);
        }
    }
    if (GetNinjaCount() == ninjaPopMax && GameConfig::instance()->GetTutorialState(kTutorialFusion) == 0)
        FieldView::Current()->ShowTutorialArrow(kTutorialFusion, true);
}

::Ninja* GameManager::CreateNinja(int id, const SaveCodec::SavedNinja* record, int createType, Vector3 pos) {
    if (!scene.Ninja) {
        engine::Log::Error("GameManager: no ninja template is set; ninja " + std::to_string(id) + " is not made");
        return nullptr;
    }
    // Loading and granting take the level from the record, and loading the position too; hatching
    // needs neither, so only it may pass null.
    if (createType != kCreateHatch && !record) {
        engine::Log::Error("GameManager: ninja " + std::to_string(id) + " of creation type " +
                           std::to_string(createType) + " has no record; it is not made");
        return nullptr;
    }
    GameObject* field = FieldObject();
    if (!field) engine::Log::Error("GameManager: no scene object named PlayObject; ninja " + std::to_string(id) +
                                   " is made at the top of the scene");
    GameObject* clone = engine::Instantiate(scene.Ninja, field ? field->transform() : nullptr);
    ::Ninja* ninja = clone->GetComponent<::Ninja>();
    if (!ninja) {
        engine::Log::Error("GameManager: the ninja template '" + scene.Ninja->path() + "' has no Ninja component");
        GameObject::Destroy(clone);
        return nullptr;
    }

    const float criticalValue = UpgradeValue(UpgradeDef::NinjaCriticalUpgrade, criticalLevel);
    const float speedValue = UpgradeValue(UpgradeDef::NinjaAttackSpeedUpgrade, attackSpeedLevel);
    const float attackUpValue = UpgradeValue(UpgradeDef::NinjaAttackUp, attackUpLevel);

    int level = 0;
    if (createType == kCreateLoad) {
        // A loaded place is local to the field, a new one is in world space. The parent was set
        // when the clone was made, so each setter works in the right frame.
        clone->transform()->SetLocalPosition({record->x, record->y, pos.z});
        level = record->lv;
    } else {
        clone->transform()->SetPosition(pos);
        level = createType == kCreateHatch ? GetCreateNinjaLevel() : record->lv;
    }
    clone->transform()->SetLocalScale(scene.Ninja->Prototype()->transform()->localScale());

    CreateNinjaInfo info;
    info.level = level;
    // The casts cut fractions off: an upgrade value of 12.9 is passed on as 12.
    info.criticalAdd = static_cast<int>(criticalValue);
    info.attackSpeedAdd = static_cast<int>(speedValue);
    info.attackup = static_cast<int>(attackUpValue);
    ninja->Init(id, info, createType != kCreateLoad, seedLevel);
    if (createType == kCreateGrant) grantedIds.insert(id);
    AddNinja(clone);
    if (createType == kCreateHatch || createType == kCreateGrant) {
        // Read back in the parent's space, the form LoadNinja restores from.
        const Vector3 local = clone->transform()->localPosition();
        GameConfig::instance()->SaveNinjaInfo(id, level, GameConfig::kNinjaStore, local.x, local.y);
    }
    return ninja;
}

// Counted through the list, so a granted id whose object is gone adds nothing.
int GameManager::GetGrantedNinjaCount() const {
    int granted = 0;
    for (const auto& handle : NinjaList)
        if (const GameObject* go = handle.get())
            if (const ::Ninja* n = go->GetComponent<::Ninja>()) granted += grantedIds.count(n->GetID()) ? 1 : 0;
    return granted;
}

void GameManager::AddNinja(GameObject* ninja) {
    NinjaList.emplace_back(ninja);
    FieldView::Current()->SetPopulation(GetNinjaCount(), ninjaPopMax);
}

// Clears the ninja's id from the grants, the area and the saved field, and its object from the
// list. It does not destroy the object, and it needs the component still there to read the id.
void GameManager::RemoveNinja(GameObject* ninja) {
    ::Ninja* component = ninja ? ninja->GetComponent<::Ninja>() : nullptr;
    if (!component) {
        engine::Log::Error("GameManager: RemoveNinja of an object that is no ninja");
        return;
    }
    const int id = component->GetID();
    grantedIds.erase(id);
    RespawnArea::instance()->RemoveNinja(id);
    NinjaList.erase(std::remove_if(NinjaList.begin(), NinjaList.end(),
                                   [ninja](const engine::Handle<GameObject>& h) { return h.get() == ninja; }),
                    NinjaList.end());
    GameConfig::instance()->SaveNinjaInfo(id, 0, GameConfig::kNinjaRemove, 0, 0);
    FieldView::Current()->SetPopulation(GetNinjaCount(), ninjaPopMax);
}

// Draws a level from 1 to seedLevel, the low ones most often. For seedLevel 2 the weights are 100
// and 50, total 150: a roll under 100 gives level 1, the rest level 2.
int GameManager::GetCreateNinjaLevel() {
    const int levels = seedLevel;
    if (levels <= 1) return 1;
    // Weights truncate((100 / L) × (L − k + 1)) in 32-bit floats: L = 3 gives 100, 66, 33.
    const float share = 100.0f / static_cast<float>(levels);
    auto weight = [&](int k) { return static_cast<int>(share * static_cast<float>(levels - k + 1)); };
    int total = 0;
    for (int k = 1; k <= levels; ++k) total += weight(k);
    const int r = engine::Random::Range(0, total);
    int running = 0;
    for (int k = 1; k <= levels; ++k) {
        running += weight(k);
        if (r < running) return k;
    }
    return levels;
}
