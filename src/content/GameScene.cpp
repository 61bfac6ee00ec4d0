#include "content/GameScene.h"

#include "battle/FieldView.h"
#include "battle/GameHooks.h"
#include "battle/GameManager.h"
#include "battle/RespawnArea.h"
#include "content/AdsContent.h"
#include "content/EnemyContent.h"
#include "content/FieldContent.h"
#include "content/ExtrasContent.h"
#include "content/RiseContent.h"
#include "content/HudContent.h"
#include "engine/render/Screen.h"
#include "content/MenuContent.h"
#include "content/NinjaContent.h"
#include "content/PopupContent.h"
#include "content/PresentationContent.h"
#include "content/ServicesContent.h"
#include "content/SceneValues.h"
#include "content/UiKit.h"
#include "data/WordCodes.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Canvas.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "input/InputManager.h"
#include "presentation/LocalizeManager.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"
#include "services/GoogleAdmob.h"
#include "services/GooglePlayGame.h"
#include "services/MyStatistics.h"
#include "services/ServiceView.h"
#include "services/VideoAdNetwork.h"
#include "skills/AchieveManager.h"
#include "skills/SkillField.h"
#include "skills/SkillManager.h"
#include "skills/SkillView.h"
#include "ui/FusionHint.h"
#include "ui/TutorialArrows.h"
#include "ui/UIManager.h"

namespace content {

namespace {

using engine::Color;
using engine::Vector2;
using namespace ui;

void BuildCamera() {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    // The camera stands back from the field, which lies at z 0. The view is orthographic, so this
    // distance does not change the size of anything.
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographicSize = scene::kOrthographicSize;
    cam->backgroundColor = Hex(scene::kOutline);
}

// The field behind everything, and the object the rotation mirrors.
engine::GameObject* BuildField() {
    engine::GameObject* bg = engine::GameObject::Create("Background");
    auto* sr = bg->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Sprite::Load("art/bg/field.svg");
    // Far below the enemies' -10 and their auras' -11, so the picture stays behind them.
    sr->sortingOrder = -1000;
    if (sr->sprite) {
        // Fit the picture to the 10.8 × 19.2 units the camera shows.
        const Vector2 size = sr->sprite->worldSize();
        // Width and height are scaled separately, so a picture of another shape is stretched to
        // fill the view: one of 5.4 × 19.2 units gets a scale of 2 by 1. The size test prevents a
        // division by zero.
        if (size.x > 0 && size.y > 0) bg->transform()->SetLocalScale({10.8f / size.x, 19.2f / size.y, 1});
    }
    // The grass goes up with the field, clear of the button rows; the seed store hides the gap below.
    bg->transform()->SetPosition({0, scene::kFieldLift, 0});
    // Only this empty object is returned. The background is not its child, so turning or mirroring
    // PlayObject leaves the picture as it is.
    return engine::GameObject::Create("PlayObject");
}

// A counter: icon, then the number; its parent plays the gain punch.
engine::Text* Counter(const std::string& name, engine::Transform* bar, float x, const std::string& icon, Color color) {
    engine::GameObject* group = Node(name + "Group", bar, {{0, 0.5f}, {x, 0}, {280, 110}, {0, 0.5f}});
    group->AddComponent<engine::Animation>()->AddClip("UI_Get_Gold_01");  // from the clip library
    Picture(name + "Icon", group->transform(), {{0, 0.5f}, {10, 0}, {90, 90}, {0, 0.5f}}, icon);
    return Label(name, group->transform(), {{0, 0.5f}, {110, 0}, {170, 100}, {0, 0.5f}}, "0", 48, color,
                 engine::TextAnchor::MiddleLeft, true);
}

void BuildTopBar(engine::Transform* canvas, UIManager* ui) {
    engine::Transform* bar = Block("TopBar", canvas, Top(0, {1080, 150}), Hex(scene::kPanel, 0.92f))->transform();
    Block("TopBarEdge", bar, {{0.5f, 0}, {0, 0}, {1080, 6}, {0.5f, 0}}, Hex(scene::kPanelBorder));
    ui->Gold = Counter("Gold", bar, 20, "art/ui/icon_gold.svg", Hex(scene::kGold));
    ui->Diamond = Counter("Diamond", bar, 300, "art/ui/icon_diamond.svg", Hex(scene::kDiamond));
    // The population leaves the bar's right end to the stats and option buttons (nothing of the
    // HUD stands below the bar where the boss banner shows).
    engine::GameObject* pop = Node("PopulationGroup", bar, {{0, 0.5f}, {585, 0}, {255, 110}, {0, 0.5f}});
    Picture("PopulationIcon", pop->transform(), {{0, 0.5f}, {5, 0}, {90, 90}, {0, 0.5f}}, "art/ui/icon_population.svg");
    ui->Population = Label("Population", pop->transform(), {{0, 0.5f}, {100, 0}, {155, 100}, {0, 0.5f}}, "0", 48,
                           Hex(scene::kText), engine::TextAnchor::MiddleLeft, true);
    ui->Population->gameObject()->AddComponent<engine::Animation>()->clip =
        engine::AnimationLibrary::Get("UI_Population_Alert");
    BuildOptionButton(bar, ui);
}

// The seed store's panel reaches down to the screen's bottom edge, under the ad strip; what it
// holds stands in the band between the strip and the skill row.
constexpr float kSeedStoreTop = kHudSkillRowY - kHudButtonSize / 2 - 10;
constexpr float kSeedStoreRoom = kSeedStoreTop - scene::kAdStripHeight;

void BuildSeedStore(engine::Transform* canvas, UIManager* ui) {
    engine::Transform* store =
        Block("SeedStore", canvas, Bottom(0, {1080, kSeedStoreTop}), Hex(scene::kPanel, 0.92f))->transform();
    Block("SeedStoreEdge", store, {{0.5f, 1}, {0, 0}, {1080, 6}, {0.5f, 1}}, Hex(scene::kPanelBorder));

    // Seed level and its picture, left of the create button.
    engine::Transform* level =
        Node("SeedLevelGroup", store, {{0, 1}, {20, -14}, {320, kSeedStoreRoom - 20}, {0, 1}})->transform();
    ui->SeedImg = Picture("SeedImg", level, Centre({0, 20}, {170, 170}), "art/seed/seed_01.svg");
    Word(Label("SeedLevelCaption", level, {{0.5f, 0}, {-50, 0}, {200, 60}, {0.5f, 0}}, "Lv", 36, Hex(scene::kTextSoft),
               engine::TextAnchor::MiddleRight),
         WordCode::CounterSeedLevel);
    ui->SeedLevel = Label("SeedLevel", level, {{0.5f, 0}, {105, 0}, {100, 60}, {0.5f, 0}}, "3", 44, Hex(scene::kText),
                          engine::TextAnchor::MiddleLeft, true);

    // Stored seeds, the gauge towards the next one and the full marker, right of it.
    engine::Transform* seeds = Node("SeedStepGroup", store, {{1, 1}, {-40, -40}, {300, 220}, {1, 1}})->transform();
    ui->SeedStep = Label("SeedStep", seeds, Top(0, {300, 80}), "0/5", 56, Hex(scene::kText),
                         engine::TextAnchor::MiddleCenter, true);
    ui->SeedSlide = Gauge("SeedSlide", seeds, Top(100, {280, 40}), "", "");
    // The full marker and the seed-boost tag share the row under the gauge.
    engine::GameObject* full = Block("SeedMax", seeds, Top(160, {130, 56}, -82), Hex(scene::kDanger))->gameObject();
    Word(Label("SeedMaxText", full->transform(), Full(), "FULL", 34, Hex(scene::kText), engine::TextAnchor::MiddleCenter,
               true),
         WordCode::SeedStoreFull);
    ui->SeedMax = full;
    // The seed-boost tag beside the full marker, inside the store (above it the skill row and the
    // ad buttons would cover it, below it the banner strip).
    engine::GameObject* boost =
        Block("SkillSeedBoost", seeds, Top(160, {160, 56}, 70), Hex(scene::kDiamond, 0.9f))->gameObject();
    Word(Figure(Label("SkillSeedBoostText", boost->transform(), Centre({0, 0}, {150, 52}), "BOOST", 32,
                      Hex(scene::kOutline), engine::TextAnchor::MiddleCenter, true)),
         WordCode::SeedBoostRunning);
    ui->SkillSeedBoost = boost;
}

// The create button in the middle of the seed store, and the arrow that first points at it.
void BuildCreateButton(engine::Transform* canvas, UIManager* ui) {
    engine::Transform* store = canvas->Find("SeedStore");
    // The button over its caption, both above the ad strip.
    constexpr float kCaption = 60;
    constexpr float kButton = kSeedStoreRoom - kCaption - 20;
    engine::Button* create = PushButton("OnCreateNinja", store, {{0.5f, 1}, {0, -12}, {300, kButton}, {0.5f, 1}},
                                        "art/ui/seed_button.svg", [] { UIManager::instance()->OnCreateNinja(); });
    create->GetComponent<engine::Image>()->preserveAspect = true;
    Word(Label("CreateCaption", create->transform(), {{0.5f, 0}, {0, 2}, {340, kCaption}, {0.5f, 1}}, "Create", 44,
               Hex(scene::kText), engine::TextAnchor::MiddleCenter, true),
         WordCode::ButtonCreate);
    engine::GameObject* arrow = Node("TutorialArrowStuff", canvas, Bottom(kSeedStoreTop - 20, {110, 140}));
    Picture("Arrow", arrow->transform(), Full(), "art/ui/arrow.svg");
    arrow->AddComponent<engine::Animation>()->clip = engine::AnimationLibrary::Get("UI_Arrow_Bob");
    arrow->GetComponent<engine::Animation>()->playAutomatically = true;
    ui->Tutorial()->TutorialArrowStuff = arrow;
}

// The line that teaches fusion, in the boss banner's band above the field (lower down it would
// hide the ninjas it talks about); it gives way to the banner. It wraps to two lines if its words
// need them.
void BuildFusionHint(engine::Transform* canvas) {
    constexpr float kHeight = 110;
    engine::GameObject* holder =
        Node("FusionHint", canvas, Top(kBossBannerTop + (kBossBannerHeight - kHeight) / 2, {1040, kHeight}));
    engine::Image* line = Block("FusionHintLine", holder->transform(), Full(), Hex(scene::kOutline, 0.8f));
    line->raycastTarget = false;
    Word(Label("FusionHintText", line->transform(), Centre({0, 0}, {1000, 100}), "", 40, Hex(scene::kGold),
               engine::TextAnchor::MiddleCenter, true),
         WordCode::TutorialFusion);
    line->gameObject()->SetActive(false);
    holder->AddComponent<FusionHint>()->Line = line->gameObject();
}

// The alert in the middle of the screen: room for four lines (the field-full alert says how to
// make room), kept off the plate's edges.
void BuildAlert(engine::Transform* canvas, UIManager* ui) {
    engine::GameObject* alert = Block("Alert", canvas, Centre({0, 200}, {1000, 280}), Hex(scene::kOutline, 0.85f))->gameObject();
    alert->GetComponent<engine::Image>()->raycastTarget = false;
    ui->TextAlert = Label("TextAlert", alert->transform(), Centre({0, 0}, {950, 260}), "", 48, Hex(scene::kText),
                          engine::TextAnchor::MiddleCenter, true);
    ui->Alert = alert;
}

// The fusion arrow lives on the field: it travels between two ninjas in world units.
void BuildFieldArrows(UIManager* ui) {
    engine::GameObject* arrow = engine::GameObject::Create("TutorialArrowFusion");
    auto* sr = arrow->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Sprite::Load("art/ui/arrow.svg");
    sr->sortingOrder = 5000;
    arrow->transform()->SetLocalScale({0.8f, 0.8f, 1});
    ui->Tutorial()->TutorialArrowFusion = arrow;
}

void BuildTitle(engine::Transform* canvas, UIManager* ui) {
    // Over the room above the ad strip (a tap on the strip is the ad's).
    engine::GameObject* logo =
        Block("Logo", canvas,
              Bottom(scene::kAdStripHeight, {static_cast<float>(engine::Screen::width()),
                                             static_cast<float>(engine::Screen::height()) - scene::kAdStripHeight}),
              Hex(scene::kOutline, 0.72f))
            ->gameObject();
    Picture("TitleEmblem", logo->transform(), Centre({0, 320}, {520, 520}), "art/ui/title_logo.svg");
    Word(Label("Title", logo->transform(), Centre({0, -20}, {1000, 160}), "Shadow Riser", 110, Hex(scene::kGold),
               engine::TextAnchor::MiddleCenter, true),
         WordCode::GameTitle);
    Word(Label("TapToStart", logo->transform(), Centre({0, -260}, {1000, 100}), "Tap to start", 54, Hex(scene::kText)),
         WordCode::TapToStart);
    // The whole overlay is the start control.
    PushButton("GameStart", logo->transform(), Full(), "", [] { UIManager::instance()->GameStart(); },
               Color::clear());
    ui->Logo = logo;
}

void BuildLoading(engine::Transform* canvas, UIManager* ui) {
    engine::GameObject* loading = Block("Loading", canvas, Full(), Hex(scene::kOutline, 0.96f))->gameObject();
    Word(Label("LoadingTitle", loading->transform(), Centre({0, 80}, {1000, 120}), "Loading", 64, Hex(scene::kText)),
         WordCode::Loading);
    ui->LoadingText = Label("LoadingText", loading->transform(), Centre({0, -120}, {1000, 400}), "", 36,
                            Hex(scene::kTextSoft));
    ui->Loading = loading;
}

// A notice of the save store, shown once the field is in play (not under the ready sequence).
engine::Routine TellWhenPlaying(std::string text) {
    co_await engine::WaitUntil([] { return GameManager::instance()->IsGameStarted(); });
    UIManager::instance()->ShowAlert(text);
}

// The wallet and the save store report to the HUD and ask the controller through these.
void ConnectHooks() {
    ResManager::Hooks wallet;
    wallet.onGold = [](int gold) { UIManager::instance()->SetGold(gold); };
    wallet.onDiamond = [](int diamond) { UIManager::instance()->SetDiamond(diamond); };
    wallet.showVideo = [](std::function<void(int)> result) { UIManager::instance()->StartVideo(std::move(result)); };
    wallet.onUpgradeRefresh = [] { UIManager::instance()->SetUpgradeEnableRefresh(); };
    wallet.onRecord = [](int kind, int target, int amount) { AchieveManager::instance()->UpdateAchieveRecord(kind, target, amount); };
    wallet.onNotice = [](const std::string& text) { UIManager::instance()->ShowAlert(text); };
    ResManager::instance()->SetHooks(std::move(wallet));
    GameConfig::Hooks store;
    store.defaultSeedCount = [] { return GameManager::instance()->GetScene().DefaultSeedCount; };
    store.onAchieveEnableRefresh = [] { UIManager::instance()->SetAchieveEnableRefresh(); };
    store.ninjaCells = [] { return (scene::kNinjaXGridCount + 1) * (scene::kNinjaYGridCount + 1); };
    store.tellPlayer = [](const std::string& text) { UIManager::instance()->StartRoutine(TellWhenPlaying(text)); };
    GameConfig::instance()->SetHooks(std::move(store));
    // The HUD is the view of the field, the skills and the services, the controller the skills' field;
    // the field reaches the platform services through the hooks.
    FieldView::Bind(&UIManager::FieldViewOfScene);
    SkillView::Bind(&UIManager::SkillViewOfScene);
    ServiceView::Bind(&UIManager::ServiceViewOfScene, &UIManager::ServiceViewIfPresent);
    SkillField::Bind(&GameManager::SkillFieldOfScene);
    GameHooks field;
    field.initVideo = [] { VideoAdNetwork::instance()->Init(); };
    field.isVideoReady = [] { return GoogleAdmob::instance()->IsVideoReady(); };
    field.showBanner = [](bool enable) { GoogleAdmob::instance()->ShowBanner(enable); };
    field.onBossKilled = [](int level) { MyStatistics::instance()->SendKillBossTime(level); };
    field.onNewNinja = [](int level) {
        MyStatistics::instance()->SendNinjaUnlockInfo(level);
        GooglePlayGame::instance()->SetAchievementNinjaLevel(level);
    };
    GameHooks::Set(std::move(field));
}

}  // namespace

void BuildGameScene() {
    ConnectHooks();
    BuildCamera();
    engine::GameObject* play = BuildField();

    engine::GameObject* canvasGo = engine::GameObject::Create("Canvas");
    canvasGo->AddComponent<engine::Canvas>();
    engine::Transform* canvas = canvasGo->transform();
    engine::GameObject* hpLayer = Node("UI_HP", canvas, Full());

    // The HUD controller first: its fields are set before its creation handler runs.
    auto* ui = engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
    engine::GameObject::Create("LocalizeManager")->AddComponent<LocalizeManager>();
    BuildEffectManager();
    BuildSoundManager();
    BuildSpriteManager();
    BuildSkillTarget(canvas, ui);
    BuildBossBanner(canvas, ui);
    BuildTopBar(canvas, ui);
    BuildSeedStore(canvas, ui);
    BuildCreateButton(canvas, ui);
    BuildHudButtons(canvas, ui);
    BuildTutorialArrows(canvas, ui);
    BuildFieldArrows(ui);
    BuildFusionHint(canvas);
    BuildTitle(canvas, ui);
    // Popups cover the HUD and the title; alerts and the loading overlay cover the popups.
    BuildPopups(canvas, ui);
    BuildExtras(canvas, ui);
    BuildRise(canvas, ui);
    BuildAdsReward(canvas, ui);
    BuildAlert(canvas, ui);
    BuildLoading(canvas, ui);
    ui->HPUIParent = hpLayer;
    BuildAds();
    BuildServices();
    BuildHPBar(ui);

    // The two placement grids of the field.
    BuildRespawnArea();

    engine::GameObject::Create("SkillManager")->AddComponent<SkillManager>();

    // Touches and clicks on the field reach the controller through the input dispatcher.
    engine::GameObject::Create("Input")->AddComponent<InputManager>();

    // The controller last: its creation handler loads the tables and brings the scene up.
    auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameManager::SceneValues values;
    values.Ninja = engine::Resources::Load(kNinjaTemplatePath);
    values.Theif = engine::Resources::Load(kThiefTemplatePath);
    values.PlayerObject = play;
    values.UI_HP = hpLayer;
    values.SeedCreateTime = scene::kSeedCreateTime;
    values.DefaultSeedCount = scene::kDefaultSeedCount;
    values.StartTheifBossLevel = scene::kStartTheifBossLevel;
    values.BossBonusTime = scene::kBossBonusTime;
    values.ThiefTime.assign(scene::kThiefTime.begin(), scene::kThiefTime.end());
    gm->SetScene(std::move(values));
}

}  // namespace content
