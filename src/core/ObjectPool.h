// Recycling of scene objects made in numbers, and two small generic containers.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <stack>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Resources.h"

// Idle clones of one template; the front of the list is handed out first.
class ObjectPool : public Singleton<ObjectPool> {
public:
    ObjectPool() = default;
    // Remembers obj as the template and makes initCount idle clones.
    void CreatePool(const engine::Template* obj, int initCount = 10);
    // An idle clone (inactive: the caller activates it), or a fresh one named like the template.
    engine::GameObject* GetObject();
    // Takes a clone back; an object the pool did not make (another name) is destroyed.
    void Return(engine::GameObject* obj);
    // Destroys every idle clone; the handed-out ones are untouched.
    void ClearAll();
    int IdleCount() const { return static_cast<int>(ObjectList.size()); }
    const engine::Template* Template() const { return obj; }

private:
    engine::GameObject* MakeClone();
    const engine::Template* obj = nullptr;
    // Handles: clones left in a scene that was unloaded read as none and are skipped.
    std::deque<engine::Handle<engine::GameObject>> ObjectList;
};

namespace Generic {

// A stack of plain objects made in batches by a factory; never destroys what it made.
template <class T>
class ObjectPool {
public:
    ObjectPool(int16_t count, std::function<T()> fn) : count(count), create_fn(std::move(fn)) {
        std::vector<T> storage;
        storage.reserve(static_cast<size_t>(count > 0 ? count : 0));
        objects = std::stack<T, std::vector<T>>(std::move(storage));
        allocate();
    }
    T pop() {
        if (objects.empty()) allocate();
        T obj = std::move(objects.top());
        objects.pop();
        return obj;
    }
    void push(T obj) { objects.push(std::move(obj)); }
    size_t size() const { return objects.size(); }

private:
    void allocate() {
        for (int16_t i = 0; i < count; ++i) objects.push(create_fn());
    }
    int16_t count;
    std::function<T()> create_fn;
    std::stack<T, std::vector<T>> objects;
};

// A keyed store of pointer-like values (a handle to a destroyed object counts as none).
template <class T, class K>
class ObjectPoolDictionary {
public:
    int Count() const { return static_cast<int>(dictObject.size()); }
    std::vector<T> Values() const {
        std::vector<T> out;
        for (auto& [k, v] : dictObject) out.push_back(v);
        return out;
    }
    // Stores or replaces.
    void Add(const K& key, T obj) { dictObject[key] = std::move(obj); }
    void Remove(const K& key) { dictObject.erase(key); }
    // The object, or none.
    T Find(const K& key) const {
        auto it = dictObject.find(key);
        return it == dictObject.end() ? T{} : it->second;
    }
    bool Contains(const K& key) const { return dictObject.count(key) != 0; }
    bool ContainsObject(const T& obj) const {
        for (auto& [k, v] : dictObject)
            if (v == obj) return true;
        return false;
    }
    // Removes every key whose object is none: keys are collected first, removed after the walk.
    void RefineNull() {
        std::vector<K> dead;
        for (auto& [k, v] : dictObject)
            if (!v) dead.push_back(k);
        for (const K& k : dead) dictObject.erase(k);
    }

private:
    std::map<K, T> dictObject;
};

}  // namespace Generic
