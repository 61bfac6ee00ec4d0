/*
 * Builds the away, statistics and extras popups in code, adds the buttons that open the last two,
 * and binds the play watch that offers the first. BuildExtras is the entry: each builder makes a
 * hidden popup with Frame, hands the popup component its labels, images and sliders, and stores
 * the object in UIManager. Clicks and hooks later look the popups up there. The upgrade, option
 * and yes/no popups should already be in UIManager, since the builders attach to them or order
 * themselves against them, and skip that step when they are absent.
 */
#include "content/ExtrasContent.h"

#include <algorithm>
#include <functional>
#include <string>

#include "battle/GameManager.h"
#include "content/SceneValues.h"
#include "content/UiKit.h"
#include "engine/animation/Animation.h"
#include "engine/widgets/UISlider.h"
#include "presentation/ComfortSettings.h"
#include "presentation/InlineWord.h"
#include "save/PlayWatch.h"
#include "services/MyStatistics.h"
#include "ui/UIManager.h"
#include "ui/UI_PopupAway.h"
#include "ui/UI_PopupExtras.h"
#include "ui/UI_PopupStats.h"

namespace content {

namespace {

using engine::Color;
using engine::Vector2;
using namespace ui;

// A label of the additions in the player's language, applied whenever it is shown.
struct Say {
    const char* ko;
    const char* en;
};

engine::Text* Words(engine::Text* label, Say say) { return Word(label, say.ko, say.en); }

// Takes a Say where ui::Label takes a string. The using-declaration after this function puts both
// overloads in one scope, so a call with "" still reaches ui::Label and makes a label without
// language words, which suits text the popup fills in itself.
engine::Text* Label(const std::string& name, engine::Transform* parent, const Place& place, Say say, int fontSize,
                    Color color = Color::white(), engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                    bool bold = false) {
    return Words(ui::Label(name, parent, place, "", fontSize, color, align, bold), say);
}
using ui::Label;

// A label the popup writes itself (ON / OFF): no language words over it.
void Plain(engine::Text* label) {
    // A null label, or one without an InlineWord, is left as it is.
    if (auto* word = label ? label->gameObject()->GetComponent<InlineWord>() : nullptr) word->korean = word->english = "";
}

// Wraps a popup method as a click handler. The closure keeps a Handle instead of the raw pointer,
// so a click that arrives after the popup has been destroyed does nothing.
template <class T>
std::function<void()> Call(T* popup, std::function<void(T*)> f) {
    engine::Handle<T> handle(popup);
    return [handle, f] {
        if (T* t = handle.get()) f(t);
    };
}

// The same frame as the game's other popups: blocker, panel, title bar, close control, close clip.
template <class T>
std::pair<T*, engine::Transform*> Frame(engine::Transform* canvas, const std::string& name, Say title, Vector2 size) {
    const PopupShell shell = BuildPopupShell(canvas, name, size);
    Label("Title", shell.titleBar, PopupTitlePlace(size), title, 56, Hex(scene::kText), engine::TextAnchor::MiddleLeft,
          true);
    // The component has to exist before the close button, whose handler needs the popup pointer.
    // The root is switched off last, so the popup stays hidden until something opens it.
    T* popup = shell.root->AddComponent<T>();
    PopupCloseButton(shell.panel, Call<T>(popup, [](T* t) { t->OnClose(); }));
    shell.root->SetActive(false);
    return {popup, shell.panel};
}

// Makes a push button with a bold centred caption. The caption object is named after the button
// plus "Text", and BuildExtrasPopup finds its ON / OFF labels by that name, so the two must change
// together.
engine::Button* Action(const std::string& name, engine::Transform* parent, const Place& place, Say text,
                       std::function<void()> onClick, int fontSize = 40) {
    engine::Button* button = PushButton(name, parent, place, "art/ui/button.svg", std::move(onClick));
    // Clear of the button's rounded ends and outline, however large the text grows.
    const float inset = std::min(56.0f, place.size.x * 0.12f);
    // The inset is 12% of the width, capped at 56: a button 360 wide loses 43.2 and leaves 316.8
    // for the text, while one 600 wide would lose 72 but loses 56 and leaves 544.
    Label(name + "Text", button->transform(), Centre({0, 0}, {place.size.x - inset, place.size.y}), text, fontSize,
          Hex(scene::kText), engine::TextAnchor::MiddleCenter, true);
    return button;
}

void BuildAway(engine::Transform* canvas, UIManager* ui) {
    const auto frame = Frame<UI_PopupAway>(canvas, "PopupAway", Say{"자리를 비운 동안", "While you were away"}, {880, 1000});
    UI_PopupAway* popup = frame.first;
    engine::Transform* p = frame.second;
    Label("Message", p, Centre({0, 260}, {780, 90}), Say{"필드가 벌어 둔 것", "What the field earned in"}, 42,
          Hex(scene::kTextSoft));
    // Time and amounts are plain labels with no language words; the popup gets pointers to them
    // and writes the figures. The "0" texts below are only the starting content.
    popup->AwayTime = Label("AwayTime", p, Centre({0, 170}, {600, 90}), "", 60, Hex(scene::kText),
                            engine::TextAnchor::MiddleCenter, true);
    Picture("GoldIcon", p, Centre({-180, 40}, {100, 100}), "art/ui/icon_gold.svg");
    popup->GoldAmount = Label("GoldAmount", p, Centre({60, 40}, {360, 100}), "0", 64, Hex(scene::kGold),
                              engine::TextAnchor::MiddleLeft, true);
    Picture("SeedIcon", p, Centre({-180, -90}, {100, 100}), "art/seed/seed_01.svg");
    popup->SeedAmount = Label("SeedAmount", p, Centre({60, -90}, {360, 100}), "0", 64, Hex(scene::kText),
                              engine::TextAnchor::MiddleLeft, true);
    // Offsets of 195 to either side put the two buttons 390 apart, which leaves a gap of 30
    // between widths of 360.
    Action("OnTake", p, Bottom(60, {360, 130}, -195), Say{"받기", "Take"}, Call<UI_PopupAway>(popup, [](auto* a) { a->OnTake(); }));
    Action("OnDouble", p, Bottom(60, {360, 130}, 195), Say{"영상 보고 2배", "Video: x2"},
           Call<UI_PopupAway>(popup, [](auto* a) { a->OnDouble(); }));
    ui->PopupAway = popup->gameObject();
}

void BuildStats(engine::Transform* canvas, UIManager* ui) {
    const auto frame = Frame<UI_PopupStats>(canvas, "PopupStats", Say{"통계", "Statistics"}, {980, 1600});
    UI_PopupStats* popup = frame.first;
    engine::Transform* p = frame.second;
    // The figures in two columns clear of the panel's border, above the chart's heading however
    // large the text grows.
    popup->Names = Label("Names", p, Top(200, {500, 740}, -180), "", 40, Hex(scene::kTextSoft), engine::TextAnchor::UpperLeft);
    // Names and values are two separate multi-line texts. Their rows line up only while both
    // columns share the same top, font size and line spacing, so change these in pairs.
    popup->Names->lineSpacing = 1.35f;
    popup->Values = Label("Values", p, Top(200, {320, 740}, 260), "", 40, Hex(scene::kText), engine::TextAnchor::UpperRight,
                          true);
    popup->Values->lineSpacing = 1.35f;
    // The chart: columns of the enemy level over play time on a dark plate.
    engine::Image* plate = Block("Chart", p, Bottom(114, {860, 436}), Hex(scene::kOutline, 0.7f));
    // The plate and its bars are decoration and must not catch presses.
    plate->raycastTarget = false;
    constexpr int kColumns = 40;
    for (int i = 0; i < kColumns; ++i) {
        // Each column takes an equal share of the plate through its anchors, so the chart follows
        // the plate's width. With 40 columns on 860 pixels a share is 21.5, and the size delta of
        // -4 below leaves a bar of 17.5 with a gap beside it.
        const float x0 = static_cast<float>(i) / kColumns, x1 = static_cast<float>(i + 1) / kColumns;
        engine::GameObject* go = Node("Bar_" + std::to_string(i + 1), plate->transform(), Full());
        auto* rt = go->GetComponent<engine::RectTransform>();
        // The bar is anchored to the bottom edge with its pivot there, so raising the upper anchor
        // makes it grow upwards. It starts at 2% of the plate's height, about 9 pixels of 436.
        rt->SetLayout({x0, 0}, {x1, 0.02f}, {0.5f, 0}, {0, 0}, {-4, 0});
        auto* bar = go->AddComponent<engine::Image>();
        bar->color = Hex(scene::kGold);
        bar->raycastTarget = false;
        // Bars are added from left to right, so the index in popup->Bars is the column number
        // counted from 0, while the object names count from 1.
        popup->Bars.emplace_back(bar);
    }
    popup->Chart = plate->gameObject();
    popup->ChartTop = Label("ChartTop", p, Bottom(556, {430, 60}, -215), "", 36, Hex(scene::kGold),
                            engine::TextAnchor::MiddleLeft, true);
    popup->ChartSpan = Label("ChartSpan", p, Bottom(556, {430, 60}, 215), "", 36, Hex(scene::kTextSoft),
                             engine::TextAnchor::MiddleRight);
    Label("ChartCaption", p, Bottom(50, {860, 56}), Say{"플레이 시간에 따른 적 레벨", "Enemy level over play time"}, 34,
          Hex(scene::kTextSoft));
    ui->PopupStats = popup->gameObject();

    // The HUD entry, in the top bar left of the option button (below the bar it would cover the
    // boss countdown).
    engine::Transform* bar = canvas->Find("TopBar");
    // Without a "TopBar" under the canvas the button hangs on the canvas itself. The handler
    // captures nothing and looks up UIManager at the time of the click.
    engine::Button* open = PushButton("OpenStats", bar ? bar : canvas, {{1, 0.5f}, {-128, 0}, {100, 100}, {1, 0.5f}}, "art/ui/button_round.svg",
                                      [] {
                                          UIManager* u = UIManager::instance();
                                          // The press is ignored before the game has started and
                                          // while another popup is current, so the statistics
                                          // never open on top of one.
                                          if (!GameManager::instance()->IsGameStarted() || u->currentPopup()) return;
                                          // The cast gives null both for a null result and for an
                                          // object of another type, and Open is then skipped.
                                          if (auto* s = dynamic_cast<UI_PopupStats*>(u->OpenExtraPopup(u->PopupStats.get())))
                                              s->Open();
                                      });
    open->GetComponent<engine::Image>()->preserveAspect = true;
    Picture("Icon", open->transform(), Centre({0, 0}, {70, 70}), "art/ui/icon_achieve.svg");
    // A HUD control: drawn under every popup, like the rest of the HUD.
    if (engine::GameObject* first = ui->PopupUpgrade.get())
        open->transform()->SetSiblingIndex(first->transform()->GetSiblingIndex());
}

// A volume slider: a thin track in a touch area 96 pixels tall that takes the presses and drags
// (a plain gauge lets presses through, so it would never move).
engine::Slider* VolumeSlider(const std::string& name, engine::Transform* p, float y, std::function<void()> changed) {
    // The clear block is the slider's touch target and the visible track sits inside it. Track and
    // fill have raycasts off, so a press on them lands on this area, which carries the Slider.
    engine::Image* area = Block(name, p, Centre({190, y}, {400, 96}), Color::clear());
    area->raycastTarget = true;
    engine::Image* track = Block("Track", area->transform(), Centre({0, 0}, {400, 44}), Hex(scene::kPanelBorder));
    track->raycastTarget = false;
    engine::Image* fill = Block("Fill", track->transform(), Full(), Hex(scene::kGold));
    // A filled image shows its share from one side, which is how the slider's value becomes
    // visible; fillRect below ties the two together.
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    auto* slider = area->gameObject()->AddComponent<engine::Slider>();
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    slider->targetGraphic = area;
    // Set without notifying, and before the listener is added, so that building the slider cannot
    // run the popup's volume handler with this placeholder 0.
    slider->SetValueWithoutNotify(0);
    slider->interactable = true;
    // The new value is dropped here because the handlers take no argument.
    slider->onValueChanged.AddListener([changed](float) { changed(); });
    return slider;
}

void BuildExtrasPopup(engine::Transform* canvas, UIManager* ui) {
    const auto frame = Frame<UI_PopupExtras>(canvas, "PopupExtras", Say{"편의 기능과 저장", "Comfort and saves"}, {1000, 1760});
    UI_PopupExtras* popup = frame.first;
    engine::Transform* p = frame.second;
    auto caption = [p](const std::string& name, float y, Say text) {
        Label(name, p, Centre({-270, y}, {380, 90}), text, 40, Hex(scene::kText), engine::TextAnchor::MiddleLeft, true);
    };
    // A running height from the panel's centre: each row is placed at y and the next one steps
    // down from it. The rows run 660, 550, 450, 340, 230, 120, 10 and then the export rows at -110
    // and -210, so changing one step moves everything below it.
    float y = 660;
    caption("NotationCaption", y, Say{"숫자 표기", "Numbers"});
    const char* notations[] = {"OnNotationPlain", "OnNotationShort", "OnNotationKorean"};
    const char* notationFaces[] = {"1234", "1.23K", "1만"};
    for (int i = 0; i < 3; ++i) {
        // Buttons stand at x 40, 190 and 340 with a width of 140, leaving 10 between them. The
        // same face is given for both languages, since it is a sample of the notation and not a
        // word. The index i is captured by value, so each handler keeps its own choice.
        engine::Button* b = Action(notations[i], p, Centre({40.0f + 150 * i, y}, {140, 90}), Say{notationFaces[i], notationFaces[i]},
                                   Call<UI_PopupExtras>(popup, [i](auto* e) { e->OnNotation(i); }), 34);
        // The slot matches the number passed to OnNotation, so the popup can tell which image
        // belongs to which choice. The same holds for ScaleButtons.
        popup->NotationButtons[i] = b->GetComponent<engine::Image>();
    }
    y -= 110;
    caption("MusicCaption", y, Say{"음악", "Music"});
    popup->MusicVolume = VolumeSlider("MusicVolume", p, y, Call<UI_PopupExtras>(popup, [](auto* e) { e->OnMusicVolume(); }));
    y -= 100;
    caption("EffectsCaption", y, Say{"효과음", "Effects"});
    popup->EffectsVolume =
        VolumeSlider("EffectsVolume", p, y, Call<UI_PopupExtras>(popup, [](auto* e) { e->OnEffectsVolume(); }));
    y -= 110;
    caption("MotionCaption", y, Say{"움직임 줄이기", "Reduced motion"});
    // Action returns the button, but the popup needs the caption to write the state, so it is
    // fetched by its child name. That name must stay the action's name plus "Text", because the
    // result of Find is used without a null check.
    popup->ReducedMotionState =
        Action("OnReducedMotion", p, Centre({190, y}, {220, 90}), Say{"OFF", "OFF"},
               Call<UI_PopupExtras>(popup, [](auto* e) { e->OnReducedMotion(); }))
            ->transform()->Find("OnReducedMotionText")->gameObject()->GetComponent<engine::Text>();
    // Action gave the caption "OFF" as its word in both languages, and that would be applied again
    // whenever the label is shown. Clearing the words has to follow the Action call that creates
    // them.
    Plain(popup->ReducedMotionState.get());
    y -= 110;
    caption("ScaleCaption", y, Say{"글자 크기", "Text size"});
    const char* scales[] = {"OnTextScale100", "OnTextScale125", "OnTextScale150"};
    const char* scaleFaces[] = {"100%", "125%", "150%"};
    for (int i = 0; i < 3; ++i) {
        // Faces and handlers run in the same order: index 0 is 100%, 1 is 125% and 2 is 150%.
        engine::Button* b = Action(scales[i], p, Centre({40.0f + 150 * i, y}, {140, 90}), Say{scaleFaces[i], scaleFaces[i]},
                                   Call<UI_PopupExtras>(popup, [i](auto* e) { e->OnTextScale(i); }), 34);
        popup->ScaleButtons[i] = b->GetComponent<engine::Image>();
    }
    y -= 110;
    caption("ContrastCaption", y, Say{"고대비 윤곽", "High contrast"});
    popup->HighContrastState =
        Action("OnHighContrast", p, Centre({190, y}, {220, 90}), Say{"OFF", "OFF"},
               Call<UI_PopupExtras>(popup, [](auto* e) { e->OnHighContrast(); }))
            ->transform()->Find("OnHighContrastText")->gameObject()->GetComponent<engine::Text>();
    Plain(popup->HighContrastState.get());
    y -= 110;
    caption("TimeAwayCaption", y, Say{"자리 비운 동안 보상", "Time-away reward"});
    popup->TimeAwayState =
        Action("OnTimeAway", p, Centre({190, y}, {220, 90}), Say{"OFF", "OFF"},
               Call<UI_PopupExtras>(popup, [](auto* e) { e->OnTimeAway(); }))
            ->transform()->Find("OnTimeAwayText")->gameObject()->GetComponent<engine::Text>();
    Plain(popup->TimeAwayState.get());

    // Export and import.
    y -= 120;
    // The four transfer buttons form two columns at x -225 and 225: exports on the left, imports
    // on the right, clipboard above file.
    Action("OnExportClipboard", p, Centre({-225, y}, {430, 90}), Say{"클립보드로 내보내기", "Export: clipboard"},
           Call<UI_PopupExtras>(popup, [](auto* e) { e->OnExportClipboard(); }), 34);
    Action("OnImportClipboard", p, Centre({225, y}, {430, 90}), Say{"클립보드에서 가져오기", "Import: clipboard"},
           Call<UI_PopupExtras>(popup, [](auto* e) { e->OnImportClipboard(); }), 34);
    y -= 100;
    Action("OnExportFile", p, Centre({-225, y}, {430, 90}), Say{"파일로 내보내기", "Export: file"},
           Call<UI_PopupExtras>(popup, [](auto* e) { e->OnExportFile(); }), 34);
    Action("OnImportFile", p, Centre({225, y}, {430, 90}), Say{"파일에서 가져오기", "Import: file"},
           Call<UI_PopupExtras>(popup, [](auto* e) { e->OnImportFile(); }), 34);
    y -= 80;
    // Starts empty and without language words; the popup writes its messages here.
    popup->Status = Label("Status", p, Centre({0, y}, {900, 60}), "", 30, Hex(scene::kTextSoft));

    // The restore list, newest first.
    y -= 70;
    Label("BackupsCaption", p, Centre({0, y}, {900, 60}), Say{"백업 (눌러서 복원)", "Backups (tap to restore)"}, 38,
          Hex(scene::kGold), engine::TextAnchor::MiddleCenter, true);
    constexpr float kRow = 54;
    // The list is placed by its centre, half its height below the top edge. With y at -360 and a
    // height of 540 the centre is -670, so the top edge lies at -400, which is 40 under the
    // caption's centre.
    engine::GameObject* list = Node("Backups", p, Centre({0, y - 40 - 5 * kRow}, {900, 10 * kRow}));
    for (int i = 0; i < UI_PopupExtras::kRows; ++i) {
        // Rows count from 1 in the object names and in OnRestore, but from 0 in BackupTexts and
        // BackupRows: the button Item_1 calls OnRestore(1) and fills slot 0.
        const int row = i + 1;
        // Rows start 54 apart and are 50 high, so a gap of 4 shows between them; the third starts
        // 108 below the list's top.
        engine::Button* b = PushButton("Item_" + std::to_string(row), list->transform(),
                                       Top(static_cast<float>(i) * kRow, {900, kRow - 4}), "",
                                       Call<UI_PopupExtras>(popup, [row](auto* e) { e->OnRestore(row); }),
                                       Hex(scene::kPanelBorder));
        popup->BackupTexts[i] = Label("Text", b->transform(), {{0, 0.5f}, {20, 0}, {860, kRow - 4}, {0, 0.5f}}, "", 30,
                                      Hex(scene::kText), engine::TextAnchor::MiddleLeft);
        popup->BackupRows[i] = b->gameObject();
    }
    ui->PopupExtras = popup->gameObject();

    // The entry in the option popup, under its last row of controls.
    if (engine::GameObject* option = ui->PopupOption.get())
        if (engine::Transform* panel = option->transform()->Find("Panel"))
            Action("OnExtras", panel, Centre({0, -590}, {600, 100}), Say{"편의 기능과 저장", "Comfort and saves"}, [] {
                // Looked up at the time of the click, so the handler holds no pointer to either
                // popup.
                UIManager* u = UIManager::instance();
                // A control of the option popup: dead once its close has begun.
                const UI_Popup* options = UIManager::PopupOf(u->PopupOption.get());
                if (!options || !options->IsOpen()) return;
                // The option popup is told to close before the extras open, so the new popup
                // replaces it instead of stacking on it.
                u->ClosePopup(u->PopupOption.get());
                if (auto* e = dynamic_cast<UI_PopupExtras*>(u->OpenExtraPopup(u->PopupExtras.get()))) e->Open();
            });
}

// The watch reads the field, the comfort settings and the statistics, and offers its reward
// through the HUD.
void BindPlayWatch() {
    // The hooks capture nothing and ask the singletons on each call, so they hold no pointer that
    // could outlive a scene.
    PlayWatch::Hooks hooks;
    hooks.loadSettings = [] { ComfortSettings::Load(); };
    hooks.timeAwayOn = [] { return ComfortSettings::TimeAway(); };
    hooks.play = [] {
        PlayWatch::Play play;
        // Without a battle the default Play is returned, and GameManager::instance is not called.
        if (!GameManager::IsInstance()) return play;
        const GameManager* gm = GameManager::instance();
        play.ready = gm->IsGameReady();
        play.started = gm->IsGameStarted();
        play.paused = gm->IsPause();
        play.seeds = gm->GetSeedCount();
        play.maxSeeds = gm->GetMaxSeedCount();
        play.secondsPerSeed = gm->GetSecondsPerSeed();
        return play;
    };
    hooks.playSeconds = [] { return MyStatistics::instance()->PlaySecondsSoFar(); };
    // The result tells the watch whether the offer was taken up. It is false while another popup
    // is current or when the away popup is gone, so the reward is not put over something the
    // player has open.
    hooks.offer = [](const TimeAway::Reward& reward) {
        UIManager* ui = UIManager::instance();
        if (ui->currentPopup() || !ui->PopupAway) return false;
        // The popup is opened first and given its reward afterwards, so SetReward runs on a popup
        // that has already been opened.
        if (auto* away = dynamic_cast<UI_PopupAway*>(ui->OpenExtraPopup(ui->PopupAway.get()))) away->SetReward(reward);
        return true;
    };
    PlayWatch::Bind(std::move(hooks));
}

}  // namespace

void BuildExtras(engine::Transform* canvas, UIManager* ui) {
    // The counters of the top bar keep a long figure (Korean units, a large text scale) on one
    // line: they shrink to their box instead of wrapping. Plain digits fit as they always did.
    Figure(ui->Gold.get());
    Figure(ui->Diamond.get());
    BuildAway(canvas, ui);
    BuildStats(canvas, ui);
    BuildExtrasPopup(canvas, ui);
    // The yes/no question is asked from these popups too: it stays drawn over them.
    if (engine::GameObject* check = ui->PopupCheckAds.get()) check->transform()->SetAsLastSibling();
    // The hooks are bound before the component is created, so the watch has them from its first
    // call on.
    BindPlayWatch();
    engine::GameObject::Create("PlayWatch")->AddComponent<PlayWatch>();
}

}  // namespace content
