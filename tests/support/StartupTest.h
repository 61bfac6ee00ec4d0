// Fixture for the start-up tests: the real engine headless with HTTP, a fresh save store and
// persistent folder, a banner server on 127.0.0.1 started by the test, and frames that keep to
// real time while a transfer is in flight (as on a device), in loops bounded by game time.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BannerSamples.h"
#include "HttpFolderServer.h"
#include "app/HttpPacing.h"
#include "content/Content.h"
#include "content/SceneValues.h"
#include "content/StartupScene.h"
#include "engine/platform/Analytics.h"
#include "engine/core/Application.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Display.h"
#include "engine/widgets/EventSystem.h"
#include "engine/net/Http.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"
#include "startup/BannerManager.h"
#include "startup/StartupConfig.h"
#include "support/CleanGameTest.h"

namespace testing_support {

class StartupTest : public CleanGameTest {
protected:
    void SetUp() override {
        CleanGameTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("sr-startup-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        std::filesystem::create_directories(dir / "www");
        engine::Application::SetDataPath(std::getenv("SR_TEST_ASSETS"));
        engine::Application::SetPersistentDataPath((dir / "data").string());
        ASSERT_TRUE(engine::PlayerPrefs::Open((dir / "data" / "prefs.db").string()));
        engine::Random::InitState(1);
        engine::Application::SetOpenURLHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        auto display = engine::Display::Create({.headless = true});
        ASSERT_NE(display, nullptr);
        engine::App::AddSubsystem(std::move(display));
        engine::App::AddSubsystem(std::make_unique<engine::EventSystem>());
        engine::App::AddSubsystem(std::make_unique<engine::Http>());
        engine::App::AddSubsystem(std::make_unique<engine::Physics2D>());
        engine::App::AddSubsystem(std::make_unique<engine::Audio>(engine::Audio::Backend::Silent));
        content::RegisterAll();
        server = std::make_unique<bannerdev::HttpFolderServer>((dir / "www").string());
        ASSERT_TRUE(server->listening());
        startup::SetAddressOverrides({server->Url("/banner.txt"), "", "https://terms.test/terms", "https://terms.test/privacy",
                                      "https://store.test/details?id={id}"});
    }
    void TearDown() override {
        CleanGameTest::TearDown();
        server.reset();
        std::filesystem::remove_all(dir);
    }

    // One frame; while a transfer is in flight the frame waits for real time to catch up.
    void Step() {
        engine::App::Frame(kStep);
        httpPacing.AfterFrame();
    }
    // Frames until `done` holds or `maxSeconds` of game time have passed; whether it held.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        const double end = engine::Time::timeAsDouble() + maxSeconds;
        while (!done()) {
            if (engine::Time::timeAsDouble() >= end) return false;
            Step();
        }
        return true;
    }
    void RunForPaced(float seconds) {
        const double end = engine::Time::timeAsDouble() + seconds - 1e-6;
        while (engine::Time::timeAsDouble() < end) Step();
    }

    // The start-up scene's surviving objects, awake, without the sequence.
    BannerManager* MakeBannerService() {
        BannerManager* bm = nullptr;
        {
            engine::World::BuildScope scope;
            bm = content::BuildStartupSurvivors();
        }
        return bm;
    }
    // Starts a load and counts its reports.
    void Load(BannerManager* bm) {
        reports.clear();
        bm->LoadBanner([this](bool ok) { reports.push_back(ok); });
    }
    bool LoadAndWait(BannerManager* bm, float maxSeconds = 12) {
        Load(bm);
        return RunUntil([this] { return !reports.empty(); }, maxSeconds);
    }

    void Serve(const std::string& name, const std::string& body) {
        std::ofstream(dir / "www" / name, std::ios::binary) << body;
    }
    // banner.txt with one record per (type, file) pair; the files are addressed on the test server.
    std::string Config(const std::vector<std::pair<std::string, std::string>>& records, const std::string& eol = "\n") {
        std::string text = "1" + eol;
        int n = 0;
        for (const auto& [type, file] : records)
            text += type + eol + server->Url("/" + file) + eol + "com.test.app" + std::to_string(++n) + eol;
        return text;
    }
    std::string Read(const std::filesystem::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path BannerDir() const { return dir / "data" / "banners"; }
    // Every file under the test folder, relative to it (to check nothing lands outside banners/).
    std::vector<std::string> FilesUnder(const std::filesystem::path& root) const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::recursive_directory_iterator(root))
            if (e.is_regular_file()) out.push_back(std::filesystem::relative(e.path(), root).string());
        return out;
    }

    std::filesystem::path dir;
    std::unique_ptr<bannerdev::HttpFolderServer> server;
    std::vector<bool> reports;
    std::vector<std::string> opened;
    static inline int counter = 0;

private:
    app::HttpPacing httpPacing;
};

}  // namespace testing_support
