/*
 * Plays small clips built in code on a Ninja/Body/Head object tree and reads back transforms,
 * event names, colours and sprites. The fixture puts the player and an event recorder on the root,
 * so a key path such as "Body/Head" starts there and an empty path means the root itself. Time
 * moves in two ways: Advance steps a player by hand, while RunFor and RunFrames go through the
 * engine's frames. The usual order is to add or assign a clip, start it, then move time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Records event names in arrival order, then runs an optional hook that lets a test change the
// player in the middle of a step. The name is stored first, so the log already holds the event
// when the hook acts.
class EventLog : public Component, public IAnimationEventReceiver {
public:
    std::vector<std::string> names;
    std::function<void(const std::string&)> onEvent;
    bool OnAnimationEvent(const std::string& name) override {
        names.push_back(name);
        if (onEvent) onEvent(name);
        return true;
    }
};

// Keeps the latest colour but the whole list of sprites, so a test can tell one sprite change from
// the same sprite being set again.
class Tint : public Component, public IColorTarget, public ISpriteTarget {
public:
    Color color;
    std::vector<std::string> sprites;
    void SetAnimatedColor(Color c) override { color = c; }
    void SetAnimatedSprite(const std::string& path) override { sprites.push_back(path); }
};

class AnimationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The clip library is static, so clips registered by an earlier test in the same process
        // could otherwise still be found by name.
        AnimationLibrary::Clear();
        root = GameObject::Create("Ninja");
        body = GameObject::Create("Body", root->transform());
        head = GameObject::Create("Head", body->transform());
        anim = root->AddComponent<Animation>();
        events = root->AddComponent<EventLog>();
    }
    void TearDown() override {
        AnimationLibrary::Clear();
        EngineTest::TearDown();
    }

    static std::shared_ptr<const AnimationClip> Clip(AnimationClip c) { return std::make_shared<const AnimationClip>(std::move(c)); }

    GameObject *root = nullptr, *body = nullptr, *head = nullptr;
    Animation* anim = nullptr;
    EventLog* events = nullptr;
};

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(AnimationTest, TracksInterpolateLinearlyOnTheObjectAndOnChildPaths) {
    AnimationClip c("Move", 1.0f);
    c.PositionKey("", 0, {0, 0, 0}).PositionKey("", 1, {2, 4, 0});
    // The keys are given out of time order, 0.5 before 0, so the track has to order them itself.
    // At 0.25 s the scale is halfway from 1 to 2, which is 1.5, and at 0.75 s it is halfway back.
    c.ScaleKey("Body/Head", 0.5f, {2, 2, 1}).ScaleKey("Body/Head", 0, {1, 1, 1}).ScaleKey("Body/Head", 1, {1, 1, 1});
    c.RotationKey("Body", 0.2f, {0, 0, 90});  // one key holds for the whole clip
    anim->AddClip(Clip(std::move(c)));
    ASSERT_TRUE(anim->Play("Move"));
    ExpectNear(root->transform()->localPosition(), {0, 0, 0});  // the first pose is applied at once
    ExpectNear(body->transform()->localEulerAngles(), {0, 0, 90});

    anim->Advance(0.25f);
    ExpectNear(root->transform()->localPosition(), {0.5f, 1, 0});
    ExpectNear(head->transform()->localScale(), {1.5f, 1.5f, 1});
    anim->Advance(0.5f);
    ExpectNear(root->transform()->localPosition(), {1.5f, 3, 0});
    ExpectNear(head->transform()->localScale(), {1.5f, 1.5f, 1});
}

TEST_F(AnimationTest, WrapModeDecidesWhatHappensAtTheEnd) {
    struct Case {
        WrapMode mode;
        bool playingAfter;
        float x;  // position 1.25 s into a 1 s clip from x 0 to 4
    };
    // Once stops and leaves the last pose, x 4. Loop carries the 0.25 s past the end into the next
    // pass, so x is 0.25 * 4 = 1. ClampForever also holds x 4 but still counts as playing.
    for (const Case c : {Case{WrapMode::Once, false, 4}, Case{WrapMode::Loop, true, 1}, Case{WrapMode::ClampForever, true, 4}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        AnimationClip clip("Slide", 1.0f, c.mode);
        clip.PositionKey("", 0, {0, 0, 0}).PositionKey("", 1, {4, 0, 0});
        // Each round adds another clip named "Slide". The newer one has to replace the older, or
        // the first round's wrap mode would stay in force.
        anim->AddClip(Clip(std::move(clip)));
        anim->Play("Slide");
        anim->Advance(0.5f);
        anim->Advance(0.75f);
        EXPECT_EQ(anim->IsPlaying("Slide"), c.playingAfter);
        EXPECT_NEAR(root->transform()->localPosition().x, c.x, 1e-4f);
    }
}

TEST_F(AnimationTest, EventsFireOncePerPassHoweverLargeTheStep) {
    struct Case {
        const char* name;
        WrapMode mode;
        std::vector<float> steps;
        std::vector<std::string> expected;
    };
    // The loop across two wraps ends at 2.25 s: two full passes plus the start of the third, whose
    // mid at 2.5 s is not reached. Landing exactly on 1.0 s fires the end of one pass and the
    // start of the next in the same step.
    const std::vector<Case> cases = {
        {"once in small steps", WrapMode::Once, std::vector<float>(90, 1.0f / 60), {"start", "mid", "end"}},
        {"once in one huge step", WrapMode::Once, {10}, {"start", "mid", "end"}},
        {"clamped clip never repeats", WrapMode::ClampForever, {0.9f, 0.2f, 5}, {"start", "mid", "end"}},
        {"loop across two wraps", WrapMode::Loop, {0.25f, 2},
         {"start", "mid", "end", "start", "mid", "end", "start"}},
        {"loop landing on the end", WrapMode::Loop, {0.5f, 0.5f}, {"start", "mid", "end", "start"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationClip clip("Attack", 1.0f, c.mode);
        clip.Event(0.5f, "mid").Event(1.0f, "end").Event(0, "start");
        anim->AddClip(Clip(std::move(clip)));
        anim->Play("Attack");
        // Cleared after Play, so the expected "start" at time 0 has to come from the first Advance
        // and not from Play itself.
        events->names.clear();
        for (float s : c.steps) anim->Advance(s);
        EXPECT_EQ(events->names, c.expected);
    }
}

TEST_F(AnimationTest, SpeedScalesPlaybackInUpdate) {
    struct Case {
        float speed;
        bool playingAt025;
    };
    // The clip lasts 0.4 s. After 0.25 s of frames, speed 1 has covered 0.25 s and is still
    // playing, while speed 2 has covered 0.5 s and ended.
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.speed);
        AnimationClip clip("Ninja_Attack_1", 0.4f);
        clip.Event(0.2f, "Attack");
        anim->AddClip(Clip(std::move(clip)));
        anim->Play("Ninja_Attack_1");
        // Set after Play, so the player has to read the speed while it runs rather than fix it at
        // the start.
        anim->speed = c.speed;
        events->names.clear();
        RunFor(0.15f);
        EXPECT_TRUE(anim->isPlaying());
        RunFor(0.1f);
        EXPECT_EQ(anim->isPlaying(), c.playingAt025);
        RunFor(0.5f);
        EXPECT_FALSE(anim->isPlaying());
        EXPECT_EQ(events->names, std::vector<std::string>{"Attack"});
    }
}

TEST_F(AnimationTest, AnEventMayRestartStopOrDestroyThePlayer) {
    AnimationClip a("A", 1.0f);
    a.Event(0.2f, "first").Event(0.4f, "second").PositionKey("", 0, {0, 0, 0}).PositionKey("", 1, {1, 0, 0});
    AnimationClip b("B", 1.0f);
    b.Event(0.1f, "fromB").PositionKey("", 0, {5, 0, 0}).PositionKey("", 1, {6, 0, 0});
    anim->AddClip(Clip(std::move(a)));
    anim->AddClip(Clip(std::move(b)));

    events->onEvent = [&](const std::string& n) {
        if (n == "first") anim->Play("B");
    };
    anim->Play("A");
    anim->Advance(0.9f);  // "second" belongs to the clip that was replaced
    EXPECT_EQ(events->names, std::vector<std::string>{"first"});
    EXPECT_TRUE(anim->IsPlaying("B"));
    // B starts at its own time 0, so x is 5. The 0.7 s left of the step are dropped: carried over,
    // they would give x 5.7 and fire "fromB" here.
    EXPECT_NEAR(root->transform()->localPosition().x, 5, 1e-4f);
    anim->Advance(0.2f);
    EXPECT_EQ(events->names, (std::vector<std::string>{"first", "fromB"}));

    events->names.clear();
    events->onEvent = [&](const std::string&) { GameObject::DestroyImmediate(root); };
    anim->Play("A");
    anim->Advance(0.9f);
    EXPECT_EQ(events->names, std::vector<std::string>{"first"});
    RunFrames(2);
}

TEST_F(AnimationTest, ColourAndSpriteTracksReachTheirTargets) {
    auto* tint = head->AddComponent<Tint>();
    AnimationClip c("Flash", 1.0f);
    c.ColorKey("Body/Head", 0, Color(1, 1, 1, 1)).ColorKey("Body/Head", 1, Color(1, 0, 0, 0));
    c.SpriteKey("Body/Head", 0, "art/a.svg").SpriteKey("Body/Head", 0.5f, "art/b.svg");
    anim->AddClip(Clip(std::move(c)));
    anim->Play("Flash");
    // Takes small steps on both sides of the sprite key at 0.5 s. A player that set the sprite on
    // each step would leave more than two entries in the list.
    for (int i = 0; i < 8; ++i) anim->Advance(0.1f);
    EXPECT_NEAR(tint->color.g, 0.2f, 1e-4f);
    EXPECT_NEAR(tint->color.a, 0.2f, 1e-4f);
    // A sprite is set when its key comes, not every frame.
    EXPECT_EQ(tint->sprites, (std::vector<std::string>{"art/a.svg", "art/b.svg"}));
}

TEST_F(AnimationTest, EventsReachReceiversThatJoinOrLeaveBetweenEvents) {
    AnimationClip c("Throw", 1.0f);
    c.Event(0.2f, "first").Event(0.4f, "second").Event(0.6f, "third");
    anim->AddClip(Clip(std::move(c)));
    anim->Play("Throw");
    anim->Advance(0.3f);
    // Joins after "first" has fired at 0.2 s, so it misses that one and must hear "second". A
    // receiver list kept from the first event would leave it out.
    auto* joined = root->AddComponent<EventLog>();
    anim->Advance(0.2f);
    // Removes just the first recorder. The root and its player stay, and "third" still has to
    // reach the other one.
    GameObject::DestroyImmediate(events);
    anim->Advance(0.2f);
    EXPECT_EQ(joined->names, (std::vector<std::string>{"second", "third"}));
}

TEST_F(AnimationTest, ColourReachesReceiversThatJoinOrLeaveDuringTheClip) {
    auto* first = head->AddComponent<Tint>();
    AnimationClip c("Fade", 1.0f);
    c.ColorKey("Body/Head", 0, Color(1, 1, 1, 1)).ColorKey("Body/Head", 1, Color(1, 1, 1, 0));
    anim->AddClip(Clip(std::move(c)));
    anim->Play("Fade");
    anim->Advance(0.2f);
    // Joins at 0.2 s. At 0.4 s both targets must have the current alpha, 1 - 0.4 = 0.6.
    auto* joined = head->AddComponent<Tint>();
    anim->Advance(0.2f);
    EXPECT_NEAR(first->color.a, 0.6f, 1e-4f);
    EXPECT_NEAR(joined->color.a, 0.6f, 1e-4f);
    // The first one goes; the one that stays keeps getting the colour, and nothing reaches the gone one.
    GameObject::DestroyImmediate(first);
    anim->Advance(0.2f);
    EXPECT_NEAR(joined->color.a, 0.4f, 1e-4f);
}

TEST_F(AnimationTest, LibraryClipsDefaultClipAndMissingNames) {
    AnimationClip pop("ignored name", 0.2f);
    pop.ScaleKey("", 0, {1, 1, 1}).ScaleKey("", 0.1f, {1.3f, 1.3f, 1}).ScaleKey("", 0.2f, {1, 1, 1});
    AnimationLibrary::Register("UI_Get_Gold_01", std::move(pop));
    ASSERT_TRUE(AnimationLibrary::Has("UI_Get_Gold_01"));
    EXPECT_EQ(AnimationLibrary::Get("UI_Get_Gold_01")->name, "UI_Get_Gold_01");

    GameObject* label = GameObject::Create("Gold");
    auto* counter = label->AddComponent<Animation>();
    // Assigned as the default clip without AddClip, yet GetClip must find it by name once it has
    // started.
    counter->clip = AnimationLibrary::Get("UI_Get_Gold_01");
    RunFrames(1);  // playAutomatically starts the default clip on the first frame
    EXPECT_TRUE(counter->IsPlaying("UI_Get_Gold_01"));
    ASSERT_NE(counter->GetClip("UI_Get_Gold_01"), nullptr);
    EXPECT_FLOAT_EQ(counter->GetClip("UI_Get_Gold_01")->length, 0.2f);
    RunFor(0.3f);
    EXPECT_FALSE(counter->isPlaying());
    ExpectNear(label->transform()->localScale(), {1, 1, 1});

    LogCapture log;
    // An unknown name is refused with a warning that carries the name, and the player's own clip
    // list stays as it was.
    EXPECT_FALSE(counter->Play("UI_Popup_Close_01"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "UI_Popup_Close_01"));
    EXPECT_FALSE(counter->AddClip("Nowhere"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nowhere"));
    EXPECT_EQ(counter->ClipNames(), std::vector<std::string>{"UI_Get_Gold_01"});
}

TEST_F(AnimationTest, AnEventNobodyHandlesIsReportedOnce) {
    GameObject* go = GameObject::Create("Effect");
    auto* a = go->AddComponent<Animation>();
    AnimationClip c("Spark", 0.5f, WrapMode::Loop);
    c.Event(0.25f, "Missing");
    a->AddClip(Clip(std::move(c)));
    LogCapture log;
    a->Play("Spark");
    // Four passes of 0.5 s bring the event up four times, at 0.25, 0.75, 1.25 and 1.75 s. The
    // object has no receiver, and the log must still name the event just once.
    a->Advance(2.0f);
    int lines = 0;
    for (const LogLine& l : log.Lines()) lines += l.text.find("'Missing'") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

// A sample starts looking for its keys where the last one found them: whichever way the time
// moves (on, back, far, outside the keys), it must read what the keys say there.
TEST_F(AnimationTest, SamplesReadTheKeysAroundTheirTimeWhereverTheLastOneWas) {
    AnimationClip clip("Walk", 1.0f);
    const float times[] = {0.1f, 0.2f, 0.4f, 0.45f, 0.7f, 0.9f};
    const float xs[] = {0, 3, -1, 5, 2, 8};
    for (int k = 0; k < 6; ++k) clip.PositionKey("", times[k], {xs[k], 0, 0});
    const AnimationTrack& track = clip.tracks().front();
    // Works the answer out by a plain scan from the first key, with no memory of earlier samples.
    // At 0.3 s, halfway from 3 at 0.2 s to -1 at 0.4 s, it gives 1.
    auto expected = [&](float t) {
        if (t <= times[0]) return xs[0];
        for (int k = 0; k + 1 < 6; ++k)
            if (t < times[k + 1]) return xs[k] + (xs[k + 1] - xs[k]) * ((t - times[k]) / (times[k + 1] - times[k]));
        return xs[5];
    };
    // Declared outside the loop so that Sample gets back the segment it left last time. Reset per
    // sample, it would not exercise the search from an old position.
    size_t segment = 0;
    for (float t : {0.15f, 0.16f, 0.3f, 0.41f, 0.44f, 0.6f, 0.95f, 0.5f, 0.12f, 0.0f, 0.8f, 0.2f, 0.4f, 0.7f, 0.3f}) {
        SCOPED_TRACE(t);
        float out[4];
        ASSERT_TRUE(AnimationClip::Sample(track, t, out, segment));
        EXPECT_FLOAT_EQ(out[0], expected(t));
    }
}

// A player with nothing to play drops out of the frame's Update walk; whatever starts it again
// must bring it back, so that frames move the pose on.
TEST_F(AnimationTest, AQuietPlayerPlaysInUpdateAgainWhenStarted) {
    struct Case {
        const char* name;
        std::function<void(Animation*)> quieten, wake;
    };
    const Case cases[] = {
        {"played to its end, played again", [](Animation*) {}, [](Animation* a) { a->Play("Slide"); }},
        {"stopped, played again", [](Animation* a) { a->Stop(); }, [](Animation* a) { a->Play("Slide"); }},
        {"stopped, enabled again with automatic play", [](Animation* a) { a->Stop(); },
         [](Animation* a) {
             a->SetEnabled(false);
             a->SetEnabled(true);
         }},
        {"stopped, its object activated again", [](Animation* a) { a->Stop(); },
         [](Animation* a) {
             a->gameObject()->SetActive(false);
             a->gameObject()->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationClip clip("Slide", 0.5f);
        clip.PositionKey("", 0, {0, 0, 0}).PositionKey("", 0.5f, {1, 0, 0});
        anim->clip = Clip(std::move(clip));
        // The last two cases wake the player without calling Play, so they depend on automatic
        // play.
        anim->playAutomatically = true;
        anim->Play();
        RunFor(0.6f);
        EXPECT_FALSE(anim->isPlaying());
        c.quieten(anim);
        // Idle frames give the player time to leave the Update walk before it is woken.
        RunFrames(3);
        c.wake(anim);
        RunFor(0.25f);
        EXPECT_TRUE(anim->isPlaying());
        const float x = root->transform()->localPosition().x;
        // Halfway through the 0.5 s clip x is about 0.5. The margins allow for whole frames, and
        // the upper one also rejects a pose still resting at the clip's end, x 1.
        EXPECT_GT(x, 0.3f);
        EXPECT_LT(x, 0.7f);
    }
}

}  // namespace
