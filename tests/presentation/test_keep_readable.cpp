// The belt numeral keeps reading the right way round on a mirrored field.
#include "engine/render/SpriteRenderer.h"
#include "presentation/KeepReadable.h"
#include "support/CleanGameTest.h"

using testing_support::CleanGameTest;

TEST_F(CleanGameTest, ANumeralFlipsBackUnderAMirroredParentAndOnlyThen) {
    auto* field = engine::GameObject::Create("PlayObject");
    auto* numeral = engine::GameObject::Create("Numeral", field->transform());
    auto* renderer = numeral->AddComponent<engine::SpriteRenderer>();
    numeral->AddComponent<KeepReadable>();
    RunFrames(1);
    EXPECT_FALSE(renderer->flipX);
    // Only the parent is mirrored; the numeral's own scale stays as it was. A parent x of -1 must
    // set flipX within a frame, and going back to 1 must clear it, so a flag that merely latches
    // on fails the last check.
    field->transform()->SetLocalScale({-1, 1, 1});
    RunFrames(1);
    EXPECT_TRUE(renderer->flipX) << "two mirrorings read as none";
    field->transform()->SetLocalScale({1, 1, 1});
    RunFrames(1);
    EXPECT_FALSE(renderer->flipX);
}
