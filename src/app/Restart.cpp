/*
 * Hands a run over to a fresh process through a JSON file: RestartProcess writes it and names it
 * after --resume, and ReadCarry reads it back.
 */
#include "app/Restart.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "app/Boot.h"
#include "engine/core/Application.h"

namespace app {

std::string CarryPath(const Options& options) {
    const std::string dir = options.dataDir.empty() ? engine::Application::persistentDataPath() : options.dataDir;
    // Appended to the folder's own name, so "data" gives "data.resume.json" beside the folder.
    return dir + ".resume.json";
}

engine::Json ReadCarry(const Options& options) {
    if (options.resume.empty()) return nullptr;
    std::ifstream in(options.resume, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Parsing without exceptions turns a missing or damaged file into a non-object, and so into
    // null.
    engine::Json carry = engine::Json::parse(text.str(), nullptr, false);
    return carry.is_object() ? carry : engine::Json(nullptr);
}

void RestartProcess(const Options& options, const engine::Json& carry) {
    const std::string path = CarryPath(options);
    Shutdown();
    if (!engine::Application::WriteAllText(path, carry.dump())) {
        std::cerr << "shadow-riser: cannot write " << path << " for the restart\n";
        return;
    }
    // The old --resume and its value are dropped, so repeated restarts do not pile them up.
    std::vector<std::string> args;
    for (size_t i = 0; i < options.args.size(); ++i) {
        if (options.args[i] == "--resume") {
            ++i;
            continue;
        }
        args.push_back(options.args[i]);
    }
    args.push_back("--resume");
    args.push_back(path);
    // Points into the strings of args, which must not change from here on.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // execv discards buffered output, so it is flushed first.
    std::cout << std::flush;
    std::cerr << std::flush;
    ::execv("/proc/self/exe", argv.data());
    std::cerr << "shadow-riser: cannot start again: " << std::strerror(errno) << "\n";
}

}  // namespace app
