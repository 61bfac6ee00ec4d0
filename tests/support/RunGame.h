// Runs the game binary headless with a script and reads back its state document.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace testing_support {

struct GameRun {
    int exitCode = -1;
    std::string output;     // stdout and stderr
    nlohmann::json dump;    // the last document written to dump.json, if any
};

// The entry of the state document's objects with that path, or an empty object when there is none.
inline nlohmann::json ObjectAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return o;
    return nlohmann::json::object();
}

inline std::filesystem::path ScratchDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("sr-scenario-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// `script` may name "DUMP" where the dump file goes; extra flags are appended as given. Runs
// open on the game scene (--scene 1) unless the flags name a scene.
inline GameRun RunGame(const std::filesystem::path& dir, std::string script, std::string flags = "") {
    if (flags.find("--scene") == std::string::npos) flags = "--scene 1 " + flags;
    const char* build = std::getenv("SR_BUILD_DIR");
    const std::string exe = std::string(build ? build : "build") + "/shadow-riser";
    const std::string dumpPath = (dir / "dump.json").string();
    for (size_t at = script.find("DUMP"); at != std::string::npos; at = script.find("DUMP", at))
        script.replace(at, 4, dumpPath);
    const auto scriptPath = dir / "script.txt";
    std::ofstream(scriptPath) << script;
    const auto outPath = dir / "output.txt";
    const std::string cmd = exe + " --headless --data-dir " + (dir / "data").string() + " --script " +
                            scriptPath.string() + " " + flags + " > " + outPath.string() + " 2>&1";
    GameRun run;
    int status = std::system(cmd.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream out;
    out << std::ifstream(outPath).rdbuf();
    run.output = out.str();
    std::ifstream dumpFile(dumpPath);
    if (dumpFile) run.dump = nlohmann::json::parse(dumpFile, nullptr, false);
    return run;
}

}  // namespace testing_support
