#pragma once
// The demonstration scenes of the framework's kits, which the game itself
// never shows: `railmine --demo NAME` opens one in the window or headless, and
// the driver's `demo NAME` boots one instead of the game.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class LogCapture;

// The names `--demo` and the driver take.
const std::vector<std::string>& DemoNames();
bool IsDemo(const std::string& name);
// "arena": the names, as an error message lists them.
std::string DemoNameList();

// Builds the demo's scene in place of the game's first scene; false (logged) for an unknown name
// or a scene that cannot be built.
bool LoadDemoScene(const std::string& name);

// The running demo's state for the driver's dump, with the named nodes and the log since the last dump.
nlohmann::ordered_json DumpDemo(const std::string& name, const std::vector<std::string>& nodePaths,
                                const LogCapture& log);
