#include "ui/VideoFlow.h"

#include "battle/GameManager.h"
#include "data/WordCodes.h"
#include "engine/core/Log.h"
#include "services/GoogleAdmob.h"
#include "services/MyStatistics.h"
#include "ui/UIManager.h"

// One request's progress. AdMob may call back late, twice, or after we gave up: each callback
// checks here first, and the answer goes out once.
struct VideoFlow::VideoRequest {
    bool readyCame = false;
    bool closedCame = false;
    bool gaveUp = false;
    bool answered = false;
};

namespace {
constexpr float kLoadingDelay = 0.5f;
constexpr float kStep = 0.0166666f;
constexpr float kGiveUpSeconds = 5.0f;
constexpr float kAnswerDelay = 0.3f;
}  // namespace

UIManager* VideoFlow::Hud() const { return GetComponent<UIManager>(); }

bool VideoFlow::IsVideoInFlight() const { return videoRequest && !videoRequest->answered; }

void VideoFlow::StartVideo(std::function<void(int)> result) { StartRoutine(ShowVideo(std::move(result))); }

engine::Routine VideoFlow::ShowVideo(std::function<void(int)> result) {
    // AdMob serves one request at a time and a second one would take over the first one's
    // callbacks, leaving its caller (and a game paused for it) waiting for ever.
    if (IsVideoInFlight()) {
        engine::Log::Info("A rewarded video is already on its way; the new request is answered 0");
        if (result) result(0);
        co_return;
    }
    auto request = std::make_shared<VideoRequest>();
    videoRequest = request;
    auto answer = [request, result = std::move(result)](int r) {
        if (request->answered) return;
        request->answered = true;
        if (result) result(r);
    };

    if (UIManager* hud = Hud()) hud->ShowLoadingUI(true);
    co_await engine::WaitSeconds(kLoadingDelay);

    engine::Handle<VideoFlow> self(this);
    GoogleAdmob::instance()->ShowRewardBasedVideo(
        [self, request, answer](int r) {
            if (request->readyCame || request->gaveUp || request->answered) return;
            request->readyCame = true;
            if (VideoFlow* flow = self.get())
                if (UIManager* hud = flow->Hud()) hud->ShowLoadingUI(false);
            if (r == 0) answer(0);  // no video could be loaded
        },
        [self, request, answer](int success) {
            if (request->closedCame || request->gaveUp || request->answered) return;
            request->closedCame = true;
            request->readyCame = true;
            VideoFlow* flow = self.get();
            if (!flow) return;
            if (UIManager* hud = flow->Hud()) hud->ShowLoadingUI(false);
            flow->StartRoutine(flow->ShowVideoEnd(success, answer));
            if (success == 1) MyStatistics::instance()->SendAdsRewardCount(0);
        });

    // The wait is counted on the game clock, which runs on while the game is paused.
    float elapsed = 0;
    float last = GameManager::instance()->GetGameTime();
    while (!request->readyCame) {
        co_await engine::WaitSeconds(kStep);
        const float now = GameManager::instance()->GetGameTime();
        elapsed += now - last;
        last = now;
        if (request->readyCame) co_return;
        if (elapsed > kGiveUpSeconds) {
            request->gaveUp = true;
            GoogleAdmob::instance()->CancelShowRewardBasedVideo();  // a video that loads later stays unshown
            if (UIManager* hud = Hud()) {
                hud->ShowLoadingUI(false);
                hud->ShowAlert(WordCode::NoVideo);
            }
            StartRoutine(ShowVideoEnd(0, answer));
            co_return;
        }
    }
}

engine::Routine VideoFlow::ShowVideoEnd(int success, std::function<void(int)> result) {
    co_await engine::WaitSeconds(kAnswerDelay);
    if (result) result(success);
}
