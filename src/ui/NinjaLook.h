// What makes a ninja readable on a phone, on its character (the clone of its level's template):
// the belt tag behind the numeral in its level tier's colour, the lift of a ninja held by a drag
// (raised, a little larger, drawn over the field) and the glow behind every ninja it could fuse
// with while it is held.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class NinjaLook : public engine::Component {
public:
    // A held character stands this much higher (world units, before the ninja's scale) and larger.
    static constexpr float kLift = 0.35f;
    static constexpr float kLiftScale = 1.12f;

    // ---- template values ----
    engine::Handle<engine::GameObject> Glow;  // off until a held ninja could fuse with this one

    // The tier a ninja level belongs to (short tiers first, where a new player spends the most
    // time: 1, 2, 3, 4-5, 6-7, 8-10, 11-14, 15-19, 20-24, 25 and up) and that tier's colour.
    static int Tier(int level);
    static engine::Color TierColour(int level);

    // After every frame: the lift and the glow follow the drag.
    void LateUpdate() override;
    // Whether this character's ninja is held / could fuse with the held one now.
    bool IsLifted() const { return lifted; }
    bool IsGlowing() const;

private:
    bool lifted = false;
    float glowClock = 0;
};
