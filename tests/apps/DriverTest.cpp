// Scripted sessions through the headless driver, as a tester writes them.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/RunRailmine.h"

namespace {
// A dump and a read each print one JSON line, in script order, so the output can be checked line
// by line.
TEST(Driver, BootsRunsAndDumps) {
    const RunResult r = RunRailmine("--script -", R"(# a first session
seed 42
boot
run 2          # seconds of game time
dump Launch "Launch/Missing"
frames 30
read Launch
)");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    // Two seconds at 60 frames a second. The 30 frames come after the dump and do not show in it.
    EXPECT_EQ(lines[0]["frame"], 120);
    EXPECT_EQ(lines[0]["time"], 2.0);
    EXPECT_EQ(lines[0]["state"], "Main");
    EXPECT_EQ(lines[0]["nodes"]["Launch"]["active"], true);
    // A dump reports a node that is not there as null and goes on, whereas read treats the same
    // thing as a script error.
    EXPECT_TRUE(lines[0]["nodes"]["Launch/Missing"].is_null());
    EXPECT_EQ(lines[0]["log"][0]["text"], " Launch Awake Begin......");
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"path":"Launch","active":true})"));
}

TEST(Driver, TheSameScriptGivesTheSameDumpsByteForByte) {
    // The script takes in random draws, a loss of focus and a jump of the clock, which are the
    // places where two separate processes could drift apart if anything read the real time or an
    // unseeded generator.
    const std::string script = "seed 9\nboot\nrun 3.5\ndump\nfocus lost\nshift-clock 120\nfocus gained\nrun 1\ndump\n";
    const RunResult first = RunRailmine("--script -", script);
    const RunResult second = RunRailmine("--script -", script);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
}

TEST(Driver, ScriptErrorsNameTheLineAndExitThree) {
    // Lengths are bounded in several ways. 1e8 s is under the limit of 315360000 s, but at 60
    // frames a second it needs about 6000000000 frames, over the 1000000000 allowed. In the clock
    // case 7258000000 + 200000 = 7258200000 passes the last allowed time, 7258118400, so the run
    // is refused although it is short enough.
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"boot\nfly away\n", "<stdin>:2: unknown command 'fly'"},
        {"run 1\n", "<stdin>:1: run needs boot first"},
        {"boot\nseed 4\n", "<stdin>:2: seed must come before boot"},
        {"boot\nframes many\n", "<stdin>:2: expected a number of frames, got 'many'"},
        {"boot\nrun -2\n", "<stdin>:2: a run lasts a finite number of seconds from 0, not -2"},
        {"boot\nrun inf\n", "<stdin>:2: a run lasts a finite number of seconds from 0, not inf"},
        {"boot\nrun 1e12\n",
         "<stdin>:2: a run lasts at most 315360000 seconds (10 years) of game time, not 1000000000000"},
        {"boot\nrun 1e8\n",
         "<stdin>:2: 100000000 seconds at 0.01666666753590107 seconds a frame is more than 1000000000 frames"},
        {"boot\nframes 2000000000\n", "<stdin>:2: a run takes 0 to 1000000000 frames, not 2000000000"},
        {"step 1e-40\n", "<stdin>:1: the step is 0.001 to 1 seconds, not 1e-40"},
        {"step nan\n", "<stdin>:1: the step is 0.001 to 1 seconds, not nan"},
        {"clock inf\n", "<stdin>:1: the device clock runs from 0 to 7258118400 (1970 to 2200), not inf"},
        {"shift-clock -1e300\n", "<stdin>:1: the device clock runs from 0 to 7258118400 (1970 to 2200), not -1e+300"},
        {"clock 7258000000\nboot\nrun 200000\n",
         "<stdin>:3: the run would take the device clock past 7258118400 (2200)"},
        {"screen 0 10\n", "<stdin>:1: the screen is 1 to 16384 pixels each way"},
        {"screen 100000 10\n", "<stdin>:1: the screen is 1 to 16384 pixels each way"},
        {"boot\nread \"Launch\n", "<stdin>:2: a quoted word is not closed"},
        {"boot\nread Nowhere/Node\n", "<stdin>:2: no node at 'Nowhere/Node'"},
        {"boot\nfocus maybe\n", "<stdin>:2: focus takes 'lost' or 'gained', got 'maybe'"},
        {"boot\nframes\n", "<stdin>:2: usage: frames N"},
        {"boot\ntap Launch\n", "<stdin>:2: 'Launch' is not on a canvas"},
        {"boot\ntap MainWindow:bg/btnNowhere\n", "<stdin>:2: no node at 'MainWindow:bg/btnNowhere'"},
        {"boot\npress 5000 3\n", "<stdin>:2: the point 5000 3 is off the screen"},
        {"boot\npress nan 3\n", "<stdin>:2: the point nan 3 is off the screen"},
        {"boot\nfield Launch Nope.x\n", "<stdin>:2: 'Nope.x' is not COMPONENT.FIELD with a known component"},
        {"set-int LEVEL 3000000000\n", "<stdin>:1: expected a 32-bit integer, got '3000000000'"},
        {"boot\nset-int LEVEL 1\n", "<stdin>:2: set-int must come before boot"},
        {"boot\nscreenshot a.png\n", "<stdin>:2: screenshot needs a window (--window)"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunRailmine("--script -", c.script);
        EXPECT_EQ(r.status, 3) << c.script;
        // Compares the whole error output, so a script must stop at its first error and print that
        // one line. Lines count from 1, and exit status 3 sets a script error apart from a usage
        // error, which is 2.
        EXPECT_EQ(r.err, std::string(c.error) + "\n") << c.script;
    }
}

TEST(Driver, SetsAndReadsSavedValuesOfEachKind) {
    // Saved values can be set and read without boot. 0.25 has an exact binary form and so prints
    // back unchanged.
    const RunResult r = RunRailmine("--script -", R"(set-int LEVEL 2
set-float Volume 0.25
set-string MONEY "65.5"
get LEVEL
get Volume
get MONEY
get Absent
)");
    ASSERT_EQ(r.status, 0) << r.err;
    // The member name tells the kind a value was saved as, so "65.5" stays a string although it
    // looks like a number. A key that was never saved prints alone, without a value.
    EXPECT_EQ(r.out, R"({"key":"LEVEL","int":2}
{"key":"Volume","float":0.25}
{"key":"MONEY","string":"65.5"}
{"key":"Absent"}
)");
}

TEST(Driver, QuitEndsTheScriptAndAMissingFileIsAUsageError) {
    // The last line would fail with status 3 if it were reached, so status 0 shows that quit stops
    // the reading.
    const RunResult quit = RunRailmine("--script -", "boot\nquit\nfly away\n");
    EXPECT_EQ(quit.status, 0) << quit.err;
    // A script that cannot be opened has no line to name, so it fails as a usage error with status
    // 2.
    const RunResult missing = RunRailmine("--script /nonexistent/script.txt");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "railmine: cannot read the script /nonexistent/script.txt\n");
}
TEST(Driver, TextThatIsNotUtf8IsReportedNotFatal) {
    // A stray byte in a key or a saved value reaches the readings and the log.
    const RunResult r = RunRailmine("--script -", "set-string MONEY \"5\xff\"\nget \"K\xfe\"\nboot\nrun 1\ndump\n");
    // The bytes FF and FE never occur in UTF-8, and nlohmann's writer throws on such text by
    // default. The run must end normally all the same.
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    // Each stray byte comes out as U+FFFD, the replacement character, whose UTF-8 bytes are EF BF
    // BD.
    EXPECT_EQ(lines[0]["key"], "K\xef\xbf\xbd");
    EXPECT_NE(lines[1]["log"].dump().find("5\xef\xbf\xbd"), std::string::npos) << r.out;
}

TEST(Driver, ALineBeyondItsLimitIsAScriptError) {
    const std::string longLine = "set-string K " + std::string(4 * 1024 * 1024, 'x') + "\n";
    const RunResult r = RunRailmine("--script -", "seed 1\n" + longLine + "boot\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "<stdin>:2: the line is longer than 4194304 bytes\n");
}
}  // namespace

namespace {
TEST(DriverAds, TheScriptDecidesWhatTheAdNetworkDoes) {
    // A level-1 car is the first milestone of the run: its entry asks for an interstitial.
    const RunResult r = RunRailmine("--script -", R"(set-string MinecarInfo_0_mineCarIndex {"target":[1]}
boot
run 1
dump
ad ready
run 1
dump
set-string x 1
)");
    // The last line of the script is refused after boot, which gives status 3. What was dumped
    // before the error must still have been printed.
    ASSERT_EQ(r.status, 3);
    const auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0]["ads"]["rewardedReady"], false) << "nothing loaded in the first second";
    EXPECT_EQ(lines[0]["ads"]["showing"], nullptr);
    // The request came before anything had loaded, so it leaves this event and no advertisement on
    // screen.
    EXPECT_EQ(lines[0]["events"][0]["id"], "ad_Total_Interstitial_Not_Load");
    // The device clock of a run starts at 1767225600 unless the script sets it, so an event from
    // the first second falls within one second of that.
    EXPECT_GT(lines[0]["events"][0]["time"], 1767225600.0) << "stamped by the run's device clock";
    EXPECT_LT(lines[0]["events"][0]["time"], 1767225601.0);
    EXPECT_EQ(lines[1]["ads"]["rewardedReady"], true);
    EXPECT_EQ(lines[1]["ads"]["interReady"], true) << "no interstitial shown yet";
    EXPECT_EQ(lines[1]["events"].size(), 0u) << "only the events since the last dump";
}

TEST(DriverAds, AnInterstitialOnScreenRunsItsCountdownAndCloses) {
    // Here the network is made ready before boot, so the first milestone finds an interstitial.
    // One second in, its countdown is on screen; five more seconds outlast it.
    const RunResult r = RunRailmine("--script -", R"(set-string MinecarInfo_0_mineCarIndex {"target":[1]}
ad ready
boot
run 1
dump "AdCard:Card/Countdown/Text"
run 5
dump
)");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0]["ads"]["showing"]["kind"], "Interstitial");
    EXPECT_EQ(lines[0]["ads"]["playing"], true);
    EXPECT_EQ(lines[0]["ads"]["interstitialCount"], 1);
    EXPECT_EQ(lines[0]["nodes"]["AdCard:Card/Countdown/Text"]["text"], "5");
    EXPECT_EQ(lines[1]["ads"]["showing"], nullptr);
    EXPECT_EQ(lines[1]["ads"]["playing"], false);
    // Closing starts the interval between interstitials again, so the next one is not ready yet.
    EXPECT_EQ(lines[1]["ads"]["interReady"], false);
}

TEST(DriverAds, FocusChangesStampTheTimeAway) {
    const RunResult r = RunRailmine("--script -", R"(boot
frames 2
focus lost
shift-clock 45
focus gained
dump
ad sometimes
)");
    ASSERT_EQ(r.status, 3);
    // The bad word is on the seventh line, after the dump, so the error and the reading can both
    // be checked from one run.
    EXPECT_EQ(r.err, "<stdin>:7: ad takes ready, unready, complete, close-early or fail, got 'sometimes'\n");
    const auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    // The clock jumps 45 s without a frame being run. The two frames before it add about 0.03 s,
    // which does not show in the stamp of whole seconds.
    EXPECT_EQ(lines[0]["offline"]["stamp"], 1767225600 + 45);
    bool logged = false;
    for (const auto& line : lines[0]["log"]) logged = logged || line["text"] == "OffTime :45";
    EXPECT_TRUE(logged) << lines[0]["log"];
}
TEST(Driver, UnreadableSavedValuesAreCopiedAsideBeforePlayWritesOverThem) {
    // Money that does not read and a car list saved as another kind: the first
    // dig and the starter car write over them, after copying them aside.
    const std::string script = "set-string MONEY abc\nset-int MinecarInfo_0_mineCarIndex 7\nboot\nrun 20\ndump\n";
    // Twenty seconds leave time for both writes, the starter car's and the first dig's.
    const RunResult r = RunRailmine("--script -", script);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    std::vector<std::string> copies;
    for (const auto& line : lines[0]["log"]) {
        const std::string text = line["text"];
        // The end of the copy's key is cut off and only the part before it compared. A text
        // without that marker would be kept whole, as find then returns npos, and would fail the
        // comparison below.
        if (text.find("before writing over it") != std::string::npos)
            copies.push_back(text.substr(0, text.find(".unreadable-")));
    }
    // The order is that of the writes: the car list is replaced before the money is.
    EXPECT_EQ(copies,
              (std::vector<std::string>{"Preferences: \"MinecarInfo_0_mineCarIndex\" held a value that did not read; "
                                        "copied it to \"MinecarInfo_0_mineCarIndex",
                                        "Preferences: \"MONEY\" held a value that did not read; copied it to \"MONEY"}))
        << r.out;
}
}  // namespace

namespace {
// A player who comes back: a cold start two hours after the last stamp, the
// double collect through an advertisement, and its events in the data directory's log.
TEST(DriverAds, AReturnOffersTheTimeAwayAndLogsItsEvents) {
    TempDir data;
    // The saved stamp lies 7200 s before the run's starting clock of 1767225600, which makes two
    // hours away. The later run of 16 s outlasts the rewarded advertisement and the short delay
    // before its reward is paid.
    const RunResult r = RunRailmine("--data-dir " + data.path() + " --script -", R"(set-string OfflineDate 1767218400
ad ready
boot
run 1
dump OfflineWindow:bg/box_bg/Text
tap OfflineWindow:bg/Btn_getx2
run 16
dump OfflineWindow:bg
)");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    const auto& offer = lines[0]["nodes"]["OfflineWindow:bg/box_bg/Text"];
    // This has to stop the test: indexing a const null with a key, as the next lines would, is an
    // error in nlohmann's library.
    ASSERT_TRUE(offer.is_object()) << "the window opens at the start";
    EXPECT_EQ(offer["active"], true);
    EXPECT_NE(offer["text"], "0");
    // The old stamp has been replaced by the present time, so the same two hours are not offered
    // again.
    EXPECT_EQ(lines[0]["offline"]["stamp"], 1767225600);
    EXPECT_EQ(lines[1]["nodes"]["OfflineWindow:bg"]["active"], false) << "collected and closed";
    EXPECT_GT(lines[1]["money"], lines[0]["money"]);

    // Read once the process has ended, so the log is complete. It holds one JSON object a line.
    std::ifstream log(data.path() + "/events.jsonl");
    std::vector<std::string> ids;
    for (std::string line; std::getline(log, line);) ids.push_back(nlohmann::json::parse(line)["id"]);
    EXPECT_EQ(ids,
              (std::vector<std::string>{"Ad_Offline_BtnDisplay", "ad_Offline_Reward_BtnClick",
                                        "ad_Offline_Reward_Showed", "ad_Reward_Count_1", "ad_Offline_Reward_Done"}));
}

// The sound switch on the main screen: a tap silences every sound, the next
// session starts silent, and a second tap brings sound back.
TEST(Driver, TheSoundSwitchMutesEverySoundAndASecondSessionKeepsIt) {
    // Both sessions use this folder, which is how the second one finds the money and the switch
    // that the first one saved.
    TempDir data;
    // Played with sound on and with sound off, so the same actions can be compared by the number
    // of sounds they start.
    const std::string play = "run 1\nbuy MineCar\nrun 3\ndump\n";  // a click, a purchase, digs
    const RunResult first =
        RunRailmine("--data-dir " + data.path() + " --script -",
                    "set-string MONEY 500\nset-int TutorialID 4\nad unready\nboot\n" + play +
                        "tap MainWindow:bg/Btn_sound\nframes 2\ndump\n" + play + "get SoundOn\nquit\n");
    ASSERT_EQ(first.status, 0) << first.err;
    const auto a = JsonLines(first.out);
    ASSERT_EQ(a.size(), 4u) << first.out;
    EXPECT_EQ(a[0]["sound"]["on"], true);
    // The number of plays is a running total for the session, so later readings are compared with
    // this one, not with zero.
    const int before = a[0]["sound"]["plays"];
    EXPECT_GE(before, 2) << "the click and the purchase at least";
    EXPECT_EQ(a[1]["sound"]["on"], false);
    EXPECT_EQ(a[1]["sound"]["plays"], before + 1) << "the tap's own click, then nothing";
    // An unchanged total after the same actions that added sounds before shows that the switch
    // holds for all of them.
    EXPECT_EQ(a[2]["sound"]["plays"], before + 1) << "a purchase and digs, all silent";
    EXPECT_EQ(a[3], nlohmann::json::parse(R"({"key":"SoundOn","int":0})")) << "saved at once";

    // Sets no saved values itself; only the network is kept without advertisements, so that none
    // covers the screen during play.
    const RunResult second =
        RunRailmine("--data-dir " + data.path() + " --script -",
                    "ad unready\nboot\n" + play + "tap MainWindow:bg/Btn_sound\nframes 2\n" + play + "quit\n");
    ASSERT_EQ(second.status, 0) << second.err;
    const auto b = JsonLines(second.out);
    ASSERT_EQ(b.size(), 2u) << second.out;
    EXPECT_EQ(b[0]["sound"]["on"], false) << "the restart keeps it off";
    // A new process counts from zero, so this covers everything from boot up to the first dump.
    EXPECT_EQ(b[0]["sound"]["plays"], 0);
    EXPECT_EQ(b[1]["sound"]["on"], true);
    EXPECT_GE(b[1]["sound"]["plays"], 3) << "back on: the tap's click heard once sound returns, and the rest";
}
}  // namespace
