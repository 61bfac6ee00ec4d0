// The command line's numeric flags: one strict reader, the whole text a number in the flag's range.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Options.h"

namespace {

// One set of arguments and what reading it must bring. An empty error marks a value that has to be
// accepted, and such a row must also fill in read, because the loop asserts that it is set. For a
// refused value read is not looked at, so those rows leave it out.
struct FlagCase {
    std::vector<std::string> args;
    std::string error;                                  // a part of the error; "" for a good value
    std::function<bool(const app::Options&)> read = {};  // what a good value set
};

// The rows sit on both sides of a range's edge: 4294967295 is the largest unsigned 32-bit number
// and is stored, one more is refused. The texts " 7", "+7", "0x10", "inf" and "nan" would pass the
// C library's own number parsers, so a reader that relies on those alone breaks these rows.
TEST(CommandLineTest, EveryNumericFlagTakesOnlyAWholeNumberTextInItsRange) {
    const FlagCase cases[] = {
        {{"--seed", "42"}, "", [](const app::Options& o) { return o.seed == 42u; }},
        {{"--seed", "4294967295"}, "", [](const app::Options& o) { return o.seed == 4294967295u; }},
        {{"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295; 4294967296 is not"},
        {{"--seed", "-1"}, "--seed takes a whole number"},
        {{"--seed", "1.5"}, "--seed takes a whole number"},
        {{"--seed", "12abc"}, "--seed takes a whole number from 0 to 4294967295; \"12abc\" is not a number"},
        {{"--seed", " 7"}, "\" 7\" is not a number"},
        {{"--seed", "+7"}, "\"+7\" is not a number"},
        {{"--seed", ""}, "\"\" is not a number"},
        {{"--seed"}, "--seed needs a value"},
        {{"--scene", "9"}, "", [](const app::Options& o) { return o.scene == 9; }},
        {{"--scene", "10"}, "--scene takes a scene number from 0 to 9; 10 is not"},
        {{"--bot", "2.5"}, "", [](const app::Options& o) { return o.botHours == 2.5; }},
        {{"--bot", "0"}, "--bot takes simulated hours above 0"},
        {{"--bot", "inf"}, "\"inf\" is not a number"},
        {{"--bot", "nan"}, "\"nan\" is not a number"},
        {{"--bot", "0x10"}, "\"0x10\" is not a number"},
        {{"--bot-wall", "0"}, "", [](const app::Options& o) { return o.botWallMinutes == 0; }},
        {{"--bot-wall", "-5"}, "--bot-wall takes minutes"},
        {{"--monkey", "1000"}, "", [](const app::Options& o) { return o.monkeyHours == 1000.0; }},
        {{"--monkey", "1000.5"}, "--monkey takes game hours"},
        {{"--monkey-rate", "0.1"}, "", [](const app::Options& o) { return o.monkeyRate == 0.1; }},
        {{"--monkey-rate", "0.05"}, "--monkey-rate takes events per second from 0.1 to 20; 0.05 is not"},
        {{"--step", "0.02"}, "", [](const app::Options& o) { return o.step == 0.02f; }},
        {{"--step", "0.02s"}, "--step takes seconds above 0, at most 1; \"0.02s\" is not a number"},
        {{"--step", "0"}, "--step takes seconds above 0"},
        {{"--size", "800x600"}, "", [](const app::Options& o) { return o.windowWidth == 800 && o.windowHeight == 600; }},
        {{"--size", "800"}, "--size takes WxH"},
        {{"--size", "80x600"}, "--size takes WxH, each from 100 to 10000, e.g. 540x960; 80 is not"},
        {{"--size", "800x600.5"}, "--size takes WxH"},
        {{"--size", "800x6o0"}, "\"6o0\" is not a number"},
    };
    for (const FlagCase& c : cases) {
        // Names the row in a failure; an empty argument shows only as a second space.
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        // Index 0 holds the program's name, as in argv, so the flags under test begin at index 1.
        std::vector<std::string> args = {"shadow-riser"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Fresh options for each row, so that a value set by an earlier row cannot pass for this
        // one's.
        app::Options o;
        const app::FlagsRead read = app::ReadFlags(args, o);
        EXPECT_FALSE(read.help);
        if (c.error.empty()) {
            EXPECT_EQ(read.error, "");
            // Stops before the call below, since calling an empty std::function throws.
            ASSERT_TRUE(c.read);
            EXPECT_TRUE(c.read(o)) << "the value read";
        } else {
            // Only a part of the message is looked for, so a row may give its start, its end or
            // the whole.
            EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
        }
    }
}

TEST(CommandLineTest, TheFirstBadFlagStopsTheReadingAndHelpStopsItToo) {
    app::Options o;
    const app::FlagsRead bad = app::ReadFlags({"shadow-riser", "--seed", "x", "--scene", "1"}, o);
    EXPECT_NE(bad.error.find("--seed"), std::string::npos);
    EXPECT_FALSE(o.scene) << "nothing after the bad flag is read";
    // The bad seed stands after the help flag: an empty error shows that reading ended before it.
    const app::FlagsRead help = app::ReadFlags({"shadow-riser", "--help", "--seed", "x"}, o);
    EXPECT_TRUE(help.help);
    EXPECT_EQ(help.error, "");
    // "--seeds" begins with a known flag's name, so a match by prefix would wrongly take it as a
    // seed.
    EXPECT_NE(app::ReadFlags({"shadow-riser", "--seeds", "1"}, o).error.find("unknown option --seeds"),
              std::string::npos);
}

}  // namespace
