// Files of the data folder that are not regular files: a named pipe at the messaging token, the
// game-service profile, the events file, a cloud slot, an inbox message or a backup never holds
// the game. Each reader skips it with a log line and goes on as if the file were unusable.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "save/SaveBackup.h"
#include "services/Analytics.h"
#include "services/DesktopGameService.h"
#include "services/PushMessages.h"
#include "support/GameTest.h"
#include "support/NeverBlocks.h"

using testing_support::GameTest;

namespace {

class OutsideFilesTest : public GameTest {
protected:
    void TearDown() override {
        messaging::Subscribe({});
        gpgs::DesktopGameService::SetSlotFolder("");
        analytics::ResetForTests();
        GameTest::TearDown();
    }
};

}  // namespace

TEST_F(OutsideFilesTest, APipeAtAnyFileTheServicesReadIsSkippedAndNeverBlocks) {
    struct Case {
        const char* file;  // under the persistent folder
        std::function<void()> read;
        std::function<void()> check;  // what the reader did instead
    };
    std::string token;
    gpgs::DesktopGameService service;
    const std::vector<Case> cases = {
        {"messaging-token",
         [&] {
             messaging::Subscribe({[&](const std::string& t) { token = t; }, nullptr});
             messaging::Pump();
         },
         [&] { EXPECT_EQ(token.size(), 64u) << "a new token is made"; }},
        {"gameservice/profile.json", [&] { service.Activate(); },
         [&] { EXPECT_FALSE(service.IsAuthenticated()) << "signed out, as with no profile"; }},
        {"analytics.jsonl",
         [] {
             analytics::LogEvent("KillBossTime", {{"BossLevel", 2}});
             analytics::SendCustomEvent("KillBossTime", {{"BossLevel", 2}});
         },
         [] {}},
        {"cloud/ShadowRiserSave_1.json", [&] { (void)service.ListSlots(); },
         [&] { EXPECT_TRUE(service.ListSlots().empty()); }},
        {"inbox/1.json", [] { messaging::Pump(); }, [] {}},
        {"backups/backup-1000000000.json",
         [] { EXPECT_FALSE(SaveBackup::ReadFile(SaveBackup::Folder() + "/backup-1000000000.json")); }, [] {}},
    };
    for (const Case& c : cases) {
        const std::filesystem::path pipe = dir / c.file;
        testing_support::MakePipe(pipe);
        ExpectErrorLine(pipe.string());  // skipped, and said so
        EXPECT_TRUE(testing_support::ReturnsWithoutBlocking({pipe}, c.read)) << c.file << " blocked";
        c.check();
    }
}
