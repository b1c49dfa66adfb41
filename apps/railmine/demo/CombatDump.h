#pragma once
// The arena's fighting for the driver's dump: each enemy's health and the
// bullets in flight by kind.

#include <nlohmann/json.hpp>

nlohmann::ordered_json DumpCombat();
