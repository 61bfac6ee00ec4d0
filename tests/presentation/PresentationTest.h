// Fixture of the presentation tests: a clean engine on the shipped data folder, the effect content
// registered, and fresh presentation singletons and master volume around every test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/PresentationContent.h"
#include "engine/core/Application.h"
#include "engine/audio/Audio.h"
#include "engine/render/Sprite.h"
#include "presentation/EffectManager.h"
#include "presentation/SoundManager.h"
#include "presentation/SpriteManager.h"
#include "support/CleanGameTest.h"

namespace presentation_test {

class PresentationTest : public testing_support::CleanGameTest {
protected:
    void SetUp() override {
        CleanGameTest::SetUp();
        ResetSingletons();
        engine::Application::SetDataPath(AssetsDir());
        content::RegisterPresentationContent();
    }
    void TearDown() override {
        CleanGameTest::TearDown();
        ResetSingletons();
        engine::AudioListener::SetVolume(1);
        engine::Application::SetDataPath("");
    }
    static void ResetSingletons() {
        EffectManager::ResetForTests();
        SoundManager::ResetForTests();
        SpriteManager::ResetForTests();
    }
    static std::string AssetsDir() {
        const char* assets = std::getenv("SR_TEST_ASSETS");
        return assets ? assets : "";
    }
    static bool ArtPresent() { return std::filesystem::is_directory(std::filesystem::path(AssetsDir()) / "art"); }
};

}  // namespace presentation_test
