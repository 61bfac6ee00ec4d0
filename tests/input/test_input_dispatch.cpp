// The dispatcher: listener priorities, handled events, the registry's rules and the choice of source.
#include "engine/platform/Device.h"
#include "engine/core/Log.h"
#include "input/InputMouse.h"
#include "input/InputTouch.h"
#include "input/InputTouch2Player.h"
#include "InputTestSupport.h"

using namespace input_tests;
using engine::Input;

namespace {

// Handed straight to OnInput, so the tests that use it need no frame and no device. They only
// count or name who was served, so the position itself doesn't matter.
const InputInfo kPress{InputEvent::eTouch1Down, Vector2{10, 20}, {}};

// The dispatcher has no listeners yet, and its Start has not run when a test body begins. A test
// that calls OnInput directly therefore needs no source, while one that goes through the device
// has to run frames first.
class InputDispatchTest : public InputFixture {
protected:
    InputManagerBase* dispatcher = nullptr;
    void SetUp() override {
        // The base goes first so that the clean game and the device feed are in place before the
        // first scene object is made.
        InputFixture::SetUp();
        dispatcher = engine::GameObject::Create("Input")->AddComponent<InputManagerBase>();
    }
    // Builds a fresh listener on each call. That is enough for removal too, because listeners
    // compare by object and operation, so a second Of(r) matches the entry added with the first.
    static TouchEventListener Of(Recorder& r) { return TouchEventListener(&r, &Recorder::OnEvent); }
};

// Records into a shared journal, so the order of service across listeners shows.
struct Named {
    const char* name;
    // Borrowed from the test and shared by its listeners; one list for all of them is what makes
    // their relative order visible.
    std::vector<std::string>* journal;
    bool handled = false;
    bool OnEvent(InputInfo) {
        // Written before answering, so the listener that handles the event is in the journal as
        // well.
        journal->push_back(name);
        return handled;
    }
};

TEST_F(InputDispatchTest, ListenersAreServedLowestOrderFirstUntilOneHandlesTheEvent) {
    struct Case {
        bool game1Handles, game2Handles;
        std::vector<std::string> served;
    };
    // All four combinations of answers. Only game1's answer changes the outcome: game2 is served
    // last, so whether it handles the event leaves nothing further to stop.
    const Case cases[] = {
        {false, false, {"game1", "game2"}},
        {false, true, {"game1", "game2"}},
        {true, false, {"game1"}},
        {true, true, {"game1"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> journal;
        Named first{"game1", &journal, c.game1Handles};
        Named second{"game2", &journal, c.game2Handles};
        // Frees both orders for this round. Otherwise the entries of the previous round, which
        // point at listeners that no longer exist, would still hold the orders and the new ones
        // would be ignored.
        dispatcher->Reset();
        // Registered in the opposite order of service: the order value decides, not the call order.
        dispatcher->AddEventListener(TouchEventListener(&second, &Named::OnEvent), InputOrder::game2);
        dispatcher->AddEventListener(TouchEventListener(&first, &Named::OnEvent), InputOrder::game1);
        // For the case {true, false}, game1 writes its name and returns true, the walk ends there,
        // and the journal is just "game1".
        dispatcher->OnInput(kPress);
        EXPECT_EQ(journal, c.served) << "game1 handles " << c.game1Handles << ", game2 handles " << c.game2Handles;
    }
}

TEST_F(InputDispatchTest, ListenersGetTheEventAsTheSourceSentIt) {
    Recorder r;
    dispatcher->AddEventListener(Of(r), InputOrder::game1);
    // Both parameters are set, and to different values, so a lost or swapped one would show.
    const InputInfo move{InputEvent::eTouch1Move, Vector2{5, 6}, Vector2{-1, 2}};
    dispatcher->OnInput(move);
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.events[0], move);
}

TEST_F(InputDispatchTest, ASecondListenerUnderAnOrderInUseIsIgnored) {
    // Neither recorder handles events, so if second had been registered the press would have
    // reached it; its empty list means it was refused, not that it was shadowed by first.
    Recorder first, second;
    dispatcher->AddEventListener(Of(first), InputOrder::game1);
    dispatcher->AddEventListener(Of(second), InputOrder::game1);
    dispatcher->OnInput(kPress);
    EXPECT_EQ(first.events.size(), 1u);
    EXPECT_TRUE(second.events.empty());
}

TEST_F(InputDispatchTest, RemovalMatchesTheSameObjectAndOperationOrTheOrder) {
    Recorder a, b;
    struct Case {
        const char* what;
        std::function<void(InputManagerBase*)> remove;
        bool aStays, bStays;
    };
    const Case cases[] = {
        {"another operation of a registered object", [&](InputManagerBase* d) {
             // The object matches but the operation does not, so the entry must stay.
             d->RemoveEventListener(TouchEventListener(&a, &Recorder::OnOther));
         }, true, true},
        {"an object that is not registered", [&](InputManagerBase* d) {
             // The reverse of the case above: the same operation on an object at another address.
             Recorder stranger;
             d->RemoveEventListener(TouchEventListener(&stranger, &Recorder::OnEvent));
         }, true, true},
        {"the listener of game2", [&](InputManagerBase* d) { d->RemoveEventListener(Of(b)); }, true, false},
        {"the order game1", [&](InputManagerBase* d) { d->RemoveEventListener(InputOrder::game1); }, false, true},
        {"everything", [&](InputManagerBase* d) { d->Reset(); }, false, false},
    };
    for (const Case& c : cases) {
        dispatcher->Reset();
        dispatcher->AddEventListener(Of(a), InputOrder::game1);
        dispatcher->AddEventListener(Of(b), InputOrder::game2);
        // The recorders outlive the rounds, so their counts have to start at zero each time.
        a.events.clear();
        b.events.clear();
        c.remove(dispatcher);
        // Both recorders leave the press unhandled, so a can't hide it from b and each count tells
        // directly whether that entry is still registered.
        dispatcher->OnInput(kPress);
        EXPECT_EQ(a.events.size(), c.aStays ? 1u : 0u) << "removing " << c.what;
        EXPECT_EQ(b.events.size(), c.bStays ? 1u : 0u) << "removing " << c.what;
    }
}

// At namespace scope because a plain function has no object to keep its state in; the test clears
// it before use.
bool freeCalled = false;
bool FreeListener(InputInfo) {
    freeCalled = true;
    return true;
}

TEST_F(InputDispatchTest, FreeFunctionListenersRegisterAndRemoveByValue) {
    freeCalled = false;
    Recorder later;
    dispatcher->AddEventListener(&FreeListener, InputOrder::game1);
    dispatcher->AddEventListener(Of(later), InputOrder::game2);
    dispatcher->OnInput(kPress);
    EXPECT_TRUE(freeCalled);
    EXPECT_TRUE(later.events.empty()) << "the free listener handled it";
    // A second listener made from the same function pointer finds the entry, so the caller need
    // not keep the one it registered.
    dispatcher->RemoveEventListener(&FreeListener);
    dispatcher->OnInput(kPress);
    // Exactly one: the first press stopped at FreeListener, and only the second got through.
    EXPECT_EQ(later.events.size(), 1u);
}

TEST_F(InputDispatchTest, DisabledDispatchDropsEventsUntilEnabledAgain) {
    Recorder r;
    dispatcher->AddEventListener(Of(r), InputOrder::game1);
    dispatcher->SetEnable(false);
    dispatcher->OnInput(kPress);
    EXPECT_TRUE(r.events.empty());
    dispatcher->SetEnable(true);
    dispatcher->OnInput(kPress);
    EXPECT_EQ(r.events.size(), 1u) << "a dropped event is gone, the next one arrives";
}

// Rewires the registry from inside a broadcast.
struct Rewirer {
    InputManagerBase* dispatcher;
    Recorder* replacement;
    Recorder* removed;
    bool OnEvent(InputInfo) {
        // Removal has to come before the addition, because an order in use refuses a second
        // listener and game2 would still belong to the old one.
        dispatcher->RemoveEventListener(TouchEventListener(removed, &Recorder::OnEvent));
        dispatcher->AddEventListener(TouchEventListener(replacement, &Recorder::OnEvent), InputOrder::game2);
        // Leaves the event unhandled so that the walk goes on to game2, where the test looks.
        return false;
    }
};

TEST_F(InputDispatchTest, ListenerChangesDuringABroadcastApplyAfterIt) {
    Recorder old, replacement;
    Rewirer rewirer{dispatcher, &replacement, &old};
    dispatcher->AddEventListener(TouchEventListener(&rewirer, &Rewirer::OnEvent), InputOrder::game1);
    dispatcher->AddEventListener(Of(old), InputOrder::game2);
    dispatcher->OnInput(kPress);
    EXPECT_EQ(old.events.size(), 1u) << "the walk that asked for the removal still serves it";
    EXPECT_TRUE(replacement.events.empty());
    // The rewiring runs again during this press, but by now old has no entry to remove and game2
    // is already taken by the replacement, so the registry stays as it is and the replacement is
    // served once.
    dispatcher->OnInput(kPress);
    EXPECT_EQ(old.events.size(), 1u);
    EXPECT_EQ(replacement.events.size(), 1u);
}

// A listener that is a scene component, so it can be destroyed while its entry is still
// registered. It handles whatever it gets, so being wrongly served would block the orders after
// it.
class ComponentListener : public engine::Component {
public:
    int calls = 0;
    bool OnEvent(InputInfo) {
        ++calls;
        return true;
    }
    bool OnOther(InputInfo) { return false; }
};

TEST_F(InputDispatchTest, ListenersOfSceneObjectsAreEqualOnlyForTheSameOperationOnTheSameObject) {
    RunFrames(1);  // the dispatcher attaches its source now, not in the frame that frees `gone`
    auto* popup = engine::GameObject::Create("Popup");
    auto* one = popup->AddComponent<ComponentListener>();
    // On the same game object as one, so the comparison below has to tell components apart, not
    // just their owners.
    auto* two = popup->AddComponent<ComponentListener>();
    auto* gone = engine::GameObject::Create("Gone")->AddComponent<ComponentListener>();
    // The listener and the slot number are taken while the component is alive, since neither can
    // be asked of it after it is destroyed.
    const TouchEventListener goneListener(gone, &ComponentListener::OnEvent);
    const uint32_t goneSlot = gone->HandleSlot();
    engine::GameObject::DestroyImmediate(gone->gameObject());
    RunFrames(1);  // frees it, so the next one of its kind may take its memory as well as its slot
    auto* heir = engine::GameObject::Create("Heir")->AddComponent<ComponentListener>();
    // Without the reused slot, the last case of the table would pass without testing anything, so
    // the test stops here.
    ASSERT_EQ(heir->HandleSlot(), goneSlot) << "the new component was meant to reuse the slot";
    const TouchEventListener heirListener(heir, &ComponentListener::OnEvent);

    struct Case {
        const char* what;
        TouchEventListener x, y;
        bool equal;
    };
    const Case cases[] = {
        {"same operation, same object", {one, &ComponentListener::OnEvent}, {one, &ComponentListener::OnEvent}, true},
        {"another operation", {one, &ComponentListener::OnEvent}, {one, &ComponentListener::OnOther}, false},
        {"another object of the type", {one, &ComponentListener::OnEvent}, {two, &ComponentListener::OnEvent}, false},
        {"a free function", {one, &ComponentListener::OnEvent}, {&FreeListener}, false},
        {"an empty listener", {one, &ComponentListener::OnEvent}, {}, false},
        {"two empty listeners", {}, {}, true},
        {"a gone object's listener and its copy", goneListener, goneListener, true},
        {"a gone object's listener and the heir of its slot", goneListener, heirListener, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.x == c.y, c.equal) << c.what;
        // Equality has to give the same answer from both sides, also when only one side is empty,
        // a free function or gone.
        EXPECT_EQ(c.y == c.x, c.equal) << c.what << " (swapped)";
    }
    EXPECT_FALSE(goneListener.IsLive());
    EXPECT_TRUE(heirListener.IsLive());

    // Removing by the gone object's listener takes its entry and leaves the heir's.
    dispatcher->AddEventListener(goneListener, InputOrder::game1);
    dispatcher->AddEventListener(heirListener, InputOrder::game2);
    dispatcher->RemoveEventListener(goneListener);
    EXPECT_EQ(dispatcher->touchEventListenerDictionary.count(InputOrder::game1), 0u);
    // Game1 is empty now and only the heir is left. A match by slot alone would take the heir's
    // entry at this point.
    dispatcher->RemoveEventListener(goneListener);
    ASSERT_EQ(dispatcher->touchEventListenerDictionary.count(InputOrder::game2), 1u);
    dispatcher->OnInput(kPress);
    EXPECT_EQ(heir->calls, 1);
}

TEST_F(InputDispatchTest, ADestroyedListenerIsSkippedAndItsOrderCanBeTakenAgain) {
    auto* gone = engine::GameObject::Create("Popup")->AddComponent<ComponentListener>();
    Recorder after, newcomer;
    dispatcher->AddEventListener(TouchEventListener(gone, &ComponentListener::OnEvent), InputOrder::game1);
    dispatcher->AddEventListener(Of(after), InputOrder::game2);
    engine::GameObject::DestroyImmediate(gone->gameObject());
    // No frame runs between the destruction and this press, so the skip can't depend on a clean-up
    // at the end of a frame.
    dispatcher->OnInput(kPress);
    EXPECT_EQ(after.events.size(), 1u) << "a listener whose object is gone cannot handle anything";
    // Game1 still had the dead listener's entry, yet the rule that an order in use refuses
    // newcomers does not apply to it.
    dispatcher->AddEventListener(Of(newcomer), InputOrder::game1);
    dispatcher->OnInput(kPress);
    EXPECT_EQ(newcomer.events.size(), 1u);
}

TEST_F(InputDispatchTest, AnEmptyListenerIsRefusedWithAnError) {
    engine::LogCapture log;
    // A typed null, so the listener has an operation but no object; it must count as empty just
    // like the default-built one below.
    Recorder* nobody = nullptr;
    dispatcher->AddEventListener(TouchEventListener(nobody, &Recorder::OnEvent), InputOrder::game2);
    dispatcher->AddEventListener(TouchEventListener(), InputOrder::game1);
    EXPECT_TRUE(dispatcher->touchEventListenerDictionary.empty());
    // The log gives the order as a number: game2 is 1 and game1 is 0.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "order 1 was given no listener"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "order 0 was given no listener"));
}

TEST_F(InputDispatchTest, TheDispatcherAttachesTheSourceOfTheDeviceTypeWhenItStarts) {
    RunFrames(1);
    InputCore* source = dispatcher->inputCore.get();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->gameObject(), dispatcher->gameObject());
    // The link back to the dispatcher is how the source hands over its events.
    EXPECT_EQ(source->inputManager.get(), dispatcher);
    // The expected type depends on the device the test runs on, so one run covers one branch; the
    // next test asks for both types by name.
    if (engine::Device::Type() == engine::DeviceType::Desktop)
        EXPECT_NE(dynamic_cast<InputMouse*>(source), nullptr);
    else
        EXPECT_NE(dynamic_cast<InputTouch*>(source), nullptr);
    EXPECT_EQ(dispatcher->gameObject()->GetComponents<InputCore>().size(), 1u);
}

TEST_F(InputDispatchTest, SourceChoicePerDeviceType) {
    EXPECT_NE(dynamic_cast<InputMouse*>(dispatcher->AttachSourceFor(engine::DeviceType::Desktop)), nullptr);
    EXPECT_NE(dynamic_cast<InputTouch*>(dispatcher->AttachSourceFor(engine::DeviceType::Handheld)), nullptr);
}

TEST_F(InputDispatchTest, ASourceAttachedBeforeStartIsKeptAndAReplacedOneFallsSilent) {
    Recorder r;
    dispatcher->AddEventListener(Of(r), InputOrder::game1);
    dispatcher->AttachSource<InputMouse>();
    // Attaching a second source replaces the first, and this must hold even before Start has run.
    auto* split = dispatcher->AttachSource<InputTouch2Player>();
    // The dispatcher and its source come up over two frames; input queued earlier could be missed.
    RunFrames(2);
    EXPECT_EQ(dispatcher->inputCore.get(), split);
    EXPECT_EQ(dispatcher->gameObject()->GetComponents<InputCore>().size(), 1u)
        << "the replaced source is gone and Start added none";
    feed->Queue([] {
        // A mouse press and a touch in the same frame, at different places. If the replaced mouse
        // source were still working, its press at (10, 10) would appear as an extra event.
        Input::InjectMouseButton(0, true, {10, 10});
        Input::InjectTouch(0, TouchPhase::Began, {20, 20});
    });
    RunFrames(1);
    EXPECT_TRUE(SameEvents(r.events, {Ev(InputEvent::eTouch1Down, Vector2{20, 20})}));
}

TEST_F(InputDispatchTest, SourcesOnTheDeviceReachListenersThroughTheDispatcher) {
    Recorder r;
    dispatcher->AddEventListener(Of(r), InputOrder::game1);
    // Named outright so that the test reads touches on a desktop machine too, where Start would
    // otherwise attach a mouse source.
    dispatcher->AttachSourceFor(engine::DeviceType::Handheld);
    RunFrames(2);
    dispatcher->SetEnable(false);
    feed->Queue(Touches({{0, TouchPhase::Began, {1, 2}}}));
    RunFrames(1);
    EXPECT_TRUE(r.events.empty()) << "disabled dispatch";
    dispatcher->SetEnable(true);
    // The finger went down while dispatch was off. The source followed it all the same, so the
    // listener now gets an Up without ever having seen the Down.
    feed->Queue(Touches({{0, TouchPhase::Ended, {3, 4}}}));
    RunFrames(1);
    EXPECT_TRUE(SameEvents(r.events, {Ev(InputEvent::eTouch1Up, Vector2{3, 4})}));
}

TEST_F(InputDispatchTest, ASourceWithoutADispatcherWarnsOnceAndSendsNothing) {
    engine::LogCapture log;
    // The fixture's dispatcher sits on another object, so this source finds none on its own.
    engine::GameObject::Create("Stray")->AddComponent<InputTouch>();
    RunFrames(1);
    feed->Queue(Touches({{0, TouchPhase::Began, {1, 2}}}));
    RunFrames(1);
    // A second frame of input gives the source another chance to warn, which is what makes the
    // count of one meaningful.
    feed->Queue(Touches({{0, TouchPhase::Ended, {1, 2}}}));
    RunFrames(1);
    int warnings = 0;
    for (const engine::LogLine& line : log.Lines())
        if (line.level == engine::LogLevel::Warning && line.text.find("InputTouch on 'Stray'") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
