/*
 * Builds the desktop ads in code and registers them under the ad resource paths. Both full-screen
 * ads come from one builder and differ only in name and countdown bar, while the banner has a
 * layout of its own. What gets registered is a builder function, not a finished object. BuildAds
 * registers the templates before it creates the ad components, so the paths are filled by the time
 * those components exist.
 */
#include "content/AdsContent.h"

#include "content/SceneValues.h"
#include "content/UiKit.h"
#include "engine/core/Resources.h"
#include "services/DesktopAds.h"
#include "services/GoogleAdmob.h"
#include "services/VideoAdNetwork.h"

namespace content {

namespace {

using engine::Color;
using namespace ui;

// Says plainly what this is: a house promotion of the game itself, not a third-party ad.
void SampleTag(engine::Transform* parent, const Place& place) {
    engine::Transform* tag = Block("SampleTag", parent, place, Hex(scene::kGold))->transform();
    // The label starts out empty because Word supplies its Korean and English texts. Other
    // translated labels here follow the same pattern.
    Word(Label("SampleTagText", tag, Full(), "", 34, Hex(scene::kOutline), engine::TextAnchor::MiddleCenter, true), "샘플 광고",
        "SAMPLE AD");
}

// The promotion both full-screen ads carry: the title, two ninjas and the pitch.
void Promotion(engine::Transform* panel) {
    SampleTag(panel, Top(60, {300, 70}, -330));
    // The game's title reads the same in both languages, so it is passed directly and not through
    // Word.
    Label("Title", panel, Centre({0, 560}, {1000, 140}), "Shadow Riser", 110, Hex(scene::kGold),
          engine::TextAnchor::MiddleCenter, true);
    Picture("Emblem", panel, Centre({0, 200}, {520, 520}), "art/ui/title_logo.svg");
    Picture("NinjaLeft", panel, Centre({-300, -160}, {260, 300}), "art/ninja/ninja_12.svg");
    Picture("NinjaRight", panel, Centre({300, -160}, {260, 300}), "art/ninja/ninja_24.svg");
    Word(Label("Pitch", panel, Centre({0, -400}, {960, 160}), "", 50, Hex(scene::kText), engine::TextAnchor::MiddleCenter,
              true),
        "닌자를 합치고, 가문을 키우고, 보스를 물리치세요!", "Merge ninjas, grow your clan, beat the boss!");
    Word(Label("Notice", panel, Centre({0, -560}, {960, 120}), "", 36, Hex(scene::kTextSoft)),
        "게임이 직접 보여 주는 샘플 광고예요. 실제 광고가 나올 자리에 게임을 알려요.",
        "This is the game's own sample ad: a house promotion shown where a real ad would play.");
}

// A full-screen panel that takes every press, with the close control top right.
engine::GameObject* FullScreenAd(const std::string& name, bool rewarded) {
    engine::GameObject* root = Block(name, nullptr, Full(), Hex(scene::kOutline))->gameObject();
    engine::Transform* panel = root->transform();
    Block("Edge", panel, Top(0, {1080, 8}), Hex(scene::kGold));
    Promotion(panel);
    auto* ad = root->AddComponent<ads::AdPanel>();
    // Only the rewarded ad gets a countdown label. For the interstitial, Countdown is left as
    // AdPanel initialises it.
    if (rewarded) {
        engine::Transform* bar = Block("CountdownBar", panel, Bottom(160, {760, 120}), Hex(scene::kPanel))->transform();
        ad->Countdown = Label("Countdown", bar, Full(), "", 52, Hex(scene::kText), engine::TextAnchor::MiddleCenter, true);
    }
    // The button's callback keeps a handle instead of the raw pointer, so a press that arrives
    // after the panel is gone finds null and does nothing.
    engine::Handle<ads::AdPanel> handle(ad);
    engine::Button* close = PushButton("OnClose", panel, {{1, 1}, {-30, -40}, {400, 120}, {1, 1}}, "",
                                       [handle] {
                                           if (ads::AdPanel* p = handle.get()) p->OnClose();
                                       },
                                       Hex(scene::kPanelBorder));
    // The button is made without text and gets this separate label, which the panel can reach
    // through CloseLabel.
    ad->CloseLabel = Label("CloseLabel", close->transform(), Full(), "Close", 40, Hex(scene::kText),
                           engine::TextAnchor::MiddleCenter, true);
    ad->OnCloseButton = close;
    return root;
}

// The bottom strip: a smart banner the width of the screen.
engine::GameObject* BannerStrip() {
    engine::GameObject* root = Block("AdBanner", nullptr, Bottom(0, {1080, scene::kAdStripHeight}), Hex(scene::kPanel, 0.98f))->gameObject();
    engine::Transform* strip = root->transform();
    Block("Edge", strip, Top(0, {1080, 6}), Hex(scene::kGold));
    // Positions run from the left edge of a 1080-wide strip with gaps of 20: the tag covers 20 to
    // 240, the emblem 260 to 370 and the texts 390 to 1060. Widening one means shifting those
    // after it.
    SampleTag(strip, {{0, 0.5f}, {20, 0}, {220, 64}, {0, 0.5f}});
    Picture("Emblem", strip, {{0, 0.5f}, {260, 0}, {110, 110}, {0, 0.5f}}, "art/ui/title_logo.svg");
    Label("Title", strip, {{0, 0.5f}, {390, 26}, {670, 60}, {0, 0.5f}}, "Shadow Riser", 44, Hex(scene::kGold),
          engine::TextAnchor::MiddleLeft, true);
    Word(Label("Pitch", strip, {{0, 0.5f}, {390, -30}, {670, 50}, {0, 0.5f}}, "", 34, Hex(scene::kText),
              engine::TextAnchor::MiddleLeft),
        "닌자를 합치고 보스를 물리치세요!", "Merge ninjas, beat the boss!");
    return root;
}

}  // namespace

void RegisterAdsContent() {
    // The Exists tests make repeated calls harmless and leave a template already registered at the
    // path in place. The lambdas fix the name and the rewarded flag; BannerStrip takes no
    // arguments and is passed as it is.
    if (!engine::Resources::Exists(ads::kVideoPanelPath))
        engine::Resources::Register(ads::kVideoPanelPath, [] { return FullScreenAd("AdRewardedVideo", true); });
    if (!engine::Resources::Exists(ads::kInterstitialPanelPath))
        engine::Resources::Register(ads::kInterstitialPanelPath, [] { return FullScreenAd("AdInterstitial", false); });
    if (!engine::Resources::Exists(ads::kBannerPath)) engine::Resources::Register(ads::kBannerPath, BannerStrip);
}

void BuildAds() {
    RegisterAdsContent();
    if (!GoogleAdmob::IsInstance()) engine::GameObject::Create("GoogleAdmob")->AddComponent<GoogleAdmob>();
    // This component has no instance test, so each call to BuildAds adds another one; call it once
    // per scene.
    engine::GameObject::Create("VideoAdNetwork")->AddComponent<VideoAdNetwork>();
}

}  // namespace content
