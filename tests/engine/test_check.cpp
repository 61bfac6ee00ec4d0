// The two checks and the strict fixture: a programmer error stops a test binary, bad data logs
// and goes on, and a test fails on an error line it did not declare.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "support/EngineTest.h"

namespace {

using engine::Log;
using engine::LogLevel;

class CheckTest : public testing_support::EngineTest {};

// The value the call site goes on with after a failed assert, when asserts only log.
int Guarded(int* p) {
    if (!SR_ASSERT(p, "no number to read")) return -1;
    return *p;
}

TEST_F(CheckTest, AssertAbortsInTestBinariesAndLogsWithThePlaceElsewhere) {
    ASSERT_TRUE(engine::AssertsAbort());
    EXPECT_DEATH(Guarded(nullptr), "Assert failed at .*test_check.cpp:[0-9]+ \\(p\\): no number to read");
    int seven = 7;
    EXPECT_EQ(Guarded(&seven), 7);

    // With aborting off (a Release game) the line is logged and the call site's fallback runs.
    engine::SetAssertsAbort(false);
    engine::LogCapture capture;
    const int value = Guarded(nullptr);
    engine::SetAssertsAbort(true);
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "test_check.cpp"));
}

TEST_F(CheckTest, DeadHandleReachedThroughIsAnAssert) {
    engine::Handle<engine::GameObject> handle = engine::GameObject::Create("gone soon");
    EXPECT_EQ(handle->name(), "gone soon");
    engine::GameObject::DestroyImmediate(handle.get());
    EXPECT_FALSE(handle);
    EXPECT_DEATH((void)handle->name(), "handle to .*GameObject used while its object is gone");
    EXPECT_DEATH((void)engine::Handle<engine::GameObject>()->name(), "used while empty");
}

TEST_F(CheckTest, AnUnknownSceneNumberIsAnAssert) {
    engine::SceneManager::RegisterScene(1, [] { engine::GameObject::Create("built"); });
    EXPECT_DEATH(engine::SceneManager::LoadScene(99), "LoadScene: no scene 99");
    EXPECT_DEATH(engine::SceneManager::LoadSceneNow(99), "LoadScene: no scene 99");
    engine::SceneManager::LoadSceneNow(1);
    EXPECT_NE(engine::GameObject::Find("built"), nullptr);
}

TEST_F(CheckTest, DataCheckLogsAndGoesOn) {
    ExpectErrorLine("Table_Test.csv row 3");
    int rowsKept = 0;
    for (int row = 1; row <= 4; ++row) {
        if (!SR_CHECK_DATA(row != 3, "Table_Test.csv row 3 has no name; skipped")) continue;
        ++rowsKept;
    }
    EXPECT_EQ(rowsKept, 3);
    EXPECT_TRUE(SR_CHECK_DATA(true, "never built"));
}

TEST_F(CheckTest, UndeclaredErrorLineFailsTheTest) {
    // A declared line and a warning pass; an error line nothing declared fails, once per line.
    ExpectErrorLine("expected damage");
    Log::Error("save: expected damage in slot 2");
    Log::Warning("a warning is no error");
    FailOnUndeclaredErrors();
    Log::Error("button handler threw");
    EXPECT_NONFATAL_FAILURE(FailOnUndeclaredErrors(), "undeclared error line: button handler threw");
    // An error line the test finds in a capture is one it expects.
    engine::LogCapture capture;
    Log::Error("server said 500");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "server said"));
}

}  // namespace
