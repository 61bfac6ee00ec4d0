// Templates (prefabs): recipes registered by path that build a fresh object tree, cloned with Instantiate.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Template {
public:
    using Builder = std::function<GameObject*()>;
    Template(std::string path, Builder build) : templatePath(std::move(path)), builder(std::move(build)) {}

    const std::string& path() const { return templatePath; }
    // A built copy that is never awoken, updated or found; for reading the template's name and values.
    GameObject* Prototype() const;
    const std::string& name() const { return Prototype()->name(); }
    // Builds a fresh, awoken tree (used by Instantiate).
    GameObject* Build() const;

private:
    std::string templatePath;
    Builder builder;
    mutable GameObject* prototype = nullptr;
    friend class Resources;
};

class Resources {
public:
    // Registers (or replaces) the template at path. The builder makes one root object.
    static void Register(const std::string& path, Template::Builder builder);
    // The template at path, or none (with a log line) when nothing is registered there.
    static const Template* Load(const std::string& path);
    static bool Exists(const std::string& path);
    static std::vector<std::string> Paths();
    // Forgets every template and its prototype (tests).
    static void Clear();
};

// A clone of the template named "<name>(Clone)", as a child of parent (local values kept) or a root.
GameObject* Instantiate(const Template* original, Transform* parent = nullptr);
GameObject* Instantiate(const Template* original, Vector3 position, Transform* parent = nullptr);
// A fresh clone of the template an object was built from (its runtime state is not copied).
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

}  // namespace engine
