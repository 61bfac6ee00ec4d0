#include "support/CleanEngine.h"

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Texture.h"
#include "engine/widgets/UIText.h"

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

void ResetEngineProcess() {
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
    for (int group = 0; group < engine::AudioListener::kGroups; ++group) engine::AudioListener::SetGroupVolume(group, 1);
    engine::Text::SetGlobalScale(1);
    engine::Texture::UseDiskCache(false);
    engine::Analytics::ClearSentEvents();
    engine::Log::StopCapture();
    engine::Log::SetLevel(engine::LogLevel::Info);
}

}  // namespace testing_support
