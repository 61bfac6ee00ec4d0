// The field of the game scene: the placement grids set from the scene values.
#pragma once

class RespawnArea;

namespace content {

// A "RespawnArea" object whose bounds and lattice counts are the game scene's.
RespawnArea* BuildRespawnArea();

}  // namespace content
