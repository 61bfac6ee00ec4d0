// One frame of drawing: 300 sprites (SVG pictures, some turned and mirrored) and 100 labels over
// a few panels, on the headless software renderer and, when a window can be opened, on the
// window's accelerated renderer (which may itself be software under Xvfb).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Canvas.h"
#include "engine/platform/Display.h"
#include "engine/widgets/EventSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/widgets/UIImage.h"
#include "engine/widgets/UIText.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// A small ninja-like figure in one of several colours (flat shapes with an outline, as the art is).
std::string Figure(uint32_t colour) {
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="110" height="110" viewBox="0 0 110 110">)"
                  R"(<circle cx="55" cy="35" r="28" fill="#%06x" stroke="#1E1B2E" stroke-width="6"/>)"
                  R"(<rect x="30" y="28" width="50" height="12" fill="#1E1B2E"/>)"
                  R"(<path d="M25 60 Q55 50 85 60 L80 105 L30 105 Z" fill="#%06x" stroke="#1E1B2E" stroke-width="6"/>)"
                  R"(<rect x="28" y="75" width="54" height="8" fill="#F2C14E"/></svg>)",
                  colour, colour);
    return buf;
}

struct Scene {
    std::vector<Text*> labels;
};

Scene BuildScene(const fs::path& dir) {
    Scene scene;
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>();

    const uint32_t colours[] = {0xE53935, 0x4FC3F7, 0x8BC34A, 0xF2C14E, 0x9C27B0, 0xFF7043, 0x26A69A, 0x5C6BC0};
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (size_t i = 0; i < std::size(colours); ++i) {
        const fs::path path = dir / ("figure" + std::to_string(i) + ".svg");
        std::ofstream(path) << Figure(colours[i]);
        sprites.push_back(Sprite::Load(path.string()));
    }
    Random::InitState(7);
    for (int i = 0; i < 300; ++i) {
        GameObject* go = GameObject::Create("Ninja" + std::to_string(i));
        go->transform()->SetPosition({Random::Range(-5.0f, 5.0f), Random::Range(-8.0f, 8.0f), 0});
        if (i % 5 == 0) go->transform()->SetLocalEulerAngles({0, 0, Random::Range(0.0f, 360.0f)});
        if (i % 3 == 0) go->transform()->SetLocalScale({-1, 1, 1});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = sprites[static_cast<size_t>(i) % sprites.size()];
        r->sortingOrder = Random::Range(0, 10);
    }

    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    for (int p = 0; p < 4; ++p) {
        GameObject* panel = GameObject::Create("Panel" + std::to_string(p), canvasGo->transform());
        auto* image = panel->AddComponent<Image>();
        image->color = Color::FromHex(0x2B2A40, 0.85f);
        panel->GetComponent<RectTransform>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                        {0, -720.0f + 480.0f * static_cast<float>(p)}, {1000, 400});
        for (int i = 0; i < 25; ++i) {
            GameObject* go = GameObject::Create("Label" + std::to_string(i), panel->transform());
            auto* label = go->AddComponent<Text>();
            label->text = (i % 4 == 0) ? "골드 " + std::to_string(1000 * i + p) : "<color=#F2C14E>" + std::to_string(i * 37 + p) + "</color>/99";
            label->fontSize = 36;
            go->GetComponent<RectTransform>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                         {-400.0f + 200.0f * static_cast<float>(i % 5), -160.0f + 80.0f * static_cast<float>(i / 5)}, {190, 60});
            scene.labels.push_back(label);
        }
    }
    return scene;
}

class RenderBench {
public:
    explicit RenderBench(const DisplayOptions& options) {
        Log::SetLevel(LogLevel::Warning);
        std::string pattern = (fs::temp_directory_path() / "sr-bench-render-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        dir = pattern;
        auto d = Display::Create(options);
        if (!d) return;
        display = d.get();
        App::AddSubsystem(std::move(d));
        scene = BuildScene(dir);
        display->Render();  // rasterise pictures and labels once
    }
    ~RenderBench() {
        App::Shutdown();
        Texture::ClearCache();
        Sprite::ClearCache();
        if (!dir.empty()) fs::remove_all(dir);
    }
    Display* display = nullptr;
    Scene scene;
    fs::path dir;
};

void Report(benchmark::State& state, Display* d) {
    state.counters["draw_calls"] = d->lastFrameStats().drawCalls;
    state.counters["rotated_calls"] = d->lastFrameStats().rotatedCalls;
}

// Headless: SDL's software renderer into the 1080x1920 frame (what screenshots cost).
void BM_Frame_Headless(benchmark::State& state) {
    RenderBench bench({.headless = true, .drawHeadlessFrames = true});
    if (!bench.display) return state.SkipWithError("no offscreen display");
    for (auto _ : state) bench.display->Render();
    Report(state, bench.display);
}
BENCHMARK(BM_Frame_Headless)->Unit(benchmark::kMillisecond);

// The same with every label changing its text each frame (the worst case of the label cache).
void BM_Frame_Headless_AllLabelsChanging(benchmark::State& state) {
    RenderBench bench({.headless = true, .drawHeadlessFrames = true});
    if (!bench.display) return state.SkipWithError("no offscreen display");
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (Text* t : bench.scene.labels) t->text = std::to_string(n);
        bench.display->Render();
    }
    Report(state, bench.display);
}
BENCHMARK(BM_Frame_Headless_AllLabelsChanging)->Unit(benchmark::kMillisecond);

// The runner's headless frames: nothing is drawn until a screenshot asks for it.
void BM_Frame_Headless_Undrawn(benchmark::State& state) {
    RenderBench bench({.headless = true});
    if (!bench.display) return state.SkipWithError("no offscreen display");
    for (auto _ : state) bench.display->Render();
    state.counters["frames_drawn"] = bench.display->framesDrawn();
}
BENCHMARK(BM_Frame_Headless_Undrawn);

// The widget layout pass the event system runs before it hit-tests (200 widgets).
void BM_LayoutPass(benchmark::State& state) {
    RenderBench bench({.headless = true});
    if (!bench.display) return state.SkipWithError("no offscreen display");
    for (auto _ : state) Canvas::UpdateLayouts();
}
BENCHMARK(BM_LayoutPass)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the loop with the event system and no pointer activity: what the UI
// adds to a simulated frame.
void BM_HeadlessLoopFrame_IdleUI(benchmark::State& state) {
    RenderBench bench({.headless = true});
    if (!bench.display) return state.SkipWithError("no offscreen display");
    App::AddSubsystem(std::make_unique<EventSystem>());
    for (auto _ : state) App::Frame(1.0f / 60);
}
BENCHMARK(BM_HeadlessLoopFrame_IdleUI)->Unit(benchmark::kMicrosecond);

// Taking a screenshot of the scene: drawing it once and writing the PNG.
void BM_Screenshot_Headless(benchmark::State& state) {
    RenderBench bench({.headless = true});
    if (!bench.display) return state.SkipWithError("no offscreen display");
    const std::string path = (bench.dir / "shot.png").string();
    for (auto _ : state) {
        bench.display->Render();
        bench.display->Screenshot(path);
    }
}
BENCHMARK(BM_Screenshot_Headless)->Unit(benchmark::kMillisecond);

// A window at the default size with the best renderer SDL offers, vsync and frame cap off.
void BM_Frame_Window(benchmark::State& state, bool software) {
    RenderBench bench({.headless = false, .windowWidth = 540, .windowHeight = 960, .title = "bench", .software = software,
                       .vsync = false, .frameCapHz = 0});
    if (!bench.display) return state.SkipWithError("no window (set DISPLAY, e.g. under Xvfb)");
    for (auto _ : state) bench.display->Render();
    Report(state, bench.display);
}
BENCHMARK_CAPTURE(BM_Frame_Window, accelerated, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame_Window, software, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
