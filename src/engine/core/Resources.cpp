/*
 * Keeps templates in a map by path and makes objects by running their builders. A template's
 * builder runs once for a cached prototype, which supplies the name, and again for every clone.
 * Objects from either run point back to their template, and cloning an object follows that pointer
 * to build anew.
 */
#include "engine/core/Resources.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::map<std::string, std::unique_ptr<Template>>& Registry() {
    static std::map<std::string, std::unique_ptr<Template>> registry;
    return registry;
}

void DeletePrototype(GameObject*& proto) {
    // Prototypes are outside the scene lists: they never ran a hook, so plain deletion is enough.
    delete proto;
    proto = nullptr;
}
}  // namespace

GameObject* Template::Prototype() const {
    if (!prototype) {
        // The flag returns to its former value, not to false, so a prototype asked for while
        // another is being built leaves the outer build marked.
        const bool was = World::buildingPrototype;
        World::buildingPrototype = true;
        prototype = builder();
        World::buildingPrototype = was;
        if (!prototype) {
            Log::Error("Template '" + templatePath + "' built nothing");
            // An object is cached even here, so name() has something to read and the failed
            // builder is not run again.
            World::buildingPrototype = true;
            prototype = GameObject::Create("Missing");
            World::buildingPrototype = was;
        }
        prototype->fromTemplate = this;
    }
    return prototype;
}

GameObject* Template::Build() const {
    World::BuildScope scope;
    GameObject* go = builder();
    if (go) go->fromTemplate = this;
    return go;
}

void Resources::Register(const std::string& path, Template::Builder builder) {
    auto& reg = Registry();
    auto it = reg.find(path);
    // A Template does not free its own prototype, so that goes first. Pointers from an earlier
    // Load of this path end with the old Template.
    if (it != reg.end()) DeletePrototype(it->second->prototype);
    reg[path] = std::make_unique<Template>(path, std::move(builder));
}

const Template* Resources::Load(const std::string& path) {
    auto& reg = Registry();
    auto it = reg.find(path);
    if (it == reg.end()) {
        Log::Error("Resources.Load: no template at '" + path + "'");
        return nullptr;
    }
    return it->second.get();
}

bool Resources::Exists(const std::string& path) { return Registry().count(path) != 0; }

std::vector<std::string> Resources::Paths() {
    std::vector<std::string> out;
    for (auto& [p, t] : Registry()) out.push_back(p);
    return out;
}

void Resources::Clear() {
    for (auto& [p, t] : Registry()) DeletePrototype(t->prototype);
    Registry().clear();
}

GameObject* Instantiate(const Template* original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the template is none");
        return nullptr;
    }
    GameObject* go = nullptr;
    {
        World::BuildScope scope;
        go = original->Build();
        if (!go) return nullptr;
        // The name comes from the prototype, so a template's first clone may run the builder
        // twice: "Seed" gives "Seed(Clone)".
        go->SetName(original->name() + "(Clone)");
        if (parent) go->transform()->SetParent(parent, false);
    }
    return go;
}

GameObject* Instantiate(const Template* original, Vector3 position, Transform* parent) {
    GameObject* go = nullptr;
    {
        World::BuildScope scope;
        go = Instantiate(original, parent);
        if (go) go->transform()->SetPosition(position);
    }
    return go;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original || !original->sourceTemplate()) {
        Log::Error("Instantiate: '" + (original ? original->name() : std::string("none")) +
                   "' was not built from a template and cannot be cloned");
        return nullptr;
    }
    // Named after the template again, so a clone of "Seed(Clone)" is also "Seed(Clone)".
    return Instantiate(original->sourceTemplate(), parent);
}

}  // namespace engine
