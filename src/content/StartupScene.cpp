/*
 * Builds the startup scene and reports its state as JSON. BuildStartupScene makes the camera, then
 * the banner manager with its canvas, video player and agreement panel, and last the InitLoading
 * component, which gets the manager, the next scene and two callbacks into GooglePlayGame. The
 * Build helpers create widgets under the manager's root and store them in its fields, through
 * which the manager reaches them. StartupState reads the same manager, and InitLoading while it
 * exists, without changing either.
 */
#include "content/StartupScene.h"

#include "content/SceneValues.h"
#include "content/StartupTexts.h"
#include "content/UiKit.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Canvas.h"
#include "engine/core/SceneManager.h"
#include "engine/media/VideoPlayer.h"
#include "engine/core/World.h"
#include "services/GooglePlayGame.h"
#include "startup/BannerManager.h"
#include "startup/InitLoading.h"
#include "startup/InitLoadingLocalize.h"
#include "startup/LoadingBarMotion.h"
#include "startup/StartupConfig.h"

namespace content {

namespace {

using engine::Color;
using engine::Vector2;
using namespace ui;

// The colour is 0xRRGGBB as in the palette; a is the opacity, from 0 for invisible to 1 for solid.
Color Hex(unsigned rgb, float a = 1) { return Color::FromHex(rgb, a); }

// A label whose text follows the device language.
engine::Text* Localized(engine::Text* label, const startup_text::Texts& texts) {
    // The component gets the texts for the languages, while the text given to the label stands
    // until it is replaced. The label is returned so the call can wrap its creation.
    label->gameObject()->AddComponent<InitLoadingLocal::InitLoadingLocalize>()->text = texts;
    return label;
}

void BuildCamera() {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographicSize = scene::kOrthographicSize;
    cam->backgroundColor = Hex(scene::kOutline);
}

// The sky is made first so that the emblem and title draw over it. Sky and title group go into
// separate fields, so one can be hidden without the other.
void BuildLogo(engine::Transform* root, BannerManager* bm) {
    engine::Image* sky = Picture("logo", root, Full(), "art/startup/sky.svg");
    sky->preserveAspect = false;
    bm->logo = sky->gameObject();
    engine::GameObject* title = Node("logoGame", root, Full());
    Picture("LogoEmblem", title->transform(), Centre({0, 330}, {560, 560}), "art/ui/title_logo.svg");
    Label("LogoTitle", title->transform(), Centre({0, -40}, {1000, 170}), "Shadow Riser", 120, Hex(scene::kGold),
          engine::TextAnchor::MiddleCenter, true);
    bm->logoGame = title;
}

void BuildLoadingBar(engine::Transform* root, BannerManager* bm) {
    engine::GameObject* bar = Node("LoadingBar", root, Centre({0, -420}, {700, 150}));
    engine::Transform* t = bar->transform();
    Block("LoadingBarFrame", t, {{0.5f, 1}, {0, 0}, {640, 40}, {0.5f, 1}}, Hex(scene::kOutline))->raycastTarget = false;
    // The track is 12 smaller than the frame both ways and set 6 down, so the frame shows as an
    // even border of 6.
    engine::Image* track = Block("LoadingBarTrack", t, {{0.5f, 1}, {0, -6}, {628, 28}, {0.5f, 1}}, Hex(scene::kPanelBorder));
    track->raycastTarget = false;
    engine::Image* gleam = Block("LoadingBarGleam", track->transform(), Centre({0, 0}, {160, 28}), Hex(scene::kGold));
    gleam->raycastTarget = false;
    auto* motion = bar->AddComponent<LoadingBarMotion>();
    motion->gleam = gleam->rectTransform();
    // The travel left to the gleam is the track's width less its own: 468, or 234 to either side
    // of the centre before its edge meets the end of the track. Change it together with the two
    // widths above.
    motion->width = 628 - 160;
    Localized(Label("LoadingText", t, {{0.5f, 0}, {0, 0}, {700, 80}, {0.5f, 0}}, "Loading…", 44, Hex(scene::kText)),
              startup_text::Loading());
    bm->LoadingBar = bar;
}

// The full-screen picture and video surfaces, the custom video surface and the close button.
void BuildBannerSurfaces(engine::Transform* root, BannerManager* bm, engine::VideoPlayer* player) {
    // The picture keeps its proportions inside the full screen and is its own button graphic. It
    // has no picture yet, and starts hidden so that the white block does not cover the logo.
    engine::Image* image = Block("bannerImageFull", root, Full(), Color::white());
    image->preserveAspect = true;
    auto* imageButton = image->gameObject()->AddComponent<engine::Button>();
    imageButton->targetGraphic = image;
    image->gameObject()->SetActive(false);
    bm->bannerImageFull = image;

    // Makes a hidden video surface: a clickable back with the video as its child. Both surfaces
    // show the same player, so they cannot play different videos at once.
    auto surface = [&](const std::string& name, const Place& place) {
        engine::GameObject* go = Node(name, root, place);
        // The surface behind the picture takes the click; the picture letterboxes on it.
        auto* back = go->AddComponent<engine::Image>();
        // Fully transparent, yet still an image that can take pointer hits, so the area around the
        // video is clickable without being painted.
        back->color = Hex(scene::kOutline, 0.0f);
        engine::GameObject* picture = Node(name + "Picture", go->transform(), Full());
        auto* video = picture->AddComponent<engine::VideoImage>();
        video->player = player;
        // The video must not take the hit itself, so that the click belongs to the back image,
        // which is the button's graphic.
        video->raycastTarget = false;
        auto* button = go->AddComponent<engine::Button>();
        button->targetGraphic = back;
        go->SetActive(false);
        return go;
    };
    bm->bannerVideoFull = surface("bannerVideoFull", Full());
    bm->bannerVideoCustom = surface("bannerVideoCustom", Bottom(460, {960, 540}));

    // No handler is given here; the manager gets the button through its field. It is made after
    // the surfaces so that it draws on top of them.
    engine::Button* close = PushButton("ButtonClose", root, {{1, 1}, {-30, -40}, {120, 120}, {1, 1}}, "art/ui/close.svg",
                                       nullptr);
    close->gameObject()->SetActive(false);
    bm->ButtonClose = close;
}

// Builds the consent panel on a dim full-screen blocker. Everything hangs under the blocker, which
// is what the manager stores, so switching that one object shows or hides the whole panel. Unlike
// the banner surfaces, it is left active here.
void BuildAgreement(engine::Transform* root, BannerManager* bm) {
    engine::Image* blocker = Block("Agreement", root, Full(), Color{0, 0, 0, 0.6f});
    engine::Transform* panelParent = blocker->transform();
    engine::Transform* panel = Block("AgreementPanel", panelParent, Centre({0, -60}, {920, 900}), Hex(scene::kPanelBorder))->transform();
    // The inner block is 24 smaller than the panel both ways, which leaves a border of 12 all
    // round: (920 - 896) / 2.
    engine::Transform* inner = Block("AgreementInner", panel, Centre({0, 0}, {896, 876}), Hex(scene::kPanel))->transform();
    Block("AgreementTitleBar", inner, Top(0, {896, 130}), Hex(scene::kOutline, 0.5f));
    Localized(Label("AgreementTitle", inner, Top(0, {860, 130}), "Terms of Service", 56, Hex(scene::kGold),
                    engine::TextAnchor::MiddleCenter, true),
              startup_text::AgreementTitle());
    engine::Text* body = Label("AgreementBody", inner, Top(170, {800, 250}),
                               "To start playing, please read and agree to the Terms of Service and the Privacy Policy.", 40,
                               Hex(scene::kTextSoft));
    Localized(body, startup_text::AgreementBody());

    // Makes one link button with a localized caption. The label starts empty, so its wording comes
    // from texts alone. The links cover 450 to 560 and 580 to 690; the agree button starts at 876
    // - 40 - 130 = 706, so a third link would need a taller panel.
    auto link = [&](const std::string& name, float y, const startup_text::Texts& texts, std::function<void()> onClick) {
        engine::Button* b = PushButton(name, inner, Top(y, {760, 110}), "", std::move(onClick), Hex(scene::kOutline));
        Localized(Label(name + "Text", b->transform(), Full(), "", 40, Hex(scene::kDiamond)), texts);
    };
    // The manager is looked up at the moment of the click, not captured when the panel is built.
    link("OnViewAgreement01", 450, startup_text::ViewTerms(), [] { BannerManager::instance()->OnViewAgreement01(); });
    link("OnViewAgreement02", 580, startup_text::ViewPrivacy(), [] { BannerManager::instance()->OnViewAgreement02(); });
    engine::Button* agree =
        PushButton("OnAgree", inner, Bottom(40, {560, 130}), "", [] { BannerManager::instance()->OnAgree(); }, Hex(scene::kGold));
    Localized(Label("OnAgreeText", agree->transform(), Full(), "I agree", 52, Hex(scene::kOutline),
                    engine::TextAnchor::MiddleCenter, true),
              startup_text::Agree());
    bm->Agreement = blocker->gameObject();
}

}  // namespace

// Makes the video player and the banner manager as two root objects and returns the manager with
// its addresses and widget fields filled in. It is separate from the scene build, so it needs
// neither the camera nor InitLoading.
BannerManager* BuildStartupSurvivors() {
    // The video player first: the banner service keeps it alive when it wakes up.
    engine::GameObject* videoGo = engine::GameObject::Create("AdsVideo");
    auto* player = videoGo->AddComponent<engine::VideoPlayer>();
    player->source = engine::VideoSource::Url;

    engine::GameObject* root = engine::GameObject::Create("BannerManager");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    // Sets where this overlay stands among other canvases: a higher order draws over a lower one.
    canvas->sortingOrder = kBannerCanvasOrder;
    auto* bm = root->AddComponent<BannerManager>();
    const startup::StartupAddresses addresses = startup::CurrentAddresses();
    bm->url_AND = addresses.bannerAndroid;
    bm->url_IOS = addresses.bannerIos;
    bm->termsUrl = addresses.terms;
    bm->privacyUrl = addresses.privacy;
    bm->storePageUrl = addresses.storePage;
    bm->AdsVideo = videoGo;
    // Widgets made later draw over earlier ones, so this order matters: logo, loading bar, banner
    // surfaces, and the agreement on top, where its blocker covers the rest.
    BuildLogo(root->transform(), bm);
    BuildLoadingBar(root->transform(), bm);
    BuildBannerSurfaces(root->transform(), bm, player);
    BuildAgreement(root->transform(), bm);
    return bm;
}

void BuildStartupScene() {
    BuildCamera();
    BannerManager* bm = BuildStartupSurvivors();
    auto* init = engine::GameObject::Create("InitLoading")->AddComponent<InitLoading>();
    // InitLoading is configured right after it is created, within the same build call, so its
    // settings are in place before the scene runs on.
    init->bannerManager = bm;
    init->UseGooglePlay = kUseGooglePlay;
    init->UseGooglePlayDelayed = kUseGooglePlayDelayed;
    init->nextScene = scene::kGameScene;
    // The game service survives into the game scene, where the same component serves the options.
    init->gameService.SetUseGooglePlayGame = [](bool use) { GooglePlayGame::instance()->useGooglePlayGame = use; };
    // The service is looked up when InitLoading calls this, not now. The completion callback is
    // moved on to the service, which becomes responsible for calling it with the result.
    init->gameService.InitializeGPGS = [](std::function<void(bool)> done) {
        GooglePlayGame::instance()->InitializeGPGS(std::move(done));
    };
}

// Returns nothing at all when there is no banner manager, so a caller can tell "no startup" from a
// startup that is not ready.
std::optional<engine::Json> StartupState() {
    if (!BannerManager::CheckInstance()) return std::nullopt;
    BannerManager* bm = BannerManager::instance();
    engine::Json s;
    s["ready"] = bm->ready;
    auto list = [](const std::vector<std::shared_ptr<BannerInfo>>& banners) {
        // Starting from an array makes a manager without banners report an empty list instead of a
        // null.
        engine::Json out = engine::Json::array();
        for (const auto& b : banners) {
            engine::Json o;
            o["bannerType"] = b->bannerType;
            o["url"] = b->url;
            // A banner without a file name gives a JSON null, which stays distinct from an empty
            // name.
            o["fileName"] = b->fileName ? engine::Json(*b->fileName) : engine::Json(nullptr);
            o["productID"] = b->productID;
            out.push_back(std::move(o));
        }
        return out;
    };
    s["bannerList"] = list(bm->bannerList);
    s["bannerListCustom"] = list(bm->bannerListCustom);
    s["reports"] = bm->reportCount();
    const auto shown = bm->ShownBanner();
    // Null covers two cases: no banner is shown, or the shown one has no file name.
    s["shownBanner"] = shown && shown->fileName ? engine::Json(*shown->fileName) : engine::Json(nullptr);
    engine::VideoPlayer* player = bm->AdsVideo ? bm->AdsVideo->GetComponent<engine::VideoPlayer>() : nullptr;
    // Without a video object or player this reports false, and the frame count below is 0, so both
    // keys are present either way.
    s["videoPlaying"] = player && player->isPlaying();
    s["videoFrames"] = player ? player->frame() : 0;
    // The step and bannerReady keys are added just while an InitLoading exists, so a reader has to
    // allow for their absence.
    if (engine::World::FindObjectOfType<InitLoading>()) {
        InitLoading* init = engine::World::FindObjectOfType<InitLoading>();
        s["step"] = init->step;
        s["bannerReady"] = init->bannerReady;
    }
    return s;
}

}  // namespace content
