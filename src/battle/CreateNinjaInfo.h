// The values a new ninja starts from: its level and the three upgrade percentages in force when
// it was made (later purchases reach it through Ninja::SetCritical / SetAttackSpeed / SetAttackUp).
#pragma once

#include <cstdint>

struct CreateNinjaInfo {
    int32_t level = 0;           // ninja level, the key of its row in the ninja table
    int32_t criticalAdd = 0;     // critical chance in percent
    int32_t attackSpeedAdd = 0;  // percent by which the attack interval shrinks
    int32_t attackup = 0;        // percent of extra damage
};
