#include "ui/NinjaLook.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/CharacterSort.h"
#include "battle/GameManager.h"
#include "battle/Ninja.h"
#include "data/DataManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Time.h"
#include "presentation/ComfortSettings.h"

namespace {

// Lighter colours, so that the dark numeral reads on every one of them.
constexpr std::array<unsigned, 10> kTierColours = {
    0xE9E4D6,  // 1: cream
    0x9BE37B,  // 2: green
    0x7FD3F7,  // 3: sky
    0xF7A8C8,  // 4-5: pink
    0xC8A8F5,  // 6-7: lilac
    0xF7B36A,  // 8-10: orange
    0xF27A6E,  // 11-14: red
    0x6EE0C8,  // 15-19: teal
    0xDCE3EE,  // 20-24: silver
    0xF2C14E,  // 25 and up: gold
};
constexpr std::array<int, 10> kTierFirstLevel = {1, 2, 3, 4, 6, 8, 11, 15, 20, 25};

// Draw orders a held character is raised by: above any order CharacterSort gives on the field.
constexpr int kLiftedOrders = 20000;

const Ninja* NinjaOf(const engine::GameObject* character) {
    const engine::Transform* parent = character ? character->transform()->parent() : nullptr;
    return parent ? parent->gameObject()->GetComponent<Ninja>() : nullptr;
}

}  // namespace

int NinjaLook::Tier(int level) {
    int tier = 0;
    for (int k = 0; k < static_cast<int>(kTierFirstLevel.size()); ++k)
        if (level >= kTierFirstLevel[k]) tier = k;
    return tier;
}

engine::Color NinjaLook::TierColour(int level) { return engine::Color::FromHex(kTierColours[Tier(level)]); }

bool NinjaLook::IsGlowing() const { return Glow && Glow->activeSelf(); }

void NinjaLook::LateUpdate() {
    const Ninja* self = NinjaOf(gameObject());
    const engine::GameObject* held = GameManager::IsInstance() ? GameManager::instance()->GetCurrentSelectObject() : nullptr;
    const Ninja* heldNinja = held ? held->GetComponent<Ninja>() : nullptr;
    const bool isHeld = self && heldNinja == self;
    if (isHeld != lifted) {
        lifted = isHeld;
        transform()->SetLocalPosition({0, lifted ? kLift : 0.0f, 0});
        const float s = lifted ? kLiftScale : 1.0f;
        transform()->SetLocalScale({s, s, 1});
        if (auto* sort = GetComponent<CharacterSort>()) {
            sort->raise = lifted ? kLiftedOrders : 0;
            sort->SetSortOrder();
        }
    }
    // A partner: another hatched ninja of the held one's level, below the highest level.
    const bool partner = self && heldNinja && heldNinja != self && heldNinja->IsActive() && self->IsActive() &&
                         heldNinja->GetLevel() == self->GetLevel() &&
                         self->GetLevel() < DataManager::instance()->GetMaxNinjaLevel();
    engine::GameObject* glow = Glow.get();
    if (!glow) return;
    if (glow->activeSelf() != partner) {
        glow->SetActive(partner);
        glowClock = 0;
    }
    if (!partner) return;
    // A slow pulse, so that the partners catch the eye (steady with reduced motion).
    if (!ComfortSettings::ReducedMotion()) glowClock += engine::Time::unscaledDeltaTime();
    if (auto* r = glow->GetComponent<engine::SpriteRenderer>()) {
        engine::Color c = r->color;
        c.a = 0.75f + 0.25f * std::sin(glowClock * 6.0f);
        r->color = c;
    }
}
