// The screen side of the banner service: logo, loading bar, full-screen and custom banners,
// clicks and the terms agreement.
#include <algorithm>

#include "engine/platform/Analytics.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "startup/BannerConfig.h"
#include "startup/BannerManager.h"

namespace {

// A handle that yields no object is skipped, so callers need not check which screen objects the
// scene has set.
void Show(const engine::Handle<engine::GameObject>& h, bool on) {
    if (engine::GameObject* go = h.get()) go->SetActive(on);
}

engine::Button* ButtonOf(const engine::Handle<engine::GameObject>& h) {
    engine::GameObject* go = h.get();
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

// Matches anywhere in the name and is case-sensitive: "a.png.bak" contains ".png", "a.PNG" does
// not.
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

}  // namespace

// Looked up on each call. The full-screen and the custom banner share this one player, so starting
// either changes its source for both.
engine::VideoPlayer* BannerManager::Player() const {
    engine::GameObject* go = AdsVideo.get();
    return go ? go->GetComponent<engine::VideoPlayer>() : nullptr;
}

void BannerManager::ShowLogo(bool enable) {
    Show(logo, enable);
    Show(logoGame, enable);
    if (engine::Button* close = ButtonClose.get()) {
        close->gameObject()->SetActive(false);
        close->onClick.RemoveListener(closeListener);
    }
    // 0 stands for "no listener registered"; the id is dropped together with the listener it
    // named.
    closeListener = 0;
}

void BannerManager::ShowLoadingBar(bool enable) { Show(LoadingBar, enable); }

// A second call before the player agrees replaces the waiting callback. The stored agreement value
// is not read here, so the panel shows even when it is already 1.
void BannerManager::ShowAgreement(std::function<void()> callback) {
    agreementCB = std::move(callback);
    Show(Agreement, true);
}

void BannerManager::OnAgree() {
    // Stored and saved before the callback runs, so whatever the callback starts already finds the
    // agreement recorded.
    engine::PlayerPrefs::SetInt(kAgreementKey, 1);
    engine::PlayerPrefs::Save();
    Show(Agreement, false);
    // Once: a second press (or a second tap in the same frame) finds no callback.
    std::function<void()> cb = std::move(agreementCB);
    // A moved-from std::function is left in an unspecified state; this assignment is what
    // guarantees it is empty.
    agreementCB = nullptr;
    if (cb) cb();
}

void BannerManager::OnViewAgreement01() { engine::Application::OpenURL(termsUrl); }

void BannerManager::OnViewAgreement02() { engine::Application::OpenURL(privacyUrl); }

void BannerManager::OpenStorePage(const std::string& productID) {
    engine::Application::OpenURL(banner::StorePageUrl(storePageUrl, productID));
}

void BannerManager::SendBannerEvent(const std::string& url, const std::string& img) {
    engine::Analytics::CustomEvent("clickBanner", {{"url", url}, {"img", img}});
}

// Shared teardown for closing and for failure. It may run at whatever stage ShowFullBanner has
// reached, so each object is checked and each listener id reset. It leaves closeCB alone; the
// callers take care of that.
void BannerManager::HideFullBanner() {
    if (engine::Image* image = bannerImageFull.get()) {
        image->gameObject()->SetActive(false);
        if (auto* b = image->GetComponent<engine::Button>()) b->onClick.RemoveListener(imageClickListener);
    }
    imageClickListener = 0;
    Show(bannerVideoFull, false);
    if (engine::Button* b = ButtonOf(bannerVideoFull)) b->onClick.RemoveListener(videoClickListener);
    videoClickListener = 0;
    if (engine::Button* close = ButtonClose.get()) {
        close->gameObject()->SetActive(false);
        close->onClick.RemoveListener(closeListener);
    }
    closeListener = 0;
    // The banner's video does not play on behind the game.
    if (engine::VideoPlayer* player = Player(); player && shownBanner) {
        // Runs only while a full-screen banner is recorded, so a repeated hide does not stop a
        // custom video on the same player.
        player->errorReceived.RemoveListener(videoErrorListener);
        player->Stop();
    }
    videoErrorListener = 0;
    // Cleared last because the test above reads it. From here on, a late click or video error
    // finds no banner and is ignored.
    shownBanner = nullptr;
}

// Hides first and calls back second, so the callback finds the surfaces gone and the player
// stopped.
void BannerManager::FailFullBanner() {
    HideFullBanner();
    std::function<void()> cb = std::move(closeCB);
    closeCB = nullptr;
    if (cb) cb();
}

void BannerManager::OnClose() {
    // Taken out of the member before the call, so a nested OnClose cannot run it twice. The banner
    // is still on screen while the callback runs.
    std::function<void()> cb = std::move(closeCB);
    closeCB = nullptr;
    if (cb) cb();
    HideFullBanner();
}

void BannerManager::OnBannerClick() {
    std::shared_ptr<BannerInfo> info = shownBanner;
    if (!info) return;
    OpenStorePage(info->productID);
    // The event's "url" carries the product id, and its "img" the address the banner file came
    // from.
    SendBannerEvent(info->productID, info->url);
    OnClose();
}

// Picks one record at random and shows it as a picture or a video, depending on its file name.
// Once closeCB is stored, each failing step ends in FailFullBanner, so the caller is still called
// back and can move on.
void BannerManager::ShowFullBanner(std::function<void()> closeCallback) {
    // A network load fills bannerList while downloads are still running, so a non-empty list alone
    // does not mean the files have arrived; ready does.
    if (!ready || bannerList.empty()) {
        if (closeCallback) closeCallback();
        return;
    }
    closeCB = std::move(closeCallback);
    Show(logoGame, false);
    Show(LoadingBar, false);
    if (engine::Button* close = ButtonClose.get()) {
        close->gameObject()->SetActive(true);
        // Removing before adding keeps a single OnClose on the button when banners are shown in a
        // row.
        close->onClick.RemoveListener(closeListener);
        closeListener = close->onClick.AddListener([this] { OnClose(); });
    }
    gameObject()->SetActive(true);

    // The result indexes the list directly, so this relies on Range leaving out its upper bound:
    // three banners give 0, 1 or 2.
    const int index = engine::Random::Range(0, static_cast<int>(bannerList.size()));
    std::shared_ptr<BannerInfo> info = bannerList[static_cast<size_t>(index)];
    // Set before the checks below, because HideFullBanner stops the player and drops the error
    // listener only while shownBanner is set.
    shownBanner = info;
    if (!info->fileName || info->fileName->empty()) {
        engine::Log::Warning("BannerManager: banner " + std::to_string(index) + " has no stored file; skipped");
        FailFullBanner();
        return;
    }
    const std::string& name = *info->fileName;
    const std::optional<std::string> path = pathForDocumentsFile(name);
    if (!path) {
        FailFullBanner();
        return;
    }
    if (Contains(name, ".jpg") || Contains(name, ".png")) {
        engine::Image* image = bannerImageFull.get();
        // A local load derives file names from addresses without looking at the disk, so this read
        // is the first test that the picture is there.
        std::optional<std::vector<uint8_t>> bytes = engine::Application::ReadAllBytes(*path, banner::kMaxBannerFileBytes);
        const std::optional<banner::PictureSize> size =
            bytes ? banner::ReadPictureSize(*bytes) : std::optional<banner::PictureSize>{};
        // The size comes from the header, so an oversized picture is turned away before it is
        // decoded. A side of 4096 passes, 4097 does not.
        if (!image || !size || size->width > banner::kMaxPictureSide || size->height > banner::kMaxPictureSide) {
            engine::Log::Warning("BannerManager: " + name + " is not a PNG or JPEG picture of at most " +
                                 std::to_string(banner::kMaxPictureSide) + " pixels a side");
            FailFullBanner();
            return;
        }
        std::shared_ptr<engine::Texture> texture = engine::Texture::LoadFromBytes(*bytes, name);
        // A placeholder counts as a failed load, so it is not shown as a banner.
        if (!texture || texture->isPlaceholder()) {
            FailFullBanner();
            return;
        }
        image->sprite = engine::Sprite::Create(texture, 100.0f);
        image->gameObject()->SetActive(true);
        Show(bannerVideoFull, false);
        if (auto* button = image->GetComponent<engine::Button>()) {
            button->onClick.RemoveListener(imageClickListener);
            imageClickListener = button->onClick.AddListener([this] { OnBannerClick(); });
        }
        Show(LoadingBar, false);
    } else if (Contains(name, ".mp4") || Contains(name, ".avi")) {
        if (engine::Image* image = bannerImageFull.get()) image->gameObject()->SetActive(false);
        Show(bannerVideoFull, true);
        engine::VideoPlayer* player = Player();
        if (!player) {
            FailFullBanner();
            return;
        }
        player->source = engine::VideoSource::Url;
        player->url = *path;
        if (!player->Play()) {
            FailFullBanner();
            return;
        }
        // A file that breaks off midway ends the banner the same way.
        player->errorReceived.RemoveListener(videoErrorListener);
        // The captured record ties the error to this banner: one that arrives after it was hidden
        // or replaced by another record does nothing.
        videoErrorListener = player->errorReceived.AddListener([this, info](const std::string&) {
            if (shownBanner == info) FailFullBanner();
        });
        if (engine::Button* button = ButtonOf(bannerVideoFull)) {
            button->onClick.RemoveListener(videoClickListener);
            videoClickListener = button->onClick.AddListener([this] { OnBannerClick(); });
        }
        Show(LoadingBar, false);
    }
    // Any other name: the close button leads on.
}

// Once videoFailed is set, by Awake for an old API level or by a failure below, nothing in this
// class clears it, so later calls return at once.
void BannerManager::ShowVideoBanner(bool enable) {
    if (bannerListCustom.empty() || videoFailed) return;
    if (!enable) {
        Show(bannerVideoCustom, false);
        return;
    }
    Show(bannerVideoCustom, true);
    const int index = engine::Random::Range(0, static_cast<int>(bannerListCustom.size()));
    const std::shared_ptr<BannerInfo>& info = bannerListCustom[static_cast<size_t>(index)];
    engine::VideoPlayer* player = Player();
    auto fail = [this] {
        Show(bannerVideoCustom, false);
        videoFailed = true;
    };
    if (!player || !info->fileName || info->fileName->empty()) {
        fail();
        return;
    }
    const std::optional<std::string> path = pathForDocumentsFile(*info->fileName);
    if (!path) return;  // the surface stays shown
    player->source = engine::VideoSource::Url;
    player->url = *path;
    if (!player->Play()) {
        fail();
        return;
    }
    // Stored only after playback has started, so a click opens the store page of the clip that is
    // playing.
    currentSelectVidioCustomIndex = index;
    if (engine::Button* button = ButtonOf(bannerVideoCustom)) {
        button->onClick.RemoveListener(customClickListener);
        customClickListener = button->onClick.AddListener([this] { CustomVideoListener(); });
    }
}

void BannerManager::CustomVideoListener() {
    // LoadBanner empties and refills the list without resetting the index. If 2 was stored and the
    // new list has one entry, the click is ignored instead of reading past the end.
    if (currentSelectVidioCustomIndex < 0 || currentSelectVidioCustomIndex >= static_cast<int>(bannerListCustom.size()))
        return;
    const std::shared_ptr<BannerInfo>& info = bannerListCustom[static_cast<size_t>(currentSelectVidioCustomIndex)];
    OpenStorePage(info->productID);
    SendBannerEvent(info->productID, info->url);
}
