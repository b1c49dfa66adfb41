// The executable as a newcomer meets it: options, errors and a headless run.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {
struct Result {
    int status;
    std::string out;
};

Result RunRailmine(const std::string& args) {
    const std::string command = std::string(RAILMINE_EXE) + " " + args + " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(CommandLine, HeadlessRunReportsItsSummary) {
    const Result r = RunRailmine("--headless --seconds 2");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("railmine: ran 2.00 s of game time in 120 frames; game state Main"), std::string::npos)
        << r.out;
}

TEST(CommandLine, HelpListsTheOptions) {
    const Result r = RunRailmine("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
    EXPECT_NE(r.out.find("--seconds"), std::string::npos);
}

TEST(CommandLine, BadInputExitsTwoWithAClearError) {
    for (const char* args : {"--frobnicate", "--seconds abc", "--seconds -3", "--seconds"}) {
        const Result r = RunRailmine(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("railmine: "), std::string::npos) << args;
    }
}
}  // namespace
