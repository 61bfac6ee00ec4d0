/*
 * Connects the headless runner and the app's start to the game's singletons: it applies options,
 * registers content, opens the first scene and answers questions about the running game. Templates
 * and scene builders go into their registries through RegisterAll before StartOn loads a scene by
 * index. The queries hold no state of their own. Those on the battle ask GameManager::IsInstance
 * first and return an empty optional while no game scene is up.
 */
#include "content/Content.h"

#include <filesystem>

#include "battle/GameManager.h"
#include "battle/Ninja.h"
#include "battle/WeaponManager.h"
#include "engine/render/Camera.h"
#include "content/EnemyContent.h"
#include "content/GameScene.h"
#include "content/GameState.h"
#include "content/NinjaContent.h"
#include "content/PresentationContent.h"
#include "content/SampleScene.h"
#include "content/StartupScene.h"
#include "content/WeaponContent.h"
#include "content/SceneValues.h"
#include "content/UiClips.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "presentation/SoundBank.h"
#include "save/GameConfig.h"
#include "save/SaveDocument.h"
#include "services/DesktopGameService.h"
#include "services/ScriptedAds.h"
#include "startup/StartupConfig.h"
#include "ui/UI_PopupOption.h"
#include "engine/core/World.h"
#include "startup/BannerManager.h"

namespace content {

std::string ReadBackProgress() {
    GameConfig* config = GameConfig::instance();
    // The load runs on the shared GameConfig instance, not on a copy, and GetGameData then builds
    // on what it loaded, so the two calls must keep this order.
    config->LoadGameInfo();
    const SaveDocument::ReadResult document = SaveDocument::Read(config->GetGameData());
    return document.ok ? "" : document.error;
}

void PrefetchSounds() { SoundBank::Prefetch(); }

int ShurikensInFlight() { return static_cast<int>(WeaponManager::instance()->weaponList.size()); }

bool IsAdsMode(std::string_view word) { return ads::ScriptedAds::IsModeWord(word); }
void SetAdsMode(const std::string& word) { ads::ScriptedAds::Use().SetMode(word); }

void Configure(const GameOptions& options) {
    gpgs::DesktopGameService::SetSlotFolder(options.cloudDir);
    // An empty folder means the default and skips the check. A missing one only logs a warning, so
    // start-up goes on.
    if (!options.cloudDir.empty() && !std::filesystem::is_directory(options.cloudDir))
        engine::Log::Warning("The cloud folder " + options.cloudDir + " does not exist; cloud saves fail until it does");
    UI_PopupCheat::developerEntry = options.cheats;
    // The fields are filled by position. The second has no option of its own and is passed empty.
    startup::SetAddressOverrides({options.bannerUrl, "", options.termsUrl, options.privacyUrl, options.storeUrl});
}

void RegisterAll() {
    RegisterUiClips();
    RegisterPresentationContent();
    RegisterWeaponContent();
    RegisterNinjaContent();
    RegisterEnemyContent();
    engine::SceneManager::RegisterScene(scene::kStartupScene, BuildStartupScene);
    engine::SceneManager::RegisterScene(scene::kGameScene, BuildGameScene);
    engine::SceneManager::RegisterScene(kSampleScene, BuildSampleScene);
}

int FirstScene() { return scene::kStartupScene; }

void StartOn(int index) {
    if (index == scene::kGameScene && !BannerManager::CheckInstance()) {
        // As if the start-up scene had run: its survivors exist, logo and loading bar shown
        // until the game is ready.
        BannerManager* bm = nullptr;
        {
            // The scope covers only the making of the survivors and ends with this block; bm is
            // declared outside so that the banner calls below can use it.
            engine::World::BuildScope scope;
            bm = BuildStartupSurvivors();
        }
        bm->ShowLogo(true);
        bm->ShowLoadingBar(true);
    }
    engine::SceneManager::LoadSceneNow(index);
}

std::optional<engine::Json> GameState() {
    if (!GameManager::IsInstance()) return std::nullopt;
    return GameSection();
}

namespace {
// Returns the first object whose Ninja has this id, or null. Handles whose object is gone are
// skipped.
engine::GameObject* FindNinja(int id) {
    for (auto& handle : GameManager::instance()->GetNinjaList())
        if (engine::GameObject* go = handle.get())
            if (auto* ninja = go->GetComponent<::Ninja>(); ninja && ninja->GetID() == id) return go;
    return nullptr;
}
}  // namespace

std::optional<std::pair<engine::Vector2, engine::Vector2>> NinjaScreenPositions(int id1, int id2, std::string& error) {
    engine::Camera* cam = engine::Camera::main();
    if (!GameManager::IsInstance() || !cam) {
        error = "the game scene is not up";
        return std::nullopt;
    }
    engine::GameObject* a = FindNinja(id1);
    engine::GameObject* b = FindNinja(id2);
    if (!a || !b) {
        // When both are missing the first id is reported: for 3 and 9 with neither found, the
        // message names 3.
        error = "no ninja with id " + std::to_string(a ? id2 : id1);
        return std::nullopt;
    }
    const engine::Vector3 pa = cam->WorldToScreenPoint(a->transform()->position());
    const engine::Vector3 pb = cam->WorldToScreenPoint(b->transform()->position());
    return std::make_pair(engine::Vector2{pa.x, pa.y}, engine::Vector2{pb.x, pb.y});
}

}  // namespace content
