// Test fixtures with a clean process before and after every test, and a clock advanced by hand;
// strict about error lines (StrictLogTest). EngineTest cleans the engine (it links only the
// engine); the game's tests use CleanGameTest (support/CleanGameTest.h), which cleans the game too.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/CleanEngine.h"
#include "support/StrictLogTest.h"

namespace testing_support {

template <void (*Reset)()>
class CleanTest : public StrictLogTest {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        Reset();
        StrictLogTest::SetUp();
    }
    void TearDown() override {
        // The reset runs the quit hooks: what they log belongs to this test too.
        Reset();
        StrictLogTest::TearDown();
    }

    // The engine alone, in the middle of a test (the store and the process settings stay).
    static void ResetEngine() { testing_support::ResetEngine(); }
    // Runs frames of the fixed step until at least `seconds` of game time have passed.
    static void RunFor(float seconds) {
        const double end = engine::Time::timeAsDouble() + seconds - 1e-6;
        while (engine::Time::timeAsDouble() < end) engine::App::Frame(kStep);
    }
    static void RunFrames(int n) {
        for (int i = 0; i < n; ++i) engine::App::Frame(kStep);
    }
};

class EngineTest : public CleanTest<ResetEngineProcess> {};

}  // namespace testing_support
