/*
 * Collects a snapshot of the running game into a JSON object: the controller's flags and counts,
 * the wallet, the lists of ninjas, flying weapons and enemies, then skills, HUD, save slots and
 * rise progress. The values are read from the singletons at the moment of the call, and nothing is
 * kept here between calls. The game's managers are used without a null check, so the scene has to
 * be up before this runs; the platform service is asked for first.
 */
#include "content/GameState.h"

#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "battle/GameManager.h"
#include "battle/Ninja.h"
#include "battle/RiseAgain.h"
#include "battle/WeaponManager.h"
#include "save/GameConfig.h"
#include "save/ShadowMarks.h"
#include "services/Analytics.h"
#include "services/GooglePlayGame.h"
#include "skills/SkillManager.h"
#include "ui/UIMiniButton.h"
#include "ui/UIManager.h"

namespace content {

engine::Json GameSection() {
    engine::Json game;
    GameManager* gm = GameManager::instance();
    GameConfig* config = GameConfig::instance();
    game["ready"] = gm->IsGameReady();
    game["started"] = gm->IsGameStarted();
    game["paused"] = gm->IsPause();
    game["gold"] = config->Gold();
    game["diamond"] = config->Diamond();
    game["seeds"] = gm->GetSeedCount();
    game["maxSeeds"] = gm->GetMaxSeedCount();
    game["seedLevel"] = gm->GetSeedLevel();
    game["popMax"] = gm->GetNinjaPopMax();
    EnemyManager* em = EnemyManager::instance();
    game["enemyLevel"] = em->GetEnemyLevel();
    game["bossMode"] = em->BossMode();
    // Started as an explicit array, so a field with no ninjas gives an empty list and not a null.
    engine::Json ninjas = engine::Json::array();
    for (auto& handle : gm->GetNinjaList()) {
        engine::GameObject* go = handle.get();
        const ::Ninja* ninja = go ? go->GetComponent<::Ninja>() : nullptr;
        // A handle that yields no object, or an object without the component, is skipped, so this
        // list can be shorter than the controller's.
        if (!ninja) continue;
        const engine::Vector3 p = go->transform()->position();
        ninjas.push_back({{"id", ninja->GetID()}, {"level", ninja->GetLevel()}, {"x", p.x}, {"y", p.y},
                          {"hatched", ninja->IsActive()}});
    }
    game["ninjas"] = std::move(ninjas);
    engine::Json shurikens = engine::Json::array();
    for (const auto& w : WeaponManager::instance()->FlyingWeapons())
        shurikens.push_back({{"x", w.x}, {"y", w.y}, {"damage", w.damage}, {"critical", w.critical}});
    game["shurikens"] = std::move(shurikens);
    engine::Json enemies = engine::Json::array();
    for (const Enemy* e : em->Enemies()) {
        const engine::Vector3 p = e->transform()->position();
        enemies.push_back({{"id", e->GetID()}, {"level", e->info.Level}, {"boss", e->info.Boss == 1},
                           {"hp", e->GetHP()}, {"maxHp", e->HP}, {"x", p.x}, {"y", p.y},
                           {"thief", e->GetComponent<Thief>() != nullptr}});
    }
    game["enemies"] = std::move(enemies);
    SkillManager* skills = SkillManager::instance();
    engine::Json skillState = engine::Json::object();
    // Pairs the document's key with the skill number that the button, running flag, level and
    // duration are looked up by; "acc" reads them all with 2.
    const std::pair<const char*, int> names[] = {{"rage", 1}, {"acc", 2}, {"focus", 3}, {"seedBoost", 4}};
    for (const auto& [name, skill] : names) {
        // The button may be absent: the three cool-down values then fall back to 0, false and 0,
        // while the rest still comes from the skill manager.
        const UIMiniButton* button = UIManager::instance()->SkillButton(skill);
        skillState[name] = {{"running", *skills->EnableOf(skill)},
                            {"level", *skills->LevelOf(skill)},
                            {"duration", skills->Duration(skill)},
                            {"coolTime", button ? button->coolTime : 0},
                            {"coolingDown", button && button->IsCooling()},
                            {"coolLeft", button ? button->RemainingCoolTime() : 0.0f}};
    }
    game["skills"] = std::move(skillState);
    UIManager* ui = UIManager::instance();
    engine::GameObject* popup = ui->currentPopup();
    // Both branches are wrapped as Json because the conditional needs one common type; with no
    // popup open the key stays, holding null.
    game["currentPopup"] = popup ? engine::Json(popup->name()) : engine::Json(nullptr);
    game["alert"] = ui->AlertText();
    game["arrows"] = ui->ShownArrows();
    // IsInstance goes first: the short circuit keeps instance() from being called when there is no
    // service, and the result is false.
    game["signedIn"] = GooglePlayGame::IsInstance() && GooglePlayGame::instance()->bLogin();
    engine::Json slots = engine::Json::array();
    // Reads back the flag written just above, so signedIn must be set before this. Signed out, the
    // list stays empty without the backend being asked.
    if (game["signedIn"].get<bool>())
        for (const gpgs::SavedGameMetadata& slot : gpgs::GameServiceBackend::Current().ListSlots())
            slots.push_back({{"name", slot.Filename},
                             {"description", slot.Description},
                             {"playTime", slot.TotalTimePlayedSeconds}});
    game["slots"] = std::move(slots);
    game["analyticsEvents"] = analytics::EventCount();
    const ShadowMarks* marks = ShadowMarks::instance();
    engine::Json riseUpgrades = engine::Json::object();
    // Kinds count from 1, hence the inclusive bound; they become text because JSON object keys are
    // strings.
    for (int kind = 1; kind <= ShadowMarksRules::kRiseUpgradeKinds; ++kind)
        riseUpgrades[std::to_string(kind)] = marks->UpgradeLevel(kind);
    game["rise"] = {{"marks", marks->Marks()},
                    {"marksEarned", marks->MarksEarned()},
                    {"rises", marks->Rises()},
                    {"topBeaten", marks->TopBeaten()},
                    {"bookLevel", marks->BookLevel()},
                    {"maxNinjaLevel", config->GetMaxNinjaLv()},
                    {"available", RiseAgain::Available()},
                    {"offer", RiseAgain::MarksOnOffer()},
                    {"damageFactor", marks->DamageFactor()},
                    {"goldFactor", marks->GoldFactor()},
                    {"upgrades", std::move(riseUpgrades)}};
    return game;
}

}  // namespace content
