#pragma once
// What the driver's dump and read commands report about the running game.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class AnalyticsCapture;
class LogCapture;
class Node;

// "Window:child/path" follows the path under the window of that key (its node
// is "Win_" + key), or else under the first node named Window anywhere in the
// scene; any other path starts at a scene root.
Node* FindNodeByDriverPath(const std::string& path);

// One node's active state and text; none with `error` set when the path names no node.
// A node without a text label reports no "text".
std::optional<nlohmann::ordered_json> ReadNode(const std::string& path, std::string& error);

// One field of a component, "Type.field", as a template would write it.
std::optional<nlohmann::ordered_json> ReadField(const std::string& path, const std::string& field, std::string& error);

// A saved value with its kind: {"key":K,"int":5}, {"key":K,"string":"65"}, or {"key":K} when absent.
nlohmann::ordered_json ReadPreference(const std::string& key);

// The whole state a tester needs, plus the named nodes, and the log lines and
// analytics events since the last dump.
// The named nodes by path (null for a path that names none), and the log lines captured.
nlohmann::ordered_json DumpNodes(const std::vector<std::string>& nodePaths);
nlohmann::ordered_json DumpLog(const LogCapture& log);

nlohmann::ordered_json DumpState(const std::vector<std::string>& nodePaths, const LogCapture& log,
                                 const AnalyticsCapture& events);
