/*
 * Maps scene indexes to builders and switches between them, either at once or through a single
 * pending index that waits for ApplyPendingLoad.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::map<int, SceneManager::Builder>& Builders() {
    static std::map<int, SceneManager::Builder> builders;
    return builders;
}
// -1 when no switch is waiting; a later LoadScene in the same frame replaces the earlier one.
int pendingScene = -1;
}  // namespace

void SceneManager::RegisterScene(int index, Builder builder) { Builders()[index] = std::move(builder); }

bool SceneManager::HasScene(int index) { return Builders().count(index) != 0; }

void SceneManager::LoadScene(int index) {
    // Scene numbers are the code's own constants: another one is a programmer error.
    if (!SR_ASSERT(HasScene(index), "LoadScene: no scene " + std::to_string(index))) return;
    pendingScene = index;
}

void SceneManager::LoadSceneNow(int index) {
    auto it = Builders().find(index);
    if (!SR_ASSERT(it != Builders().end(), "LoadScene: no scene " + std::to_string(index))) return;
    // Reset before the builder runs, so a LoadScene made by the builder stays pending for the next
    // ApplyPendingLoad.
    pendingScene = -1;
    World::DestroyScene(-2);  // every scene object except the kept ones
    // Set ahead of the builder, which therefore reads the new index.
    World::activeScene = index;
    World::BuildScope scope;
    it->second();
}

int SceneManager::GetActiveSceneIndex() { return World::activeScene; }

void SceneManager::ApplyPendingLoad() {
    if (pendingScene < 0) return;
    LoadSceneNow(pendingScene);
}

void SceneManager::Clear() {
    Builders().clear();
    pendingScene = -1;
}

}  // namespace engine
