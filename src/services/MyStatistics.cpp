/*
 * Turns frame time and the wall clock into the numbers the analytics events carry. Start loads the
 * stored play total once, Update gathers running seconds on top of it, and SavePlayTime folds
 * those into the total and stores it. Methods that need the total call Start themselves, since a
 * pause or an event may come before the first frame. Most events go out through Send.
 */
#include "services/MyStatistics.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "engine/platform/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "save/GameConfig.h"
#include "save/PlayStats.h"
#include "services/Analytics.h"

namespace {

int Now2000() {
    // A clock set before 2000 gives 0, and one past the int range stays at INT32_MAX, so
    // subtracting two of these values cannot overflow.
    return static_cast<int>(std::clamp<int64_t>(engine::WallClock::SecondsSince2000(), 0, INT32_MAX));
}

// One event to both services: the custom event's map and Firebase's list hold the same values.
void Send(const std::string& name, const std::vector<analytics::Parameter>& params) {
    std::map<std::string, analytics::Value> map;
    for (const auto& p : params) map[p.name] = p.value;
    analytics::SendCustomEvent(name, map);
    analytics::LogEvent(name, params);
}

}  // namespace

// Only an exact match counts: "en" gives "English", while "en-US" comes back as "en-US".
std::string MyStatistics::LanguageName(const std::string& code) {
    static const std::pair<const char*, const char*> names[] = {
        {"ko", "Korean"},  {"en", "English"},   {"ja", "Japanese"},   {"zh", "Chinese"},    {"de", "German"},
        {"fr", "French"},  {"es", "Spanish"},   {"pt", "Portuguese"}, {"ru", "Russian"},    {"it", "Italian"},
        {"vi", "Vietnamese"}, {"th", "Thai"},   {"id", "Indonesian"}, {"ar", "Arabic"},     {"tr", "Turkish"},
        {"nl", "Dutch"},   {"pl", "Polish"},    {"sv", "Swedish"},    {"hi", "Hindi"},      {"uk", "Ukrainian"}};
    for (const auto& [c, n] : names)
        if (code == c) return n;
    return code;
}

void MyStatistics::Start() {
    if (started) return;
    started = true;
    GameConfig* config = GameConfig::instance();
    firstRunTime = Now2000();
    gameFirstTime = config->GetFirstGameTime();
    // Zero stands for no stored first start. firstRun then stays true for the whole run, so every
    // pause of this run uses the first-run event name.
    if (gameFirstTime == 0) {
        firstRun = true;
        SendDeviceLanguage();
        config->SaveFirstGameTime();
        gameFirstTime = Now2000();
    }
    gamePlayTime = config->GetPlayTime();
    engine::Log::Info("gamePlayTime " + std::to_string(gamePlayTime));
}

void MyStatistics::Update() { time += engine::Time::deltaTime() * engine::Time::timeScale(); }

void MyStatistics::OnApplicationPause(bool paused) {
    if (!paused) return;
    Start();
    // Wall-clock seconds since this run's Start, not play time: a stopped game still counts here.
    Send(firstRun ? "FirstGameFinishTime" : "FirstGameFinishTime2", {{"Time", Now2000() - firstRunTime}});
    SavePlayTime();
}

void MyStatistics::OnApplicationQuit() {
    // A run that never reached its first frame has no play time of its own to add.
    if (started) SavePlayTime();
}

void MyStatistics::SavePlayTime() {
    // Without the stored total loaded first, the save below would replace it with this run's
    // seconds alone.
    Start();
    // Summed in 64 bits and capped at INT32_MAX. A total of 100 with 12.7 running seconds is saved
    // as 112; the reset of time drops the 0.7.
    const int64_t total = int64_t{gamePlayTime} + static_cast<int64_t>(time);
    gamePlayTime = static_cast<int>(std::min<int64_t>(total, INT32_MAX));
    time = 0;
    GameConfig::instance()->SavePlayTime(gamePlayTime);
    engine::Log::Info("gamePlayTime " + std::to_string(gamePlayTime));
}

int MyStatistics::PlaySecondsSoFar() const {
    return static_cast<int>(std::min<int64_t>(int64_t{gamePlayTime} + static_cast<int64_t>(time), INT32_MAX));
}

// Does not use Send because the two values differ: the custom event carries the code, such as
// "ko", and LogEvent the name, "Korean".
void MyStatistics::SendDeviceLanguage() {
    const std::string code = engine::Device::SystemLanguage();
    analytics::SendCustomEvent("DeviceLanguage", {{"Language", code}});
    analytics::LogEvent("DeviceLanguage", {{"Language", LanguageName(code)}});
}

void MyStatistics::SendKillBossTime(int bossLv) {
    Start();
    Send("KillBossTime", {{"BossLevel", bossLv},
                          {"Time", PlaySecondsSoFar()},
                          {"MaxNinjaLevel", GameConfig::instance()->GetMaxNinjaLv()}});
}

void MyStatistics::SendNinjaUnlockInfo(int ninjaLv) {
    Start();
    // Read once, so the event and the log line show the same number.
    const int seconds = PlaySecondsSoFar();
    Send("NinjaUnlockTime", {{"NinjaLv", ninjaLv}, {"Time", seconds}});
    engine::Log::Info("SendNinjaUnlockInfo " + std::to_string(seconds));
}

void MyStatistics::SendAdsRewardCount(int type) {
    PlayStats::Add(PlayStats::Videos, 1);
    Send("AdsRewardCount", {{"AdsType", type}});
}
