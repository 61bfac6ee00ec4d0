#pragma once
// Headless runs keep to real time while an HTTP transfer is in flight, as a device would: a
// server's answer lands after as much game time as it took, and time limits in game time mean
// what they say. Call AfterFrame() once after every frame.

#include <chrono>

namespace app {

class HttpPacing {
public:
    // Sleeps until real time has caught up with the game time run since the transfer began.
    void AfterFrame();

private:
    bool pacing = false;
    std::chrono::steady_clock::time_point anchorReal;
    double anchorGame = 0;
};

}  // namespace app
