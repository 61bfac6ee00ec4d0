// Flags of the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool checkSave = false;        // --check-save: read the store of --data-dir and report, no game
    std::string script;            // --script FILE (headless, or played in the window)
    bool timeFirstFrame = false;   // --time-first-frame: print when the game scene is first shown, quit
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
    std::string botEvents;         // --bot-events FILE: a JSON line per event at its game time
    std::string botProfile = "max";  // --bot-profile casual|engaged|max: the kind of player
    std::string botRiseCsv;        // --bot-rise FILE: the bot rises again; a row per run
    double botWallMinutes = 120;   // --bot-wall MINUTES: a wall this long ends the bot's run (0 never)
    std::optional<double> monkeyHours;  // --monkey HOURS: random play this long (headless)
    double monkeyRate = 0;         // --monkey-rate EVENTS_PER_S (0: mixed, from 1 to 20)
    std::string monkeyOut;         // --monkey-out DIR: the failing run's script and state document
    std::string monkeyShrink;      // --monkey-shrink SCRIPT: cut a failing script down
    bool monkeyCheck = false;      // --monkey-check: a script run with the monkey's invariants
    bool monkeyKnown = false;      // --monkey-known: go on past the faults filed elsewhere
    std::string resume;            // --resume FILE: the hand-over of a restart (set by the game itself)
    std::vector<std::string> args; // the whole command line, for a restart
};

}  // namespace app
