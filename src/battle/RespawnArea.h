// The field grid: a lattice of points over the ninja area and one over the enemy area, the cells
// handed out to new ninjas and enemies, the clamps that keep dragged ninjas inside their area, the
// spot a hit boss jumps to, and the horizontal mirroring that follows the field rotation.
//
// Lattice of an area: widthX = (maxX - minX) / XGridCount, widthY likewise; points
// (minX + widthX * i, minY + widthY * j, 0) for i = 0..XGridCount (outer) and j = 0..YGridCount
// (inner), borders included, listed column by column.
//
// The maps keep a cell's coordinates as they were when it was handed out: after a rotation an old
// cell no longer matches a lattice point unless the area is symmetric about x = 0.
#pragma once

#include <map>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Math.h"

class RespawnArea : public ComponentSingleton<RespawnArea> {
public:
    // ---- scene values (set by the scene builder); grid counts must be at least 1 ----
    float ninjaMinX = 0, ninjaMaxX = 0, ninjaMinY = 0, ninjaMaxY = 0;
    int ninjaXGridCount = 1, ninjaYGridCount = 1;
    float enemyMinX = 0, enemyMaxX = 0, enemyMinY = 0, enemyMaxY = 0;
    int enemyXGridCount = 1, enemyYGridCount = 1;

    // ---- derived ----
    float ninjaWidthX = 0, ninjaWidthY = 0;
    float enemyWidthX = 0, enemyWidthY = 0;
    std::vector<engine::Vector3> ninjaPosList;
    std::vector<engine::Vector3> enemyPosList;
    // Cell handed to each ninja id / enemy id, until that id is removed.
    std::map<int, engine::Vector3> ninjaList;
    std::map<int, engine::Vector3> enemyList;

    // Forgets every handed-out cell and rebuilds both lattices.
    void InitRespawnArea();
    // Rebuilds both lattices and their widths from the current bounds; the cells stay.
    void SetRespawnArea();
    // Hands a free ninja cell to id (any cell when none is free) and returns a jittered spot on it.
    engine::Vector3 GetNinjaCreatePos(int id);
    // Frees the id's ninja cell; an id without one changes nothing.
    void RemoveNinja(int id);
    // As GetNinjaCreatePos, on the enemy lattice.
    engine::Vector3 GetEnemyCreatePos(int id);
    // Frees the id's enemy cell; an id without one changes nothing.
    void RemoveEnemy(int id);
    // p with x and y held inside the ninja area, z kept.
    engine::Vector3 CheckNinjaBoundary(engine::Vector3 p) const;
    // p with x and y held inside the enemy area, z kept.
    engine::Vector3 CheckEnemyBoundary(engine::Vector3 p) const;
    // A random spot in the other half of the enemy area, both ways (y drawn first, then x).
    engine::Vector3 GetEnemyMovePos(engine::Vector3 p) const;
    // Mirrors both areas about x = 0 and rebuilds the lattices; the cells keep their coordinates.
    void Rotate();
    float GetEnemyWidthX() const { return enemyWidthX; }

private:
    // One area's bounds and lattice, seen together by the shared algorithms.
    struct AreaRef {
        float minX, maxX, minY, maxY;
        float widthX, widthY;
        const std::vector<engine::Vector3>& lattice;
        std::map<int, engine::Vector3>& cells;
    };
    AreaRef NinjaArea();
    AreaRef EnemyArea();
    static engine::Vector3 CreatePos(const AreaRef& area, int id);
    static engine::Vector3 Clamp(engine::Vector3 p, float minX, float maxX, float minY, float maxY);
    static void BuildLattice(const char* areaName, float minX, float maxX, float minY, float maxY, int xCount,
                             int yCount, float& widthX, float& widthY, std::vector<engine::Vector3>& out);
};
