// A picture that must read the same way round whatever mirrors it (the level numeral on a
// ninja's belt): it flips itself back whenever its world scale turns negative along x.
#pragma once

#include "engine/core/GameObject.h"

class KeepReadable : public engine::Component {
public:
    void LateUpdate() override;
};
