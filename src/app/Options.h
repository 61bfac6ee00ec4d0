// Flags of the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool checkSave = false;        // --check-save: read the store of --data-dir and report, no game
    std::string script;            // --script FILE (headless)
    std::string dataDir;           // --data-dir DIR: the persistent folder
    std::string assets;            // --assets DIR: replaces the packaged data folder
    std::optional<uint32_t> seed;  // --seed N
    std::string lang;              // --lang CODE: one of the eleven device languages
    std::string bannerUrl;         // --banner-url URL: the banner configuration address
    std::string termsUrl;          // --terms-url URL
    std::string privacyUrl;        // --privacy-url URL
    std::string storeUrl;          // --store-url URL: the store page, "{id}" for the product
    std::optional<int> scene;      // --scene N: open this scene first
    std::string cloudDir;          // --cloud-dir DIR: the saved-game slot folder
    bool cheats = false;           // --cheats: the developer cheat entry is shown
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    bool software = false;         // --software: no GPU renderer
    float step = 1.0f / 60.0f;     // fixed step of headless runs
    std::optional<double> botHours;  // --bot HOURS: the balance bot plays this long (headless)
    std::string botCsv;            // --bot-csv FILE: its row per simulated minute
    double botWallMinutes = 120;   // --bot-wall MINUTES: a wall this long ends the bot's run (0 never)
};

}  // namespace app
