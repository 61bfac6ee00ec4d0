// The screen overlay of the game scene: counters, the seed store, the title and loading overlays,
// HP bars of the enemies (and, as the game grows, popups, alerts and tutorial arrows).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ObjectPool.h"
#include "core/Singleton.h"
#include "engine/UIImage.h"
#include "engine/UISlider.h"
#include "engine/UIText.h"

class UIManager : public ComponentSingleton<UIManager> {
public:
    // ---- scene objects (set by the scene builder) ----
    engine::Handle<engine::GameObject> Cheat;
    engine::Handle<engine::GameObject> Logo;
    engine::Handle<engine::Text> Gold;
    engine::Handle<engine::Text> Diamond;
    engine::Handle<engine::Text> Population;
    engine::Handle<engine::GameObject> UpgradeCount;
    engine::Handle<engine::Text> UpgradeCountText;
    engine::Handle<engine::GameObject> AchieveCount;
    engine::Handle<engine::Text> AchieveCountText;
    engine::Handle<engine::GameObject> NewBook;
    engine::Handle<engine::GameObject> HPUIParent;
    const engine::Template* HPUI = nullptr;
    engine::Handle<engine::Text> SeedLevel;
    engine::Handle<engine::Image> SeedImg;
    engine::Handle<engine::Text> SeedStep;
    engine::Handle<engine::Slider> SeedSlide;
    engine::Handle<engine::GameObject> SeedMax;
    engine::Handle<engine::GameObject> SkillSeedBoost;
    engine::Handle<engine::GameObject> Loading;
    engine::Handle<engine::Text> LoadingText;  // what the loading overlay says (a table error, when there is one)
    engine::Handle<engine::GameObject> AdsParent;

    // Alert and tutorial arrows (arrow n is tutorial step n; 3 has no arrow of its own).
    engine::Handle<engine::GameObject> Alert;
    engine::Handle<engine::Text> TextAlert;
    engine::Handle<engine::GameObject> TutorialArrowStuff;
    engine::Handle<engine::GameObject> TutorialArrowUpgrade;
    engine::Handle<engine::GameObject> TutorialArrowFocus;
    engine::Handle<engine::GameObject> TutorialArrowAcc;
    engine::Handle<engine::GameObject> TutorialArrowFury;
    engine::Handle<engine::GameObject> TutorialArrowStuffAcc;
    engine::Handle<engine::GameObject> TutorialArrowFusion;
    engine::RoutineHandle moveArrowRoutine;

    std::unique_ptr<ObjectPool> hpUIPool;
    std::map<int, engine::Handle<engine::GameObject>> HPUIList;

    // Creation: hides the cheat entry and the loading overlay, then Reset. Registration waits for
    // the first instance() call, which finds this component in the scene.
    void Awake() override;

    // The whole overlay back to its first state.
    void Reset();
    // Reset, then the popup lists, the ad buttons and the saved field rotation.
    void Init() override;
    // Asks the upgrade and achievement popups to publish their badge counts.
    void ShowToolTip();
    // Shows the title overlay.
    void GameStartReady();
    // The title overlay's tap: starts play once the controller is ready.
    void GameStart();

    // Takes an HP bar for an enemy, shows and places it.
    engine::GameObject* Link_HPUI(int enemyIdx, engine::Vector3 pos, engine::Vector3 scale);
    void UnLink_HPUI(int enemyIdx);
    void Update_HPUI(int enemyIdx, float hp);

    void Set_SeedGauge(float value);
    void Set_SeedLv(int lv);
    void Set_SeedStep(int current, int max);
    void SetGold(int count);
    void SetDiamond(int count);
    void SetPopulation(int current, int max);
    void SetPopulationAlert();
    void SetSeedBoostEnable(bool enable);
    // Mirrors the ad-button strip.
    void Rotate();
    void ShowLoadingUI(bool show);
    // Keeps the loading overlay up with the reason the game cannot start.
    void ShowLoadingError(const std::string& text);

    // The create button: click sound, then the controller's UseSeed.
    void OnCreateNinja();

    // A short text in the middle of the screen: shown 0.1 s after the call, hidden 1.6 s after it.
    void ShowAlert(const std::string& msg);
    // The word in the player's language; nothing when the table lacks it.
    void ShowAlert(int wordCode);
    engine::Routine HideAlert(std::string msg, int fontSize = -1);
    // Shows or hides tutorial arrow `type`; arrow 7 travels between the first two ninjas.
    void ShowTutorialArrow(int type, bool active);
    engine::Routine MoveArrow(engine::Handle<engine::GameObject> obj, engine::Vector3 start, engine::Vector3 target);
    engine::Routine HideObject(engine::Handle<engine::GameObject> obj, float time);
    // Numbers of the arrows on show, for the state document.
    std::vector<int> ShownArrows();
    // The alert text on show, or "".
    std::string AlertText() const;

    // Closes the open popup; false when none was open.
    bool ClosePopup();

    // ---- rewarded video (UIManagerVideo.cpp) ----
    // The video flow: the loading overlay, then the video. result(1) when it paid its reward,
    // result(0) otherwise, exactly once. One request at a time: another is answered 0 at once.
    engine::Routine ShowVideo(std::function<void(int)> result);
    // Waits 0.3 s, then result(success).
    engine::Routine ShowVideoEnd(int success, std::function<void(int)> result);
    // Starts ShowVideo on this component.
    void StartVideo(std::function<void(int)> result);
    // A video request waits for its answer.
    bool IsVideoInFlight() const;
    struct VideoRequest;
    std::shared_ptr<VideoRequest> videoRequest;  // the latest request
    // ---- end of rewarded video ----

private:
    // The tutorial arrows by step number.
    std::array<std::pair<int, engine::Handle<engine::GameObject>*>, 7> Arrows();
};
