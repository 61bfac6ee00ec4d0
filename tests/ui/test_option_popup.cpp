// The option and cheat popups on the real game scene: the faces read from the saved settings,
// rotation, sound with the master volume, the language rewriting every label at once, the account
// controls by sign-in state, the undo of a cloud load, and the developer entry.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "data/WordCodes.h"
#include "engine/audio/Audio.h"
#include "engine/platform/PlayerPrefs.h"
#include "presentation/LocalizeManager.h"
#include "save/SaveBackup.h"
#include "services/GooglePlayGame.h"
#include "services/ScriptedGameService.h"
#include "support/GameTest.h"
#include "ui/UI_PopupOption.h"
#include "ui/UI_PopupShop.h"
#include "ui/UI_ItemShop.h"
#include "ui/UI_ScrollShop.h"
#include "app/ObjectPath.h"

using testing_support::GameTest;

namespace {

// Runs the popup against a scripted game service, so each test decides whether a sign-in succeeds.
// The service, the developer flag and the master volume outlive a scene, so TearDown puts them
// back before the next test.
class OptionPopupTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        service = &gpgs::ScriptedGameService::Install();
    }
    void TearDown() override {
        gpgs::GameServiceBackend::ResetForTests();
        UI_PopupCheat::developerEntry = false;
        engine::AudioListener::SetVolume(1);
        GameTest::TearDown();
    }
    // Opens through the HUD's handler, as a player does, and runs a frame before the faces are
    // read. Tests call it again after closing to see the faces set afresh.
    UI_PopupOption* Open() {
        UIManager::instance()->OpenOption();
        RunFrames(1);
        return UIManager::instance()->PopupOption->GetComponent<UI_PopupOption>();
    }
    // Reads the object's own switch, not whether its parents are on; an unset handle counts as
    // hidden.
    static bool Shown(const engine::Handle<engine::GameObject>& go) { return go && go->activeSelf(); }
    // Not owned here: TearDown resets the backend behind it, so a test that restarts the game
    // midway has to install the service again and take the new pointer.
    gpgs::ScriptedGameService* service = nullptr;
};

}  // namespace

TEST_F(OptionPopupTest, RotationAndSoundFacesFollowTheSavedSettingsAndTheirControls) {
    // Written before play starts, because the rotation is read from the settings on the way in.
    engine::PlayerPrefs::SetInt("NinjaRotate", -1);
    StartPlaying();
    UI_PopupOption* o = Open();
    EXPECT_FALSE(Shown(o->RotateLeft));
    EXPECT_TRUE(Shown(o->RotateRight));
    EXPECT_TRUE(Shown(o->SoundOn));
    // Comparing with the scale before the tap checks that the field flips without tying the test
    // to a size.
    const float mirrored = GameManager::instance()->GetScene().PlayerObject->transform()->localScale().x;
    o->OnRotate();
    EXPECT_TRUE(Shown(o->RotateLeft));
    EXPECT_FALSE(Shown(o->RotateRight));
    EXPECT_EQ(GameManager::instance()->GetScene().PlayerObject->transform()->localScale().x, -mirrored);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("NinjaRotate", 0), 1);

    o->OnSoundEnable();
    EXPECT_EQ(engine::AudioListener::volume(), 0);
    // The fallback is the opposite of the expected value, so a setting that was never written
    // fails here.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AudioState", 1), 0);
    // Closing and reopening shows that the faces come from the saved setting and not from what the
    // last tap left on screen.
    o->OnClose();
    RunFor(0.5f);
    o = Open();
    EXPECT_TRUE(Shown(o->SoundOff));
    EXPECT_FALSE(Shown(o->SoundOn));
    o->OnSoundEnable();
    EXPECT_EQ(engine::AudioListener::volume(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AudioState", 0), 1);
}

TEST_F(OptionPopupTest, ChoosingALanguageRelabelsEveryLabelAtOnceAndIsSaved) {
    engine::PlayerPrefs::SetInt("languageType", 0);
    StartPlaying();
    UI_PopupOption* o = Open();
    EXPECT_EQ(o->SelectLanguage->value(), 0);
    o->SelectLanguage->SetValue(1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("languageType", 0), 1);
    int checked = 0;
    // The list can hold entries that are gone, have no word in the table or carry no text; those
    // are passed over.
    for (const auto& item : LocalizeManager::instance()->itemList) {
        UILocalize* label = item.get();
        if (!label) continue;
        const LanguageInfo* word = DataManager::instance()->GetLanguageWord(label->WordCode, 1);
        auto* text = label->GetComponent<engine::Text>();
        if (!word || !text) continue;
        EXPECT_EQ(text->text, word->Text) << label->gameObject()->name();
        ++checked;
    }
    // Without this, a loop that skipped every label would pass.
    EXPECT_GT(checked, 10);
}

TEST_F(OptionPopupTest, TheLabelsCodeWroteFollowTheLanguageSwitchAtOnce) {
    engine::PlayerPrefs::SetInt("languageType", 0);
    StartPlaying();
    UIManager* ui = UIManager::instance();
    // The shop's rows were written in Korean when the lists were built.
    ui->OnShop();
    RunFrames(2);
    // The shop is closed before the language changes, so its rows have to be rewritten while they
    // are out of sight.
    ui->ClosePopup();
    RunFor(0.3f);
    auto text = [](const char* path) {
        std::string error;
        engine::GameObject* go = app::FindByPath(path, error);
        EXPECT_NE(go, nullptr) << error;
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : std::string("<none>");
    };
    UI_PopupOption* o = Open();
    EXPECT_EQ(text("PopupOption/OnExtras/OnExtrasText"), "편의 기능과 저장");
    o->SelectLanguage->SetValue(1);
    EXPECT_EQ(text("PopupOption/OnExtras/OnExtrasText"), "Comfort and saves") << "on show, at once";
    auto* shop = ui->PopupShop->GetComponent<UI_PopupShop>();
    const LanguageInfo* buy = DataManager::instance()->GetLanguageWord(WordCode::ButtonBuy, 1);
    ASSERT_NE(buy, nullptr);
    int rows = 0;
    for (const auto& row : shop->ScrollContents->itemList) {
        if (!row || !row->ShopInfo) continue;
        EXPECT_EQ(row->desc->text, row->ShopInfo->Name[1]) << row->ShopInfo->Idx;
        // Rows paid for by watching a video do not have to carry the buy label, so their text is
        // left out of the check.
        if (row->pricetype != ResManager::kVideo) {
            EXPECT_EQ(row->cooltime->text, buy->Text) << row->ShopInfo->Idx;
        }
        ++rows;
    }
    EXPECT_GT(rows, 0);
}

TEST_F(OptionPopupTest, TheAccountAreaFollowsTheSignInAndSignOutIsImmediate) {
    StartPlaying();
    UI_PopupOption* o = Open();
    // In order: sign-in, signed-in mark, save, load, sign-out. Comparing all five together catches
    // a face left on as well as one that is missing.
    auto signedInFaces = [&] {
        return std::vector<bool>{Shown(o->GooglePlayLogin), Shown(o->GooglePlayActive), Shown(o->DataSave),
                                 Shown(o->DataLoad), Shown(o->Logout)};
    };
    EXPECT_EQ(signedInFaces(), (std::vector<bool>{true, false, false, false, false}));
    service->signInSucceeds = false;
    o->OnLogin();
    // The service's answer comes after the call, so time has to pass here; the sign-out further
    // down is checked with no frame in between.
    RunFor(0.1f);
    EXPECT_EQ(signedInFaces(), (std::vector<bool>{true, false, false, false, false})) << "a failed sign-in changes nothing";
    service->signInSucceeds = true;
    o->OnLogin();
    RunFor(0.1f);
    EXPECT_EQ(signedInFaces(), (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(o->ProfileName->text, "Tester");
    o->OnLogout();
    EXPECT_EQ(signedInFaces(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_FALSE(GooglePlayGame::instance()->bLogin());
}

TEST_F(OptionPopupTest, UndoLastLoadPutsTheBackupBackAfterTheQuestion) {
    StartPlaying();
    // Kept before the popup opens, so that the undo control is on show when the popup comes up.
    SaveBackup::Keep(R"({"Gold": 4321, "Enemy": 2})");
    UI_PopupOption* o = Open();
    ASSERT_TRUE(Shown(o->RestoreBackup));
    // This asks first and changes nothing yet; the backup is loaded from the question's OK.
    o->OnRestoreBackup();
    RunFrames(1);
    auto* check = UIManager::instance()->PopupCheckAds->GetComponent<UI_PopupCheckShowAds>();
    ASSERT_TRUE(check->IsOpen());
    check->OnOk();
    // Leaves time for the restored save to load and for play to be running again, which the last
    // line checks.
    RunFor(2.0f);
    EXPECT_EQ(GameConfig::instance()->Gold(), 4321);
    EXPECT_EQ(GameConfig::instance()->GetEnemyLevel(), 2);
    EXPECT_TRUE(SaveBackup::LoadBackups().empty()) << "the restored backup is used up";
    // The undo is a swap: the backup of 4321 gold is used up, and the progress it replaced takes
    // its place in the list. That entry is not among the load backups, so it offers no second undo
    // of a load.
    ASSERT_EQ(SaveBackup::List().size(), 1u) << "the progress the undo replaced is kept";
    EXPECT_TRUE(GameManager::instance()->IsGameStarted());
}

TEST_F(OptionPopupTest, TheCheatEntryShowsOnlyWithTheDeveloperFlagAndItsCommandsWork) {
    StartPlaying();
    EXPECT_FALSE(UIManager::instance()->Cheat->activeSelf());
    // The cheat entry is settled as the game starts, so the second half needs a fresh game. The
    // base class's steps are called directly, and the service and the flag are then set by hand
    // before play starts.
    ResetEngine();
    GameTest::TearDown();
    GameTest::SetUp();
    service = &gpgs::ScriptedGameService::Install();
    UI_PopupCheat::developerEntry = true;
    StartPlaying();
    ASSERT_TRUE(UIManager::instance()->Cheat->activeSelf());
    UIManager::instance()->OpenCheat();
    RunFrames(1);
    auto* cheat = UIManager::instance()->PopupCheat->GetComponent<UI_PopupCheat>();
    // The label names what a tap will do, not the present state: "login" while signed out,
    // "logout" while signed in.
    EXPECT_EQ(cheat->LoginState->text, "login");
    const int gold = GameConfig::instance()->Gold();
    cheat->AddGold();
    EXPECT_EQ(GameConfig::instance()->Gold(), gold + 10000);
    cheat->CheatNinjaMax();
    EXPECT_EQ(GameManager::instance()->GetNinjaPopMax(), 100);
    // One handler does both: this call signs in, and the next one signs out. The 0.2 s covers the
    // service's answer and the 0.1 s before an alert shows its text.
    cheat->OnLogin();
    RunFor(0.2f);
    EXPECT_EQ(cheat->LoginState->text, "logout");
    EXPECT_EQ(UIManager::instance()->AlertText(), "ok");
    cheat->OnLogin();
    EXPECT_EQ(cheat->LoginState->text, "login");
    EXPECT_FALSE(GooglePlayGame::instance()->bLogin());
}
