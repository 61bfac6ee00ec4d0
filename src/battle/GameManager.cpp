#include "battle/GameManager.h"

#include <algorithm>

#include "battle/EnemyManager.h"
#include "battle/FieldView.h"
#include "battle/GameHooks.h"
#include "battle/Ninja.h"
#include "battle/RespawnArea.h"
#include "battle/WeaponManager.h"
#include "data/DataManager.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "presentation/EffectManager.h"
#include "presentation/LocalizeManager.h"
#include "presentation/SoundManager.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"
#include "skills/SkillManager.h"
#include "startup/BannerManager.h"

void GameManager::Awake() {
    // The skills' field is the scene's controller (also for one made without the scene builder).
    SkillField::Bind(&GameManager::SkillFieldOfScene);
    // A second controller (a copy from a second scene load) is gone already: it must not bring
    // the live scene up again.
    if (!RegisterSelf()) return;
    gameClock = 0;
    gameTime = 0;
    GameStarted = false;
    // The tables arrive through the finish callback; on the desktop that happens right here.
    DataManager* data = DataManager::instance();
    data->LoadGameTable([this] { InitGame(); });
    // A damaged table keeps the scene loading; the overlay says which file, line and column.
    if (!data->IsLoaded() && !data->LastError().text.empty())
        FieldView::Current()->ShowLoadingError(data->LastError().text);
    engine::Application::SetKeepScreenOn(true);
}

void GameManager::Update() {
    gameClock += engine::Time::deltaTime();
    gameTime = static_cast<float>(gameClock);
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        FieldView* ui = FieldView::Current();
        // Under the loading overlay of a load being applied the back key does nothing: a popup
        // opened now would be swept away by the rebuild and leave play running under its name.
        if (GameConfig::instance()->IsApplyingLoad()) return;
        // A video on its way or on show keeps the back key from the game until its answer: a popup
        // opened or closed under it would let play run while the video still decides its reward.
        if (ui->IsVideoInFlight() || engine::App::IsApplicationPaused()) return;
        // The back key never leaves the game at once: it closes the open popup, or asks.
        ui->OnBackKey();
    }
}

void GameManager::InitGame() {
    GameConfig::instance()->RecoverSetAsideStore();
    GameConfig::instance()->LoadGameInfo();
    SetGameData();
    GameHooks::InitVideo();
    FieldView* ui = FieldView::Current();
    ui->Set_SeedLv(seedLevel);
    ui->Set_SeedStep(currentSeedCount, maxSeedCount);
    ui->Set_SeedGauge(0);
    ui->SetPopulation(GetNinjaCount(), ninjaPopMax);
    WeaponManager::instance()->Init();
    SetGamePause(true);
    SetInitRotate();
    EnemyManager::instance()->Show(false);
    StartRoutine(StartGameReady());
}

void GameManager::SetGameData() {
    ResManager::instance()->Load();
    FieldView::Current()->Init();
    RespawnArea::instance()->InitRespawnArea();
    EffectManager::instance()->Initialize();
    SkillManager::instance()->Init();
    EnemyManager::instance()->Init();
    LocalizeManager::instance()->ChangeLanguage(GetLaunguageType());

    GameConfig* config = GameConfig::instance();
    auto level = [config](UpgradeDef kind) { return config->GetUpgradeItemLevel(static_cast<int>(kind)); };
    seedLevel = level(UpgradeDef::NinjaSeedUpgrade);
    maxSeedCount = scene.DefaultSeedCount;
    // Bought seed storage survives a restart: the saved level's capacity when it is larger.
    maxSeedCount = std::max(maxSeedCount, static_cast<int>(UpgradeValue(UpgradeDef::NinjaSeedMaxUpgrade,
                                                                        level(UpgradeDef::NinjaSeedMaxUpgrade))));
    ninjaPopMax = static_cast<int>(UpgradeValue(UpgradeDef::NinjaPopulationMaxUpgrade,
                                                level(UpgradeDef::NinjaPopulationMaxUpgrade)));
    criticalLevel = level(UpgradeDef::NinjaCriticalUpgrade);
    attackSpeedLevel = level(UpgradeDef::NinjaAttackSpeedUpgrade);
    goldGetLevel = level(UpgradeDef::GoldRewardUpgrade);
    diamondGetLevel = level(UpgradeDef::DiamondGetUpgrade);
    seedBoostLevel = level(UpgradeDef::SeedBoostUpgrade);
    attackUpLevel = level(UpgradeDef::NinjaAttackUp);
    currentSeedCount = config->SeedCount();
    goldGetAdd = static_cast<int>(UpgradeValue(UpgradeDef::GoldRewardUpgrade, goldGetLevel));
    diamondGetAdd = static_cast<int>(UpgradeValue(UpgradeDef::DiamondGetUpgrade, diamondGetLevel));
    bossTimeLevel = level(UpgradeDef::AddBossTime);
    ResManager::instance()->SetUI();
}

engine::Routine GameManager::StartGameReady() {
    co_await engine::WaitSeconds(0.1f);
    FieldView::Current()->GameStartReady();
    SoundManager::instance()->PlayerSND(SoundManager::EffectSoundType::gameStart);
    co_await engine::WaitSeconds(1.5f);
    GameReady = true;
    SetGamePause(true);
    LoadNinja();
    EnemyManager::instance()->Show(true);
    SoundManager::instance()->PlayBGSND();
    // The start-up scene's logo and loading bar stayed over the game while it got ready.
    if (BannerManager::CheckInstance()) {
        BannerManager::instance()->ShowLogo(false);
        BannerManager::instance()->ShowLoadingBar(false);
    }
    GameHooks::ShowBanner(true);
}

void GameManager::GameStart() { StartRoutine(StartGame()); }

engine::Routine GameManager::StartGame() {
    co_await engine::WaitSeconds(1.0f);
    // A popup opened in the second before play (the back key's exit question, an ad button's
    // question) keeps the game paused until it closes.
    SetGamePause(static_cast<bool>(FieldView::Current()->HasCurrentPopup()));
    GameStarted = true;
    FieldView::Current()->ShowToolTip();
    if (GameConfig::instance()->GetTutorialState(1) == 0) FieldView::Current()->ShowTutorialArrow(1, true);
    // A second start (a second tap on the start control before play resumed) must not run two
    // generators and double the seed rate.
    StartSeedGenerator();
    StartThiefTimer();
}

void GameManager::ReInitGame() { StartRoutine(ReInitGame2()); }

void GameManager::HoldForLoad() {
    GameStarted = false;
    // Every popup goes (a hidden popup's countdown ends with it: the new-ninja popup's diamond
    // is not paid), the additions' popups too: nothing stays shown over the game that starts.
    FieldView::Current()->HideAllPopups();
    SetGamePause(true);
    WeaponManager::instance()->Reset();
    StopTimedRoutines();
}

void GameManager::StopTimedRoutines() {
    if (bossModeRoutine) StopRoutine(bossModeRoutine);
    bossCountdown.reset();
    // Boss mode ends with its countdown, and its music with it.
    SoundManager::instance()->StopBGSND_Boss();
    if (seedRoutine) StopRoutine(seedRoutine);
    if (thiefRoutine) StopRoutine(thiefRoutine);
    bossModeRoutine.Reset();
    seedRoutine.Reset();
    thiefRoutine.Reset();
}

engine::Routine GameManager::ReInitGame2() {
    GameStarted = false;
    FieldView::Current()->ClosePopup();
    FieldView::Current()->ShowLoadingUI(true);
    co_await engine::WaitSeconds(0.5f);
    SetGamePause(true);
    for (auto& ninja : NinjaList)
        if (ninja) engine::GameObject::Destroy(ninja.get());
    NinjaList.clear();
    grantedIds.clear();
    WeaponManager::instance()->Reset();
    StopTimedRoutines();
    // The loaded copy is taken from here on: the store and the wallet accept writes again.
    GameConfig::instance()->EndLoad();
    SetGameData();
    // The HUD was reset with the rest: the seed store and population as the start-up shows them.
    FieldView* ui = FieldView::Current();
    ui->Set_SeedLv(seedLevel);
    ui->Set_SeedStep(currentSeedCount, maxSeedCount);
    ui->Set_SeedGauge(0);
    SetGamePause(true);
    LoadNinja();
    ui->SetPopulation(GetNinjaCount(), ninjaPopMax);
    EnemyManager::instance()->Show(true);
    FieldView::Current()->ShowLoadingUI(false);
    StartRoutine(StartGame());
}

// A plain flag and not a counter: one call with false resumes everything, however many calls
// paused it before.
void GameManager::SetGamePause(bool value) {
    pause = value;
    for (auto& ninja : NinjaList)
        if (ninja) ninja->GetComponent<::Ninja>()->SetPause(value);
    WeaponManager::instance()->SetGamePause(value);
}

int GameManager::GetLaunguageType() const { return GameConfig::instance()->GetLanguageType(); }

void GameManager::SkillUse(int skillType, bool enable) {
    if (skillType == static_cast<int>(SkillDef::SeedBoost)) {
        CreateSeedBoost = enable ? UpgradeValue2(UpgradeDef::SeedBoostUpgrade, seedBoostLevel) : 1.0f;
        FieldView::Current()->SetSeedBoostEnable(enable);
    } else if (skillType == static_cast<int>(SkillDef::Focus)) {
        if (enable) {
            FieldView::Current()->SetSkillTarget(EnemyManager::instance()->GetMinHPEnemyPos());
        } else {
            FieldView::Current()->SetSkillTarget(nullptr);
            EnemyManager::instance()->ResetFocusTarget();
        }
    }
    for (auto& ninja : NinjaList)
        if (ninja) ninja->GetComponent<::Ninja>()->SetSkill(skillType, enable);
}

// May return null after logging; UpgradeValue and UpgradeValue2 turn that into 0 so that their
// callers need no check.
const UpgradeData* GameManager::UpgradeRow(UpgradeDef kind, int level) {
    const UpgradeData* row = DataManager::instance()->GetUpgradeItem(kind, level);
    if (!row)
        engine::Log::Error("No upgrade row for kind " + std::to_string(static_cast<int>(kind)) + " at level " +
                           std::to_string(level));
    return row;
}

float GameManager::UpgradeValue(UpgradeDef kind, int level) {
    const UpgradeData* row = UpgradeRow(kind, level);
    return row ? row->Value : 0.0f;
}

float GameManager::UpgradeValue2(UpgradeDef kind, int level) {
    const UpgradeData* row = UpgradeRow(kind, level);
    return row ? row->Value2 : 0.0f;
}

void GameManager::SetSeedLv(int level) {
    seedLevel = level;
    FieldView::Current()->Set_SeedLv(seedLevel);
}

void GameManager::SetSeedTimeLv(int) {}

void GameManager::SetSeedMaxAmount(int level) {
    maxSeedCount = static_cast<int>(UpgradeValue(UpgradeDef::NinjaSeedMaxUpgrade, level));
    FieldView::Current()->Set_SeedStep(currentSeedCount, maxSeedCount);
}

void GameManager::SetNinjaMaxCount(int level) {
    ninjaPopMax = static_cast<int>(UpgradeValue(UpgradeDef::NinjaPopulationMaxUpgrade, level));
    FieldView::Current()->SetPopulation(GetNinjaCount(), ninjaPopMax);
}

// The percentage goes to the ninjas on the field now, while only the level is kept here.
// SetNinjaAttackSpeed and SetNinjaAttackUp work the same way.
void GameManager::SetNinjaCritical(int level) {
    criticalLevel = level;
    const int percent = static_cast<int>(UpgradeValue(UpgradeDef::NinjaCriticalUpgrade, level));
    for (auto& ninja : NinjaList)
        if (ninja) ninja->GetComponent<::Ninja>()->SetCritical(percent);
}

void GameManager::SetNinjaAttackSpeed(int level) {
    attackSpeedLevel = level;
    const int percent = static_cast<int>(UpgradeValue(UpgradeDef::NinjaAttackSpeedUpgrade, level));
    for (auto& ninja : NinjaList)
        if (ninja) ninja->GetComponent<::Ninja>()->SetAttackSpeed(percent);
}

void GameManager::SetNinjaAttackUp(int level) {
    attackUpLevel = level;
    const int percent = static_cast<int>(UpgradeValue(UpgradeDef::NinjaAttackUp, level));
    for (auto& ninja : NinjaList)
        if (ninja) ninja->GetComponent<::Ninja>()->SetAttackUp(percent);
}

void GameManager::SetGoldReward(int level) {
    goldGetLevel = level;
    goldGetAdd = static_cast<int>(UpgradeValue(UpgradeDef::GoldRewardUpgrade, level));
}

void GameManager::SetDiamondGet(int level) {
    diamondGetLevel = level;
    diamondGetAdd = static_cast<int>(UpgradeValue(UpgradeDef::DiamondGetUpgrade, level));
}

// Does not touch a boost that is already running: SkillUse reads the level when the skill starts.
void GameManager::SetSeedBoostLv(int level) { seedBoostLevel = level; }

// Read once when a boss countdown starts, so a running countdown keeps its length.
void GameManager::SetBossTimeLevel(int level) { bossTimeLevel = level; }

void GameManager::CheatNinjaMaxCount() {
    ninjaPopMax = 100;
    FieldView::Current()->SetPopulation(GetNinjaCount(), 100);
}

void GameManager::CheatNinjaSeed() {
    CreateSeedTime = 1;
    maxSeedCount = 100;
    FieldView::Current()->Set_SeedStep(currentSeedCount, 100);
}

SkillField* GameManager::SkillFieldOfScene() { return GameManager::instance(); }
