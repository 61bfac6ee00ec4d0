// Base of the test fixtures: a test fails on any error line it did not declare (ExpectErrorLine,
// or finding the line with LogCapture::Contains). The test binaries record the error lines from
// their start (TestEnv.cpp).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Check.h"
#include "engine/core/Log.h"

namespace testing_support {

// For its lifetime a failed assert logs and the call site goes on, as in a player's Release game.
class AssertsOnlyLog {
public:
    AssertsOnlyLog() { engine::SetAssertsAbort(false); }
    ~AssertsOnlyLog() { engine::SetAssertsAbort(true); }
    AssertsOnlyLog(const AssertsOnlyLog&) = delete;
    AssertsOnlyLog& operator=(const AssertsOnlyLog&) = delete;
};

class StrictLogTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::ClearErrors(); }
    void TearDown() override { FailOnUndeclaredErrors(); }

    // Error lines containing `fragment` are expected in this test.
    static void ExpectErrorLine(std::string fragment) { engine::Log::ExpectError(std::move(fragment)); }
    // Fails the test for every error line logged since its start that no declaration covers.
    static void FailOnUndeclaredErrors() {
        for (const std::string& line : engine::Log::UndeclaredErrors()) ADD_FAILURE() << "undeclared error line: " << line;
        engine::Log::ClearErrors();
    }
};

}  // namespace testing_support
