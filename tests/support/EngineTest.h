// Test fixture: a clean game (engine and every game singleton, as in a fresh process) before and
// after every test, and a clock advanced by hand; strict about error lines (StrictLogTest).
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
#include "support/CleanGame.h"
#include "support/StrictLogTest.h"

namespace testing_support {

class EngineTest : public StrictLogTest {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        ResetGame();
        StrictLogTest::SetUp();
    }
    void TearDown() override {
        // The reset runs the quit hooks: what they log belongs to this test too.
        ResetGame();
        StrictLogTest::TearDown();
    }

    // The engine alone, in the middle of a test (the game's singletons and store stay).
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

}  // namespace testing_support
