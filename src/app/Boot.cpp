#include "app/Boot.h"

#include <SDL.h>

#include <filesystem>

#include "content/Content.h"
#include "engine/App.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/WallClock.h"

namespace app {

namespace {
Options current;
}

bool Boot(const Options& options) {
    current = options;
    if (!options.assets.empty()) engine::Application::SetDataPath(options.assets);
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    const std::string persistent = engine::Application::persistentDataPath();
    engine::Log::OpenFile(persistent + "/shadow-riser.log");
    engine::Log::Info("Shadow Riser starting; data " + engine::Application::dataPath() + ", saves " + persistent);

    if (!std::filesystem::is_directory(engine::Application::dataPath()))
        engine::Log::Warning("The data folder " + engine::Application::dataPath() + " does not exist");

    engine::Random::InitState(options.seed.value_or(static_cast<uint32_t>(engine::WallClock::NowMillis())));
    if (!options.lang.empty()) engine::Device::SetLanguageOverride(options.lang);

    if (!engine::PlayerPrefs::Open(persistent + "/prefs.db")) {
        engine::Log::Error("Cannot open the preference store in " + persistent);
        return false;
    }
    content::RegisterAll();
    return true;
}

int RunWindow() {
    engine::SceneManager::LoadSceneNow(current.scene.value_or(content::FirstScene()));
    uint64_t last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!engine::App::QuitRequested()) {
        const uint64_t now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / freq;
        last = now;
        // A long stall (debugger, window drag) counts as one ordinary long frame.
        if (dt > 0.1) dt = 0.1;
        engine::App::Frame(static_cast<float>(dt));
    }
    return 0;
}

void Shutdown() {
    engine::App::Shutdown();
    engine::PlayerPrefs::Close();
    engine::Log::CloseFile();
}

}  // namespace app
