// The start-up sequence: logo and loading bar, the banner load, the terms agreement once, one
// full-screen banner when one is ready, the optional game-service sign-in, then the game scene.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "startup/BannerManager.h"
#include "startup/GameServiceHook.h"

class InitLoading : public engine::Component {
public:
    static constexpr const char* kGooglePlayLoginKey = "GooglePlayLogin";
    // Seconds between the decision to leave and the switch to the game scene.
    static constexpr float kSwitchDelay = 3.0f;

    engine::Handle<BannerManager> bannerManager;
    bool UseGooglePlay = false;
    bool UseGooglePlayDelayed = false;
    // The game-service component (set by the scene).
    startup::GameServiceHook gameService;
    // Scene the sequence ends on (the game scene).
    int nextScene = 1;

    // Completed preconditions (the banner report, the agreement) and the last banner report.
    int step = 0;
    bool bannerReady = false;

    // Starts GameInit.
    void Awake() override;
    engine::Routine GameInit();
    // Ends the banner phase: logo and bar back, the sign-in, the switch 3 s later. Runs once.
    void CloseBanner();
    // Waits `time` seconds, then calls `callback`.
    engine::Routine ShowWait(float time, std::function<void()> callback);

    // True once CloseBanner has run (tests).
    bool closed() const { return closeStarted; }

private:
    bool bannerCounted = false;
    bool agreementCounted = false;
    bool closeStarted = false;
};
