/*
 * Gathers a snapshot of the running game as one JSON document: clock, scene, preferences, game
 * state and a flat list of objects. The object tree is walked from the world's roots, and each
 * path is built from the parents' names. Opened addresses collect in a process-wide list that
 * RecordOpenedAddress fills and the document copies. Positions are read as they stand, so callers
 * update layouts first.
 */
#include "app/StateDump.h"

#include <vector>

#include "content/Content.h"
#include "content/StartupScene.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/widgets/UIButton.h"
#include "engine/widgets/UIText.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace app {

namespace {

std::vector<std::string>& OpenedAddresses() {
    static std::vector<std::string> opened;
    return opened;
}

engine::Json Prefs() {
    engine::Json prefs = engine::Json::object();
    for (const engine::PrefEntry& e : engine::PlayerPrefs::Keys()) {
        if (e.isInt)
            prefs[e.key] = e.i;
        else
            prefs[e.key] = e.s;
    }
    return prefs;
}

// Labels carry their text and buttons their interactable flag.
void DescribeWidgets(engine::GameObject* go, engine::Json& o) {
    if (auto* text = go->GetComponent<engine::Text>()) o["text"] = text->text;
    if (auto* button = go->GetComponent<engine::Button>()) o["interactable"] = button->interactable;
}

// Inactive objects are listed too, parents before children. Siblings of the same name get the same
// path, so a path need not be unique.
void DescribeObject(engine::GameObject* go, const std::string& parentPath, engine::Json& out) {
    const std::string path = parentPath.empty() ? go->name() : parentPath + "/" + go->name();
    engine::Json o;
    o["path"] = path;
    o["active"] = go->activeInHierarchy();
    const engine::Vector3 p = go->transform()->position();
    o["x"] = p.x;
    o["y"] = p.y;
    DescribeWidgets(go, o);
    out.push_back(std::move(o));
    for (engine::Transform* c : go->transform()->Children()) DescribeObject(c->gameObject(), path, out);
}

}  // namespace

engine::Json BuildStateDocument() {
    engine::Json doc;
    doc["time"] = engine::Time::timeAsDouble();
    doc["scene"] = engine::SceneManager::GetActiveSceneIndex();
    doc["prefs"] = Prefs();
    // The key is left out, not set to null, while there is no game state; startup works the same
    // way.
    if (auto game = content::GameState()) doc["game"] = std::move(*game);
    if (auto startup = content::StartupState()) doc["startup"] = std::move(*startup);
    doc["openedUrls"] = OpenedAddresses();
    engine::Json objects = engine::Json::array();
    for (engine::GameObject* root : engine::World::Roots()) DescribeObject(root, "", objects);
    doc["objects"] = std::move(objects);
    return doc;
}

void RecordOpenedAddress(const std::string& url) { OpenedAddresses().push_back(url); }

}  // namespace app
