// The widget sample: the runner taps its controls and reads the labels back.
#include <gtest/gtest.h>

#include "support/RunGame.h"

using testing_support::RunGame;
using testing_support::ScratchDir;

namespace {
std::string TextOf(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return o.value("text", "");
    return "<missing>";
}
}  // namespace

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
    for (const auto& o : run.dump["objects"]) {
        if (o["path"] == "Canvas/DisabledButton") {
            EXPECT_EQ(o["interactable"], false);
        }
    }
}
