// What the field shows on the screen: the seed store, the population, the HP bars, the boss
// banner, the tutorial arrows, alerts, the skill-target marker and the popups the battle opens.
// The HUD (UIManager) is the view; battle reaches the screen only through this.
#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class FieldView {
public:
    virtual ~FieldView() = default;

    // The view of the scene now, or none before a HUD was ever bound.
    static FieldView* Current();
    // How Current finds the view (the scene's HUD, found or made as its instance is).
    static void Bind(FieldView* (*resolver)());

    // ---- start-up and loading ----
    virtual void Init() = 0;
    virtual void GameStartReady() = 0;
    virtual void ShowToolTip() = 0;
    virtual void ShowLoadingUI(bool show) = 0;
    virtual void ShowLoadingError(const std::string& text) = 0;
    virtual void Rotate() = 0;

    // ---- seed store and population ----
    virtual void Set_SeedGauge(float value) = 0;
    virtual void Set_SeedLv(int lv) = 0;
    virtual void Set_SeedStep(int current, int max) = 0;
    virtual void SetPopulation(int current, int max) = 0;
    virtual void SetPopulationAlert() = 0;
    virtual void SetSeedBoostEnable(bool enable) = 0;

    // ---- enemy HP bars ----
    virtual engine::GameObject* Link_HPUI(int enemyIdx, engine::Vector3 pos, engine::Vector3 scale) = 0;
    virtual void UnLink_HPUI(int enemyIdx) = 0;
    virtual void Update_HPUI(int enemyIdx, float hp) = 0;

    // ---- boss banner ----
    virtual void StartBossMode(int time) = 0;
    virtual void SetBossModeTimer(int time) = 0;
    virtual void EndBossMode(bool success) = 0;

    // ---- alerts, arrows, the skill-target marker ----
    virtual void ShowAlert(int wordCode) = 0;
    virtual void ShowTutorialArrow(int type, bool active) = 0;
    virtual void SetSkillTarget(engine::GameObject* target) = 0;
    // Whether the skill-target marker is on show.
    virtual bool IsSkillTargetShown() const = 0;

    // ---- popups ----
    virtual void OpenNewNinjaInfo(int ninjaLevel) = 0;
    virtual void OpenTheifReward(int reward) = 0;
    virtual void OpenCheckShowAds(int type, std::function<void(int)> callback) = 0;
    virtual bool IsOpenPopupThiefReward() = 0;
    // Whether a popup is current (the game stays paused under it).
    virtual bool HasCurrentPopup() const = 0;
    virtual bool ClosePopup() = 0;
    virtual void HideAllPopups() = 0;
    virtual void OnBackKey() = 0;
    virtual bool IsVideoInFlight() const = 0;
};
