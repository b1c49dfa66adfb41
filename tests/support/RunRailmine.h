#pragma once
// Runs the railmine executable as a player or a tester would, for the tests
// of the command line and the driver.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct RunResult {
    int status;       // exit status, -1 when the process did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// `args` go to the program as they are (shell words); `input` becomes its
// standard input. The run gets a fresh data directory unless `args` name one.
RunResult RunRailmine(const std::string& args, const std::string& input = "");

// A file's whole text; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// A file of comma-separated cells (the simulator's tables, which quote nothing), a row a line.
using CsvTable = std::vector<std::vector<std::string>>;
CsvTable ReadCsv(const std::filesystem::path& path);

// Standard output read as one JSON object a line, as the driver prints it.
std::vector<nlohmann::json> JsonLines(const std::string& out);

// A fresh temporary directory, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};
