#include "app/CommandLine.h"

#include <charconv>
#include <iostream>
#include <string>
#include <string_view>

#include "app/Boot.h"
#include "app/Monkey.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "app/SaveCheck.h"

namespace app {

namespace {

const char* kHelp =
    "Shadow Riser: ninjas, seeds and fusion.\n"
    "\n"
    "usage: shadow-riser [options]\n"
    "       shadow-riser --headless --script FILE [options]\n"
    "       shadow-riser --check-save [--data-dir DIR]\n"
    "       shadow-riser --headless --bot HOURS [--bot-csv FILE] [options]\n"
    "       shadow-riser --headless --monkey HOURS --seed N [--monkey-rate EVENTS_PER_S] [options]\n"
    "       shadow-riser --headless --monkey-shrink SCRIPT [--seed N] [options]\n"
    "\n"
    "options:\n"
    "  --headless          run without a window (offscreen renderer, silent audio); needs --script\n"
    "  --script FILE       commands for the headless runner, one a line (see README); without\n"
    "                      --headless the window plays them at its own pace (real time)\n"
    "  --bot HOURS         the balance bot plays the game scene for HOURS simulated hours (headless)\n"
    "  --bot-csv FILE      the bot's row per simulated minute (docs/balance.md reads them)\n"
    "  --bot-wall MINUTES  a wall (one boss failed 3 times in a row) this long ends the bot (default 120, 0 never)\n"
    "  --monkey HOURS      random play for HOURS game hours with the invariants checked every frame (headless)\n"
    "  --monkey-rate R     the monkey's events per second, 1 to 20 (default: mixed, changing every minute)\n"
    "  --monkey-out DIR    where the monkey writes its script and, when an invariant breaks, the state\n"
    "                      document (default monkey-out; its data folder is DIR/data-SEED unless --data-dir)\n"
    "  --monkey-check      with --script: the monkey's invariants after every frame (exit 4 when one breaks)\n"
    "  --monkey-known      go on past the faults already filed (src/app/MonkeyKnownFaults.cpp), naming each once\n"
    "  --monkey-shrink F   cut the monkey script F down to the fewest events that still break the same\n"
    "                      invariant; writes F.shrunk.txt\n"
    "  --data-dir DIR      folder for saves, logs and downloads (default $XDG_DATA_HOME/shadow-riser)\n"
    "  --assets DIR        use DIR instead of the packaged data folder (tables, pictures, fonts)\n"
    "  --seed N            seed of the random generator (headless runs repeat exactly with it)\n"
    "  --lang CODE         the device language the game sees: ko en fr es de ru ja ar vi zh (Chinese),\n"
    "                      zh-Hans (simplified), zh-Hant (traditional)\n"
    "  --scene N           open scene N first (0 the start-up, the default; 1 the game; 9 the widget sample)\n"
    "  --banner-url URL    the banner configuration (banner.txt) address; also $SR_BANNER_URL\n"
    "  --terms-url URL     the terms page; also $SR_TERMS_URL\n"
    "  --privacy-url URL   the privacy policy page; also $SR_PRIVACY_URL\n"
    "  --store-url URL     the store page, {id} for the product; also $SR_STORE_URL\n"
    "  --sample            open the widget sample (same as --scene 9)\n"
    "  --cloud-dir DIR     keep cloud saves (slot files) in DIR, e.g. a synced folder (default cloud/ in the data dir)\n"
    "  --cheats            show the developer cheat entry\n"
    "  --step S            seconds per frame of a headless run (default 0.0166667)\n"
    "  --size WxH          window size in pixels (default 540x960)\n"
    "  --fullscreen        start in full screen (F11 toggles)\n"
    "  --software          draw without the GPU\n"
    "  --check-save        read every saved key of the data folder with the game's readers, print them\n"
    "                      as JSON and exit: 0 all read, 1 the store does not open, 4 a damaged key\n"
    "  --time-first-frame  print the monotonic clock (ns) once the game scene's first frame is on the\n"
    "                      screen, then quit (the window start-up benchmark)\n"
    "  --help              this text\n"
    "\n"
    "exit codes: 0 done, 1 could not start, 2 bad command line or script line, 3 a script command failed,\n"
    "            4 the bot or the monkey found a broken invariant, 5 the bot hit a wall longer than --bot-wall\n";

bool ParseNumber(std::string_view s, long long lo, long long hi, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
}

constexpr std::string_view kLanguages[] = {"ko", "en", "fr", "es", "de", "ru", "ja", "ar", "vi", "zh", "zh-Hans", "zh-Hant"};

bool IsLanguage(std::string_view code) {
    for (std::string_view l : kLanguages)
        if (code == l) return true;
    return false;
}

int Usage(const std::string& message) {
    std::cerr << "shadow-riser: " << message << "\n(try --help)\n";
    return 2;
}

}  // namespace

int Main(int argc, char** argv) {
    Options o;
    o.args.assign(argv, argv + argc);
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        // The next argument as a whole decimal number (nothing left over).
        auto number = [&](double& out) {
            if (!value(v)) return false;
            try {
                size_t used = 0;
                out = std::stod(v, &used);
                return used == v.size();
            } catch (...) {
                return false;
            }
        };
        if (a == "--help" || a == "-h") {
            std::cout << kHelp;
            return 0;
        } else if (a == "--check-save") {
            o.checkSave = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--time-first-frame") {
            o.timeFirstFrame = true;
        } else if (a == "--script") {
            if (!value(o.script)) return Usage("--script needs a file");
        } else if (a == "--bot" || a == "--bot-wall") {
            double d = 0;
            if (!number(d)) return Usage(std::string(a) + " needs a number");
            if (a == "--bot") {
                if (!(d > 0 && d <= 1000)) return Usage("--bot takes simulated hours above 0, at most 1000");
                o.botHours = d;
            } else {
                if (!(d >= 0 && d <= 100000)) return Usage("--bot-wall takes minutes, 0 or more");
                o.botWallMinutes = d;
            }
        } else if (a == "--monkey" || a == "--monkey-rate") {
            double d = 0;
            if (!number(d)) return Usage(std::string(a) + " needs a number");
            if (a == "--monkey") {
                if (!(d > 0 && d <= 1000)) return Usage("--monkey takes game hours above 0, at most 1000");
                o.monkeyHours = d;
            } else {
                if (!(d >= 0.1 && d <= 20)) return Usage("--monkey-rate takes events per second from 0.1 to 20");
                o.monkeyRate = d;
            }
        } else if (a == "--monkey-out") {
            if (!value(o.monkeyOut) || o.monkeyOut.empty()) return Usage("--monkey-out needs a folder");
        } else if (a == "--monkey-shrink") {
            if (!value(o.monkeyShrink) || o.monkeyShrink.empty()) return Usage("--monkey-shrink needs a script");
        } else if (a == "--monkey-check") {
            o.monkeyCheck = true;
        } else if (a == "--monkey-known") {
            o.monkeyKnown = true;
        } else if (a == "--resume") {
            if (!value(o.resume)) return Usage("--resume needs a file");
        } else if (a == "--bot-csv") {
            if (!value(o.botCsv) || o.botCsv.empty()) return Usage("--bot-csv needs a file");
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return Usage("--data-dir needs a folder");
        } else if (a == "--assets") {
            if (!value(o.assets)) return Usage("--assets needs a folder");
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, 0, 4294967295LL, n)) return Usage("--seed needs a number from 0 to 4294967295");
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--lang") {
            if (!value(o.lang) || !IsLanguage(o.lang))
                return Usage("--lang takes ko, en, fr, es, de, ru, ja, ar, vi, zh, zh-Hans or zh-Hant");
        } else if (a == "--banner-url") {
            if (!value(o.bannerUrl)) return Usage("--banner-url needs an address");
        } else if (a == "--terms-url") {
            if (!value(o.termsUrl)) return Usage("--terms-url needs an address");
        } else if (a == "--privacy-url") {
            if (!value(o.privacyUrl)) return Usage("--privacy-url needs an address");
        } else if (a == "--store-url") {
            if (!value(o.storeUrl)) return Usage("--store-url needs an address");
        } else if (a == "--scene") {
            if (!value(v) || !ParseNumber(v, 0, 9, n)) return Usage("--scene takes a scene number from 0 to 9");
            o.scene = static_cast<int>(n);
        } else if (a == "--cloud-dir") {
            if (!value(o.cloudDir) || o.cloudDir.empty()) return Usage("--cloud-dir needs a folder");
        } else if (a == "--cheats") {
            o.cheats = true;
        } else if (a == "--sample") {
            o.scene = 9;
        } else if (a == "--step") {
            if (!value(v)) return Usage("--step needs seconds");
            try {
                o.step = std::stof(v);
            } catch (...) {
                return Usage("--step needs seconds");
            }
            if (!(o.step > 0 && o.step <= 1)) return Usage("--step takes seconds above 0, at most 1");
        } else if (a == "--size") {
            if (!value(v)) return Usage("--size needs WxH");
            auto x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(std::string_view(v).substr(0, x), 100, 10000, w) ||
                !ParseNumber(std::string_view(v).substr(x + 1), 100, 10000, h))
                return Usage("--size takes WxH, e.g. 540x960");
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--software") {
            o.software = true;
        } else {
            return Usage("unknown option " + std::string(a));
        }
    }
    if (o.checkSave) return CheckSave(o);
    if (o.botHours && !o.headless) return Usage("--bot works with --headless");
    if (o.botHours && !o.script.empty()) return Usage("--bot and --script are two kinds of run; choose one");
    if ((o.monkeyHours || !o.monkeyShrink.empty()) && !o.headless) return Usage("--monkey works with --headless");
    if (o.monkeyHours && !o.seed) return Usage("--monkey needs --seed N (the same seed gives the same run)");
    if (o.monkeyHours && (o.botHours || !o.script.empty())) return Usage("--monkey is a kind of run of its own");
    if (o.headless && o.monkeyHours) return RunMonkey(o);
    if (o.headless && !o.monkeyShrink.empty()) return ShrinkMonkeyScript(o);
    if (o.headless && o.botHours) return RunBot(o);
    if (o.headless) {
        if (o.script.empty()) return Usage("--headless needs --script FILE or --bot HOURS");
        return RunHeadless(o);
    }
    // A scripted window: the same runner, the window's pacing keeping it to real time.
    if (!o.script.empty()) return RunHeadless(o);
    if (!Boot(o)) return 1;
    int code = RunWindow();
    Shutdown();
    return code;
}

}  // namespace app
