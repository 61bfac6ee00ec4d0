// Test fixture: a clean engine state before and after every test, and a clock advanced by hand.
#pragma once

#include <gtest/gtest.h>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }

    static void ResetEngine() {
        engine::App::Shutdown();
        engine::World::Reset();
        engine::Resources::Clear();
        engine::SceneManager::Clear();
        engine::Input::Reset();
        engine::Time::Reset();
        // The collision matrix is process-wide: one test's ignored layers must not reach the next.
        engine::Physics2D::ResetLayerCollisions();
    }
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
