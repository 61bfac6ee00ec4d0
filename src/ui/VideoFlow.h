// The rewarded-video flow of the HUD: the loading overlay while the ad network finds a video, the
// video, and the answer to whoever asked (the wallet's video price, the boss offer, the ad
// buttons). A component on the HUD's object (UIManager::Video).
#pragma once

#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class UIManager;

class VideoFlow : public engine::Component {
public:
    // The loading overlay, then the video. result(1) when it paid its reward, result(0)
    // otherwise, exactly once. One request at a time: another is answered 0 at once.
    engine::Routine ShowVideo(std::function<void(int)> result);
    // Waits 0.3 s, then result(success).
    engine::Routine ShowVideoEnd(int success, std::function<void(int)> result);
    // Starts ShowVideo on this component.
    void StartVideo(std::function<void(int)> result);
    // A video request waits for its answer.
    bool IsVideoInFlight() const;

private:
    struct VideoRequest;
    std::shared_ptr<VideoRequest> videoRequest;  // the latest request
    // The HUD on the same object (its loading overlay and alerts).
    UIManager* Hud() const;
};
