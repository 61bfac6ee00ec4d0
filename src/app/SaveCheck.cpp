#include "app/SaveCheck.h"

#include <filesystem>
#include <iostream>

#include "content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace app {

namespace {

// A store the open found unreadable is renamed "<file>.corrupt-<n>" and replaced by an empty one:
// the open succeeds, but everything saved is gone. The check counts that as a store that did not open.
bool SetAside(const std::string& store) {
    std::error_code ec;
    const std::filesystem::path file(store);
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
        if (entry.path().filename().string().rfind(file.filename().string() + ".corrupt-", 0) == 0) return true;
    }
    return false;
}

}  // namespace

int CheckSave(const Options& options) {
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    const std::string store = engine::Application::persistentDataPath() + "/prefs.db";
    nlohmann::json out;
    out["problems"] = nlohmann::json::array();
    int code = 0;
    {
        engine::LogCapture capture;
        const bool opened = engine::PlayerPrefs::Open(store);
        if (!opened || SetAside(store)) {
            out["problems"].push_back(opened ? "the store was unreadable and was set aside" : "the store does not open");
            code = 1;
        }
        if (opened) {
            nlohmann::json prefs = nlohmann::json::object();
            for (const auto& e : engine::PlayerPrefs::Keys()) prefs[e.key] = e.isInt ? nlohmann::json(e.i) : nlohmann::json(e.s);
            out["prefs"] = std::move(prefs);

            // The game's reader of every progress key, then the document the game would upload:
            // both must take what is stored without a complaint.
            const std::string error = content::ReadBackProgress();
            if (!error.empty()) out["problems"].push_back("the save document does not read back: " + error);
        }
        for (const auto& line : capture.Lines()) {
            if (line.level < engine::LogLevel::Warning) continue;
            out["problems"].push_back(line.text);
        }
        engine::PlayerPrefs::Close();
    }
    if (code == 0 && !out["problems"].empty()) code = 4;
    std::cout << out.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return code;
}

}  // namespace app
