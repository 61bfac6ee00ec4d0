// Fixture of the menu tests (achievements, shop, book): the real game scene in play, the scripted
// ad backend, a wall clock the test sets, and taps on the runner's object paths.
#pragma once

#include <optional>
#include <string>

#include "app/ObjectPath.h"
#include "battle/WeaponManager.h"
#include "data/DataManager.h"
#include "engine/widgets/Canvas.h"
#include "engine/core/Input.h"
#include "engine/widgets/UIButton.h"
#include "engine/widgets/UIScrollRect.h"
#include "engine/core/WallClock.h"
#include "services/AdSdk.h"
#include "services/ScriptedAds.h"
#include "skills/AchieveManager.h"
#include "support/GameTest.h"

namespace menu_test {

// 2024-01-01 00:00 UTC: a fixed wall clock, so cool-downs are exact.
inline constexpr int64_t kStartClock = 1704067200;

class MenuTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Plain singletons outlive a test: their pools would hold the last test's templates.
        WeaponManager::ResetInstanceForTests();
        AchieveManager::ResetInstanceForTests();
        engine::WallClock::SetOffset(0);
        engine::WallClock::SetFixed(kStartClock);
        ads::AdBackend::Use(std::make_unique<ads::ScriptedAds>());
        sdk = ads::AdBackend::CurrentAs<ads::ScriptedAds>();
    }
    void TearDown() override {
        GameTest::TearDown();
        ads::AdBackend::ResetForTests();
        engine::WallClock::SetFixed(std::nullopt);
        engine::WallClock::SetOffset(0);
    }

    UIManager* ui() { return UIManager::instance(); }
    GameConfig* config() { return GameConfig::instance(); }

    engine::GameObject* Find(const std::string& path) {
        engine::Canvas::UpdateLayouts();
        std::string error;
        engine::GameObject* go = app::FindByPath(path, error);
        EXPECT_NE(go, nullptr) << error;
        return go;
    }
    // Scrolls the list the object sits in until the object's centre is inside the list's view.
    void Reveal(engine::GameObject* go) {
        auto* scroll = go->GetComponentInParent<engine::ScrollRect>();
        auto* rt = go->GetComponent<engine::RectTransform>();
        if (!scroll || !rt || !scroll->content || !scroll->viewport) return;
        const engine::Rect view = scroll->viewport->screenRect();
        const float y = rt->screenRect().center().y;
        float shift = 0;
        if (y < view.yMin() + 100) shift = view.yMin() + 100 - y;
        if (y > view.yMax() - 100) shift = view.yMax() - 100 - y;
        if (shift == 0) return;
        scroll->StopMovement();
        engine::RectTransform* content = scroll->content.get();
        content->SetAnchoredPosition(content->anchoredPosition() + engine::Vector2{0, shift});
        engine::Canvas::UpdateLayouts();
    }
    // A real press and release at the centre of the object the path names (scrolled into view).
    void TapObject(const std::string& path) {
        engine::GameObject* go = Find(path);
        if (!go) return;
        Reveal(go);
        std::optional<engine::Vector2> at = app::ScreenCentre(go);
        ASSERT_TRUE(at.has_value()) << path;
        engine::Input::InjectMouseButton(0, true, *at);
        RunFrames(1);
        engine::Input::InjectMouseButton(0, false, *at);
        RunFrames(1);
    }
    std::string Text(const std::string& path) {
        engine::GameObject* go = Find(path);
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : std::string("<no text>");
    }
    bool Active(const std::string& path) {
        engine::Canvas::UpdateLayouts();
        std::string error;
        engine::GameObject* go = app::FindByPath(path, error);
        return go && go->activeInHierarchy();
    }
    std::string Word(int code) {
        const LanguageInfo* w = DataManager::instance()->GetLanguageWord(code, GameManager::instance()->GetLaunguageType());
        return w ? w->Text : std::string("<missing word>");
    }
    // Steps until the alert shows its text (alerts appear 0.1 s after they are raised).
    std::string NextAlert() {
        RunFor(0.15f);
        return ui()->AlertText();
    }
    // Balances set through the store, so that no gain or payment reaches the records.
    void SetWallet(int gold, int diamonds) {
        config()->SaveGold(gold);
        config()->SaveDiamond(diamonds);
        ResManager::instance()->Load();
    }

    ads::ScriptedAds* sdk = nullptr;
};

}  // namespace menu_test
