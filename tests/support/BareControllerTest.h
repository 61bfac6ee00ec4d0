// Fixture for tests of one piece of the field without the whole game scene: a HUD and a controller
// made over an empty data folder, so the controller stays loading (no tables, no saved data applied)
// and each test sets up only what it needs. A fresh save store lives in the same temporary folder.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "battle/GameManager.h"
#include "battle/RespawnArea.h"
#include "battle/WeaponManager.h"
#include "data/CSVReader.h"
#include "data/DataManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "presentation/SoundManager.h"
#include "save/GameConfig.h"
#include "support/CleanGameTest.h"
#include "ui/UIManager.h"

namespace testing_support {

class BareControllerTest : public CleanGameTest {
protected:
    void SetUp() override {
        CleanGameTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "sr-bare-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ASSERT_TRUE(engine::PlayerPrefs::Open((dir / "prefs.db").string()));
        engine::Application::SetDataPath(dir.string());
        ui = engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
        // The missing tables are expected here.
        ExpectErrorLine("cannot be read from " + dir.string());
        ExpectErrorLine("no file Table/");
        gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        ASSERT_FALSE(DataManager::instance()->IsLoaded());
    }
    void TearDown() override {
        CleanGameTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The shipped tables, loaded now; the controller, made without them, is left as it is.
    static void LoadShippedTables() {
        DataManager::ResetInstanceForTests();
        const char* assets = std::getenv("SR_TEST_ASSETS");
        engine::Application::SetDataPath(assets ? assets : "");
        DataManager::instance()->LoadGameTable(nullptr);
        ASSERT_TRUE(DataManager::instance()->IsLoaded()) << DataManager::instance()->LastError().text;
    }

    std::filesystem::path dir;
    UIManager* ui = nullptr;
    GameManager* gm = nullptr;
};

}  // namespace testing_support
