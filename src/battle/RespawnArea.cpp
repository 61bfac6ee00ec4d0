/*
 * Turns the bounds and grid counts of the two areas into lattices of points and hands those points
 * out as creation cells, one per id. The ninja and enemy calls bundle their area's fields into an
 * AreaRef, and shared code then searches the lattice, records the cell in the area's map and
 * returns a jittered, clamped spot. The lattices must be built before a position is asked for and
 * rebuilt whenever the bounds change, because widths and points are derived from them. A cell
 * stays taken until its id is removed or InitRespawnArea empties the maps.
 */
#include "battle/RespawnArea.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

using engine::Vector3;

namespace {

// New objects land within this fraction of an interval around their cell.
constexpr float kJitter = 0.3f;
// A hit boss jumps at least this far past the middle lines of the enemy area.
constexpr float kMoveMarginY = 1.5f;
constexpr float kMoveMarginX = 1.0f;

}  // namespace

void RespawnArea::InitRespawnArea() {
    ninjaList.clear();
    enemyList.clear();
    SetRespawnArea();
}

void RespawnArea::SetRespawnArea() {
    BuildLattice("ninja", ninjaMinX, ninjaMaxX, ninjaMinY, ninjaMaxY, ninjaXGridCount, ninjaYGridCount, ninjaWidthX,
                 ninjaWidthY, ninjaPosList);
    BuildLattice("enemy", enemyMinX, enemyMaxX, enemyMinY, enemyMaxY, enemyXGridCount, enemyYGridCount, enemyWidthX,
                 enemyWidthY, enemyPosList);
}

void RespawnArea::BuildLattice(const char* areaName, float minX, float maxX, float minY, float maxY, int xCount,
                               int yCount, float& widthX, float& widthY, std::vector<Vector3>& out) {
    // A count of 0 would make the widths infinite and every point NaN; one interval keeps the
    // area usable (its four corners) while the scene gets fixed.
    if (xCount < 1 || yCount < 1) {
        engine::Log::Error(std::string("RespawnArea: the ") + areaName + " grid counts must be at least 1 (x " +
                           std::to_string(xCount) + ", y " + std::to_string(yCount) + "); using 1 instead");
        // The counts are copies: the fields set by the scene keep their value, so a later rebuild
        // logs the error again.
        if (xCount < 1) xCount = 1;
        if (yCount < 1) yCount = 1;
    }
    // A count is of intervals, so each axis has one point more: bounds -2 to 2 with a count of 4
    // give a width of 1 and five columns, at -2, -1, 0, 1 and 2.
    widthX = (maxX - minX) / static_cast<float>(xCount);
    widthY = (maxY - minY) / static_cast<float>(yCount);
    out.clear();
    out.reserve(static_cast<size_t>(xCount + 1) * static_cast<size_t>(yCount + 1));
    for (int i = 0; i <= xCount; ++i)
        for (int j = 0; j <= yCount; ++j)
            out.emplace_back(minX + widthX * static_cast<float>(i), minY + widthY * static_cast<float>(j), 0.0f);
}

RespawnArea::AreaRef RespawnArea::NinjaArea() {
    // Bounds and widths go in by value, lattice and cells by reference: a cell recorded through
    // the AreaRef lands in ninjaList itself, while the bounds would be stale after a Rotate. Make
    // one per call and do not keep it.
    return {ninjaMinX, ninjaMaxX, ninjaMinY, ninjaMaxY, ninjaWidthX, ninjaWidthY, ninjaPosList, ninjaList};
}

RespawnArea::AreaRef RespawnArea::EnemyArea() {
    return {enemyMinX, enemyMaxX, enemyMinY, enemyMaxY, enemyWidthX, enemyWidthY, enemyPosList, enemyList};
}

Vector3 RespawnArea::CreatePos(const AreaRef& area, int id) {
    if (area.lattice.empty()) {
        // Only before InitRespawnArea: the controller builds the lattices when it applies the save.
        engine::Log::Error("RespawnArea: a creation position was asked for before the lattices were built");
        return Clamp({area.minX, area.minY, 0}, area.minX, area.maxX, area.minY, area.maxY);
    }
    std::vector<const Vector3*> freePoints;
    freePoints.reserve(area.lattice.size());
    for (const Vector3& point : area.lattice) {
        bool taken = false;
        // A cell is a copy of a lattice point, so it matches that point for as long as the lattice
        // is built from the same bounds.
        for (const auto& [otherId, cell] : area.cells)
            if (cell == point) {
                taken = true;
                break;
            }
        if (!taken) freePoints.push_back(&point);
    }
    // A full area still yields a spot: any lattice point, possibly an occupied one.
    const Vector3 cell = freePoints.empty()
                             ? area.lattice[static_cast<size_t>(
                                   engine::Random::Range(0, static_cast<int>(area.lattice.size())))]
                             : *freePoints[static_cast<size_t>(
                                   engine::Random::Range(0, static_cast<int>(freePoints.size())))];
    // The cell is stored without its jitter, since a shifted position would match no lattice point
    // and the cell would look free. An id that asks again overwrites its entry, which gives up its
    // earlier cell.
    area.cells[id] = cell;
    const float rx = engine::Random::Range(-kJitter * area.widthX, kJitter * area.widthX);
    const float ry = engine::Random::Range(-kJitter * area.widthY, kJitter * area.widthY);
    return Clamp({cell.x + rx, cell.y + ry, cell.z}, area.minX, area.maxX, area.minY, area.maxY);
}

Vector3 RespawnArea::GetNinjaCreatePos(int id) { return CreatePos(NinjaArea(), id); }

void RespawnArea::RemoveNinja(int id) { ninjaList.erase(id); }

Vector3 RespawnArea::GetEnemyCreatePos(int id) { return CreatePos(EnemyArea(), id); }

void RespawnArea::RemoveEnemy(int id) { enemyList.erase(id); }

Vector3 RespawnArea::Clamp(Vector3 p, float minX, float maxX, float minY, float maxY) {
    if (p.x <= minX) p.x = minX;
    if (p.x >= maxX) p.x = maxX;
    if (p.y <= minY) p.y = minY;
    if (p.y >= maxY) p.y = maxY;
    return p;
}

Vector3 RespawnArea::CheckNinjaBoundary(Vector3 p) const { return Clamp(p, ninjaMinX, ninjaMaxX, ninjaMinY, ninjaMaxY); }

Vector3 RespawnArea::CheckEnemyBoundary(Vector3 p) const { return Clamp(p, enemyMinX, enemyMaxX, enemyMinY, enemyMaxY); }

Vector3 RespawnArea::GetEnemyMovePos(Vector3 p) const {
    const float midY = (enemyMinY + enemyMaxY) * 0.5f;
    // In an area from y 0 to 10 the middle is 5: a boss at 3 goes to somewhere in 6.5 to 10, one
    // at 5 or above to somewhere in 0 to 3.5.
    const float y = p.y < midY ? engine::Random::Range(midY + kMoveMarginY, enemyMaxY)
                               : engine::Random::Range(enemyMinY, midY - kMoveMarginY);
    const float midX = (enemyMinX + enemyMaxX) * 0.5f;
    const float x = p.x < midX ? engine::Random::Range(midX + kMoveMarginX, enemyMaxX)
                               : engine::Random::Range(enemyMinX, midX - kMoveMarginX);
    return CheckEnemyBoundary({x, y, p.z});
}

void RespawnArea::Rotate() {
    const float ninjaMin = ninjaMinX;
    // The old maximum, negated, becomes the new minimum, so the old minimum is saved before it is
    // overwritten: 1 to 4 turns into -4 to -1. A second call restores the first bounds.
    ninjaMinX = -ninjaMaxX;
    ninjaMaxX = -ninjaMin;
    const float enemyMin = enemyMinX;
    enemyMinX = -enemyMaxX;
    enemyMaxX = -enemyMin;
    SetRespawnArea();
}
