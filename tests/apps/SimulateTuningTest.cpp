// The balancing tool under tuning files: --tuning plays other numbers of the
// economy, --sweep plays a batch for each value of one key and --compare one
// for each of two files, with the same seeds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunRailmine.h"

namespace fs = std::filesystem;

namespace {
const std::string kPlan = "--simulate 40m --strategy cheapest";

fs::path Write(const TempDir& dir, const std::string& name, const std::string& text) {
    const fs::path path = fs::path(dir.path()) / name;
    std::ofstream(path) << text;
    return path;
}

// milestone -> time_s of a run's milestones.csv, in its order.
std::vector<std::pair<std::string, std::string>> Milestones(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> reached;
    std::istringstream lines(ReadFile(folder / "milestones.csv"));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        const auto comma = line.find(',');
        reached.emplace_back(line.substr(0, comma), line.substr(comma + 1, line.find(',', comma + 1) - comma - 1));
    }
    return reached;
}

std::string TimeOf(const std::vector<std::pair<std::string, std::string>>& reached, const std::string& name) {
    for (const auto& [milestone, at] : reached)
        if (milestone == name) return at;
    return "never";
}
}  // namespace

// A file that sets nothing plays the shipped game, byte for byte; one dearer
// egg moves the egg later and nothing that came before it.
TEST(SimulateTuning, AnEmptyFileChangesNothingAndADearerEggComesLater) {
    TempDir files, shipped, empty, dearer;
    const fs::path none = Write(files, "none.txt", "# nothing changed\n\n");
    const fs::path egg = Write(files, "egg.txt", "price.egg = 1000  # twice the shipped price\n");
    ASSERT_EQ(RunRailmine(kPlan + " --out " + shipped.path()).status, 0);
    const RunResult e = RunRailmine(kPlan + " --tuning " + none.string() + " --out " + empty.path());
    ASSERT_EQ(e.status, 0) << e.err;
    for (const char* file : {"timeline.csv", "milestones.csv", "chart.svg"})
        EXPECT_EQ(ReadFile(fs::path(empty.path()) / file), ReadFile(fs::path(shipped.path()) / file)) << file;
    EXPECT_EQ(ReadFile(fs::path(empty.path()) / "run.txt"),
              ReadFile(fs::path(shipped.path()) / "run.txt") + "tuning " + none.string() + "\n");

    const RunResult d = RunRailmine(kPlan + " --tuning " + egg.string() + " --out " + dearer.path());
    ASSERT_EQ(d.status, 0) << d.err;
    const auto before = Milestones(shipped.path()), after = Milestones(dearer.path());
    const std::string eggAt = TimeOf(before, "egg");
    ASSERT_NE(eggAt, "never");
    EXPECT_NE(TimeOf(after, "egg"), "never");
    EXPECT_GT(std::stod(TimeOf(after, "egg")), std::stod(eggAt));
    for (const auto& [milestone, at] : before)
        if (std::stod(at) < std::stod(eggAt)) {
            EXPECT_EQ(TimeOf(after, milestone), at) << milestone;
        }
}

TEST(SimulateTuning, ABadFileOrSweepIsRefusedBeforeAnythingPlays) {
    TempDir files, out;
    const fs::path bad = Write(files, "bad.txt", "# prices\ncar.Pay[2] = 30\nprice.egg = -5\n");
    const fs::path fine = Write(files, "fine.txt", "price.egg = 600\n");
    const struct {
        std::string args;
        std::string says;
    } cases[] = {
        {kPlan + " --tuning " + bad.string(), "--tuning " + bad.string() + ":3: price.egg: -5 is out of range"},
        {kPlan + " --tuning /nonexistent/t.txt", "/nonexistent/t.txt: cannot read the tuning file"},
        {kPlan + " --tuning " + files.path(), files.path() + ": cannot read the tuning file"},
        {"--tuning " + fine.string(), "--tuning, --sweep and --compare go with --simulate SPAN"},
        {kPlan + " --sweep price.egg=600,x", "--sweep price.egg=x:2: price.egg: 'x' is not a number"},
        {kPlan + " --sweep price.eggs=1", "price.eggs: no such key"},
        {kPlan + " --sweep price.egg", "give the values after '='"},
        {kPlan + " --sweep price.egg=5,5", "--sweep price.egg=5: the value is given twice"},
        {kPlan + " --tuning " + fine.string() + " --sweep price.egg=700", "price.egg: set already on line 2"},
        {kPlan + " --compare " + fine.string() + " " + bad.string(), "--compare " + bad.string() + ":3:"},
        {kPlan + " --compare " + fine.string(), "--compare: At least 2 required"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunRailmine(c.args + " --out " + out.path());
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    }
    EXPECT_FALSE(fs::exists(fs::path(out.path()) / "run-1")) << "nothing played";
}

// A sweep's variant of the shipped value is the shipped run; a comparison of
// the shipped numbers with a dearer egg puts the egg later, by as much as the
// two runs say.
TEST(SimulateTuning, SweepsAndComparisonsPlayTheSameSeedsUnderEachFile) {
    TempDir files, shipped, sweep, compare;
    const fs::path none = Write(files, "none.txt", "");
    const fs::path egg = Write(files, "egg.txt", "price.egg = 1000\n");
    ASSERT_EQ(RunRailmine(kPlan + " --seed 1 --out " + shipped.path()).status, 0);

    const RunResult s = RunRailmine(kPlan + " --sweep price.egg=500,1000 --out " + sweep.path());
    ASSERT_EQ(s.status, 0) << s.err;
    for (const char* file : {"timeline.csv", "milestones.csv", "chart.svg"})
        EXPECT_EQ(ReadFile(fs::path(sweep.path()) / "price.egg=500" / "run-1" / file),
                  ReadFile(fs::path(shipped.path()) / file))
            << file;
    const std::string table = ReadFile(fs::path(sweep.path()) / "sweep.csv");
    const std::string eggAt = TimeOf(Milestones(shipped.path()), "egg");
    EXPECT_NE(table.find("price.egg=500,egg,1,1," + eggAt + "\n"), std::string::npos) << table;
    EXPECT_NE(s.out.find("price.egg=1000"), std::string::npos) << s.out;

    const RunResult c = RunRailmine(kPlan + " --compare " + none.string() + " " + egg.string() + " --out " +
                                    compare.path());
    ASSERT_EQ(c.status, 0) << c.err;
    const std::string later = TimeOf(Milestones(fs::path(compare.path()) / "b" / "run-1"), "egg");
    ASSERT_NE(later, "never");
    const double by = std::stod(later) - std::stod(eggAt);
    EXPECT_GT(by, 0);
    std::ostringstream row;
    row << "egg,1," << eggAt << ",1," << later << "," << by << ",";
    EXPECT_NE(ReadFile(fs::path(compare.path()) / "compare.csv").find(row.str()), std::string::npos)
        << ReadFile(fs::path(compare.path()) / "compare.csv");
}

// The ad network's settings are the file's unless the tuning sets them: ten
// minutes to load each advertisement leaves a player few to watch.
TEST(SimulateTuning, TheAdNetworksSettingsComeFromTheTuning) {
    TempDir files, shipped, slow;
    const fs::path fill = Write(files, "fill.txt", "ads.fillDelay = 600\n");
    const auto watched = [](const std::string& out) {
        const auto end = out.find(" rewarded advertisements;");
        const auto start = out.rfind("; ", end);
        return end == std::string::npos ? -1 : std::stoi(out.substr(start + 2, end - start - 2));
    };
    const RunResult a = RunRailmine(kPlan + " --ads --out " + shipped.path());
    const RunResult b = RunRailmine(kPlan + " --ads --tuning " + fill.string() + " --out " + slow.path());
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    // A first load after 600 s of a 30-minute session, then one each 600 s at most.
    EXPECT_GT(watched(a.out), 10) << a.out;
    EXPECT_GE(watched(b.out), 0) << b.out;
    EXPECT_LE(watched(b.out), 3) << b.out;
}
