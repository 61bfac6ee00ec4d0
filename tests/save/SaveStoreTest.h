// Test fixture: a preference store of its own in a temporary folder, fresh save singletons, no game
// tables, and the wall clock, device language and master volume back to normal around every test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "data/DataManager.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/WallClock.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"
#include "support/CleanGame.h"
#include "support/StrictLogTest.h"

namespace save_tests {

class SaveStoreTest : public testing_support::StrictLogTest {
protected:
    void SetUp() override {
        StrictLogTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "sr-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (dir / "prefs.db").string();
        ResetProcessState();
        ASSERT_TRUE(engine::PlayerPrefs::Open(path));
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        ResetProcessState();
        std::filesystem::remove_all(dir);
        StrictLogTest::TearDown();
    }

    // A fresh game: no tables (saved levels read as saved, whatever a game test before loaded), and
    // the wall clock, device language and master volume as a new process has them.
    static void ResetProcessState() { testing_support::ResetGame(); }

    // Closes the store, saves and reopens it: what a later start of the game would read.
    void Reopen() {
        engine::PlayerPrefs::Close();
        ASSERT_TRUE(engine::PlayerPrefs::Open(path));
    }

    // Runs `op` in a child process that opens the store and then dies without closing it, so only
    // what `op` itself flushed reaches the file; then reopens the store here to read it back.
    void RunInKilledProcess(const std::function<void()>& op) {
        engine::PlayerPrefs::Close();
        const pid_t pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            GameConfig::ResetInstanceForTests();
            ResManager::ResetInstanceForTests();
            if (!engine::PlayerPrefs::Open(path)) _exit(3);
            op();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
        ASSERT_TRUE(engine::PlayerPrefs::Open(path));
    }

    std::filesystem::path dir;
    std::string path;
};

}  // namespace save_tests
