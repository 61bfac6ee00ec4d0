/*
 * Handles the extra settings, the list of save backups, and the export and import of progress.
 * Each setting goes to ComfortSettings, and the controls are then drawn again from the stored
 * values where needed. Restore and import both end in GooglePlayGame::ApplyGameData, after the
 * player has answered a question with yes. ShowBackups fills rowPaths, which OnRestore relies on,
 * so Open has to run before a row can be restored. The player's actions do nothing unless the
 * popup is open.
 */
#include "ui/UI_PopupExtras.h"

#include <cmath>

#include "data/WordCodes.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/WallClock.h"
#include "presentation/ComfortSettings.h"
#include "presentation/NumberFormat.h"
#include "save/GameConfig.h"
#include "save/SaveExport.h"
#include "services/GooglePlayGame.h"
#include "save/PlayWatch.h"
#include "ui/UIManager.h"

namespace {

// Language 0 gets the Korean texts of this popup; every other language gets the English ones.
bool Korean() { return GameConfig::instance()->GetLanguageType() == 0; }
std::string Pick(const char* ko, const char* en) { return Korean() ? ko : en; }

void Highlight(engine::Image* button, bool on) {
    if (button) button->color = on ? engine::Color::FromHex(0xF2C14E) : engine::Color::FromHex(0x4A4870);
}

std::string OnOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

// A path stored under kExportPathKey wins over the default one. Export and import both ask here,
// so they use the same file.
std::string UI_PopupExtras::ExportPath() {
    const std::string set = engine::PlayerPrefs::GetString(kExportPathKey, "");
    return set.empty() ? SaveExport::FilePath() : set;
}

std::string UI_PopupExtras::ExportLine() { return SaveExport::Encode(GameConfig::instance()->GetGameData()); }

void UI_PopupExtras::Open() {
    ShowSettings();
    ShowBackups();
    if (Status) Status->text = "";
}

void UI_PopupExtras::ShowSettings() {
    const ComfortSettings::Values& v = ComfortSettings::Current();
    for (int i = 0; i < 3; ++i) Highlight(NotationButtons[i].get(), v.notation == i);
    // An exact comparison of scales works for values set through OnTextScale, which come from this
    // same table. A scale outside the table lights no button.
    for (int i = 0; i < 3; ++i) Highlight(ScaleButtons[i].get(), v.textScale == ComfortSettings::kTextScales[i]);
    // Set without notifying, so that showing the saved volume does not count as the player moving
    // the slider.
    if (MusicVolume) MusicVolume->SetValueWithoutNotify(static_cast<float>(v.music) / 100.0f);
    if (EffectsVolume) EffectsVolume->SetValueWithoutNotify(static_cast<float>(v.effects) / 100.0f);
    if (ReducedMotionState) ReducedMotionState->text = OnOff(v.reducedMotion);
    if (HighContrastState) HighContrastState->text = OnOff(v.highContrast);
    if (TimeAwayState) TimeAwayState->text = OnOff(v.timeAway);
}

// Row i shows entry i; entries beyond kRows are not listed. A row without an entry is hidden and
// its path cleared, which makes OnRestore refuse it.
void UI_PopupExtras::ShowBackups() {
    const std::vector<SaveBackup::Entry> entries = SaveBackup::Entries();
    for (int i = 0; i < kRows; ++i) {
        const bool shown = i < static_cast<int>(entries.size());
        if (BackupRows[i]) BackupRows[i]->SetActive(shown);
        rowPaths[i] = shown ? entries[i].path : std::string();
        if (!shown || !BackupTexts[i]) continue;
        const SaveBackup::Entry& e = entries[i];
        std::string text = engine::WallClock::FormatDate(e.time) + "   ";
        // A damaged backup still shows its date but no figures.
        if (e.ok)
            text += Pick("골드 ", "Gold ") + NumberFormat::Format(e.gold) + "  " + Pick("적 Lv ", "Enemy Lv ") +
                    NumberFormat::Format(e.enemyLevel) + "  " + Pick("닌자 Lv ", "Ninja Lv ") +
                    NumberFormat::Format(e.topNinja);
        else
            text += Pick("손상됨", "damaged");
        BackupTexts[i]->text = text;
    }
}

// Status always gets the text; `alert` adds a message on top, used here for failures.
void UI_PopupExtras::Say(const std::string& text, bool alert) {
    if (Status) Status->text = text;
    if (alert) UIManager::instance()->ShowAlert(text);
}

void UI_PopupExtras::OnNotation(int notation) {
    if (!IsOpen()) return;
    ComfortSettings::SetNotation(notation);
    // Every counter and list on screen now: the wallet shows its balances again, the lists rebuild.
    GameConfig* config = GameConfig::instance();
    // The balances have not changed, but they must be written again in the new notation. The
    // backup rows below hold formatted numbers too.
    UIManager::instance()->SetGold(config->Gold());
    UIManager::instance()->SetDiamond(config->Diamond());
    UIManager::instance()->SetUpgradeEnableRefresh();
    ShowSettings();
    ShowBackups();
}

void UI_PopupExtras::OnTextScale(int index) {
    // The index must be checked, as it goes straight into a table of three scales.
    if (!IsOpen() || index < 0 || index >= 3) return;
    ComfortSettings::SetTextScale(ComfortSettings::kTextScales[index]);
    ShowSettings();
}

void UI_PopupExtras::OnMusicVolume() {
    // The slider runs in fractions and the setting in whole percent. Rounding keeps a value just
    // under a step: 0.2899999 becomes 29, where cutting off would give 28.
    if (IsOpen() && MusicVolume) ComfortSettings::SetMusicVolume(static_cast<int>(std::lround(MusicVolume->value() * 100)));
}

void UI_PopupExtras::OnEffectsVolume() {
    if (IsOpen() && EffectsVolume)
        ComfortSettings::SetEffectsVolume(static_cast<int>(std::lround(EffectsVolume->value() * 100)));
}

void UI_PopupExtras::OnReducedMotion() {
    if (!IsOpen()) return;
    // The button flips the stored value, and ShowSettings then reads it back, so the label shows
    // what was really stored.
    ComfortSettings::SetReducedMotion(!ComfortSettings::ReducedMotion());
    ShowSettings();
}

void UI_PopupExtras::OnHighContrast() {
    if (!IsOpen()) return;
    ComfortSettings::SetHighContrast(!ComfortSettings::HighContrast());
    ShowSettings();
}

void UI_PopupExtras::OnTimeAway() {
    if (!IsOpen()) return;
    ComfortSettings::SetTimeAway(!ComfortSettings::TimeAway());
    // Switched on: the absence is counted from now (the time before it was not kept).
    if (ComfortSettings::TimeAway()) PlayWatch::instance()->SaveNow();
    ShowSettings();
}

void UI_PopupExtras::OnRestore(int row) {
    // Rows count from 1: row 1 uses rowPaths[0].
    if (!IsOpen() || row < 1 || row > kRows || rowPaths[row - 1].empty()) return;
    // Copied, because the rows may be filled again while the question is open; the answer must
    // apply to the backup the player chose.
    const std::string path = rowPaths[row - 1];
    UIManager::instance()->OpenCheckShowAds(WordCode::CloudLoadQuestion, [path](int answer) {
        if (answer != 1) return;
        // Read only after a yes. A file that has gone or cannot be read by then raises an alert,
        // and the progress stays as it is.
        const std::optional<std::string> text = SaveBackup::ReadFile(path);
        if (!text) {
            UIManager::instance()->ShowAlert(std::string(GooglePlayGame::kFailedAlert));
            return;
        }
        GooglePlayGame::instance()->ApplyGameData(*text);
    });
}

void UI_PopupExtras::OnExportClipboard() {
    if (!IsOpen()) return;
    // Not every platform or session has a clipboard, so a failure points the player to the file
    // export.
    if (engine::Application::SetClipboardText(ExportLine()))
        Say(Pick("진행 상황을 클립보드에 복사했습니다", "The progress is on the clipboard"), false);
    else
        Say(Pick("클립보드가 없습니다. 파일로 내보내세요", "There is no clipboard here; export to a file"), true);
}

void UI_PopupExtras::OnExportFile() {
    if (!IsOpen()) return;
    const std::string path = ExportPath();
    // The line ends with a newline, for which OnImportFile leaves room in its size limit.
    if (engine::Application::WriteAllText(path, ExportLine() + "\n")) {
        engine::Log::Info("UI_PopupExtras: the progress is exported to " + path);
        Say(Pick("내보냄: ", "Exported to ") + path, false);
    } else {
        engine::Log::Error("UI_PopupExtras: cannot write " + path + "; choose a writable ExportFilePath");
        Say(Pick("파일을 쓸 수 없습니다", "The file cannot be written"), true);
    }
}

void UI_PopupExtras::OnImportClipboard() {
    if (!IsOpen()) return;
    const std::optional<std::string> text = engine::Application::GetClipboardText();
    if (!text) {
        Say(Pick("클립보드에 글이 없습니다", "There is no text on the clipboard"), true);
        return;
    }
    Import(*text);
}

void UI_PopupExtras::OnImportFile() {
    if (!IsOpen()) return;
    const std::string path = ExportPath();
    // Reading is bounded, so a huge file is not loaded whole. The two extra bytes leave room for a
    // line ending after the longest line.
    const std::optional<std::string> text = engine::Application::ReadAllText(path, SaveExport::kMaxLineBytes + 2);
    if (!text) {
        engine::Log::Error("UI_PopupExtras: cannot read " + path + "; export first or set ExportFilePath");
        Say(Pick("파일을 읽을 수 없습니다", "The file cannot be read"), true);
        return;
    }
    Import(*text);
}

// Two checks come before the question: Decode must accept the line, then GameConfig must accept
// the document inside it. The player is therefore not asked about data that would be refused. True
// means that the question was opened, not that the progress was replaced; that happens later, on a
// yes.
bool UI_PopupExtras::Import(const std::string& line) {
    const SaveExport::Decoded decoded = SaveExport::Decode(line);
    if (!decoded.ok) {
        engine::Log::Error("UI_PopupExtras: the import is refused, nothing changed: " + decoded.error);
        Say(Pick("가져올 수 없습니다: ", "Not imported: ") + decoded.error, true);
        return false;
    }
    // The document is checked exactly as a cloud load checks it, before the question.
    std::string error;
    if (!GameConfig::instance()->CheckGameData(decoded.document, &error)) {
        engine::Log::Error("UI_PopupExtras: the import is refused, nothing changed: " + error);
        Say(Pick("가져올 수 없습니다: ", "Not imported: ") + error, true);
        return false;
    }
    // The callback keeps its own copy, since `decoded` is gone by the time the player answers.
    const std::string document = decoded.document;
    UIManager::instance()->OpenCheckShowAds(WordCode::CloudLoadQuestion, [document](int answer) {
        if (answer == 1) GooglePlayGame::instance()->ApplyGameData(document);
    });
    return true;
}

void UI_PopupExtras::OnClose() {
    // A second close during the close clip does nothing.
    if (!IsOpen()) return;
    UIManager::instance()->ClosePopup(gameObject());
}
