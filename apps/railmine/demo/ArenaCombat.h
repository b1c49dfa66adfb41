#pragma once
// The arena's fighting: the enemies under "Combat/Enemies" and the towers
// under "Combat/Shooters" ("Prefab/Demo/Combat" holds their looks, colliders
// and muzzles). While the pointer is held, the arrow, fire and cloud towers
// shoot at the nearest standing enemy and every hit lowers its health bar;
// an enemy with a muzzle shoots arrows back at the walker.

#include <nlohmann/json.hpp>

class Node;

// Gives the arena's enemies their health and bars and its towers their
// shooting, and starts the bullets' drive. An arena without "Combat" logs an error.
void AddArenaCombat(Node& arena);

// For the driver's dump: each enemy's health and the bullets in flight by kind.
nlohmann::ordered_json DumpCombat();
