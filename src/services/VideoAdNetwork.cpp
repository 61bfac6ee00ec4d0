#include "services/VideoAdNetwork.h"

#include "engine/core/Log.h"
#include "save/ResManager.h"
#include "services/AdConfig.h"

void VideoAdNetwork::Awake() { ComponentSingleton<VideoAdNetwork>::Init(); }

void VideoAdNetwork::Init() {
    ComponentSingleton<VideoAdNetwork>::Init();
    ads::Advertisement::Initialize(AdConfig::kVideoNetworkGameId);
}

void VideoAdNetwork::ShowRewardedAd(std::function<void(int)> result) {
    // A load begun while this video plays leaves it nothing to pay for.
    result = ResManager::VideoAnswer(std::move(result));
    if (showAdsEnd) {
        // One video at a time: the one on show keeps its callback, this request is refused.
        if (result) result(0);
        return;
    }
    if (!ads::Advertisement::IsReady(AdConfig::kRewardedPlacement)) {
        if (result) result(0);
        return;
    }
    showAdsEnd = std::move(result);
    engine::Handle<VideoAdNetwork> self(this);
    ads::Advertisement::Show(AdConfig::kRewardedPlacement, {[self](ads::ShowResult r) {
                                 if (VideoAdNetwork* v = self.get()) v->HandleShowResult(r);
                             }});
}

void VideoAdNetwork::HandleShowResult(ads::ShowResult showResult) {
    int paid = 0;
    switch (showResult) {
        case ads::ShowResult::Failed: engine::Log::Error("The ad failed to be shown."); break;
        case ads::ShowResult::Skipped: engine::Log::Info("The ad was skipped before reaching the end."); break;
        case ads::ShowResult::Finished:
            engine::Log::Info("The ad was successfully shown.");
            paid = 1;
            break;
    }
    // Answered once: a second completion finds no callback.
    auto result = std::move(showAdsEnd);
    // Cleared before the call, so the callback may itself request the next video.
    showAdsEnd = nullptr;
    if (result) result(paid);
}
