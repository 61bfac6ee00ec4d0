// The loading side of the banner service: configuration, local copy, downloads, the one report.
#include "startup/BannerManager.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/platform/Device.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/WallClock.h"
#include "engine/net/WebRequest.h"
#include "startup/BannerConfig.h"

namespace {

// At most this many banners of one configuration are read and downloaded: with the file limit
// it bounds what one load can take from a server.
constexpr int kMaxBanners = 8;

// A request that reached a server and got its whole answer (whatever its status); false for a
// network-level failure or a body over the limit.
bool Answered(const engine::WebRequest& r) {
    if (r.exceededLimit()) return false;
    return r.error().empty() || r.error().rfind("HTTP ", 0) == 0;
}

std::string Excerpt(const std::string& s) { return s.size() > 80 ? s.substr(0, 80) + "..." : s; }

}  // namespace

void BannerManager::Awake() {
    if (!RegisterSelf()) return;
    if (!transform()->parent()) engine::GameObject::DontDestroyOnLoad(gameObject());
    if (engine::GameObject* video = AdsVideo.get(); video && !video->transform()->parent())
        engine::GameObject::DontDestroyOnLoad(video);
    // Only an Android description carries an API level; a desktop has none.
    if (engine::Device::Type() == engine::DeviceType::Handheld)
        apiLevel = banner::ReadApiLevel(engine::Device::OperatingSystem());
    engine::Log::Info("apiLevel " + (apiLevel ? std::to_string(*apiLevel) : std::string("none")) + " 0");
    if (apiLevel && *apiLevel <= 20) videoFailed = true;
    if (engine::GameObject* panel = Agreement.get()) panel->SetActive(false);
}

void BannerManager::OnDestroy() {
    for (auto& r : requests) r->Abort();
    requests.clear();
    InitLoadingSingleton::ComponentSingleton<BannerManager>::OnDestroy();
}

std::string BannerManager::BannerFolder() { return engine::Application::persistentDataPath() + "/banners"; }

std::optional<std::string> BannerManager::pathForDocumentsFile(const std::string& filename) {
    const std::string folder = BannerFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        engine::Log::Warning("BannerManager: cannot use the banner folder " + folder);
        return std::nullopt;
    }
    return folder + "/" + filename;
}

bool BannerManager::writeStringToFile(const std::string& str, const std::string& filename) {
    const std::optional<std::string> path = pathForDocumentsFile(filename);
    return path && engine::Application::WriteAllText(*path, str);
}

std::optional<std::string> BannerManager::readStringFromFile(const std::string& filename) {
    const std::optional<std::string> path = pathForDocumentsFile(filename);
    if (!path) return std::nullopt;
    return engine::Application::ReadAllText(*path, banner::kMaxConfigBytes);
}

int32_t BannerManager::CurrentBucket() const {
    return banner::RefreshBucketLocal(engine::WallClock::Now(), bannerRefreshTime);
}

void BannerManager::SaveBannerTime() {
    engine::PlayerPrefs::SetInt(kBannerTimeKey, CurrentBucket());
    engine::PlayerPrefs::Save();
}

void BannerManager::Report(uint64_t load, bool result) {
    if (load != loadId || loadReported) return;
    loadReported = true;
    ++reports;
    requests.clear();
    // The callback is used once and dropped before it runs: it may start the next load.
    std::function<void(bool)> cb = std::move(readyCB);
    readyCB = nullptr;
    if (cb) cb(result);
}

void BannerManager::LoadBanner(std::function<void(bool)> callback) {
    // A load still running is superseded: its requests end and its reports are dropped.
    for (auto& r : requests) r->Abort();
    requests.clear();
    ++loadId;
    loadReported = false;
    pendingDownloads = 0;
    parseFailed = false;
    ready = false;
    readyCB = std::move(callback);
    const int32_t stored = engine::PlayerPrefs::GetInt(kBannerTimeKey, 0);
    const int32_t current = CurrentBucket();
    bannerList.clear();
    bannerListCustom.clear();
    StartRoutine(LoadLimit(loadId));
    if (stored == current)
        StartRoutine(GetBannerInfoLocal());
    else
        StartRoutine(GetBannerInfo());
}

engine::Routine BannerManager::LoadLimit(uint64_t load) {
    co_await engine::WaitRealSeconds(kLoadLimitSeconds);
    if (load != loadId || loadReported) co_return;
    engine::Log::Warning("BannerManager: the banners did not arrive within " +
                         std::to_string(static_cast<int>(kLoadLimitSeconds)) + " s; going on without them");
    for (auto& r : requests) r->Abort();
    Report(load, false);
}

engine::Routine BannerManager::GetBannerInfo() {
    const uint64_t load = loadId;
    const std::string address = engine::Application::platform() == "iOS" ? url_IOS : url_AND;
    auto request = engine::WebRequest::Get(address);
    request->maxBytes = banner::kMaxConfigBytes;
    request->timeout = kConfigTimeout;
    requests.push_back(request);
    co_await request->Send();
    if (load != loadId || loadReported) co_return;
    if (!Answered(*request)) {
        engine::Log::Warning("BannerManager: no banner configuration from " + Excerpt(address) + ": " + request->error());
        Report(load, false);
        co_return;
    }
    const std::string body = request->text();
    const std::vector<std::string> lines = banner::SplitConfigLines(body);
    if (!banner::BannersOn(lines)) {
        // Banners off: the local copy becomes "on, no record" until the next bucket.
        writeStringToFile("1\n", banner::kLocalConfigName);
        SaveBannerTime();
        Report(load, false);
        co_return;
    }
    writeStringToFile(body, banner::kLocalConfigName);
    const bool read = ParseData(lines, [this, load](int) {
        if (load != loadId || loadReported) return;
        SaveBannerTime();
        ready = true;
        Report(load, true);
    });
    if (!read) Report(load, false);
}

engine::Routine BannerManager::GetBannerInfoLocal() {
    const uint64_t load = loadId;
    const std::optional<std::string> text = readStringFromFile(banner::kLocalConfigName);
    const std::vector<std::string> lines = text ? banner::SplitConfigLines(*text) : std::vector<std::string>{};
    if (!banner::BannersOn(lines) || !ParseDataLocal(lines)) {
        Report(load, false);
        co_return;
    }
    ready = true;
    Report(load, !bannerList.empty());
}

namespace {

// Walks the records of a configuration by line position. A record starts at its type line;
// `onUrl` runs at its address line, `onListed` at its store id line. False at a type line that
// is not a number or an address line whose record has no type.
bool WalkRecords(const std::vector<std::string>& lines, const std::function<bool(std::shared_ptr<BannerInfo>&)>& onUrl,
                 const std::function<void(std::shared_ptr<BannerInfo>&)>& onListed) {
    std::shared_ptr<BannerInfo> current;
    for (size_t i = 1; i < lines.size(); ++i) {
        const banner::RecordField field = banner::FieldOfLine(i);
        // An empty type line leaves its position without a record: the fields after it belong
        // to none (instead of to the record before).
        if (field == banner::RecordField::Type) current.reset();
        const std::string& line = lines[i];
        if (line.empty()) continue;
        switch (field) {
            case banner::RecordField::Type: {
                const std::optional<int> type = banner::ParseInteger(line);
                if (!type) {
                    engine::Log::Warning("BannerManager: banner.txt line " + std::to_string(i + 1) +
                                         ": the banner type \"" + Excerpt(line) + "\" is not a number; no more records are read");
                    return false;
                }
                current = std::make_shared<BannerInfo>();
                current->bannerType = *type;
                break;
            }
            case banner::RecordField::Url:
                if (!current) {
                    engine::Log::Warning("BannerManager: banner.txt line " + std::to_string(i + 1) +
                                         ": an address without a banner type; no more records are read");
                    return false;
                }
                current->url = line;
                if (!onUrl(current)) return true;
                break;
            case banner::RecordField::ProductId:
                if (!current) break;
                current->productID = line;
                onListed(current);
                break;
        }
    }
    return true;
}

}  // namespace

bool BannerManager::ParseData(const std::vector<std::string>& lines, std::function<void(int)> finish) {
    // Downloads end in any order, some at once (a refused address): the completion waits for
    // both the walk and the last download.
    struct Join {
        int pending = 0;
        bool walking = true;
        bool failed = false;
        std::function<void(int)> finish;
        void Ended() {
            if (walking || failed || pending > 0 || !finish) return;
            auto f = std::move(finish);
            finish = nullptr;
            f(1);
        }
    };
    auto join = std::make_shared<Join>();
    join->finish = std::move(finish);
    int taken = 0;  // banners of the file taken so far
    const bool ok = WalkRecords(
        lines,
        [&](std::shared_ptr<BannerInfo>& info) {
            if (taken == kMaxBanners) {
                engine::Log::Warning("BannerManager: only the first " + std::to_string(kMaxBanners) +
                                     " banners of banner.txt are used");
                return false;
            }
            ++taken;
            ++join->pending;
            ++pendingDownloads;
            StartRoutine(DownloadResFile(info, [this, join](int) {
                --pendingDownloads;
                --join->pending;
                join->Ended();
            }));
            return true;
        },
        [this](std::shared_ptr<BannerInfo>& info) {
            if (info->bannerType == 1) bannerList.push_back(info);
            else if (info->bannerType == 2) bannerListCustom.push_back(info);
        });
    join->walking = false;
    join->failed = !ok;
    if (!ok) parseFailed = true;
    join->Ended();
    return ok;
}

bool BannerManager::ParseDataLocal(const std::vector<std::string>& lines) {
    int read = 0;
    return WalkRecords(
        lines,
        [&](std::shared_ptr<BannerInfo>& info) {
            if (read == kMaxBanners) return false;
            ++read;
            const std::string name = banner::SafeFileName(info->url);
            if (!name.empty()) info->fileName = name;
            return true;
        },
        [this](std::shared_ptr<BannerInfo>& info) {
            if (info->bannerType == 1) bannerList.push_back(info);
            else if (info->bannerType == 2) bannerListCustom.push_back(info);
        });
}

engine::Routine BannerManager::DownloadResFile(std::shared_ptr<BannerInfo> info, std::function<void(int)> finish) {
    auto request = engine::WebRequest::Get(info->url);
    request->maxBytes = banner::kMaxBannerFileBytes;
    request->timeout = kFileTimeout;
    requests.push_back(request);
    co_await request->Send();
    std::erase(requests, request);
    // An error page is no banner: an HTTP error status counts as a failed download.
    if (!request->error().empty()) {
        engine::Log::Warning("BannerManager: banner file " + Excerpt(info->url) + " not stored: " + request->error());
        finish(0);
        co_return;
    }
    const std::string name = banner::SafeFileName(info->url);
    if (name.empty()) {
        engine::Log::Warning("BannerManager: banner file " + Excerpt(info->url) + " has no safe file name; not stored");
        finish(0);
        co_return;
    }
    const std::optional<std::string> path = pathForDocumentsFile(name);
    if (!path || !engine::Application::WriteAllText(*path, request->text())) {
        info->fileName = "";
        finish(0);
        co_return;
    }
    info->fileName = name;
    finish(1);
}
