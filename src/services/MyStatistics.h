// Analytics of the game: the first start, the play time (saved at every pause of the app and when it quits) and the
// six events, each sent to both analytics services with the same name and parameters.
#pragma once

#include <string>

#include "core/Singleton.h"

class MyStatistics : public ComponentSingleton<MyStatistics> {
public:
    int gameFirstTime = 0;  // seconds since 2000 of the very first start
    int gamePlayTime = 0;   // play seconds up to the last pause
    bool firstRun = false;  // this run is the first one ever
    int firstRunTime = 0;   // seconds since 2000 when this run started
    float time = 0;         // play seconds since the last pause

    // First frame: the first-start time (and "DeviceLanguage" on the very first start), the play time.
    void Start() override;
    // Play time of the frame, scaled twice by the time scale: a stopped game adds nothing.
    void Update() override;
    // Going to the background: "FirstGameFinishTime" or "...2", and the play time is saved.
    void OnApplicationPause(bool paused) override;
    // The registration stays through this.
    void OnDestroy() override {}
    // Every way out (the exit popup, the window's close button, SIGTERM) ends here: the play time is saved.
    void OnApplicationQuit() override;

    void SendDeviceLanguage();
    void SendKillBossTime(int bossLv);
    void SendNinjaUnlockInfo(int ninjaLv);
    // 0 an AdMob video paid through the video flow, 1 a second-network video paid in the book.
    void SendAdsRewardCount(int type);

    // gamePlayTime plus the whole seconds of time.
    int PlaySecondsSoFar() const;
    // Adds the running play time to the saved one now.
    void SavePlayTime();
    // The English name of a language code ("ko" -> "Korean"); the code itself when unknown.
    static std::string LanguageName(const std::string& code);

private:
    bool started = false;
};
