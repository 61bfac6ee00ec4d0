// The save check the kill test reads each data folder with: it must tell a good store from a
// damaged key and from a store that could not be read, or the kill test could not fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/RunGame.h"

using testing_support::RunGame;
using testing_support::ScratchDir;

namespace {

struct Check {
    int exitCode = -1;
    nlohmann::json report;
};

Check CheckSave(const std::filesystem::path& dir) {
    const char* build = std::getenv("SR_BUILD_DIR");
    const std::string exe = std::string(build ? build : "build") + "/shadow-riser";
    const auto out = dir / "check.json";
    const std::string cmd = "SR_LOG_QUIET=1 " + exe + " --check-save --data-dir " + (dir / "data").string() + " > " +
                            out.string() + " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    Check c;
    c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    c.report = nlohmann::json::parse(std::ifstream(out), nullptr, false);
    return c;
}

}  // namespace

TEST(CheckSave, GoodDamagedAndUnreadableStores) {
    auto dir = ScratchDir("check-save");
    ASSERT_EQ(RunGame(dir, "pref-int Gold 120\npref-string Ninja 1:2:-3.5:0&\nframes 1\n").exitCode, 0);
    Check good = CheckSave(dir);
    EXPECT_EQ(good.exitCode, 0) << good.report.dump();
    EXPECT_EQ(good.report["prefs"]["Gold"], 120);
    EXPECT_EQ(good.report["prefs"]["Ninja"], "1:2:-3.5:0&");

    ASSERT_EQ(RunGame(dir, "pref-string Upgrade 1:x&\nframes 1\n").exitCode, 0);
    Check damaged = CheckSave(dir);
    EXPECT_EQ(damaged.exitCode, 4);
    EXPECT_NE(damaged.report["problems"].dump().find("Upgrade"), std::string::npos) << damaged.report.dump();
    EXPECT_EQ(damaged.report["prefs"]["Gold"], 120) << "the check changes nothing it reads";

    std::filesystem::remove(dir / "data" / "prefs.db-wal");
    std::ofstream(dir / "data" / "prefs.db", std::ios::trunc) << "not a store";
    Check unreadable = CheckSave(dir);
    EXPECT_EQ(unreadable.exitCode, 1) << unreadable.report.dump();
}
