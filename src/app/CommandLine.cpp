/*
 * Turns the command line into an Options value and starts the one kind of run it asks for. Main
 * copies argv into Options::args, ReadFlags walks those strings and fills the other fields, and
 * ReadNumber holds each numeric value to a NumberRule from the table below. Errors travel back as
 * text, and Main hands them to Usage, which prints them and supplies the exit code. Only after the
 * combinations of flags have been checked does Main choose between the save check, the monkey, the
 * bot, a script and the window. The plain window run is the only one whose Boot and Shutdown are
 * called from here.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Boot.h"
#include "app/Monkey.h"
#include "engine/core/FloatText.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "app/SaveCheck.h"
#include "engine/render/Texture.h"

namespace app {

namespace {

// Adjacent literals join into one string, which --help prints whole. Nothing ties this text to
// ReadFlags or to the rules, so a new flag, range or language has to be written here by hand too.
const char* kHelp =
    "Shadow Riser: ninjas, seeds and fusion.\n"
    "\n"
    "usage: shadow-riser [options]\n"
    "       shadow-riser --headless --script FILE [options]\n"
    "       shadow-riser --check-save [--data-dir DIR]\n"
    "       shadow-riser --headless --bot HOURS [--bot-profile KIND] [--bot-events FILE] [--bot-csv FILE] [options]\n"
    "       shadow-riser --headless --monkey HOURS --seed N [--monkey-rate EVENTS_PER_S] [options]\n"
    "       shadow-riser --headless --monkey-shrink SCRIPT [--seed N] [options]\n"
    "\n"
    "options:\n"
    "  --headless          run without a window (offscreen renderer, silent audio); needs --script\n"
    "  --script FILE       commands for the headless runner, one a line (see README); without\n"
    "                      --headless the window plays them at its own pace (real time)\n"
    "  --bot HOURS         the balance bot plays the game scene for HOURS simulated hours (headless)\n"
    "  --bot-csv FILE      the bot's row per simulated minute\n"
    "  --bot-rise FILE     the bot rises again when it is worth it, and writes a row per run to FILE\n"
    "  --bot-events FILE   the bot's events, a JSON line each at its game time (docs/balance.md reads them)\n"
    "  --bot-profile KIND  the kind of player: casual (a look every 20 s, no videos, no skills), engaged\n"
    "                      (a look every 5 s, skills on a failing boss, one video in three, the shop) or\n"
    "                      max (four looks a second, every video; the default)\n"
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

// The accepted codes are also spelled out in the --lang error and in kHelp; a new one belongs in
// all three places.
constexpr std::string_view kLanguages[] = {"ko", "en", "fr", "es", "de", "ru", "ja", "ar", "vi", "zh", "zh-Hans", "zh-Hant"};

// The match is exact and case-sensitive: "zh-Hans" passes, "zh-hans" and "EN" do not.
bool IsLanguage(std::string_view code) {
    for (std::string_view l : kLanguages)
        if (code == l) return true;
    return false;
}

// Errors go to stderr, while the help text goes to stdout. The returned 2 is the exit code for a
// bad command line, so Main can return this call directly.
int Usage(const std::string& message) {
    std::cerr << "shadow-riser: " << message << "\n(try --help)\n";
    return 2;
}

// The numeric flags: each value must lie in its range (and be whole where it counts things).
const NumberRule kBotHours{0, 1000, true, false, "simulated hours above 0, at most 1000"};
// The lower bound is included here because 0 has a meaning of its own: no wall ends the bot.
const NumberRule kBotWall{0, 100000, false, false, "minutes from 0 to 100000"};
// Zero is refused, so hours that were accepted are never 0 when Main tests whether a monkey run
// was asked for.
const NumberRule kMonkeyHours{0, 1000, true, false, "game hours above 0, at most 1000"};
const NumberRule kMonkeyRate{0.1, 20, false, false, "events per second from 0.1 to 20"};
// The upper bound is 2^32 - 1, the largest uint32_t. A double holds every whole number up to it
// exactly, so the cast in ReadFlags loses nothing.
const NumberRule kSeed{0, 4294967295.0, false, true, "a whole number from 0 to 4294967295"};
// The range only limits the number; Boot checks that a scene is registered under it. The upper
// end, 9, is the scene that --sample opens.
const NumberRule kScene{0, 9, false, true, "a scene number from 0 to 9"};
// Zero is excluded because a frame of no length would never move the game's time on.
const NumberRule kStep{0, 1, true, false, "seconds above 0, at most 1"};
// One rule serves both halves of WxH; ReadFlags applies it to the width and the height separately.
const NumberRule kSize{100, 10000, false, true, "WxH, each from 100 to 10000, e.g. 540x960"};

}  // namespace

// Returns "" on success and writes `out` only then, so a refused value leaves the caller's number
// as it was. Text that is no number and a number outside the rule get different endings: for
// --scene, "abc" gives `"abc" is not a number`, while 2.5 gives "--scene takes a scene number from
// 0 to 9; 2.5 is not".
std::string ReadNumber(std::string_view flag, std::string_view text, const NumberRule& rule, double& out) {
    const std::string wanted = std::string(flag) + " takes " + rule.range;
    double value = 0;
    // from_chars's rules take no spaces, no '+' and no hexadecimal: the whole text must be the number.
    const auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), value);
    // Comparing `end` with the end of the text catches trailing characters: "5x" parses as 5 but
    // stops before the x. The isfinite test turns away infinities and NaN, which a floating-point
    // parser can accept as words.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return wanted + "; \"" + std::string(text) + "\" is not a number";
    // Only the lower bound can be exclusive. For kBotHours 0 fails and 1000 passes; for kBotWall 0
    // passes.
    const bool inRange = (rule.aboveLo ? value > rule.lo : value >= rule.lo) && value <= rule.hi;
    // A whole number equals its own floor; 2.5 does not, as its floor is 2.
    if (!inRange || (rule.whole && value != std::floor(value)))
        return wanted + "; " + std::string(text) + " is not";
    out = value;
    return "";
}

// Reading stops at the first error, and flags before it have already been written to `o`, so `o`
// is fit for use only when the returned error is empty. When a flag is repeated, the later value
// replaces the earlier one. Combinations of flags are not judged here but in Main.
FlagsRead ReadFlags(const std::vector<std::string>& args, Options& o) {
    FlagsRead read;
    const size_t argc = args.size();
    // Starts at 1 because args[0] is the program's name.
    for (size_t i = 1; i < argc; ++i) {
        std::string_view a = args[i];
        // Moves `i` on to the value, and the loop's own ++i then steps past it. The next argument
        // is taken whatever it looks like, even if it starts with dashes. At the end of the list
        // it returns false and leaves `out` unchanged.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = args[++i];
            return true;
        };
        // Stores the message and returns a copy of the result, so a branch can report and leave in
        // one statement.
        auto fail = [&](std::string message) {
            read.error = std::move(message);
            return read;
        };
        // Both are new for each argument: `number` leaves the text in `v` and the parsed value in
        // `d`, which the branch then casts to its field's type.
        std::string v;
        double d = 0;
        // The next argument as a number by the rule; false (with the error kept) when it is none.
        auto number = [&](const NumberRule& rule) {
            // A missing value has its own message: a final "--seed" gives "--seed needs a value: a
            // whole number from 0 to 4294967295".
            if (!value(v)) {
                read.error = std::string(a) + " needs a value: " + rule.range;
                return false;
            }
            read.error = ReadNumber(a, v, rule, d);
            return read.error.empty();
        };
        // Returns at once, so later arguments are not looked at. A bad flag before --help is still
        // reported as an error, because it ends the reading first.
        if (a == "--help" || a == "-h") {
            read.help = true;
            return read;
        } else if (a == "--check-save") {
            o.checkSave = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--time-first-frame") {
            o.timeFirstFrame = true;
        } else if (a == "--script") {
            // An empty value is accepted and counts as no script, since Main tests script.empty().
            if (!value(o.script)) return fail("--script needs a file");
        } else if (a == "--bot") {
            // `number` has already put the message in `read`, so the numeric branches return it as
            // it is.
            if (!number(kBotHours)) return read;
            o.botHours = d;
        } else if (a == "--bot-wall") {
            if (!number(kBotWall)) return read;
            o.botWallMinutes = d;
        } else if (a == "--monkey") {
            if (!number(kMonkeyHours)) return read;
            o.monkeyHours = d;
        } else if (a == "--monkey-rate") {
            if (!number(kMonkeyRate)) return read;
            o.monkeyRate = d;
        } else if (a == "--monkey-out") {
            // An argument can be present and still empty, as with "" in a shell, so the emptiness
            // test is needed besides the missing-value test.
            if (!value(o.monkeyOut) || o.monkeyOut.empty()) return fail("--monkey-out needs a folder");
        } else if (a == "--monkey-shrink") {
            if (!value(o.monkeyShrink) || o.monkeyShrink.empty()) return fail("--monkey-shrink needs a script");
        } else if (a == "--monkey-check") {
            o.monkeyCheck = true;
        } else if (a == "--monkey-known") {
            o.monkeyKnown = true;
        } else if (a == "--resume") {
            if (!value(o.resume)) return fail("--resume needs a file");
        } else if (a == "--bot-events") {
            if (!value(o.botEvents) || o.botEvents.empty()) return fail("--bot-events needs a file");
        } else if (a == "--bot-profile") {
            // The text is stored before it is compared, so a refused profile stays in `o`; Main
            // does not go on to a run after an error.
            if (!value(o.botProfile) || (o.botProfile != "casual" && o.botProfile != "engaged" && o.botProfile != "max"))
                return fail("--bot-profile takes casual, engaged or max");
        } else if (a == "--bot-csv") {
            if (!value(o.botCsv) || o.botCsv.empty()) return fail("--bot-csv needs a file");
        } else if (a == "--bot-rise") {
            if (!value(o.botRiseCsv) || o.botRiseCsv.empty()) return fail("--bot-rise needs a file");
        } else if (a == "--data-dir") {
            // An empty value leaves the default folder in place, because Boot sets the path only
            // when this is not empty.
            if (!value(o.dataDir)) return fail("--data-dir needs a folder");
        } else if (a == "--assets") {
            if (!value(o.assets)) return fail("--assets needs a folder");
        } else if (a == "--seed") {
            if (!number(kSeed)) return read;
            // Seed 0 counts as given: the field is an optional, which Main tests for --monkey and
            // Boot replaces with the clock when it is unset.
            o.seed = static_cast<uint32_t>(d);
        } else if (a == "--lang") {
            // The language is looked up only if a value was there, because || stops at the first
            // true side.
            if (!value(o.lang) || !IsLanguage(o.lang))
                return fail("--lang takes ko, en, fr, es, de, ru, ja, ar, vi, zh, zh-Hans or zh-Hant");
        } else if (a == "--banner-url") {
            if (!value(o.bannerUrl)) return fail("--banner-url needs an address");
        } else if (a == "--terms-url") {
            if (!value(o.termsUrl)) return fail("--terms-url needs an address");
        } else if (a == "--privacy-url") {
            if (!value(o.privacyUrl)) return fail("--privacy-url needs an address");
        } else if (a == "--store-url") {
            if (!value(o.storeUrl)) return fail("--store-url needs an address");
        } else if (a == "--scene") {
            if (!number(kScene)) return read;
            // Scene 0 is a real choice, distinct from no choice, for which RunWindow falls back to
            // content::FirstScene().
            o.scene = static_cast<int>(d);
        } else if (a == "--cloud-dir") {
            if (!value(o.cloudDir) || o.cloudDir.empty()) return fail("--cloud-dir needs a folder");
        } else if (a == "--cheats") {
            o.cheats = true;
        } else if (a == "--sample") {
            // Writes the same field as --scene, so whichever of the two comes later on the command
            // line decides.
            o.scene = 9;
        } else if (a == "--step") {
            if (!number(kStep)) return read;
            o.step = static_cast<float>(d);
        } else if (a == "--size") {
            if (!value(v)) return fail("--size needs a value: " + std::string(kSize.range));
            // Splits at the first lower-case x: "540x960" gives "540" and "960". In "540x960x2"
            // the second half is "960x2", which ReadNumber refuses for its trailing text.
            const auto x = v.find('x');
            if (x == std::string::npos) return fail("--size takes " + std::string(kSize.range) + "; " + v + " is not");
            double w = 0, h = 0;
            read.error = ReadNumber(a, std::string_view(v).substr(0, x), kSize, w);
            // The height is read only if the width was good; otherwise an empty result here would
            // wipe out the width's error.
            if (read.error.empty()) read.error = ReadNumber(a, std::string_view(v).substr(x + 1), kSize, h);
            if (!read.error.empty()) return read;
            // Both sizes are stored only after both halves have passed, so a bad height never
            // leaves a new width beside the old height.
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--software") {
            o.software = true;
        } else {
            // There are no positional arguments, so a bare word such as a file name without its
            // flag ends here as well.
            return fail("unknown option " + std::string(a));
        }
    }
    return read;
}

int Main(int argc, char** argv) {
    Options o;
    // The program's name is kept as args[0]. ReadFlags gets this vector and `o` together and holds
    // views into its strings, so it must not change o.args while it reads.
    o.args.assign(argv, argv + argc);
    const FlagsRead read = ReadFlags(o.args, o);
    if (read.help) {
        std::cout << kHelp;
        return 0;
    }
    if (!read.error.empty()) return Usage(read.error);
    // Comes before the checks on combinations, so flags for other kinds of run are ignored beside
    // --check-save.
    if (o.checkSave) return CheckSave(o);
    if (o.botHours && !o.headless) return Usage("--bot works with --headless");
    if (!o.botRiseCsv.empty() && !o.botHours) return Usage("--bot-rise works with --bot HOURS");
    if (o.botHours && !o.script.empty()) return Usage("--bot and --script are two kinds of run; choose one");
    if ((o.monkeyHours || !o.monkeyShrink.empty()) && !o.headless) return Usage("--monkey works with --headless");
    // Only --monkey insists on a seed; --monkey-shrink runs without one.
    if (o.monkeyHours && !o.seed) return Usage("--monkey needs --seed N (the same seed gives the same run)");
    if (o.monkeyHours && (o.botHours || !o.script.empty())) return Usage("--monkey is a kind of run of its own");
    // From here the order decides which run wins where the checks above let two through: --monkey
    // goes before --monkey-shrink, and --monkey-shrink before --bot. The script runner comes last,
    // once no other headless run was asked for.
    if (o.headless && o.monkeyHours) return RunMonkey(o);
    if (o.headless && !o.monkeyShrink.empty()) return ShrinkMonkeyScript(o);
    if (o.headless && o.botHours) return RunBot(o);
    if (o.headless) {
        if (o.script.empty()) return Usage("--headless needs --script FILE or --bot HOURS");
        return RunHeadless(o);
    }
    // A window keeps its rasterised pictures for the next start.
    engine::Texture::UseDiskCache(true);
    // A scripted window: the same runner, the window's pacing keeping it to real time.
    if (!o.script.empty()) return RunHeadless(o);
    // Exit code 1 means that the game could not start; Boot has logged the reason by then.
    if (!Boot(o)) return 1;
    // The code is kept in a variable because Shutdown has to wait until the window loop, which
    // uses the engine's subsystems, has ended.
    int code = RunWindow();
    Shutdown();
    return code;
}

}  // namespace app
