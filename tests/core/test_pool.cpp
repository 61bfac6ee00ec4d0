// The scene-object pool and the two generic containers.
#include "core/ObjectPool.h"
#include "support/CleanGameTest.h"

using namespace engine;
using testing_support::CleanGameTest;

namespace {

// Checks how the scene-object pool hands out, takes back and clears clones, and how the generic
// pool and dictionary treat empty and dead entries. The fixture cleans the engine first, then
// registers a prefab and fills the pool with ten idle clones. Pool counts in its tests therefore
// start from ten, and each clone taken out lowers the idle count until it is returned.
class PoolTest : public CleanGameTest {
protected:
    void SetUp() override {
        CleanGameTest::SetUp();
        Resources::Register("Prefabs/Bar", [] { return GameObject::Create("Bar"); });
        pool.CreatePool(Resources::Load("Prefabs/Bar"), 10);
    }
    ObjectPool pool;
};

}  // namespace

TEST_F(PoolTest, PoolGrowsToTheLargestNumberOutAtOnce) {
    EXPECT_EQ(pool.IdleCount(), 10);
    std::vector<GameObject*> out;
    for (int i = 0; i < 10; ++i) {
        out.push_back(pool.GetObject());
        EXPECT_FALSE(out.back()->activeSelf()) << "handed out as it lies";
        EXPECT_EQ(out.back()->name(), "Bar");
    }
    const int before = World::ObjectCount();
    out.push_back(pool.GetObject());
    EXPECT_EQ(World::ObjectCount(), before + 1) << "the 11th is a fresh clone";
    EXPECT_EQ(out.back()->name(), "Bar");
    for (GameObject* go : out) pool.Return(go);
    EXPECT_EQ(pool.IdleCount(), 11);
}

TEST_F(PoolTest, FrontFirstReturnsToTheBackAndStrangersAreDestroyed) {
    GameObject* first = pool.GetObject();
    pool.Return(first);
    GameObject* next = pool.GetObject();
    EXPECT_NE(next, first) << "the returned object went to the back";

    GameObject* stranger = GameObject::Create("Other");
    Handle<GameObject> h(stranger);
    pool.Return(stranger);
    RunFrames(1);
    EXPECT_FALSE(h);
    // Ten idle, minus first, plus first again, minus next gives 9; the stranger adds nothing.
    EXPECT_EQ(pool.IdleCount(), 9) << "one clone is still out";
}

TEST_F(PoolTest, ClearAllLeavesHandedOutObjectsAlive) {
    Handle<GameObject> used(pool.GetObject());
    used->SetActive(true);
    pool.ClearAll();
    RunFrames(1);
    EXPECT_EQ(pool.IdleCount(), 0);
    EXPECT_TRUE(used);
    EXPECT_TRUE(used->activeSelf());
    // The nine idle clones are gone and the one still out remains, so the template used by the
    // next GetObject is not part of this count.
    EXPECT_EQ(World::ObjectCount(), 1);
    EXPECT_NE(pool.GetObject(), nullptr) << "the template stays";
}

TEST(GenericPool, PopAllocatesABatchWhenEmpty) {
    int made = 0;
    Generic::ObjectPool<int> pool(3, [&] { return ++made; });
    EXPECT_EQ(made, 3);
    for (int i = 0; i < 3; ++i) pool.pop();
    EXPECT_EQ(pool.size(), 0u);
    // The fourth pop finds the pool empty, makes three more and hands one out: made goes from 3 to
    // 6 and two stay idle.
    pool.pop();
    EXPECT_EQ(made, 6);
    EXPECT_EQ(pool.size(), 2u);
    pool.push(42);
    // Two older values are still idle, so getting 42 back shows that pop takes the latest push,
    // unlike the front-first scene pool.
    EXPECT_EQ(pool.pop(), 42);
}

TEST_F(PoolTest, DictionaryRefineNullDropsOnlyNoneValues) {
    Generic::ObjectPoolDictionary<Handle<GameObject>, int> dict;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    dict.Add(1, a);
    dict.Add(2, b);
    dict.RefineNull();
    EXPECT_EQ(dict.Count(), 2) << "nothing is none";
    GameObject::DestroyImmediate(a);
    dict.RefineNull();
    EXPECT_EQ(dict.Count(), 1);
    EXPECT_FALSE(dict.Contains(1));
    EXPECT_TRUE(dict.ContainsObject(b));
    EXPECT_FALSE(dict.Find(7));
    dict.Add(2, a);  // replaces
    EXPECT_FALSE(dict.Find(2));
}
