#include "support/CleanGame.h"

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/Singleton.h"
#include "engine/platform/Analytics.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Device.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/widgets/UIText.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "presentation/ComfortSettings.h"
#include "save/PlayStats.h"
#include "services/AdSdk.h"
#include "services/Analytics.h"
#include "services/DesktopGameService.h"
#include "services/GameServiceSdk.h"
#include "startup/StartupConfig.h"
#include "ui/UI_PopupOption.h"

namespace testing_support {

namespace {

// Changes made while no store was open wait in memory for the next one; they belong to the test
// that made them, so they are written into a scratch store that is thrown away.
void DropUnsavedPrefs() {
    if (engine::PlayerPrefs::Keys().empty()) return;
    const auto scratch =
        std::filesystem::temp_directory_path() / ("sr-unsaved-prefs-" + std::to_string(::getpid()));
    if (engine::PlayerPrefs::Open((scratch / "prefs.db").string())) engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
}

}  // namespace

void ResetEngine() {
    engine::App::Shutdown();
    engine::World::Reset();
    engine::Resources::Clear();
    engine::SceneManager::Clear();
    engine::Input::Reset();
    engine::Time::Reset();
    // The collision matrix is process-wide: one test's ignored layers must not reach the next.
    engine::Physics2D::ResetLayerCollisions();
}

void ResetGame() {
    // The scene objects go first (their quit hooks may still save), then what outlives them.
    ResetEngine();
    engine::PlayerPrefs::Close();
    DropUnsavedPrefs();
    engine::Application::SetDataPath("");
    engine::Application::SetPersistentDataPath("");
    engine::Application::SetOpenURLHandler(nullptr);
    engine::Application::SetKeepScreenOn(false);
    engine::Physics2D::SetGravity({0, -9.81f});
    engine::Random::Generator() = engine::Pcg32();
    engine::WallClock::SetFixed(std::nullopt);
    engine::WallClock::SetOffset(0);
    engine::Device::SetLanguageOverride("");
    engine::AudioListener::SetVolume(1);
    engine::Analytics::ClearSentEvents();
    engine::Log::StopCapture();
    engine::Log::SetLevel(engine::LogLevel::Info);

    // Every manager, with the pools and templates it holds.
    ResetAllSingletons();
    // Settings and totals read from the (now closed) store: their defaults, applied to the engine
    // (number notation, group volumes, text scale).
    ComfortSettings::Load();
    PlayStats::Load();
    ads::AdBackend::ResetForTests();
    gpgs::GameServiceBackend::ResetForTests();
    gpgs::DesktopGameService::SetSlotFolder("");
    analytics::ResetForTests();
    startup::SetAddressOverrides({});
    UI_PopupCheat::developerEntry = false;
}

}  // namespace testing_support
