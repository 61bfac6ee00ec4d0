// Scenes switched by index; the content layer registers a builder for each.
#pragma once

#include <functional>

namespace engine {

class SceneManager {
public:
    using Builder = std::function<void()>;
    static void RegisterScene(int index, Builder builder);
    static bool HasScene(int index);
    // Switches at the end of the current frame: every object not kept is destroyed, then the builder runs.
    static void LoadScene(int index);
    // Switches now (start-up and tests).
    static void LoadSceneNow(int index);
    static int GetActiveSceneIndex();
    // Called by the loop after deferred destruction.
    static void ApplyPendingLoad();
    static void Clear();
};

}  // namespace engine
