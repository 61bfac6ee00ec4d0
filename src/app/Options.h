// Flags of the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::string script;            // --script FILE (headless)
    std::string dataDir;           // --data-dir DIR: the persistent folder
    std::string assets;            // --assets DIR: replaces the packaged data folder
    std::optional<uint32_t> seed;  // --seed N
    std::string lang;              // --lang ko|en
    std::optional<int> scene;      // --scene N: open this scene first
    std::string cloudDir;          // --cloud-dir DIR: the saved-game slot folder
    bool cheats = false;           // --cheats: the developer cheat entry is shown
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    bool software = false;         // --software: no GPU renderer
    float step = 1.0f / 60.0f;     // fixed step of headless runs
};

}  // namespace app
