// Input state: edges per frame, touch phases, the UI's capture of a press.
#include "engine/core/Input.h"
#include "support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

using InputTest = EngineTest;

// Injected events can be read at once, in the same frame. BeginFrame then clears the down and up
// edges but keeps the held state, so Escape still reads as held while its down edge is gone.
TEST_F(InputTest, KeyAndButtonEdgesLastOneFrame) {
    Input::InjectKey(KeyCode::Escape, true);
    Input::InjectMouseButton(0, true, {10, 20});
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::InjectMouseButton(0, false, {11, 21});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::InjectMouseButton(1, true, {0, 0});
    EXPECT_TRUE(Input::GetButtonDown("Fire2"));
    // The wheel is an amount for one frame, so BeginFrame sets it back to 0.
    Input::InjectWheel(2);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 2);
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
}

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
    struct Case {
        const char* step;
        TouchPhase inject;
        bool newFrameFirst;
        TouchPhase expected;
    };
    // Stationary is not injected: it is what a held finger reads when a new frame brings no event
    // for it. The first row runs without BeginFrame, since Began must show in the frame it arrives
    // in.
    const Case cases[] = {
        {"down", TouchPhase::Began, false, TouchPhase::Began},
        {"still", TouchPhase::Stationary, true, TouchPhase::Stationary},
        {"move", TouchPhase::Moved, true, TouchPhase::Moved},
        {"end", TouchPhase::Ended, true, TouchPhase::Ended},
    };
    float x = 0;
    for (const Case& c : cases) {
        if (c.newFrameFirst) Input::BeginFrame();
        // x grows only on the injected steps, so the finger is at 5, 10 and 15.
        if (c.inject != TouchPhase::Stationary) Input::InjectTouch(3, c.inject, {x += 5, 0});
        ASSERT_EQ(Input::touchCount(), 1) << c.step;
        EXPECT_EQ(Input::GetTouch(0).phase, c.expected) << c.step;
        EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    }
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0) << "an ended touch is gone in the next frame";
    Input::InjectTouch(9, TouchPhase::Moved, {1, 1});
    EXPECT_EQ(Input::touchCount(), 0) << "a move for an unknown finger is ignored";
}

TEST_F(InputTest, APressTakenByTheUiIsHiddenUntilReleased) {
    Input::InjectMouseButton(0, true, {5, 5});
    Input::CaptureMouseButton(0);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::RawMouseDown(0));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The release comes a frame after the capture and is still hidden, so a capture has to last
    // through the release and not just for one frame.
    Input::InjectMouseButton(0, false, {5, 5});
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "the release of a UI press stays the UI's";
    Input::BeginFrame();
    Input::InjectMouseButton(0, true, {7, 7});
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the next press is the game's again";

    Input::InjectWheel(1);
    // Unlike a button's capture, this one ends with the frame: the next wheel step is visible to
    // the game.
    Input::CaptureWheel();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0) << "a wheel over the UI is the UI's";
    EXPECT_FLOAT_EQ(Input::RawWheel(), 1);
    Input::BeginFrame();
    Input::InjectWheel(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 1);

    Input::InjectTouch(1, TouchPhase::Began, {0, 0});
    Input::InjectTouch(2, TouchPhase::Began, {9, 9});
    // A captured touch drops out of both the count and the indices, so index 0 now gives finger 2.
    Input::CaptureTouch(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}
