/*
 * Runs the program through the shell, with its three standard streams tied to files in a temporary
 * folder, and reads those files back once it has ended. The same file readers and temporary
 * folders serve the tests directly.
 */
#include "support/RunRailmine.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

CsvTable ReadCsv(const std::filesystem::path& path) {
    CsvTable rows;
    std::istringstream lines(ReadFile(path));
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream parts(line);
        // An empty cell between commas is kept, but one after the last comma is not: "a,,b" gives
        // three cells and "a," gives one.
        for (std::string cell; std::getline(parts, cell, ',');) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "railmine-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's, so it needs a buffer it may change.
    m_path = mkdtemp(pattern.data());
}

TempDir::~TempDir() {
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

RunResult RunRailmine(const std::string& args, const std::string& input) {
    TempDir io;
    const std::filesystem::path in = io.path() + "/in", out = io.path() + "/out", err = io.path() + "/err";
    // The unnamed stream closes at the end of this statement, so the input is complete on disk
    // before the shell opens it.
    std::ofstream(in) << input;
    // A data home of its own, so that no test run touches the player's saved game.
    const std::string command = "XDG_DATA_HOME=" + io.path() + "/data " + std::string(RAILMINE_EXE) + " " + args +
                                " <" + in.string() + " >" + out.string() + " 2>" + err.string();
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}
