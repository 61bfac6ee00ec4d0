// The start-up loading bar's motion: a gleam that sweeps along the bar while it shows. The
// waits it stands for have no known length, so it never fills.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/widgets/RectTransform.h"

class LoadingBarMotion : public engine::Component {
public:
    engine::Handle<engine::RectTransform> gleam;
    float width = 600;        // travel of the gleam, reference pixels
    float period = 1.2f;      // seconds a sweep

    void Update() override;

private:
    float phase = 0;
};
