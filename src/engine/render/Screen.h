// The screen as the game sees it: always the reference resolution, a portrait 1080×1920 frame
// with the origin at the bottom left, whatever the window or canvas that shows it.
#pragma once

namespace engine {

class Screen {
public:
    static constexpr int kReferenceWidth = 1080;
    static constexpr int kReferenceHeight = 1920;
    static constexpr int width() { return kReferenceWidth; }
    static constexpr int height() { return kReferenceHeight; }
};

}  // namespace engine
