// The main of the benchmarks that play the game scene: a fresh save store in a temporary folder,
// the physics and the game's content registered, the benchmarks run, then everything taken down
// (the scene's objects before the process's static state).
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/Content.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/PlayerPrefs.h"

inline int RunGameBenchmarks(int argc, char** argv, const std::string& name) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    engine::Log::SetStderrEnabled(false);
    std::string pattern = "/tmp/sr-bench-" + name + "-XXXXXX";
    const std::filesystem::path scratch = mkdtemp(pattern.data()) ? pattern : "/tmp";
    engine::Application::SetPersistentDataPath(scratch.string());
    engine::PlayerPrefs::Open((scratch / "prefs.db").string());
    engine::App::AddSubsystem(std::make_unique<engine::Physics2D>());
    content::RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::App::Shutdown();
    engine::PlayerPrefs::Close();
    if (scratch != "/tmp") std::filesystem::remove_all(scratch);
    return 0;
}
