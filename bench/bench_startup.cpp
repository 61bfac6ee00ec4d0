// The start-up: from the first frame to the game scene's first frame with the agreement given and
// no banner (the sequence's own waits are game time and are reported apart), decoding a
// full-screen banner picture, and decoding one frame of a banner video.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "BannerSamples.h"
#include "content/Content.h"
#include "content/SceneValues.h"
#include "core/Singleton.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/platform/Display.h"
#include "engine/widgets/EventSystem.h"
#include "engine/net/Http.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Texture.h"
#include "engine/core/Time.h"
#include "engine/media/VideoDecoder.h"
#include "engine/core/World.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"
#include "startup/StartupConfig.h"

namespace {

// Makes one scratch folder per process: the static is set on the first call, so later calls return
// the same path, and the process id keeps two runs at once apart.
std::filesystem::path Scratch() {
    static const auto dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("sr-bench-startup-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

void StartupToGameScene(benchmark::State& state) {
    // A subfolder of its own, because each iteration wipes it, while the picture and the clip of
    // the other benchmarks stay in the folder above.
    const auto dir = Scratch() / "run";
    engine::Application::SetPersistentDataPath(dir.string());
    double waits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::App::Shutdown();
        engine::World::Reset();
        engine::Resources::Clear();
        engine::SceneManager::Clear();
        engine::Time::Reset();
        // The store was closed at the end of the previous iteration, so its folder can go. Each
        // run then starts from an empty store holding just the agreement key.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::PlayerPrefs::Open((dir / "prefs.db").string());
        engine::PlayerPrefs::SetInt("AgreementCheck", 1);
        GameConfig::ResetInstanceForTests();
        ResManager::ResetInstanceForTests();
        ResetAllSceneSingletonsForTests();
        engine::App::AddSubsystem(engine::Display::Create({.headless = true}));
        engine::App::AddSubsystem(std::make_unique<engine::EventSystem>());
        engine::App::AddSubsystem(std::make_unique<engine::Http>());
        engine::App::AddSubsystem(std::make_unique<engine::Physics2D>());
        // A refused address: the load reports at once, no banner.
        startup::SetAddressOverrides({"http://127.0.0.1:1/banner.txt", "", "", "", ""});
        content::RegisterAll();
        state.ResumeTiming();
        content::StartOn(content::scene::kStartupScene);
        // Each pass advances the game by a fixed 1/60 s however long it really takes, so 1 s of
        // waiting in the sequence costs about 60 frames of work.
        while (engine::SceneManager::GetActiveSceneIndex() != content::scene::kGameScene)
            engine::App::Frame(1.0f / 60.0f);
        engine::App::Frame(1.0f / 60.0f);  // the game scene's first frame
        state.PauseTiming();
        // Read with the timer paused and overwritten each time, so the counter shows the game time
        // of the last run, not a sum or a mean.
        waits = engine::Time::timeAsDouble();
        engine::PlayerPrefs::Close();
        // The timer has to be running again here, since the next iteration begins by pausing it.
        state.ResumeTiming();
    }
    state.counters["sequence_waits_s"] = waits;
    engine::App::Shutdown();
    engine::World::Reset();
}
BENCHMARK(StartupToGameScene)->Unit(benchmark::kMillisecond)->Iterations(5);

// Reads the whole file into memory; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Argument 0 decodes the PNG, 1 the JPEG. Writing and reading the file happen before the loop, so
// just the decoding is timed. The library may call this function several times to settle its
// iteration count, and the existence check reuses the picture.
void DecodeBannerPicture(benchmark::State& state) {
    const bool jpeg = state.range(0) == 1;
    const auto file = Scratch() / (jpeg ? "full.jpg" : "full.png");
    if (!std::filesystem::exists(file)) bannerdev::WritePicture(file.string(), 1080, 1920, 1);
    const std::vector<uint8_t> bytes = Bytes(file);
    for (auto _ : state) {
        auto texture = engine::Texture::LoadFromBytes(bytes, file.filename().string());
        benchmark::DoNotOptimize(texture);
    }
    state.SetLabel(jpeg ? "1080x1920 JPEG" : "1080x1920 PNG");
}
BENCHMARK(DecodeBannerPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void DecodeVideoFrame(benchmark::State& state) {
    const auto file = Scratch() / "clip.mp4";
    if (!std::filesystem::exists(file)) bannerdev::WriteVideo(file.string(), 720, 1280, 48, 24, false);
    std::string error;
    auto decoder = engine::VideoDecoder::Open(file.string(), error);
    if (!decoder) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::VideoFrame frame;
    for (auto _ : state) {
        // A false return is taken as the end of the clip: the decoder rewinds and decodes again,
        // so the benchmark can run for more iterations than the clip has frames. The rewind falls
        // inside the timed loop.
        if (!decoder->NextFrame(frame)) {
            decoder->Rewind();
            decoder->NextFrame(frame);
        }
        benchmark::DoNotOptimize(frame.rgba.data());
    }
    state.SetLabel("720x1280 MPEG-4 to RGBA");
}
BENCHMARK(DecodeVideoFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
