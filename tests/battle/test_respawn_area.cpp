// The field grid, the draw order and spinning components, and the controller's field orientation.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <tuple>
#include <vector>

#include "battle/CharacterSort.h"
#include "battle/GameManager.h"
#include "battle/RespawnArea.h"
#include "battle/Rotate.h"
#include "content/FieldContent.h"
#include "content/SceneValues.h"
#include "data/CSVReader.h"
#include "data/DataManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "save/GameConfig.h"
#include "support/BareControllerTest.h"
#include "support/CleanGameTest.h"
#include "ui/UIManager.h"

namespace {

using engine::Vector3;
namespace scene = content::scene;

// The counts are intervals, not points: n intervals along an axis give n + 1 lattice points. The
// tests fill this struct by position, so the order minX, maxX, minY, maxY, xCount, yCount must
// stay as it is.
struct Bounds {
    float minX, maxX, minY, maxY;
    int xCount, yCount;
};

class RespawnAreaTest : public testing_support::CleanGameTest {
protected:
    // The area state is reset after the base set-up and again before the base tear-down, so no
    // test starts with cells handed out by an earlier one.
    void SetUp() override {
        CleanGameTest::SetUp();
        RespawnArea::ResetForTests();
        // A fixed seed makes the random cell picks and jitters repeat from run to run, which keeps
        // the counted thresholds further down stable.
        engine::Random::InitState(20240611);
    }
    void TearDown() override {
        RespawnArea::ResetForTests();
        CleanGameTest::TearDown();
    }

    // Builds an area from explicit bounds. The component belongs to the game object created here,
    // so callers use the returned pointer without deleting it.
    static RespawnArea* MakeArea(Bounds ninja, Bounds enemy) {
        auto* area = engine::GameObject::Create("RespawnArea")->AddComponent<RespawnArea>();
        area->ninjaMinX = ninja.minX;
        area->ninjaMaxX = ninja.maxX;
        area->ninjaMinY = ninja.minY;
        area->ninjaMaxY = ninja.maxY;
        area->ninjaXGridCount = ninja.xCount;
        area->ninjaYGridCount = ninja.yCount;
        area->enemyMinX = enemy.minX;
        area->enemyMaxX = enemy.maxX;
        area->enemyMinY = enemy.minY;
        area->enemyMaxY = enemy.maxY;
        area->enemyXGridCount = enemy.xCount;
        area->enemyYGridCount = enemy.yCount;
        // This must follow the assignments above, because the interval widths and both lattices
        // are calculated from the bounds and counts at the moment of the call.
        area->InitRespawnArea();
        return area;
    }
    static RespawnArea* MakeShippedArea() {
        return MakeArea({scene::kNinjaMinX, scene::kNinjaMaxX, scene::kNinjaMinY, scene::kNinjaMaxY,
                         scene::kNinjaXGridCount, scene::kNinjaYGridCount},
                        {scene::kEnemyMinX, scene::kEnemyMaxX, scene::kEnemyMinY, scene::kEnemyMaxY,
                         scene::kEnemyXGridCount, scene::kEnemyYGridCount});
    }
    // Small areas with exact binary widths: ninja 2 x 2 intervals of 1 x 2, enemy 1 x 2 of 2 x 1.5.
    static RespawnArea* MakeSmallArea() { return MakeArea({-3, -1, -2, 2, 2, 2}, {1, 3, -1, 2, 1, 2}); }

    // The borders count as inside, since a position cut off at the edge lies exactly on it. The z
    // test is exact: created positions must stay in the plane. A NaN coordinate fails these
    // comparisons too.
    static bool Inside(Vector3 p, float minX, float maxX, float minY, float maxY) {
        return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY && p.z == 0;
    }
};

TEST_F(RespawnAreaTest, LatticesListBorderPointsColumnByColumn) {
    RespawnArea* area = MakeSmallArea();
    // Each width is the extent divided by the interval count: ninja x (-1 - -3) / 2 = 1 and y (2 -
    // -2) / 2 = 2; enemy x (3 - 1) / 1 = 2 and y (2 - -1) / 2 = 1.5.
    EXPECT_FLOAT_EQ(area->ninjaWidthX, 1.0f);
    EXPECT_FLOAT_EQ(area->ninjaWidthY, 2.0f);
    EXPECT_FLOAT_EQ(area->GetEnemyWidthX(), 2.0f);
    EXPECT_FLOAT_EQ(area->enemyWidthY, 1.5f);
    // x is the outer loop and y the inner one, both rising from the minimum, so 2 x 2 intervals
    // give 3 columns of 3 points. Other tests rely on this order when they read front() and
    // back().
    const std::vector<Vector3> ninja = {{-3, -2, 0}, {-3, 0, 0}, {-3, 2, 0}, {-2, -2, 0}, {-2, 0, 0},
                                        {-2, 2, 0},  {-1, -2, 0}, {-1, 0, 0}, {-1, 2, 0}};
    EXPECT_EQ(area->ninjaPosList, ninja);
    const std::vector<Vector3> enemy = {{1, -1, 0}, {1, 0.5f, 0}, {1, 2, 0}, {3, -1, 0}, {3, 0.5f, 0}, {3, 2, 0}};
    EXPECT_EQ(area->enemyPosList, enemy);
}

TEST_F(RespawnAreaTest, ShippedAreasHoldEveryLatticePointAndFitTheCamera) {
    RespawnArea* area = MakeShippedArea();
    // Fatal on a mismatch, because the checks below read the first and last elements.
    ASSERT_EQ(area->ninjaPosList.size(), size_t((scene::kNinjaXGridCount + 1) * (scene::kNinjaYGridCount + 1)));
    ASSERT_EQ(area->enemyPosList.size(), size_t((scene::kEnemyXGridCount + 1) * (scene::kEnemyYGridCount + 1)));
    for (const Vector3& p : area->ninjaPosList)
        EXPECT_TRUE(Inside(p, scene::kNinjaMinX - 1e-5f, scene::kNinjaMaxX + 1e-5f, scene::kNinjaMinY - 1e-5f,
                           scene::kNinjaMaxY + 1e-5f));
    // The first point is the minimum corner itself and can be compared exactly. The last one is
    // reached by adding up widths, so it gets a small tolerance for rounding.
    EXPECT_EQ(area->ninjaPosList.front(), Vector3(scene::kNinjaMinX, scene::kNinjaMinY, 0));
    EXPECT_NEAR(area->ninjaPosList.back().x, scene::kNinjaMaxX, 1e-5f);
    EXPECT_NEAR(area->ninjaPosList.back().y, scene::kNinjaMaxY, 1e-5f);
    // The camera shows 10.8 x 19.2 units; the ninjas stay left of the enemies.
    EXPECT_GT(scene::kNinjaMinX, -5.4f);
    EXPECT_LT(scene::kEnemyMaxX, 5.4f);
    EXPECT_LT(scene::kNinjaMaxX, scene::kEnemyMinX);
    // New ninjas never start within the fusion distance of each other's cells.
    EXPECT_GT(area->ninjaWidthX, 0.4f);
    EXPECT_GT(area->ninjaWidthY, 0.4f);
}

TEST_F(RespawnAreaTest, NewIdsTakeFreeCellsUntilTheAreaIsFullThenAnyCell) {
    RespawnArea* area = MakeSmallArea();
    std::set<std::tuple<float, float>> cells;
    // Nine ids match the nine lattice points, so each of these calls must find a free cell.
    for (int id = 1; id <= 9; ++id) {
        const Vector3 p = area->GetNinjaCreatePos(id);
        // The map stores the lattice point of the id, while the call returns that point plus
        // jitter. Occupancy is judged by the stored point, so the jitter cannot make a cell look
        // free.
        const Vector3 cell = area->ninjaList.at(id);
        EXPECT_TRUE(std::find(area->ninjaPosList.begin(), area->ninjaPosList.end(), cell) != area->ninjaPosList.end());
        EXPECT_TRUE(cells.emplace(cell.x, cell.y).second) << "id " << id << " got a cell already handed out";
        // Jitter: within 0.3 of an interval of its cell, and inside the area.
        EXPECT_LE(std::fabs(p.x - cell.x), 0.3f * area->ninjaWidthX + 1e-6f);
        // With widths 1 and 2 the limits are 0.3 in x and 0.6 in y. Cutting off at the border only
        // shortens the offset, because the cell itself lies inside the area.
        EXPECT_LE(std::fabs(p.y - cell.y), 0.3f * area->ninjaWidthY + 1e-6f);
        EXPECT_TRUE(Inside(p, -3, -1, -2, 2)) << p.x << ", " << p.y;
    }
    // The tenth finds no free cell: it shares one.
    area->GetNinjaCreatePos(10);
    const Vector3 shared = area->ninjaList.at(10);
    EXPECT_EQ(cells.count({shared.x, shared.y}), 1u);
    // Sharing a cell still adds an entry of its own for the id, so there are ten entries on nine
    // points.
    EXPECT_EQ(area->ninjaList.size(), 10u);
}

// The random choice becomes predictable here by filling the lattice completely and then freeing
// one point: the next id has a single candidate left.
TEST_F(RespawnAreaTest, RemovingAnIdFreesItsCellAndUnknownIdsChangeNothing) {
    RespawnArea* area = MakeSmallArea();
    for (int id = 1; id <= 9; ++id) area->GetNinjaCreatePos(id);
    const Vector3 freed = area->ninjaList.at(4);
    area->RemoveNinja(4);
    // Id 77 was never handed out. Removing it must neither fail nor drop another entry, so the
    // size goes from 9 to 8 for both calls together.
    area->RemoveNinja(77);
    EXPECT_EQ(area->ninjaList.size(), 8u);
    // Exactly one point is free again, so the next id must get it.
    area->GetNinjaCreatePos(10);
    EXPECT_EQ(area->ninjaList.at(10), freed);

    // The small enemy area has 2 columns of 3 points, so six ids fill it.
    for (int id = 1; id <= 6; ++id) area->GetEnemyCreatePos(id);
    const Vector3 enemyFreed = area->enemyList.at(2);
    area->RemoveEnemy(2);
    area->RemoveEnemy(99);
    EXPECT_EQ(area->enemyList.size(), 5u);
    area->GetEnemyCreatePos(7);
    EXPECT_EQ(area->enemyList.at(7), enemyFreed);
    // Both maps are independent.
    EXPECT_EQ(area->ninjaList.size(), 9u);
}

// Each id is removed before the next draw, so the lattice is empty every time and all cells stay
// in the running for the whole loop.
TEST_F(RespawnAreaTest, JitterIsCutOffAtTheBordersAndNeverLeavesTheArea) {
    RespawnArea* area = MakeSmallArea();
    int clampedX = 0, clampedY = 0;
    for (int id = 1; id <= 400; ++id) {
        const Vector3 n = area->GetNinjaCreatePos(id);
        area->RemoveNinja(id);
        ASSERT_TRUE(Inside(n, -3, -1, -2, 2)) << n.x << ", " << n.y;
        // Exact comparison works because a cut-off coordinate is set to the border value itself. A
        // border cell whose jitter points inwards does not match, so this mostly counts real
        // cut-offs.
        clampedX += n.x == -3.0f || n.x == -1.0f;
        clampedY += n.y == -2.0f || n.y == 2.0f;
        const Vector3 e = area->GetEnemyCreatePos(id);
        area->RemoveEnemy(id);
        ASSERT_TRUE(Inside(e, 1, 3, -1, 2)) << e.x << ", " << e.y;
    }
    // Two thirds of the cells are on a border and half their jitters point outwards.
    EXPECT_GT(clampedX, 60);
    EXPECT_GT(clampedY, 60);
}

// Each point goes through both checks. (2, 1, 0.5) lies right of the ninja area, so x is pulled
// back to -1, yet it is already inside the enemy area and comes back unchanged. A point exactly on
// a border or corner is kept.
TEST_F(RespawnAreaTest, BoundaryChecksClampXAndYAndKeepZ) {
    RespawnArea* area = MakeSmallArea();
    struct Case {
        Vector3 in, ninja, enemy;
    };
    // The z values differ from 0 on purpose: the checks pass depth through and do not flatten it,
    // unlike the created positions, which lie at z = 0.
    const Case cases[] = {
        {{-2, 0, 5}, {-2, 0, 5}, {1, 0, 5}},
        {{-9, -9, -1}, {-3, -2, -1}, {1, -1, -1}},
        {{9, 9, 0}, {-1, 2, 0}, {3, 2, 0}},
        {{2, 1, 0.5f}, {-1, 1, 0.5f}, {2, 1, 0.5f}},
        {{-3, 2, 0}, {-3, 2, 0}, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(area->CheckNinjaBoundary(c.in), c.ninja) << c.in.x << ", " << c.in.y;
        EXPECT_EQ(area->CheckEnemyBoundary(c.in), c.enemy) << c.in.x << ", " << c.in.y;
    }
}

TEST_F(RespawnAreaTest, BossJumpsIntoTheOtherHalfBothWays) {
    // Enemy area x [0, 6], y [-4, 4]: middle lines x = 3, y = 0.
    RespawnArea* area = MakeArea({-3, -1, -2, 2, 2, 2}, {0, 6, -4, 4, 2, 2});
    struct Case {
        Vector3 from;
        float minX, maxX, minY, maxY;
    };
    // A target keeps clear of the middle lines: at least 1 away from x = 3 and 1.5 away from y =
    // 0, hence the ranges 4 to 6 or 0 to 2 and 1.5 to 4 or -4 to -1.5. The third and fourth rows
    // pin the comparison: only a start strictly below the middle counts as lower or left.
    const Case cases[] = {
        {{1, -2, 0.25f}, 4, 6, 1.5f, 4},   // lower left -> upper right
        {{5, 3, 0.25f}, 0, 2, -4, -1.5f},  // upper right -> lower left
        {{3, 0, 0.25f}, 0, 2, -4, -1.5f},  // on both middle lines: lower half, left half
        {{2.9f, -0.1f, 0.25f}, 4, 6, 1.5f, 4},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 100; ++i) {
            // The target is random within its range, so each start is drawn a hundred times. The
            // start's z must come back unchanged.
            const Vector3 p = area->GetEnemyMovePos(c.from);
            ASSERT_GE(p.x, c.minX);
            ASSERT_LE(p.x, c.maxX);
            ASSERT_GE(p.y, c.minY);
            ASSERT_LE(p.y, c.maxY);
            ASSERT_EQ(p.z, 0.25f);
        }
}

TEST_F(RespawnAreaTest, RotationMirrorsTheLatticesButNotTheHandedOutCells) {
    RespawnArea* area = MakeShippedArea();
    const auto ninjaBefore = area->ninjaPosList;
    const auto enemyBefore = area->enemyPosList;
    // The comma operator runs the left side first. That call creates the entry for id 1, and at(1)
    // would throw without it.
    const Vector3 cell = (area->GetNinjaCreatePos(1), area->ninjaList.at(1));

    area->Rotate();
    // Mirroring negates both x borders and swaps them, since the old maximum becomes the new
    // minimum: [-3, -1] turns into [1, 3]. The y borders stay. Negating a float is exact, so no
    // tolerance is needed.
    EXPECT_EQ(area->ninjaMinX, -scene::kNinjaMaxX);
    EXPECT_EQ(area->ninjaMaxX, -scene::kNinjaMinX);
    EXPECT_EQ(area->enemyMinX, -scene::kEnemyMaxX);
    EXPECT_EQ(area->enemyMaxX, -scene::kEnemyMinX);
    EXPECT_EQ(area->ninjaMinY, scene::kNinjaMinY);
    EXPECT_EQ(area->enemyMaxY, scene::kEnemyMaxY);
    // Column order follows the new minX, so the mirrored lattice is the old one reversed by columns.
    ASSERT_EQ(area->ninjaPosList.size(), ninjaBefore.size());
    for (const Vector3& p : area->ninjaPosList) {
        // x gets a tolerance because the mirrored lattice is added up from the opposite border and
        // may round differently. y is built from unchanged bounds and must match exactly.
        const bool mirrored = std::any_of(ninjaBefore.begin(), ninjaBefore.end(), [&](const Vector3& q) {
            return std::fabs(q.x + p.x) < 1e-5f && q.y == p.y;
        });
        EXPECT_TRUE(mirrored) << p.x << ", " << p.y;
    }
    // Ids handed out before the turn keep their old coordinates. They are not mirrored along with
    // the lattice.
    EXPECT_EQ(area->ninjaList.at(1), cell);
    // New positions come from the mirrored area.
    EXPECT_TRUE(Inside(area->GetNinjaCreatePos(2), area->ninjaMinX, area->ninjaMaxX, area->ninjaMinY, area->ninjaMaxY));
    EXPECT_LT(area->GetEnemyCreatePos(1).x, 0);

    // A second turn negates and swaps back to the very same floats, so the rebuilt lattices equal
    // the saved ones element by element.
    area->Rotate();
    EXPECT_EQ(area->ninjaMinX, scene::kNinjaMinX);
    EXPECT_EQ(area->ninjaMaxX, scene::kNinjaMaxX);
    EXPECT_EQ(area->enemyMinX, scene::kEnemyMinX);
    EXPECT_EQ(area->enemyMaxX, scene::kEnemyMaxX);
    EXPECT_EQ(area->ninjaPosList, ninjaBefore);
    EXPECT_EQ(area->enemyPosList, enemyBefore);
}

// A cell counts as taken when a stored position equals a lattice point, whatever its index.
// Entries from before a turn therefore go on blocking wherever old and new points coincide.
TEST_F(RespawnAreaTest, AnOldCellBlocksAMirroredPointOnlyOnASymmetricLattice) {
    // Symmetric ninja area [-1, 1] with one interval: mirrored, its two columns swap places exactly.
    RespawnArea* area = MakeArea({-1, 1, 0, 1, 1, 1}, {2, 4, 0, 4, 1, 1});
    for (int id = 1; id <= 3; ++id) area->GetNinjaCreatePos(id);
    for (int id = 1; id <= 3; ++id) area->GetEnemyCreatePos(id);
    area->Rotate();
    // One of four points is free either way: it must be taken.
    area->GetNinjaCreatePos(4);
    std::set<std::tuple<float, float>> ninjaCells;
    for (const auto& [id, c] : area->ninjaList) ninjaCells.emplace(c.x, c.y);
    EXPECT_EQ(ninjaCells.size(), 4u);
    // The enemy area moved to x [-4, -2]: the three old cells block nothing there.
    std::set<std::tuple<float, float>> fresh;
    // The old enemy cells lie at x = 2 and 4, the new points at -4 and -2. All four are free, and
    // four new ids must get four different ones although the map already holds three entries.
    for (int id = 4; id <= 7; ++id) {
        area->GetEnemyCreatePos(id);
        fresh.emplace(area->enemyList.at(id).x, area->enemyList.at(id).y);
    }
    EXPECT_EQ(fresh.size(), 4u);
}

TEST_F(RespawnAreaTest, InitForgetsEveryCellAndRebuildsFromTheCurrentBounds) {
    RespawnArea* area = MakeSmallArea();
    for (int id = 1; id <= 5; ++id) {
        area->GetNinjaCreatePos(id);
        area->GetEnemyCreatePos(id);
    }
    // Turning first shows that the rebuild uses the bounds as they are now: ninja x has become [1,
    // 3], so the first point is (1, -2) and not the original (-3, -2).
    area->Rotate();
    area->InitRespawnArea();
    EXPECT_TRUE(area->ninjaList.empty());
    EXPECT_TRUE(area->enemyList.empty());
    EXPECT_EQ(area->ninjaPosList.front(), Vector3(1, -2, 0));
}

TEST_F(RespawnAreaTest, AZeroGridCountIsReportedAndTheAreaStaysUsable) {
    // The capture has to exist before the area is built, because the error is logged during
    // InitRespawnArea.
    engine::LogCapture log;
    RespawnArea* area = MakeArea({-3, -1, -2, 2, 0, 2}, {1, 3, -1, 2, 1, 1});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ninja grid counts must be at least 1"));
    // The zero count is treated as one interval: (1 + 1) columns * (2 + 1) rows = 6 points.
    // Dividing the extent by 0 would give an infinite width, which the isfinite check below would
    // catch.
    EXPECT_EQ(area->ninjaPosList.size(), 6u);
    const Vector3 p = area->GetNinjaCreatePos(1);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_TRUE(Inside(p, -3, -1, -2, 2));
}

// ---- CharacterSort and Rotate ----

using DisplayComponentTest = testing_support::CleanGameTest;

// Plain handles to objects owned by the game world, so that a test can reach the parts without
// searching the tree.
struct SortedCharacter {
    engine::GameObject* root;
    engine::SpriteRenderer* body;
    engine::SpriteRenderer* hidden;
    CharacterSort* sort;
};

// As a template builds it: the tree is complete before the component wakes.
SortedCharacter MakeCharacter(Vector3 at, bool useUpdateLate) {
    // The scope lasts until the function returns. The inactive child and the useUpdateLate flag
    // are therefore in place before CharacterSort wakes and collects its sprites.
    engine::World::BuildScope scope;
    SortedCharacter c{};
    c.root = engine::GameObject::Create("Character");
    c.root->transform()->SetPosition(at);
    c.body = c.root->AddComponent<engine::SpriteRenderer>();
    // The orders 2 and 7 are the layering inside the character. Sorting adds its base to them, so
    // the weapon stays 5 above the body wherever the character stands.
    c.body->sortingOrder = 2;
    engine::GameObject* child = engine::GameObject::Create("Weapon", c.root->transform());
    c.hidden = child->AddComponent<engine::SpriteRenderer>();
    c.hidden->sortingOrder = 7;
    child->SetActive(false);
    c.sort = c.root->AddComponent<CharacterSort>();
    c.sort->useUpdateLate = useUpdateLate;
    return c;
}

TEST_F(DisplayComponentTest, CharacterSortOrdersFromPositionWithTruncation) {
    struct Case {
        Vector3 at;
        int body, hidden;
    };
    // The order is 1000 + (x - y) * 100 cut towards zero + the sprite's own order. For (-4.5, 4.8)
    // that is 1000 - 930 + 2 = 72, and for (-0.25, 0.125) it is 1000 - 37 + 2 = 965. The last row
    // shows that z has no influence.
    const Case cases[] = {
        {{1.5f, 0.25f, 0}, 1127, 1132},      // (1.25) * 100 = 125
        {{-0.25f, 0.125f, 0}, 965, 970},     // -37.5 truncates to -37, not -38
        {{-4.5f, 4.8f, 0}, 72, 77},          // far up and left: drawn first
        {{0, 0, 3}, 1002, 1007},
    };
    for (const Case& c : cases) {
        SortedCharacter ch = MakeCharacter(c.at, false);
        EXPECT_EQ(ch.body->sortingOrder, c.body) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(ch.hidden->sortingOrder, c.hidden) << c.at.x << ", " << c.at.y;
        // Both sprites are listed, including the one on the inactive child. Otherwise a weapon
        // switched on later would be drawn at its raw order.
        ASSERT_EQ(ch.sort->spriteList.size(), 2u);
    }
}

TEST_F(DisplayComponentTest, CharacterSortFollowsMovesOnlyWithUpdateLate) {
    SortedCharacter fixed = MakeCharacter({0, 0, 0}, false);
    SortedCharacter moving = MakeCharacter({0, 0, 0}, true);
    // One frame passes before the move, so start-up work is over and any later change of order
    // must come from the per-frame update.
    RunFrames(1);
    fixed.root->transform()->SetPosition({2, -1, 0});
    moving.root->transform()->SetPosition({2, -1, 0});
    RunFrames(1);
    EXPECT_EQ(fixed.body->sortingOrder, 1002);
    // (2 - -1) * 100 = 300, so the body goes to 1000 + 300 + 2. The other character keeps the
    // order computed at (0, 0).
    EXPECT_EQ(moving.body->sortingOrder, 1302);
    EXPECT_EQ(moving.hidden->sortingOrder, 1307);
    // A character lower and further right is drawn over the other.
    EXPECT_GT(moving.body->sortingOrder, fixed.body->sortingOrder);
}

TEST_F(DisplayComponentTest, RotateSpinsAboutYAtAHundredDegreesASecond) {
    engine::GameObject* go = engine::GameObject::Create("Spinner");
    go->transform()->SetLocalEulerAngles({10, 20, 30});
    go->AddComponent<Rotate>();
    RunFor(1.0f);
    const Vector3 e = go->transform()->localEulerAngles();
    // 20 + 100 * 1 = 120. The turn is added up over many frames, so y gets a tolerance, a wider
    // one after the longer run below. x and z must keep their starting angles.
    EXPECT_NEAR(e.y, 120.0f, 0.01f);
    EXPECT_FLOAT_EQ(e.x, 10.0f);
    EXPECT_FLOAT_EQ(e.z, 30.0f);
    RunFor(3.0f);  // 420 degrees: one full turn plus 60
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 60.0f, 0.05f);
}

// ---- the controller's field orientation ----

// A controller without tables: its creation handler finds an empty data folder and stays in its
// loading state, so nothing but the operations under test runs.
class FieldControllerTest : public testing_support::BareControllerTest {
protected:
    // The base set-up comes first because the members used below come from it. SetScene is last,
    // as it takes the finished objects.
    void SetUp() override {
        BareControllerTest::SetUp();
        area = content::BuildRespawnArea();
        area->InitRespawnArea();
        ads = engine::GameObject::Create("AdsParent");
        ui->AdsParent = ads;
        play = engine::GameObject::Create("PlayObject");
        hp = engine::GameObject::Create("UI_HP");
        // Uneven sizes tell a flipped sign apart from a scale that is simply overwritten with 1 or
        // -1: x must become -2, not -1.
        hp->transform()->SetLocalScale({2, 3, 1});
        GameManager::SceneValues values;
        values.PlayerObject = play;
        values.UI_HP = hp;
        gm->SetScene(values);
    }
    // Saving alone is not enough: GameConfig works from the values it loaded, so it has to read
    // the preferences again before the controller asks for the orientation.
    static void SaveRotation(int value) {
        engine::PlayerPrefs::SetInt("NinjaRotate", value);
        engine::PlayerPrefs::Save();
        GameConfig::instance()->LoadGameInfo();
    }
    // The ninja is a child of the play object, and that is what carries it to the other side when
    // the parent's x scale flips. Its world position is set after parenting.
    engine::GameObject* AddNinja(Vector3 at) {
        engine::GameObject* ninja = engine::GameObject::Create("Ninja", play->transform());
        ninja->transform()->SetPosition(at);
        gm->AddNinja(ninja);
        return ninja;
    }

    RespawnArea* area = nullptr;
    engine::GameObject* ads = nullptr;
    engine::GameObject* play = nullptr;
    engine::GameObject* hp = nullptr;
};

TEST_F(FieldControllerTest, InitRotateEntersTheMirroredFieldOnlyWhenMinusOneIsSaved) {
    GameConfig::instance()->LoadGameInfo();  // nothing saved reads as 1
    // Starting from -1 proves that SetInitRotate really writes 1 when nothing is saved, instead of
    // leaving a default untouched.
    gm->SetScreenModeForTest(-1);
    gm->SetInitRotate();
    EXPECT_EQ(gm->GetScreenMode(), 1);
    EXPECT_EQ(play->transform()->localScale().x, 1);
    EXPECT_EQ(area->ninjaMinX, scene::kNinjaMinX);

    SaveRotation(-1);
    gm->SetInitRotate();
    EXPECT_EQ(gm->GetScreenMode(), -1);
    EXPECT_EQ(play->transform()->localScale(), Vector3(-1, 1, 1));
    // Only the sign of x changes; the size 2 and the other axes are kept.
    EXPECT_EQ(hp->transform()->localScale(), Vector3(-2, 3, 1));
    EXPECT_EQ(area->ninjaMinX, -scene::kNinjaMaxX);
    EXPECT_EQ(area->enemyMaxX, -scene::kEnemyMinX);
    // Start-up does not write the orientation back, nor turn the ad strip (the HUD does that itself).
    EXPECT_EQ(GameConfig::instance()->GetNinjaRotate(), -1);
    EXPECT_EQ(ads->transform()->localScale().x, 1);
}

TEST_F(FieldControllerTest, RotateControlTogglesEverythingAndTwiceRestoresIt) {
    GameConfig::instance()->LoadGameInfo();
    gm->SetInitRotate();
    AddNinja({-2, 1, 0});
    // This is a copy taken before the toggle, so it still holds the old side when the positions
    // are compared below.
    const Vector3 ninjaWorld = gm->GetNinjaList()[0]->transform()->position();

    gm->SetNinjaRotate();
    EXPECT_EQ(gm->GetScreenMode(), -1);
    EXPECT_EQ(play->transform()->localScale().x, -1);
    EXPECT_EQ(hp->transform()->localScale().x, -2);
    EXPECT_EQ(ads->transform()->localScale().x, -1);
    EXPECT_EQ(area->ninjaMinX, -scene::kNinjaMaxX);
    // The default of 0 is neither orientation, so a value that was not written cannot pass for a
    // saved one.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("NinjaRotate", 0), -1);
    // A ninja on the field object lands on the mirrored side without being moved itself.
    EXPECT_FLOAT_EQ(gm->GetNinjaList()[0]->transform()->position().x, -ninjaWorld.x);
    // The field and the ninja must turn together: x = -2 becomes 2, and the area's new lower
    // border has to lie at or below that.
    EXPECT_GE(gm->GetNinjaList()[0]->transform()->position().x, area->ninjaMinX);

    gm->SetNinjaRotate();
    EXPECT_EQ(gm->GetScreenMode(), 1);
    EXPECT_EQ(play->transform()->localScale().x, 1);
    EXPECT_EQ(hp->transform()->localScale().x, 2);
    EXPECT_EQ(ads->transform()->localScale().x, 1);
    EXPECT_EQ(area->ninjaMinX, scene::kNinjaMinX);
    EXPECT_EQ(area->enemyMaxX, scene::kEnemyMaxX);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("NinjaRotate", 0), 1);
    // The toggle updates the stored preference and the value held by GameConfig, so both must
    // agree without another load.
    EXPECT_EQ(GameConfig::instance()->GetNinjaRotate(), 1);
}

// Index 0 gives the first ninja in the list. Any other index tested here gives the one farthest
// from that first ninja, not the list entry with that number.
TEST_F(FieldControllerTest, NinjaPosPointsAtTheFirstNinjaAndTheFarthestInThePlane) {
    AddNinja({-2, 0, 0});
    EXPECT_EQ(gm->GetNinjaPos(0), Vector3(-2, 0, 0));
    EXPECT_EQ(gm->GetNinjaPos(1), Vector3(0, 0, 0));  // a single ninja: the zero point

    AddNinja({-3, 1, 0});
    EXPECT_EQ(gm->GetNinjaPos(1), Vector3(-3, 1, 0));

    // Farther in depth only does not count; the earlier of two equally far ones wins.
    AddNinja({-2, 0.5f, 40});
    AddNinja({-4, 3, 0});
    AddNinja({0, -3, 0});
    // (-4, 3) and (0, -3) both have the squared distance 4 + 9 = 13. The earlier one is kept, so a
    // later ninja must be strictly farther to replace it.
    EXPECT_EQ(gm->GetNinjaPos(1), Vector3(-4, 3, 0));
    EXPECT_EQ(gm->GetNinjaPos(2), Vector3(-4, 3, 0));
    EXPECT_EQ(gm->GetNinjaPos(0), Vector3(-2, 0, 0));
}

TEST_F(FieldControllerTest, NinjaPosOnAnEmptyFieldIsReportedAsAnError) {
    engine::LogCapture log;
    // The zero point is also the answer for a single ninja with index 1, so the logged error is
    // what tells an empty field from that normal case.
    EXPECT_EQ(gm->GetNinjaPos(0), Vector3(0, 0, 0));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GetNinjaPos"));
}

}  // namespace
