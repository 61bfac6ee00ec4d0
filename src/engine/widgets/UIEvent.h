// A widget event (a click, a new value) with listeners added and removed by id.
//
// Listeners added while the event is being invoked are first called at the next invoke; a
// listener removed during an invoke is not called after its removal. A listener that throws is
// logged and the others still run: no exception leaves the widget.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns the id that RemoveListener takes (never 0).
    int AddListener(Listener fn) {
        if (!fn) return 0;
        const int id = nextId++;
        entries.push_back({id, std::move(fn)});
        return id;
    }
    // False when no listener has this id.
    bool RemoveListener(int id) {
        for (Entry& e : entries)
            if (e.id == id) {
                Drop(e);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() {
        for (Entry& e : entries) e.id = 0;
        if (depth == 0) Compact();
    }
    int listenerCount() const {
        int n = 0;
        for (const Entry& e : entries) n += e.id != 0;
        return n;
    }
    void Invoke(Args... args) {
        ++depth;
        const size_t n = entries.size();
        for (size_t i = 0; i < n; ++i) {
            if (entries[i].id == 0) continue;
            // A copy: the listener may remove itself (or all) while it runs.
            Listener fn = entries[i].fn;
            try {
                fn(args...);
            } catch (const std::exception& ex) {
                Log::Error(std::string("UI listener failed: ") + ex.what());
            } catch (...) {
                Log::Error("UI listener failed with an unknown exception");
            }
        }
        if (--depth == 0) Compact();
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    void Drop(Entry& e) {
        e.id = 0;
        if (depth == 0) Compact();
    }
    void Compact() {
        std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
    }

    std::vector<Entry> entries;
    int nextId = 1;
    int depth = 0;
};

}  // namespace engine
