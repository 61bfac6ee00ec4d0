// Script lines of the headless runner.
#include <gtest/gtest.h>

#include "app/Script.h"

using namespace app;

// The script has 16 lines, of which the comment line and the blank one give no command, so 14
// commands are left. They are checked by index, from 0 for pref-int to 13 for quit.
TEST(Script, ParsesEveryCommandWithItsArguments) {
    ScriptParse p = ParseScript(
        "# saved data first\n"
        "pref-int Gold 500\n"
        "pref-string Name Kim  #1\r\n"
        "wait 1.5\n"
        "frames 3   # trailing comment\n"
        "tap 540 300\n"
        "tap-object PopupUpgrade/OnClose\n"
        "drag-ninja 1 2\n"
        "key back\n"
        "clock -3600\n"
        "\n"
        "dump -\n"
        "at 12.5\n"
        "restart\n"
        "damage-export 17\n"
        "quit\n");
    ASSERT_TRUE(p.ok()) << p.error;
    // Stops on a wrong count, because the checks below index into the list.
    ASSERT_EQ(p.commands.size(), 14u);
    EXPECT_EQ(p.commands[0].kind, CommandKind::PrefInt);
    EXPECT_EQ(p.commands[0].key, "Gold");
    EXPECT_EQ(p.commands[0].number, 500);
    // The two spaces and the "#" belong to the value and only the carriage return is dropped,
    // whereas the "#" after "frames 3" starts a comment.
    EXPECT_EQ(p.commands[1].text, "Kim  #1") << "a pref-string value is the rest of its line";
    EXPECT_EQ(p.commands[2].number, 1.5);
    EXPECT_EQ(p.commands[3].number, 3);
    EXPECT_EQ(p.commands[3].line, 5);
    EXPECT_EQ(p.commands[4].x, 540);
    EXPECT_EQ(p.commands[5].text, "PopupUpgrade/OnClose");
    EXPECT_EQ(p.commands[6].id2, 2);
    EXPECT_EQ(p.commands[8].number, -3600);
    EXPECT_EQ(p.commands[9].text, "-");
    EXPECT_EQ(p.commands[10].kind, CommandKind::At);
    EXPECT_EQ(p.commands[10].number, 12.5);
    EXPECT_TRUE(AdvancesTime(CommandKind::At));
    EXPECT_EQ(p.commands[11].kind, CommandKind::Restart);
    EXPECT_EQ(p.commands[12].kind, CommandKind::DamageExport);
    EXPECT_EQ(p.commands[12].number, 17);
}

TEST(Script, MalformedLinesAreNamedAndNothingRuns) {
    struct Case {
        const char* script;
        int line;
        const char* fragment;
    };
    // Some rows are numbers that fit no type in use: 1e400 is beyond the largest double, and
    // 99999999999 is beyond 2147483647, the largest signed 32-bit value. Others have the right
    // form but a wrong value, such as a negative wait.
    const Case cases[] = {
        {"wait 1\nbogus\n", 2, "unknown command"},
        {"wait\n", 1, "wait takes 1"},
        {"wait -2\n", 1, "wait needs seconds"},
        {"wait 1e400\n", 1, "wait needs seconds"},
        {"frames 2.5\n", 1, "whole number"},
        {"tap 10\n", 1, "tap takes 2"},
        {"tap x y\n", 1, "coordinates"},
        {"pref-int Gold 99999999999\n", 1, "32-bit"},
        {"pref-string\n", 1, "pref-string takes 1 or more"},
        {"key home\n", 1, "'back'"},
        {"drag-ninja 1 0\n", 1, "ninja ids"},
        {"quit now\n", 1, "quit takes 0"},
        {"at -1\n", 1, "at needs seconds"},
        {"restart now\n", 1, "restart takes 0"},
        {"damage-export x\n", 1, "damage-export needs a whole number"},
    };
    for (const Case& c : cases) {
        ScriptParse p = ParseScript(c.script);
        EXPECT_FALSE(p.ok()) << c.script;
        EXPECT_EQ(p.errorLine, c.line) << c.script;
        EXPECT_NE(p.error.find(c.fragment), std::string::npos) << c.script << " -> " << p.error;
        // In the first row "wait 1" is good and comes before the bad line, yet it must not be
        // handed out either: a script is taken whole or not at all.
        EXPECT_TRUE(p.commands.empty());
    }
}
