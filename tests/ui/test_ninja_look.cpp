// Ninjas a player can read on a phone: larger on the field, a belt numeral at least 12 pixels
// tall at 540 x 960 on a tag in its tier's colour, and a drag that lifts the held ninja and makes
// its possible partners glow.
#include <set>

#include "battle/NinjaSceneTest.h"
#include "data/DataManager.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/NinjaLook.h"

using battle_test::NinjaSceneTest;
using engine::Vector3;

namespace {

// The drawn parts hang below the body, which is a child of the character and not of the ninja
// itself. A missing step gives null, so the caller can assert on the result.
engine::GameObject* Part(Ninja* ninja, const std::string& name) {
    engine::GameObject* character = ninja->character.get();
    if (!character) return nullptr;
    engine::Transform* body = character->transform()->Find(Ninja::kBodyName);
    engine::Transform* part = body ? body->Find(name) : nullptr;
    return part ? part->gameObject() : nullptr;
}

NinjaLook* Look(Ninja* ninja) { return ninja->character ? ninja->character->GetComponent<NinjaLook>() : nullptr; }

// The frontmost sorting order among the character's sprites, or -1 if none is higher. Unlike Look
// it needs a character, so callers check that first.
int TopOrder(Ninja* ninja) {
    int top = -1;
    for (auto* r : ninja->character->GetComponentsInChildren<engine::SpriteRenderer>()) top = std::max(top, r->sortingOrder);
    return top;
}

}  // namespace

using NinjaLookTest = NinjaSceneTest;

TEST_F(NinjaLookTest, EveryLevelsNumeralReadsAtTwelvePixelsOnATagOfItsTier) {
    BuildScene();
    RunFor(1.7f);
    // A phone of 540 x 960 shows the camera's 19.2 units in 960 pixels.
    constexpr float kPhonePixelsPerUnit = 960.0f / 19.2f;
    // The digits stand 16 of the 28 pixels of the numeral's picture (tools/art/make_art.py).
    constexpr float kDigitShare = 16.0f / 28.0f;
    // The top level comes from the data, so a level added to the table is tested too.
    const int top = DataManager::instance()->GetMaxNinjaLevel();
    std::set<unsigned> tierColours;
    for (int lv = 1; lv <= top; ++lv) {
        Ninja* ninja = PlaceNinja(100 + lv, lv, -3, content::scene::kNinjaMinY + 1);
        ASSERT_NE(ninja, nullptr);
        RunFor(0.4f);  // past the hatching scale
        engine::GameObject* numeral = Part(ninja, "Numeral");
        engine::GameObject* tag = Part(ninja, "BeltTag");
        ASSERT_TRUE(numeral && tag) << lv;
        // The bounds are in world units with the field scale included, and cover the whole picture
        // with its margins.
        const engine::Rect digits = numeral->GetComponent<engine::SpriteRenderer>()->bounds();
        // 960 / 19.2 is 50 pixels a unit, so 12 pixels are 0.24 units of digit, and the whole
        // picture must be at least 0.24 * 28 / 16 = 0.42 units tall.
        EXPECT_GE(digits.height * kDigitShare * kPhonePixelsPerUnit, 12.0f) << "level " << lv;
        const engine::Rect plate = tag->GetComponent<engine::SpriteRenderer>()->bounds();
        EXPECT_GE(plate.height, digits.height * 0.9f) << "the tag holds the numeral, level " << lv;
        EXPECT_GE(ninja->transform()->lossyScale().y, 1.2f) << "larger on the field than the picture";
        const engine::Color c = tag->GetComponent<engine::SpriteRenderer>()->color;
        EXPECT_EQ(c, NinjaLook::TierColour(lv));
        // Red, green and blue are packed into one number, 8 bits apiece, because the set needs
        // values it can order.
        if (lv <= 3) tierColours.insert(static_cast<unsigned>(c.r * 255) << 16 | static_cast<unsigned>(c.g * 255) << 8 |
                                        static_cast<unsigned>(c.b * 255));
        // Each level stands on the same spot, so the last ninja leaves both the scene and the
        // manager's list before the next is placed.
        engine::GameObject::Destroy(ninja->gameObject());
        GameManager::instance()->RemoveNinja(ninja->gameObject());
        RunFrames(1);
    }
    EXPECT_EQ(tierColours.size(), 3u) << "levels 1, 2 and 3 each have a colour of their own";
    // From level 4 on, levels can share a tier: 4 and 5 are together and 6 starts a higher one.
    EXPECT_EQ(NinjaLook::Tier(4), NinjaLook::Tier(5));
    EXPECT_LT(NinjaLook::Tier(5), NinjaLook::Tier(6));
}

TEST_F(NinjaLookTest, AHeldNinjaLiftsAboveTheFieldAndOnlyItsPartnersGlow) {
    GameManager* gm = BuildAndStart();
    const float low = content::scene::kNinjaMinY;
    // The second argument is the level: partner and front match the held ninja's 2, while other is
    // a 1 and must stay dark.
    Ninja* held = PlaceNinja(1, 2, -3.5f, low + 1.0f);
    Ninja* partner = PlaceNinja(2, 2, -2.0f, low + 3.0f);
    Ninja* other = PlaceNinja(3, 1, -3.0f, low + 4.0f);
    Ninja* front = PlaceNinja(4, 2, -1.5f, low + 0.2f);  // drawn over the held one while it stands
    RunFor(0.4f);
    ASSERT_TRUE(Look(held) && Look(partner) && Look(other) && Look(front));
    EXPECT_FALSE(Look(held)->IsLifted());
    EXPECT_FALSE(Look(partner)->IsGlowing());
    EXPECT_LT(TopOrder(held), TopOrder(front));

    // The lift is measured on the character, the part that is drawn, against its height before the
    // touch.
    const Vector3 standing = held->character->transform()->position();
    // The touch lands on the ninja and does not move, so holding alone has to cause the lift and
    // the glow.
    gm->TouchDown(ScreenOf(held->transform()->position()));
    RunFrames(2);
    EXPECT_TRUE(Look(held)->IsLifted());
    EXPECT_GT(held->character->transform()->position().y, standing.y + 0.2f);
    EXPECT_GT(TopOrder(held), TopOrder(front)) << "a held ninja draws over the field";
    EXPECT_TRUE(Look(partner)->IsGlowing());
    EXPECT_TRUE(Look(front)->IsGlowing());
    EXPECT_FALSE(Look(other)->IsGlowing()) << "another level cannot fuse";
    // The held ninja has the matching level as well, so the search for partners has to leave it
    // out.
    EXPECT_FALSE(Look(held)->IsGlowing());

    // Let go over its own place, it fuses with nothing, so the partners are still there to be
    // checked for a glow that has gone out.
    gm->TouchUp(ScreenOf(held->transform()->position()));
    RunFrames(2);
    EXPECT_FALSE(Look(held)->IsLifted());
    EXPECT_NEAR(held->character->transform()->position().y, standing.y, 1e-4f);
    EXPECT_FALSE(Look(partner)->IsGlowing());
    EXPECT_FALSE(Look(front)->IsGlowing());
}
