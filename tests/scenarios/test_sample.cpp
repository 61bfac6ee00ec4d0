// The widget sample: the runner taps its controls and reads the labels back.
#include <gtest/gtest.h>

#include "support/RunGame.h"

using testing_support::ObjectAt;
using testing_support::RunGame;
using testing_support::ScratchDir;

namespace {
// An object without a text field yields "<missing>", so a wrong path to a label shows up as a
// readable mismatch.
std::string TextOf(const nlohmann::json& dump, const std::string& path) {
    return ObjectAt(dump, path).value("text", "<missing>");
}
}  // namespace

// Two of the three taps hit OnSampleButton and one hits DisabledButton, so a count of 2 rather
// than 3 proves that the disabled one added nothing.
TEST(Sample, ButtonsCountOnlyWhileInteractable) {
    auto dir = ScratchDir("sample");
    auto run = RunGame(dir,
                       "frames 2\n"
                       "tap-object OnSampleButton\n"
                       "tap-object DisabledButton\n"
                       "tap-object OnSampleButton\n"
                       "dump DUMP\n",
                       "--sample");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.dump["scene"], 9);
    EXPECT_EQ(TextOf(run.dump, "Canvas/Clicks"), "Clicks: 2");
    EXPECT_EQ(TextOf(run.dump, "Canvas/SliderValue"), "Volume 50%");
    EXPECT_EQ(ObjectAt(run.dump, "Canvas/DisabledButton")["interactable"], false);
}
