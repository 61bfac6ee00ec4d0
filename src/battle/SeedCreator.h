// Marks the object that seeds are planted from in the scene. It carries no behaviour: the seed
// store and the planting belong to GameManager (GameManagerSeeds.cpp).
#pragma once

#include "engine/core/GameObject.h"

class SeedCreator : public engine::Component {};
