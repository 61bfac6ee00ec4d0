// Scene objects, transforms, hooks, handles, templates and scenes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// One list for all recorders, so the order of hooks across different objects can be compared as a
// single sequence.
std::vector<std::string> journal;

// Writes a line "tag.Hook" for a hook as it runs. The tag is read at that moment, so a tag set
// after AddComponent on an active object comes too late for Awake and OnEnable, unless a
// BuildScope holds those back.
class Recorder : public Component {
public:
    std::string tagName = "r";
    void Awake() override { journal.push_back(tagName + ".Awake"); }
    void OnEnable() override { journal.push_back(tagName + ".OnEnable"); }
    void Start() override { journal.push_back(tagName + ".Start"); }
    void Update() override { journal.push_back(tagName + ".Update"); }
    void LateUpdate() override { journal.push_back(tagName + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tagName + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { journal.push_back(tagName + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { journal.push_back(tagName + ".Quit"); }
};

class ObjectsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The journal is a global and would otherwise carry lines over from the test before.
        journal.clear();
    }
};

// Rotations go through floats, so positions are compared with a small tolerance instead of
// exactly.
bool Near(Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-4f; }

}  // namespace

// Awake and OnEnable come first and Start waits for the frame. The object marked for destruction
// still gets Update and LateUpdate in the second frame, and only then OnDisable and OnDestroy.
TEST_F(ObjectsTest, HooksRunInDocumentedOrderAcrossAFrameAndDestruction) {
    auto* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    RunFrames(1);
    GameObject::Destroy(go);
    EXPECT_TRUE(go->IsAlive()) << "deferred destruction waits for the end of the frame";
    RunFrames(1);
    const std::vector<std::string> expected = {"r.Awake",  "r.OnEnable",     "r.Start",     "r.Update",
                                               "r.LateUpdate", "r.Update", "r.LateUpdate", "r.OnDisable",
                                               "r.OnDestroy"};
    EXPECT_EQ(journal, expected);
}

TEST_F(ObjectsTest, InactiveObjectIsAwokenOnFirstActivationAndDeactivationDisables) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent->transform());
    parent->SetActive(false);
    // The child is active itself but sits under an inactive parent, so the new component gets no
    // Awake yet. It comes with the first activation, just ahead of OnEnable.
    child->AddComponent<Recorder>();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(journal.back(), "r.OnDisable");
    journal.clear();
    RunFrames(2);
    EXPECT_TRUE(journal.empty()) << "an inactive object gets no Update";
}

// A Recorder whose OnEnable or OnDisable runs an action once, the next time it is called.
class Meddler : public Recorder {
public:
    // One-shot actions, empty by default. They get the component itself, so a lambda need not
    // capture it.
    std::function<void(Meddler*)> onEnable, onDisable;
    void OnEnable() override {
        Recorder::OnEnable();
        // The slot is emptied before the call, so an action that triggers the same hook again does
        // not run a second time. It also runs from a local, which stays valid even if the action
        // destroys this component.
        if (auto act = std::exchange(onEnable, nullptr)) act(this);
    }
    void OnDisable() override {
        Recorder::OnDisable();
        if (auto act = std::exchange(onDisable, nullptr)) act(this);
    }
};

// The tag is set in the constructor because AddComponent on an active object runs Awake and
// OnEnable before the caller could set it.
struct Added : Recorder {
    Added() { tagName = "added"; }
};

// OnEnable calls minus OnDisable calls recorded for `tag`.
int EnabledBalance(const std::string& tag) {
    // On, off, on gives 2 - 1 = 1. An OnEnable run twice, or an OnDisable left out, shows as a
    // balance that is too high, and a surplus OnDisable as one that is too low.
    return static_cast<int>(std::count(journal.begin(), journal.end(), tag + ".OnEnable") -
                            std::count(journal.begin(), journal.end(), tag + ".OnDisable"));
}

TEST_F(ObjectsTest, HooksThatChangeStateMidWalkLeaveEveryComponentEnabledExactlyWhenActive) {
    // Each case builds an active object with components "a" and "b" (in that order, or the other),
    // arms one hook and acts. Then OnEnable minus OnDisable must be 1 for a component that is
    // active and enabled, 0 for every other (destroyed ones included).
    struct Case {
        const char* name;
        bool bFirst;
        std::function<void(GameObject*, Meddler* a, Meddler* b)> act;
    };
    const Case cases[] = {
        {"a's OnEnable deactivates the object", false,
         [](GameObject* go, Meddler* a, Meddler*) {
             // Switched off before arming, so that the hook fires inside the SetActive(true)
             // below. Both balances are 0 at that point; a goes to 1 and back to 0, and b has to
             // end at 0 too, whether or not the walk ever reached it.
             go->SetActive(false);
             a->onEnable = [](Meddler* self) { self->gameObject()->SetActive(false); };
             go->SetActive(true);
         }},
        {"a's OnDisable activates the object again", false,
         [](GameObject* go, Meddler* a, Meddler*) {
             // Reactivates the object while its deactivation is still under way. The object ends
             // up active, so both a and b must come out at 1.
             a->onDisable = [](Meddler* self) { self->gameObject()->SetActive(true); };
             go->SetActive(false);
         }},
        {"a's OnDisable adds a component to its dying object", false,
         [](GameObject* go, Meddler* a, Meddler*) {
             // The newcomer joins an object that is going away. No live component is left to find
             // afterwards, so its balance must be 0: either it was not enabled at all, or it was
             // disabled again.
             a->onDisable = [](Meddler* self) { self->gameObject()->AddComponent<Added>(); };
             GameObject::DestroyImmediate(go);
         }},
        {"a's OnDisable re-enables b on their dying object", true,
         [](GameObject* go, Meddler* a, Meddler* b) {
             // Here b was added before a. b still counts as enabled, so switching it on alone
             // would change nothing; off and then on makes it a real change in the middle of the
             // destruction, which must not leave b with an extra OnEnable.
             a->onDisable = [b](Meddler*) {
                 b->SetEnabled(false);
                 b->SetEnabled(true);
             };
             GameObject::DestroyImmediate(go);
         }},
        {"a's OnDisable re-enables b when a alone is destroyed", false,
         [](GameObject*, Meddler* a, Meddler* b) {
             // The same toggle, but the object survives and only a is destroyed: b must end at 1
             // and a at 0.
             a->onDisable = [b](Meddler*) {
                 b->SetEnabled(false);
                 b->SetEnabled(true);
             };
             GameObject::DestroyImmediate(a);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        GameObject* go = nullptr;
        Meddler *a = nullptr, *b = nullptr;
        {
            World::BuildScope scope;  // awoken with their tags set
            go = GameObject::Create("M");
            Meddler* first = go->AddComponent<Meddler>();
            Meddler* second = go->AddComponent<Meddler>();
            a = c.bFirst ? second : first;
            b = c.bFirst ? first : second;
            a->tagName = "a";
            b->tagName = "b";
        }
        // Taken before the action, because it may destroy what go, a and b point at. From here on
        // only the handles are asked, and they read null for the dead.
        const Handle<Meddler> ha(a), hb(b);
        const Handle<GameObject> hgo(go);
        c.act(go, a, b);
        const Handle<Meddler> handles[] = {ha, hb};
        for (int n = 0; n < 2; ++n) {
            const Meddler* m = handles[n].get();
            // A destroyed component gives a null handle and so an expected balance of 0, the same
            // as one that is alive but inactive or disabled.
            EXPECT_EQ(EnabledBalance(n == 0 ? "a" : "b"), m && m->isActiveAndEnabled() ? 1 : 0) << (n == 0 ? "a" : "b");
        }
        const Added* added = hgo ? hgo->GetComponent<Added>() : nullptr;
        const bool addedLive = added && added->isActiveAndEnabled();
        EXPECT_EQ(EnabledBalance("added"), addedLive ? 1 : 0) << "added";
        // Some cases leave the object alive. It is removed here, and the frame after it finishes
        // the cleanup before the next case starts.
        if (hgo) GameObject::DestroyImmediate(hgo.get());
        RunFrames(1);
    }
}

// The inner DestroyImmediate arrives while the outer one is still inside OnDisable. It must
// neither run the hooks again nor remove the component twice, so the journal holds exactly one
// OnDisable and one OnDestroy.
TEST_F(ObjectsTest, AComponentDestroyedAgainFromItsOwnOnDisableIsDestroyedOnce) {
    auto* go = GameObject::Create("A");
    auto* m = go->AddComponent<Meddler>();
    m->onDisable = [](Meddler* self) { GameObject::DestroyImmediate(self); };
    journal.clear();
    GameObject::DestroyImmediate(m);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_TRUE(go->Components().empty());
}

// The frame walks skip components whose hooks are the empty base ones; an override anywhere
// between the added type and Component still runs.
struct TicksInUpdate : Component {
    int updates = 0, lates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
};
// Declares no hook of its own, so a check that looked only at the added type and not at its bases
// would wrongly pass it by.
struct InheritsTheTicks : TicksInUpdate {};
// Has Start but neither Update nor LateUpdate: being left out of those two walks must not cost it
// its Start. Three frames still give just one.
struct StartsOnly : Component {
    int starts = 0;
    void Start() override { ++starts; }
};

TEST_F(ObjectsTest, HooksInheritedFromAnyBaseRunAndStartRunsWithoutAnUpdate) {
    GameObject* go = GameObject::Create("Ticker");
    auto* direct = go->AddComponent<TicksInUpdate>();
    auto* inherited = go->AddComponent<InheritsTheTicks>();
    auto* starts = go->AddComponent<StartsOnly>();
    go->AddComponent<Component>();  // nothing to run
    RunFrames(3);
    EXPECT_EQ(direct->updates, 3);
    EXPECT_EQ(inherited->updates, 3);
    EXPECT_EQ(inherited->lates, 3);
    EXPECT_EQ(starts->starts, 1);
    // Both counters stand at 3. Two frames while inactive add nothing, and the frame after
    // reactivation brings the count to 4, so the component has to find its way back into the walk.
    go->SetActive(false);
    RunFrames(2);
    EXPECT_EQ(inherited->updates, 3) << "inactive: no Update";
    go->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(inherited->updates, 4);
}

TEST_F(ObjectsTest, BuildScopeDefersAwakeUntilTheTreeIsBuilt) {
    Recorder* rec = nullptr;
    {
        // While the scope lives the new component gets no Awake. It runs when the scope ends at
        // the closing brace, by which time the tag is "late".
        World::BuildScope scope;
        auto* go = GameObject::Create("A");
        rec = go->AddComponent<Recorder>();
        rec->tagName = "late";
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal.front(), "late.Awake") << "Awake sees fields the builder set after AddComponent";
}

TEST_F(ObjectsTest, HandlesReadNoneOnceDestroyedImmediatelyOrDeferred) {
    auto* a = GameObject::Create("A");
    auto* comp = a->AddComponent<Recorder>();
    Handle<GameObject> ha(a);
    // A handle to the base type must go empty together with the one to the exact type, since both
    // refer to the same component.
    Handle<Component> hc(comp);
    Handle<Recorder> hr(comp);
    GameObject::DestroyImmediate(a);
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hc);
    EXPECT_EQ(hr.get(), nullptr);

    auto* b = GameObject::Create("B");
    auto* c = b->AddComponent<Recorder>();
    Handle<Recorder> hb(c);
    // Deferred, so the handle still reads as live until the frame ends; the object itself stays
    // and only loses the component.
    GameObject::Destroy(c);  // a component alone
    EXPECT_TRUE(hb);
    RunFrames(1);
    EXPECT_FALSE(hb);
    EXPECT_EQ(b->GetComponent<Recorder>(), nullptr);
}

TEST_F(ObjectsTest, AHandleToADestroyedObjectStaysNoneWhenANewObjectTakesItsSlot) {
    auto* holder = GameObject::Create("Holder");
    auto* old = holder->AddComponent<Recorder>();
    old->tagName = "old";
    const Handle<Recorder> oldHandle(old);
    // Noted while the old component lives, so the test can prove below that the newcomer really
    // took the same slot.
    const uint32_t slot = old->HandleSlot();
    GameObject::DestroyImmediate(old);
    RunFrames(1);  // its memory is freed too, so the newcomer may even get the same address

    // The slot freed last is the first one reused.
    auto* heir = holder->AddComponent<Recorder>();
    heir->tagName = "heir";
    // An ASSERT because the rest rests on it: with a different slot, the old handle would stay
    // empty without the reuse being tested at all.
    ASSERT_EQ(heir->HandleSlot(), slot);
    const Handle<Recorder> heirHandle(heir);
    EXPECT_FALSE(oldHandle);
    EXPECT_EQ(oldHandle.get(), nullptr);
    // The two handles share a slot number, so equality cannot go by the slot alone; it has to tell
    // the former occupant from the present one.
    EXPECT_FALSE(oldHandle == heirHandle);
    EXPECT_FALSE(oldHandle.RefersToSame(heirHandle));
    ASSERT_EQ(heirHandle.get(), heir);
    EXPECT_EQ(heirHandle->tagName, "heir");
    EXPECT_EQ(holder->GetComponent<Recorder>(), heir);

    GameObject::DestroyImmediate(heir);
    EXPECT_FALSE(heirHandle);
}

TEST_F(ObjectsTest, TransformHierarchyWorldPointsAndMirroring) {
    auto* root = GameObject::Create("Root");
    root->transform()->SetLocalPosition({2, 1, 0});
    auto* child = GameObject::Create("Child", root->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    // Without rotation or scale the positions add up: (2,1,0) + (1,0,0) = (3,1,0).
    EXPECT_TRUE(Near(child->transform()->position(), {3, 1, 0}));

    root->transform()->SetLocalScale({-1, 1, 1});  // mirrors the subtree about the root's x
    // The child's offset of 1 is flipped by the parent's scale, so x is 2 - 1 = 1.
    EXPECT_TRUE(Near(child->transform()->position(), {1, 1, 0}));
    EXPECT_FLOAT_EQ(child->transform()->lossyScale().x, -1);

    root->transform()->SetLocalScale({1, 1, 1});
    root->transform()->SetLocalEulerAngles({0, 0, 90});
    // A quarter turn about z takes the offset (1,0) to (0,1), so the child lands at (2 + 0, 1 + 1)
    // = (2,2).
    EXPECT_TRUE(Near(child->transform()->position(), {2, 2, 0}));
    Vector3 w = child->transform()->TransformPoint({1, 0, 0});
    EXPECT_TRUE(Near(child->transform()->InverseTransformPoint(w), {1, 0, 0}));

    // Sets a world position below a turned parent, so the local position has to be worked back
    // through the parent for the read to give the same point.
    child->transform()->SetPosition({5, 5, 0});
    EXPECT_TRUE(Near(child->transform()->position(), {5, 5, 0}));
    EXPECT_EQ(root->transform()->Find("Child"), child->transform());
    EXPECT_EQ(child->Path(), "Root/Child");
}

TEST_F(ObjectsTest, ReparentKeepsWorldPositionAndRejectsCycles) {
    auto* a = GameObject::Create("A");
    a->transform()->SetLocalPosition({10, 0, 0});
    auto* b = GameObject::Create("B");
    b->transform()->SetLocalPosition({3, 3, 0});
    // The world position is kept and the local one recomputed against the new parent: 3 - 10 = -7
    // on x, while y stays 3 because a is at 0 there.
    b->transform()->SetParent(a->transform());
    EXPECT_TRUE(Near(b->transform()->position(), {3, 3, 0}));
    EXPECT_TRUE(Near(b->transform()->localPosition(), {-7, 3, 0}));
    // Declared before the call that logs it; this fixture fails a test on an error line it did not
    // expect.
    ExpectErrorLine("SetParent: 'A' cannot become a child of its own subtree");
    a->transform()->SetParent(b->transform());  // would make a cycle
    EXPECT_EQ(a->transform()->parent(), nullptr);
    // The refused call changed nothing: a is still the only root, with b below it.
    EXPECT_EQ(World::Roots().size(), 1u);
}

TEST_F(ObjectsTest, DestroyDuringUpdateIsSafeForEveryone) {
    struct Killer : Component {
        Handle<GameObject> victim;
        // Destroys its own object from inside its Update. That call comes last, so the method
        // touches no member afterwards.
        void Update() override {
            if (victim) GameObject::DestroyImmediate(victim.get());
            GameObject::DestroyImmediate(gameObject());
        }
    };
    auto* v = GameObject::Create("Victim");
    v->AddComponent<Recorder>()->tagName = "v";
    auto* k = GameObject::Create("Killer");
    k->AddComponent<Killer>()->victim = v;
    // The victim comes first in update order; let it start, then the killer removes both.
    RunFrames(3);
    EXPECT_EQ(World::Roots().size(), 0u);
    // The killer records nothing, so the journal is the victim's alone. With OnDestroy as its last
    // line, the later frames did not update it again.
    EXPECT_EQ(journal.back(), "v.OnDestroy");
}

TEST_F(ObjectsTest, TemplatesCloneWithTheirNameAndReadablePrototype) {
    // The builder returns the root of the tree it made. The same function serves both the readable
    // prototype and the copies, so it must not depend on being run once.
    Resources::Register("Prefabs/Thing", [] {
        auto* go = GameObject::Create("Thing");
        go->transform()->SetLocalScale({2, 3, 1});
        go->AddComponent<Recorder>();
        GameObject::Create("Part", go->transform());
        return go;
    });
    const Template* t = Resources::Load("Prefabs/Thing");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name(), "Thing");
    // The prototype can be asked for its values before a copy exists. Doing so must run no hooks
    // and put nothing into the scene, as the next two checks show.
    EXPECT_EQ(t->Prototype()->transform()->localScale(), Vector3(2, 3, 1));
    EXPECT_TRUE(journal.empty()) << "the prototype is never awoken";
    EXPECT_EQ(World::Roots().size(), 0u) << "the prototype is not in the scene";

    auto* parent = GameObject::Create("Parent");
    parent->transform()->SetLocalPosition({1, 1, 0});
    GameObject* clone = Instantiate(t, parent->transform());
    EXPECT_EQ(clone->name(), "Thing(Clone)");
    EXPECT_EQ(clone->transform()->parent(), parent->transform());
    // The copy keeps its local position of (0,0,0) under the parent, so in the world it sits where
    // the parent does, at (1,1,0).
    EXPECT_TRUE(Near(clone->transform()->position(), {1, 1, 0}));
    EXPECT_NE(clone->transform()->Find("Part"), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    // Copies a live object instead of a template. The name already ends in "(Clone)", and the
    // suffix is not added a second time.
    GameObject* again = Instantiate(clone);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name(), "Thing(Clone)");

    LogCapture capture;
    ExpectErrorLine("no template at 'Prefabs/Nothing'");
    EXPECT_EQ(Resources::Load("Prefabs/Nothing"), nullptr);
    EXPECT_FALSE(capture.Lines().empty());
}

TEST_F(ObjectsTest, SceneLoadKeepsOnlyObjectsMarkedToSurvive) {
    SceneManager::RegisterScene(0, [] { GameObject::Create("Scene0Object"); });
    SceneManager::RegisterScene(1, [] { GameObject::Create("Scene1Object"); });
    SceneManager::LoadSceneNow(0);
    auto* kept = GameObject::Create("Kept");
    GameObject::DontDestroyOnLoad(kept);
    // A handle and not a pointer, because the scene switch destroys this object and the test asks
    // about it afterwards.
    Handle<GameObject> s0 = GameObject::Find("Scene0Object");
    ASSERT_TRUE(s0);
    // Only asks for the switch, unlike LoadSceneNow above: the old scene's objects live on until
    // the frame is over.
    SceneManager::LoadScene(1);
    EXPECT_TRUE(s0) << "the switch happens at the end of the frame";
    RunFrames(1);
    EXPECT_FALSE(s0);
    EXPECT_EQ(SceneManager::GetActiveSceneIndex(), 1);
    EXPECT_NE(GameObject::Find("Kept"), nullptr);
    EXPECT_NE(GameObject::Find("Scene1Object"), nullptr);
}

TEST_F(ObjectsTest, AppPauseResumeAndQuitReachComponents) {
    GameObject::Create("A")->AddComponent<Recorder>();
    journal.clear();
    App::SetApplicationPaused(true);
    // The state is already paused, so this call must send nothing; the journal below has a single
    // Pause.
    App::SetApplicationPaused(true);  // no repeat
    App::SetApplicationPaused(false);
    App::Shutdown();
    // Quit comes while the components are still enabled, and disabling and destroying follow.
    // There is no Start because no frame has run.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Pause", "r.Resume", "r.Quit", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(ObjectsTest, SearchesSeeOnlyActiveObjectsUnlessAsked) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", a->transform());
    auto* rec = b->AddComponent<Recorder>();
    EXPECT_EQ(World::FindObjectOfType<Recorder>(), rec);
    // b keeps its own active flag; it is hidden because its parent is off. The searches therefore
    // go by the state of the whole chain, and passing true lifts that.
    a->SetActive(false);
    EXPECT_EQ(World::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(World::FindObjectOfType<Recorder>(true), rec);
    EXPECT_EQ(GameObject::Find("B"), nullptr);
}

// GetComponent keeps its last answers per object: each must follow components that join and
// leave, deferred or at once, the first of a type in the object's order winning.
TEST_F(ObjectsTest, GetComponentFollowsComponentsThatJoinAndLeave) {
    auto* go = GameObject::Create("Go");
    // Asked while there is nothing to find, so that a kept answer of "none" exists and has to give
    // way when the first component joins.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    auto* first = go->AddComponent<Recorder>();
    EXPECT_EQ(go->GetComponent<Recorder>(), first);
    // The base type is a question of its own with its own kept answer, and it has to follow the
    // same changes.
    EXPECT_EQ(go->GetComponent<Component>(), first);
    auto* second = go->AddComponent<Recorder>();
    EXPECT_EQ(go->GetComponent<Recorder>(), first);
    GameObject::Destroy(first);
    EXPECT_EQ(go->GetComponent<Recorder>(), first);  // still there until the end of the frame
    RunFrames(1);
    EXPECT_EQ(go->GetComponent<Recorder>(), second);
    // Removed at once, with no frame in between: the kept answers for both types have to be
    // dropped within the call itself.
    GameObject::DestroyImmediate(second);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->GetComponent<Component>(), nullptr);
}

// The frame walks keep lists of the components they act on. Whatever a hook changes in the middle
// of a walk, the walk goes on in creation order from where it is: a component enabled behind the
// one running gets its turn this frame, one enabled before it from the next frame, and one
// disabled or destroyed is passed by.
struct Actor : Recorder {
    // Actions for one call of the hook. They run after the hook has written its own line, so
    // whatever they cause follows that line in the journal.
    std::function<void()> onStart, onUpdate;
    void Start() override {
        Recorder::Start();
        if (auto act = std::exchange(onStart, nullptr)) act();
    }
    void Update() override {
        Recorder::Update();
        // The action may destroy this very actor, as one case does, so it runs from the local and
        // nothing of the actor is touched after it.
        if (auto act = std::exchange(onUpdate, nullptr)) act();
    }
};

TEST_F(ObjectsTest, WalksFollowWhatHooksChangeMidWalkInCreationOrder) {
    using Log = std::vector<std::string>;
    struct Case {
        const char* name;
        bool startedBefore;  // a frame has run with both active before the one watched
        // Arms hooks and changes state before the frame watched; a and b sit on objects of their own.
        std::function<void(Actor* a, Actor* b)> arm;
        // The whole journal of the watched frame, in order. Lines written while arming are cleared
        // before it and do not belong here.
        Log frame;
    };
    const Case cases[] = {
        {"a's Update disables b", true, [](Actor* a, Actor* b) { a->onUpdate = [b] { b->SetEnabled(false); }; },
         {"a.Update", "b.OnDisable", "a.LateUpdate"}},
        {"b's Update disables a", true, [](Actor* a, Actor* b) { b->onUpdate = [a] { a->SetEnabled(false); }; },
         {"a.Update", "b.Update", "a.OnDisable", "b.LateUpdate"}},
        {"a's Update enables b again", true,
         [](Actor* a, Actor* b) {
             // b is off when the frame begins. a enables it from ahead of it in the order, so the
             // walk has yet to reach b and it still gets this frame's Update.
             b->SetEnabled(false);
             a->onUpdate = [b] { b->SetEnabled(true); };
         },
         {"a.Update", "b.OnEnable", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
        {"b's Update enables a again", true,
         [](Actor* a, Actor* b) {
             // The reverse: the Update walk has already gone past a when b enables it, so a misses
             // that Update. LateUpdate is a walk of its own that starts from the front, so a does
             // get that one, and before b.
             a->SetEnabled(false);
             b->onUpdate = [a] { a->SetEnabled(true); };
         },
         {"b.Update", "a.OnEnable", "a.LateUpdate", "b.LateUpdate"}},
        {"a's Update destroys b", true,
         [](Actor* a, Actor* b) { a->onUpdate = [b] { GameObject::DestroyImmediate(b->gameObject()); }; },
         {"a.Update", "b.OnDisable", "b.OnDestroy", "a.LateUpdate"}},
        {"a's Update destroys a", true,
         [](Actor* a, Actor*) { a->onUpdate = [a] { GameObject::DestroyImmediate(a->gameObject()); }; },
         {"a.Update", "a.OnDisable", "a.OnDestroy", "b.Update", "b.LateUpdate"}},
        {"a's Update adds a component, which starts next frame", true,
         [](Actor* a, Actor*) { a->onUpdate = [a] { a->gameObject()->AddComponent<Added>(); }; },
         {"a.Update", "added.Awake", "added.OnEnable", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
        {"activated b first, a second: they start in creation order", false,
         [](Actor* a, Actor* b) {
             // Activated in the opposite order to creation, so a walk that followed activation
             // would give b.Start first.
             b->gameObject()->SetActive(true);
             a->gameObject()->SetActive(true);
         },
         {"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
        {"a's Start activates b", false,
         [](Actor* a, Actor* b) {
             // b becomes active behind the running Start walk, so it is started in the same walk
             // and then updated like a.
             a->gameObject()->SetActive(true);
             a->onStart = [b] { b->gameObject()->SetActive(true); };
         },
         {"a.Start", "b.OnEnable", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
        {"b's Start activates a", false,
         [](Actor* a, Actor* b) {
             // a lies behind the point the Start walk has reached, so it is not started this
             // frame. A component gets no Update or LateUpdate before its Start, so OnEnable is
             // its only line.
             b->gameObject()->SetActive(true);
             b->onStart = [a] { a->gameObject()->SetActive(true); };
         },
         {"b.Start", "a.OnEnable", "b.Update", "b.LateUpdate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor *a = nullptr, *b = nullptr;
        {
            World::BuildScope scope;  // awoken with their tags set
            a = GameObject::Create("A")->AddComponent<Actor>();
            b = GameObject::Create("B")->AddComponent<Actor>();
            a->tagName = "a";
            b->tagName = "b";
        }
        if (c.startedBefore) {
            RunFrames(1);
        } else {
            // Awake and OnEnable have already run when the scope ended, so activating an actor
            // later gives only OnEnable; Start is still to come because no frame has run.
            a->gameObject()->SetActive(false);
            b->gameObject()->SetActive(false);
        }
        c.arm(a, b);
        // Drops the lines from setup and arming, such as the OnDisable of an actor switched off in
        // advance, so that only the watched frame is compared.
        journal.clear();
        RunFrames(1);
        EXPECT_EQ(journal, c.frame);
        // Walks a copy of the list, because destroying a root changes the list of roots itself.
        for (GameObject* root : std::vector<GameObject*>(World::Roots())) GameObject::DestroyImmediate(root);
        RunFrames(1);
        journal.clear();
    }
}

// World matrices are kept between changes, and so is each transform's rotation and scale part
// between moves. After every change, each transform of a three-level chain must read exactly what
// a chain built fresh from the same local values reads.
TEST_F(ObjectsTest, KeptWorldMatricesFollowEveryChangeUpTheChain) {
    auto* root = GameObject::Create("Root")->transform();
    auto* mid = GameObject::Create("Mid", root)->transform();
    auto* leaf = GameObject::Create("Leaf", mid)->transform();
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on one another: each starts from the state the one before it left, so their
    // order is part of the test.
    const Step steps[] = {
        {"the root moves", [&] { root->SetLocalPosition({2, 1, 0}); }},
        {"the root turns", [&] { root->SetLocalEulerAngles({0, 0, 30}); }},
        {"the leaf moves alone", [&] { leaf->SetLocalPosition({1, 0.5f, 0}); }},
        {"the middle is mirrored", [&] { mid->SetLocalScale({-1, 1, 1}); }},
        {"the leaf turns, then moves", [&] {
             // Two changes with no read in between. The move must not make the kept rotation part
             // look current again after the turn has made it stale.
             leaf->SetLocalEulerAngles({0, 45, 0});
             leaf->SetLocalPosition({-1, 2, 0});
         }},
        {"the root is set where it is", [&] { root->SetLocalPosition({2, 1, 0}); }},
        {"the root turns back to 0", [&] { root->SetLocalEulerAngles({0, 0, 0}); }},
        {"the root's angle becomes -0", [&] { root->SetLocalEulerAngles({0, 0, -0.0f}); }},
        {"the leaf is put at a world point", [&] { leaf->SetPosition({3, -2, 0}); }},
        {"the middle moves and grows", [&] {
             mid->SetLocalPosition({0.5f, 0, 0});
             mid->SetLocalScale({2, 2, 1});
         }},
        {"the leaf goes under the root, keeping its place", [&] { leaf->SetParent(root); }},
    };
    // Compares the bytes, with no tolerance: even a difference in the last bit, or -0 against 0,
    // counts as a mismatch.
    auto same = [](const Affine& a, const Affine& b) { return std::memcmp(&a, &b, sizeof(Affine)) == 0; };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Fills the kept matrices before the change. Without this read there might be nothing out
        // of date, and a missed update would go unseen.
        for (Transform* t : {root, mid, leaf}) (void)t->LocalToWorld();  // kept from here on
        step.change();
        for (Transform* t : {root, mid, leaf}) {
            std::vector<Transform*> chain;  // root first
            // Walks up and inserts at the front, so the leaf's chain reads root, mid, leaf. After
            // the last step it is just root and leaf.
            for (Transform* up = t; up; up = up->parent()) chain.insert(chain.begin(), up);
            Transform* fresh = nullptr;
            for (Transform* original : chain) {
                // The copy made in the round before is the parent of the next one, and the first
                // has none. After the loop fresh is the counterpart of t, with its matrix computed
                // from new.
                fresh = GameObject::Create("Fresh", fresh)->transform();
                fresh->SetLocalPosition(original->localPosition());
                fresh->SetLocalEulerAngles(original->localEulerAngles());
                fresh->SetLocalScale(original->localScale());
            }
            EXPECT_TRUE(same(t->LocalToWorld(), fresh->LocalToWorld())) << t->gameObject()->name();
            // fresh is the lowest link, so the copy is removed from its root down; destroying
            // fresh alone would leave its parents in the scene.
            GameObject::DestroyImmediate(fresh->root()->gameObject());
        }
    }
    EXPECT_TRUE(std::signbit(root->localEulerAngles().z)) << "-0 is a value of its own";
}

// The tick lists close up the places of dead components now and then: the survivors must go on
// updating once a frame in creation order, and switching one off and on must still reach it.
TEST_F(ObjectsTest, SurvivorsOfManyDestroyedComponentsUpdateInOrder) {
    // Writes its number in Update and the negative in LateUpdate, so a frame reads as the
    // positives in walk order followed by the negatives. seen has to be set before the first
    // frame, since both hooks write through it.
    struct Numbered : Component {
        int number = 0;
        std::vector<int>* seen = nullptr;
        void Update() override { seen->push_back(number); }
        void LateUpdate() override { seen->push_back(-number); }
    };
    std::vector<int> seen;
    std::vector<Numbered*> all;
    for (int i = 1; i <= 300; ++i) {
        auto* n = GameObject::Create("N")->AddComponent<Numbered>();
        n->number = i;
        n->seen = &seen;
        all.push_back(n);
    }
    RunFrames(1);
    // Only multiples of 5 stay: 60 of the 300, from 5 to 300. The 240 others leave many dead
    // places scattered between them.
    std::vector<int> kept;
    for (Numbered* n : all)
        if (n->number % 5 == 0)
            kept.push_back(n->number);
        else
            GameObject::Destroy(n->gameObject());
    RunFrames(1);  // they go at its end
    // What one frame must write: 5 to 300 and then -5 to -300, which is 120 entries.
    std::vector<int> expected = kept;
    for (int k : kept) expected.push_back(-k);
    for (int round = 0; round < 2; ++round) {
        seen.clear();
        RunFrames(1);
        EXPECT_EQ(seen, expected);
        // Number 300 is a multiple of 5 and so a survivor. The list still holds pointers to the
        // destroyed ones, so its other entries must not be followed blindly.
        Numbered* last = all.back();
        last->SetEnabled(false);
        seen.clear();
        RunFrames(1);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), last->number), 0);
        // Goes back to its old place and not to the end: in the second round 300 is expected ahead
        // of the first newcomer.
        last->SetEnabled(true);
        // Newcomers take places after the survivors and come last.
        auto* late = GameObject::Create("Late")->AddComponent<Numbered>();
        late->number = 1000 + round;
        late->seen = &seen;
        RunFrames(1);
        // The first half is the Update part. In the first round the size is 120, so 1000 goes in
        // at index 60, right after 300 and before -5, and its negative is added at the very end.
        // The second round checks against this longer list.
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(expected.size() / 2), late->number);
        expected.push_back(-late->number);
    }
}
