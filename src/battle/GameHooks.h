// The platform services the battle calls: ads (the rewarded video and the banner), statistics and
// the game service's achievements. The scene binds them; an unbound call does nothing (a field
// without platform services, as the bare controller of the tests runs it).
#pragma once

#include <functional>

struct GameHooks {
    std::function<void()> initVideo;               // the video network, once the tables are applied
    std::function<bool()> isVideoReady;            // a rewarded video can be shown now
    std::function<void(bool)> showBanner;          // the banner ad on or off
    std::function<void(int level)> onBossKilled;   // a boss of `level` fell in time
    std::function<void(int level)> onNewNinja;     // a fusion reached a new highest ninja level

    // The hooks bound now.
    static const GameHooks& Get();
    static void Set(GameHooks hooks);

    // Each call runs the bound hook; unbound, nothing (and no video is ready).
    static void InitVideo();
    static bool IsVideoReady();
    static void ShowBanner(bool enable);
    static void BossKilled(int level);
    static void NewNinja(int level);
};
