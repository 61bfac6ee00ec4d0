#include "app/Boot.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <iostream>

#include "app/DebugOverlay.h"
#include "app/Invariants.h"
#include "content/Content.h"
#include "content/SceneValues.h"
#include "engine/core/App.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Display.h"
#include "engine/widgets/EventSystem.h"
#include "engine/net/Http.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/Application.h"
#include "engine/platform/Device.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WallClock.h"

namespace app {

namespace {
Options current;
}  // namespace

namespace {

// Order matters: events first, then the UI claims its presses, physics steps after the game.
bool AddSubsystems(const Options& options) {
    // The display is the one part here that can fail, and it is made before anything is added, so
    // a false return leaves no subsystem behind.
    engine::DisplayOptions display;
    display.headless = options.headless;
    display.windowWidth = options.windowWidth;
    display.windowHeight = options.windowHeight;
    display.software = options.software;
    auto screen = engine::Display::Create(display);
    if (!screen) {
        engine::Log::Error(options.headless ? "Cannot make the offscreen frame"
                                            : "Cannot open a window; try --headless with a script");
        return false;
    }
    // Has to come before the move below, after which screen no longer holds the display.
    if (options.fullscreen) screen->SetFullScreen(true);
    engine::App::AddSubsystem(std::move(screen));
    engine::App::AddSubsystem(std::make_unique<engine::EventSystem>());
    engine::App::AddSubsystem(std::make_unique<engine::Http>());
    engine::App::AddSubsystem(std::make_unique<engine::Physics2D>());
    engine::App::AddSubsystem(std::make_unique<engine::Audio>(
        options.headless ? engine::Audio::Backend::Silent : engine::Audio::Backend::Mixer));
    return true;
}

}  // namespace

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
    content::Configure({options.cloudDir, options.cheats, options.bannerUrl, options.termsUrl, options.privacyUrl,
                        options.storeUrl});

    if (!engine::PlayerPrefs::Open(persistent + "/prefs.db")) {
        engine::Log::Error("Cannot open the preference store in " + persistent);
        return false;
    }
    // The sound bank is some 60 ms of synthesis that touches no engine state: it renders while the
    // subsystems, tables and scene are made; a window starts it once its first frame is up (the
    // first sound plays a tenth of a second later), so that it does not hold that frame up.
    if (options.headless || !options.script.empty()) content::PrefetchSounds();
    if (!AddSubsystems(options)) return false;
    if (auto watch = MakeInvariantWatch()) engine::App::AddSubsystem(std::move(watch));
    content::RegisterAll();
    if (options.scene && !engine::SceneManager::HasScene(*options.scene)) {
        engine::Log::Error("There is no scene " + std::to_string(*options.scene));
        return false;
    }
    return true;
}

namespace {

// True once a frame that began on the game scene has been presented.
bool GameSceneShown(bool began, int drawnBefore) {
    const engine::Display* display = engine::Display::Current();
    return began && display && display->framesDrawn() > drawnBefore;
}

}  // namespace

int RunWindow() {
    AddDebugOverlay();
    content::StartOn(current.scene.value_or(content::FirstScene()));
    bool soundsStarted = false;
    uint64_t last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!engine::App::QuitRequested()) {
        const uint64_t now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / freq;
        last = now;
        // A long stall (debugger, window drag) counts as one ordinary long frame.
        if (dt > 0.1) dt = 0.1;
        const bool onGameScene = engine::SceneManager::GetActiveSceneIndex() == content::scene::kGameScene;
        const int drawn = engine::Display::Current() ? engine::Display::Current()->framesDrawn() : 0;
        engine::App::Frame(static_cast<float>(dt));
        if (!soundsStarted && engine::Display::Current() && engine::Display::Current()->framesDrawn() > 0) {
            soundsStarted = true;
            content::PrefetchSounds();
        }
        if (current.timeFirstFrame && GameSceneShown(onGameScene, drawn)) {
            // The steady clock is the monotonic clock the benchmark reads before it starts the game.
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
            std::cout << "first-frame-ns " << ns.count() << std::endl;
            break;
        }
    }
    return 0;
}

void Shutdown() {
    engine::App::Shutdown();
    // The templates' prototypes are object trees outside the scene (each object and its components
    // point at each other): they go with their templates once the scene is gone.
    engine::Resources::Clear();
    engine::PlayerPrefs::Close();
    engine::Log::CloseFile();
}

}  // namespace app
