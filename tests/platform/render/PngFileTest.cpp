/*
 * Writes a noise picture to good and bad destinations and checks that a failure is returned
 * together with the system's reason. One test uses a device that is always full and a missing
 * folder; the other limits the file size in a child process, so that writing fails partway and the
 * remains must be gone afterwards.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "platform/render/PngFile.h"
#include "support/RunRailmine.h"

namespace {
// Noise, so that the file is far larger than what it is cut to below.
RgbaImage Noise() {
    RgbaImage image{128, 128, {}};
    uint32_t x = 12345;
    // The picture holds 65536 bytes, against the 4096 the file is later limited to. The generator
    // relies on 32-bit wraparound, and the top byte is used because the low bits of such a
    // sequence repeat quickly.
    for (int i = 0; i < 128 * 128 * 4; ++i)
        image.pixels.push_back(static_cast<uint8_t>((x = x * 1664525 + 1013904223) >> 24));
    return image;
}

// On a full disk a screenshot was written cut off and reported as written.
TEST(PngFile, AFileThatCannotBeWrittenWholeIsReportedWithTheReason) {
    const TempDir dir;
    const struct {
        std::string path;
        const char* error;  // none: written
    } cases[] = {
        {dir.path() + "/shot.png", nullptr},
        {"/dev/full", "No space left on device"},
        {dir.path() + "/no/such/folder/shot.png", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(WritePng(c.path, Noise(), &error), c.error == nullptr);
        EXPECT_EQ(error, c.error ? c.error : "");
    }
    EXPECT_TRUE(ReadFile(dir.path() + "/shot.png").starts_with("\x89PNG\r\n\x1a\n"));
    EXPECT_TRUE(std::filesystem::exists("/dev/full")) << "a device is never removed";
}

TEST(PngFileDeathTest, APictureCutOffByAFullDiskLeavesNoFile) {
    const TempDir dir;
    const std::string path = dir.path() + "/shot.png";
    // The limit and the ignored signal apply to the child process alone. Left at its default,
    // SIGXFSZ would kill the child before the write could return an error. The exit code tells the
    // outcomes apart: 0 for a reported failure, 1 for a file said to be written, 2 if the limit
    // could not be set.
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 4096;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(2);
            std::string error;
            const bool written = WritePng(path, Noise(), &error);
            std::fprintf(stderr, "%s\n", error.c_str());
            std::_Exit(written ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "File too large");
    EXPECT_FALSE(std::filesystem::exists(path));
}
}  // namespace
