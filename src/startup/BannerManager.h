// The promotion banner service of the start-up scene: the remote configuration fetched at most
// once per refresh bucket (the local copy in between), the banner files downloaded into the
// game's own banners/ folder, one ready report per load; and its screen side: logo, loading bar,
// the full-screen banner with its close button, the custom video banner and the terms agreement.
// Its object and the video player object survive the switch to the game scene.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Routine.h"
#include "engine/widgets/UIButton.h"
#include "engine/widgets/UIImage.h"
#include "engine/media/VideoPlayer.h"

namespace engine {
class WebRequest;
}

struct BannerInfo {
    int bannerType = 0;  // 1 full-screen, 2 custom video, others listed nowhere
    std::string url;
    // Unset while the file has not been stored; empty text when storing it failed.
    std::optional<std::string> fileName;
    std::string productID;
};

class BannerManager : public InitLoadingSingleton::ComponentSingleton<BannerManager> {
public:
    // Refresh bucket of the last complete fetch (preference, integer).
    static constexpr const char* kBannerTimeKey = "BannerInfo3";
    static constexpr const char* kAgreementKey = "AgreementCheck";
    // A load reports false after this many seconds whatever the server does.
    static constexpr float kLoadLimitSeconds = 10;
    // Seconds one request may take: the configuration, then a banner file.
    static constexpr float kConfigTimeout = 4;
    static constexpr float kFileTimeout = 5;

    // ---- configuration (set by the scene) ----
    std::string url_AND;
    std::string url_IOS;
    std::string termsUrl;
    std::string privacyUrl;
    std::string storePageUrl;  // "{id}" receives a banner's productID
    int bannerRefreshTime = 24;  // hours

    // ---- state of the current load ----
    std::vector<std::shared_ptr<BannerInfo>> bannerList;        // type 1
    std::vector<std::shared_ptr<BannerInfo>> bannerListCustom;  // type 2
    bool ready = false;
    std::function<void(bool)> readyCB;
    bool videoFailed = false;
    std::optional<int> apiLevel;  // none on a desktop

    // ---- screen objects (set by the scene) ----
    engine::Handle<engine::GameObject> logo;
    engine::Handle<engine::GameObject> logoGame;
    engine::Handle<engine::GameObject> LoadingBar;
    engine::Handle<engine::Image> bannerImageFull;
    engine::Handle<engine::GameObject> bannerVideoFull;
    engine::Handle<engine::GameObject> bannerVideoCustom;
    engine::Handle<engine::GameObject> AdsVideo;
    engine::Handle<engine::Button> ButtonClose;
    engine::Handle<engine::GameObject> Agreement;

    // ---- screen state ----
    std::function<void()> closeCB;
    std::function<void()> agreementCB;
    int currentSelectVidioCustomIndex = 0;

    // Survive scene changes, read the API level, hide the agreement.
    void Awake() override;

    // ---- loading ----
    // Starts a load; `callback` gets exactly one report.
    void LoadBanner(std::function<void(bool)> callback);
    // Network path: the configuration, then every banner file.
    engine::Routine GetBannerInfo();
    // Local path: the copy of the last configuration; no request.
    engine::Routine GetBannerInfoLocal();
    // Reads the records of a fetched configuration and starts one download per address line;
    // `finish(1)` once all downloads have ended. False when the records end in a bad line.
    bool ParseData(const std::vector<std::string>& lines, std::function<void(int)> finish);
    // Reads the records of the local copy; file names from the addresses, no download.
    bool ParseDataLocal(const std::vector<std::string>& lines);
    // Fetches one banner file into the banner folder; `finish` gets 1 when stored, 0 otherwise.
    engine::Routine DownloadResFile(std::shared_ptr<BannerInfo> info, std::function<void(int)> finish);
    // Stores the current refresh bucket and writes the preference store to disk.
    void SaveBannerTime();
    int32_t CurrentBucket() const;
    // Whole-text write and read of a file in the banner folder.
    bool writeStringToFile(const std::string& str, const std::string& filename);
    std::optional<std::string> readStringFromFile(const std::string& filename);
    // Full path of a file in the banner folder (created when missing); none when it cannot be made.
    std::optional<std::string> pathForDocumentsFile(const std::string& filename);
    // The banner folder: banners/ inside the persistent folder.
    static std::string BannerFolder();

    // ---- screen ----
    // Shows or hides logo and logoGame; always hides the close button and drops OnClose from it.
    void ShowLogo(bool enable);
    void ShowLoadingBar(bool enable);
    void ShowAgreement(std::function<void()> callback);
    // Agree: "AgreementCheck" = 1, panel hidden, agreementCB called once.
    void OnAgree();
    // The terms page and the privacy policy page; the panel stays.
    void OnViewAgreement01();
    void OnViewAgreement02();
    // One random full-screen banner, or closeCallback at once when none can be shown.
    void ShowFullBanner(std::function<void()> closeCallback);
    // Close button: closeCB (once), banner surfaces and the button hidden, the video stopped.
    void OnClose();
    // Plays a random custom video banner, or hides it.
    void ShowVideoBanner(bool enable);
    // Click on the custom video banner: its store page and the event; the banner stays.
    void CustomVideoListener();
    // The "clickBanner" event with "url" and "img".
    void SendBannerEvent(const std::string& url, const std::string& img);
    // Opens the store page of a product (http and https only, the id percent-encoded).
    void OpenStorePage(const std::string& productID);

    // The banner on show (tests, the state document): none when no full-screen banner shows.
    std::shared_ptr<BannerInfo> ShownBanner() const { return shownBanner; }
    // Reports given by loads since creation (tests).
    int reportCount() const { return reports; }

    void OnDestroy() override;

private:
    // Ends the current load with its one report; later calls for the same load do nothing.
    void Report(uint64_t load, bool result);
    engine::Routine LoadLimit(uint64_t load);
    void OnBannerClick();
    void FailFullBanner();
    void HideFullBanner();
    engine::VideoPlayer* Player() const;

    uint64_t loadId = 0;
    bool loadReported = true;
    int pendingDownloads = 0;
    bool parseFailed = false;
    std::vector<std::shared_ptr<engine::WebRequest>> requests;  // in flight for the load
    std::shared_ptr<BannerInfo> shownBanner;
    int closeListener = 0;
    int imageClickListener = 0;
    int videoClickListener = 0;
    int customClickListener = 0;
    int videoErrorListener = 0;
    int reports = 0;
};
