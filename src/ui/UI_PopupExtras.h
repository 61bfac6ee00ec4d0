// Comfort and saves, opened from the option popup: number notation, music and effects volumes,
// reduced motion, text scale, high-contrast outline; the restore list of the local backups; and
// the export and import of the progress as one line of text, through the clipboard or a file.
#pragma once

#include <array>
#include <string>

#include "engine/widgets/UIImage.h"
#include "engine/widgets/UISlider.h"
#include "engine/widgets/UIText.h"
#include "save/SaveBackup.h"
#include "ui/UI_Popup.h"

class UI_PopupExtras : public UI_Popup {
public:
    static constexpr int kRows = static_cast<int>(SaveBackup::kMaxBackups);
    // Where the file export goes and the file import reads from: this preference when set (the
    // runner's `pref-string ExportFilePath FILE`), otherwise SaveExport::FilePath().
    static constexpr const char* kExportPathKey = "ExportFilePath";

    std::array<engine::Handle<engine::Image>, 3> NotationButtons;  // plain, short, Korean units
    std::array<engine::Handle<engine::Image>, 3> ScaleButtons;     // 100 %, 125 %, 150 %
    engine::Handle<engine::Slider> MusicVolume;
    engine::Handle<engine::Slider> EffectsVolume;
    engine::Handle<engine::Text> ReducedMotionState;
    engine::Handle<engine::Text> HighContrastState;
    engine::Handle<engine::Text> TimeAwayState;
    std::array<engine::Handle<engine::GameObject>, kRows> BackupRows;  // Item_1 is the newest
    std::array<engine::Handle<engine::Text>, kRows> BackupTexts;
    engine::Handle<engine::Text> Status;  // the last export or import's outcome

    // Every control from the settings in use and the backups on disk.
    void Open();
    void OnNotation(int notation);
    void OnTextScale(int index);
    void OnMusicVolume();
    void OnEffectsVolume();
    void OnReducedMotion();
    void OnHighContrast();
    void OnTimeAway();
    // Asks, then restores backup row `row` (1 = newest); the progress of the moment is kept.
    void OnRestore(int row);
    void OnExportClipboard();
    void OnExportFile();
    void OnImportClipboard();
    void OnImportFile();
    void OnClose() override;
    // Back on top after its question: the restore list as the disk has it now.
    void OnCurrentAgain() override { ShowBackups(); }
    // The restore list's words.
    void Relabel() override { ShowBackups(); }

    // The export line of the progress now.
    static std::string ExportLine();
    // Unwraps a line and, after the confirmation, loads it as a cloud load would; a line that
    // is cut, tampered or from a newer game changes nothing. False when refused at once.
    bool Import(const std::string& line);
    static std::string ExportPath();

private:
    void ShowSettings();
    void ShowBackups();
    void Say(const std::string& text, bool alert);
    std::array<std::string, kRows> rowPaths;
};
