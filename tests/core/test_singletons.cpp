// Singleton bases: first access, search, creation, duplicates, quitting, start-up copies.
#include <thread>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "support/CleanGameTest.h"

using namespace engine;
using testing_support::CleanGameTest;

namespace {

// Exercises the singleton bases through small types of its own: a plain one, component ones on the
// main and the start-up base, and one that survives scene loads. The fixture tests start from a
// clean engine, reach an instance by asking for it or by adding the component by hand, and then
// look at the registration and the objects in the world. Registrations are static and outlive a
// test, so the fixture resets them first; the plain counter is reset by the test that counts from
// zero.
struct Counter : Singleton<Counter> {
    static inline int made = 0;
    Counter() { ++made; }
};

class Manager : public ComponentSingleton<Manager> {};
class StartupManager : public InitLoadingSingleton::ComponentSingleton<StartupManager> {};
class SharedName : public ComponentSingleton<SharedName> {};
class SharedNameStartup : public InitLoadingSingleton::ComponentSingleton<SharedNameStartup> {};

// Registers only when first looked up (own creation handler, as the HUD does).
class LateRegistered : public ComponentSingleton<LateRegistered> {
public:
    // Replaces the base handler that would register the component, so the instance stays unknown
    // until instance() searches for it.
    void Awake() override {}
};

class Reader : public Immortal<Reader> {
public:
    int inits = 0;
    void OnInit() override { ++inits; }
};

class SingletonTest : public CleanGameTest {
protected:
    void SetUp() override {
        CleanGameTest::SetUp();
        Manager::ResetForTests();
        StartupManager::ResetForTests();
        LateRegistered::ResetForTests();
        Reader::ResetForTests();
    }
};

}  // namespace

TEST_F(SingletonTest, PlainSingletonIsMadeOnceEvenFromTwoThreads) {
    // Both resets are needed: with an instance left over from another test nothing would be
    // constructed, and made would stay 0 instead of reaching 1.
    Counter::ResetInstanceForTests();
    Counter::made = 0;
    Counter* a = nullptr;
    Counter* b = nullptr;
    std::thread t1([&] { a = Counter::instance(); });
    std::thread t2([&] { b = Counter::instance(); });
    // Joining before the comparison makes the writes to a and b visible here and ends the threads
    // while the captured locals still exist.
    t1.join();
    t2.join();
    EXPECT_EQ(a, b);
    EXPECT_EQ(Counter::made, 1);
    EXPECT_EQ(Counter::instance(), a);
}

TEST_F(SingletonTest, AccessCreatesAnObjectNamedAfterTheTypeWhenTheSceneHasNone) {
    EXPECT_FALSE(Manager::IsInstance());
    Manager* m = Manager::instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "Manager");
    EXPECT_TRUE(Manager::IsInstance());
    EXPECT_EQ(m->cachedGameObject(), m->gameObject()) << "its own creation handler registered it";
    EXPECT_EQ(m->InstanceID, m->GetInstanceID());
    EXPECT_EQ(Manager::instance(), m);
}

TEST_F(SingletonTest, AccessBeforeTheCreationHandlerFindsTheSceneObject) {
    Manager* placed = nullptr;
    Manager* seen = nullptr;
    {
        // The inner block ends the build scope. Inside it placed has not registered itself, so
        // instance() can return it only by searching the scene.
        World::BuildScope scene;  // a scene being built: Awake has not run yet
        placed = GameObject::Create("Placed")->AddComponent<Manager>();
        seen = Manager::instance();
    }
    EXPECT_EQ(seen, placed);
    EXPECT_EQ(World::Roots().size(), 1u) << "nothing new was created";

    LateRegistered* late = GameObject::Create("Hud")->AddComponent<LateRegistered>();
    EXPECT_FALSE(LateRegistered::IsInstance()) << "its own creation handler does not register";
    EXPECT_EQ(LateRegistered::instance(), late);
    EXPECT_EQ(late->cachedGameObject(), nullptr) << "found by search, so the references stay unset";
}

TEST_F(SingletonTest, ASecondCopyIsDestroyedAtOnceAndTheFirstStays) {
    Manager* first = GameObject::Create("First")->AddComponent<Manager>();
    GameObject* second = GameObject::Create("Second");
    Handle<GameObject> secondHandle(second);
    // Adding the component runs its creation handler, which meets the registered first copy. The
    // whole second object goes, not just the component, and no frame has to run before the handle
    // turns false.
    second->AddComponent<Manager>();
    EXPECT_FALSE(secondHandle) << "destroyed immediately, not at the end of the frame";
    EXPECT_EQ(Manager::instance(), first);
}

TEST_F(SingletonTest, DestroyingTheInstanceClearsTheRegistration) {
    Manager* m = Manager::instance();
    GameObject::DestroyImmediate(m->gameObject());
    EXPECT_FALSE(Manager::IsInstance());
    Manager* again = Manager::instance();
    ASSERT_NE(again, nullptr);
    // Comparing again with m would prove nothing, since a new object may get the old address; a
    // live game object shows that a new instance was built.
    EXPECT_NE(again->gameObject(), nullptr);
}

TEST_F(SingletonTest, AfterQuittingAccessLogsAndReturnsNone) {
    Manager::instance();
    App::Shutdown();  // quit hooks run
    // Asking after the quit is a programmer error: it stops a test build, a Release game logs it.
    EXPECT_DEATH(Manager::instance(), "ComponentSingleton Instance Init ERROR - Manager");
    // From here to the end of the test the error is logged instead of stopping the process. It has
    // to follow the death check, which needs the stop; that check runs in a child process, so the
    // state here is still the one after the quit.
    testing_support::AssertsOnlyLog release;
    LogCapture capture;
    EXPECT_EQ(Manager::instance(), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "ComponentSingleton Instance Init ERROR - Manager"));
}

TEST_F(SingletonTest, StartupCopiesKeepTheirOwnState) {
    EXPECT_FALSE(StartupManager::CheckInstance());
    StartupManager* s = StartupManager::instance();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(StartupManager::CheckInstance());
    EXPECT_FALSE(Manager::IsInstance());
    // Same quit rule and message as the main base, with separate state.
    StartupManager::ResetForTests();
    // Registering on the main base must leave the start-up base empty, the reverse of the check
    // above.
    Manager::instance();
    EXPECT_TRUE(Manager::IsInstance());
    EXPECT_FALSE(StartupManager::CheckInstance());
}

TEST_F(SingletonTest, ImmortalSurvivesSceneLoadsAndKeepsItsRegistrationAfterQuit) {
    SceneManager::RegisterScene(0, [] { GameObject::Create("Reader")->AddComponent<Reader>(); });
    // Scene 1 brings its own Reader, so loading it creates a second copy while the one from scene
    // 0 is still alive.
    SceneManager::RegisterScene(1, [] { GameObject::Create("Reader")->AddComponent<Reader>(); });
    SceneManager::LoadSceneNow(0);
    Reader* r = Reader::instance();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->inits, 1);
    SceneManager::LoadSceneNow(1);  // the new scene's copy is destroyed at once
    EXPECT_EQ(Reader::instance(), r);
    EXPECT_EQ(World::FindObjectsOfType<Reader>().size(), 1u);
    World::BroadcastQuit();
    // The quit does not drop this registration, whereas a ComponentSingleton asked after the quit
    // gives none.
    EXPECT_EQ(Reader::instance(), r);
}

TEST_F(SingletonTest, ResetAllSingletonsGivesEveryBaseAFreshProcessState) {
    ASSERT_NE(Counter::instance(), nullptr);
    // made is a running total that the reset leaves alone, so the checks compare with this value:
    // unchanged after the reset, one higher after the next access.
    const int madeBefore = Counter::made;
    ASSERT_NE(Manager::instance(), nullptr);
    ASSERT_NE(StartupManager::instance(), nullptr);
    SceneManager::RegisterScene(0, [] { GameObject::Create("Reader")->AddComponent<Reader>(); });
    SceneManager::LoadSceneNow(0);
    ASSERT_NE(Reader::instance(), nullptr);
    App::Shutdown();  // quit hooks: no more instances, every object gone

    ResetAllSingletons();
    EXPECT_FALSE(Manager::IsInstance());
    EXPECT_FALSE(StartupManager::CheckInstance());
    EXPECT_EQ(Counter::made, madeBefore) << "nothing is made until asked for";
    ASSERT_NE(Counter::instance(), nullptr);
    EXPECT_EQ(Counter::made, madeBefore + 1) << "the plain instance was dropped";
    // The capture starts before the first access after the reset, so a quit state left behind
    // would show up as a logged error as well as a null instance.
    LogCapture capture;
    EXPECT_NE(Manager::instance(), nullptr) << "creation is allowed again after the quit";
    EXPECT_NE(Reader::instance(), nullptr);
    EXPECT_EQ(capture.CountAtLeast(LogLevel::Error), 0);
}
