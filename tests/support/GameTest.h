// Fixture for game tests: the real engine headless, the shipped tables, a fresh save store in a
// temporary folder, and the game scene built as the app builds it. Every test ends with the bot's
// invariants (no negative money, no ninja past the limit, ...): one broken fails the test.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "bot/Invariants.h"
#include "content/Content.h"
#include "content/SceneValues.h"
#include "data/DataManager.h"
#include "engine/core/Application.h"
#include "engine/platform/Display.h"
#include "engine/widgets/EventSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"
#include "support/CleanGameTest.h"
#include "ui/UIManager.h"

namespace testing_support {

class GameTest : public CleanGameTest {
protected:
    void SetUp() override {
        CleanGameTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("sr-game-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::SetDataPath(std::getenv("SR_TEST_ASSETS"));
        engine::Application::SetPersistentDataPath(dir.string());
        ASSERT_TRUE(engine::PlayerPrefs::Open((dir / "prefs.db").string()));
        engine::Random::InitState(1);
        auto display = engine::Display::Create({.headless = true});
        ASSERT_NE(display, nullptr);
        engine::App::AddSubsystem(std::move(display));
        engine::App::AddSubsystem(std::make_unique<engine::EventSystem>());
        engine::App::AddSubsystem(std::make_unique<engine::Physics2D>());
        content::RegisterAll();
    }
    void TearDown() override {
        // While the scene is still up: what the test left must be a sound game.
        for (const std::string& broken : bot::CheckInvariants()) {
            const bool declared = std::any_of(expectedBroken.begin(), expectedBroken.end(),
                                              [&](const std::string& f) { return broken.find(f) != std::string::npos; });
            if (!declared) ADD_FAILURE() << "invariant broken: " << broken;
        }
        expectedBroken.clear();
        CleanGameTest::TearDown();
        std::filesystem::remove_all(dir);
    }

    // Builds the game scene; its controller loads the tables and applies the saved data at once.
    GameManager* LoadGame() {
        engine::SceneManager::LoadSceneNow(content::scene::kGameScene);
        return GameManager::instance();
    }
    // Through the ready sequence (1.6 s), the start control and the 1 s start.
    GameManager* StartPlaying() {
        GameManager* gm = LoadGame();
        RunFor(1.7f);
        UIManager::instance()->GameStart();
        RunFor(1.05f);
        return gm;
    }

    // A broken invariant containing `fragment` is what this test sets up on purpose.
    void ExpectBrokenInvariant(std::string fragment) { expectedBroken.push_back(std::move(fragment)); }

    std::filesystem::path dir;
    std::vector<std::string> expectedBroken;
    static inline int counter = 0;
};

}  // namespace testing_support
