/*
 * Plays one run of the game by bot, without showing it, and writes what happened as tables and
 * charts. The save and the tuning are put in place before the driver boots the game; then sessions
 * of play alternate with time away until the asked length is reached. Along the way the state of
 * the game's managers is sampled into rows, and the record of rows notes when each milestone is
 * first seen. The files and the printed table are made from that record at the end.
 */
#include "Simulator.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Driver.h"
#include "SavedGame.h"
#include "SimulateChart.h"
#include "ads/AdManager.h"
#include "economy/ContentInfo.h"
#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "game/FastEconomy.h"
#include "minecars/MinecarInfo.h"
#include "minecars/MinecarItemInfo.h"
#include "minecars/MinecarMgr.h"
#include "platform/Engine.h"
#include "platform/ads/AdNetwork.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/scene/Visuals.h"
#include "platform/services/Random.h"
#include "platform/services/Time.h"
#include "save/LocalSave.h"

namespace fs = std::filesystem;

namespace {
constexpr double kRowEvery = 60;  // seconds of play between two timeline rows
constexpr long kFramesPerDecision = 60;
// Taken out of the decision's 60 frames, so a second with a tap runs 58 more.
constexpr long kTapFrames = 2;  // a press frame and a release frame

// One sample of the game. `at` counts play and time away, `played` only play, so their difference
// is the time away so far. `cars` is indexed by car level, with the VIP car in the last place.
struct Row {
    double at, played, money, income;
    int levels[kBottomCdtCount];
    int cars[MinecarItemInfo::kVipLevel + 1];
    int dragon, map;
    std::array<double, kMoneySourceCount> earned;  // the gains so far by source (CurrencyMgr::Earned)
};

struct Milestone {
    std::string name;
    double at, played, money;
};

// Takes the time from the caller, as the game's clock leaves out the time away. The braces fill
// Row in the order of its fields, so a field added there needs its place here.
Row Observe(double at) {
    Row row{at,
            Time::unscaledTime(),
            CurrencyMgr::Instance().Money(),
            MinecarMgr::Instance().IncomePerSecond(),
            {},
            {},
            0,
            CurrencyMgr::Instance().Level(),
            CurrencyMgr::Instance().Earned()};
    for (int k = 0; k < kBottomCdtCount; ++k)
        row.levels[k] = InfoMainMgr::Instance().Track(static_cast<BottomCdt>(k))->Level();
    // Without car data the counts stay at zero.
    if (MinecarInfo* cars = MinecarMgr::Instance().minecarInfo.get()) {
        for (int level : cars->mineCars)
            if (level >= 0 && level <= MinecarInfo::kTopLevel) ++row.cars[level];
        // The VIP car is lent, never owned: it counts while it runs a lap or waits for the next.
        auto& vip = row.cars[MinecarItemInfo::kVipLevel];
        // Sets the count instead of adding to it, so the VIP slot holds just the queued cars plus,
        // from the next loop, those on the track.
        vip = static_cast<int>(std::count(cars->createCarQueue.begin(), cars->createCarQueue.end(),
                                          MinecarItemInfo::kVipLevel));
        for (const MinecarItemInfo* car : cars->ItemInfos()) vip += car->Index == MinecarItemInfo::kVipLevel;
    }
    if (const DragonsInfo* dragon = InfoMainMgr::Instance().dragonsInfo.get()) row.dragon = dragon->Level();
    return row;
}

// Every milestone a row has reached, by name, in the order they are checked.
std::vector<std::string> Reached(const Row& row) {
    std::vector<std::string> names;
    if (row.levels[static_cast<int>(BottomCdt::MergeCar)] >= 1) names.push_back("first merge");
    // Numbering starts at 2: a track level of 2 gives "excavator 2" and "excavator 3".
    for (int k = 1; k <= row.levels[static_cast<int>(BottomCdt::AddRoute)]; ++k)
        names.push_back(fmt::format("excavator {}", k + 1));
    for (int k = 1; k <= row.levels[static_cast<int>(BottomCdt::Railway)]; ++k)
        names.push_back(fmt::format("railway {}", k));
    // A level counts as reached when a car of that level or higher is there. A row whose only car
    // is of level 5 gives levels 1 to 5, so a level merged away between two rows is not missed.
    // The VIP car does not count.
    for (int level = 1; level < MinecarItemInfo::kVipLevel; ++level)
        for (int l = level; l < MinecarItemInfo::kVipLevel; ++l)
            if (row.cars[l] > 0) {
                names.push_back(fmt::format("car level {}", level));
                break;
            }
    const struct {
        int level;
        const char* name;
    } dragon[] = {{1, "egg"}, {10, "small dragon"}, {25, "middle dragon"}, {50, "big dragon"}};
    // The thresholds add up: a dragon of level 25 gives the egg, the small and the middle dragon.
    for (const auto& d : dragon)
        if (row.dragon >= d.level) names.push_back(d.name);
    for (int map = 1; map <= row.map; ++map) names.push_back(fmt::format("map {}", map));
    return names;
}

// Keeps the rows in the order they are added and, for each milestone name, the first row that
// showed it. A milestone's time is therefore that of the sample, which can be later than the event
// itself, and it stays even if a later row no longer shows it.
class Record {
public:
    void Add(const Row& row) {
        m_rows.push_back(row);
        for (const std::string& name : Reached(row))
            if (std::none_of(m_milestones.begin(), m_milestones.end(),
                             [&](const Milestone& m) { return m.name == name; }))
                m_milestones.push_back({name, row.at, row.played, row.money});
    }
    const std::vector<Row>& rows() const { return m_rows; }
    const std::vector<Milestone>& milestones() const { return m_milestones; }

private:
    std::vector<Row> m_rows;
    std::vector<Milestone> m_milestones;
};

// Levels and cars are written by index, so the four track names in the header must stand in the
// order of BottomCdt.
void WriteTimeline(const Record& record, std::ostream& out) {
    out << "time_s,played_s,money,income_per_s,MineCar,MergeCar,AddRoute,Railway";
    for (int level = 0; level <= MinecarItemInfo::kVipLevel; ++level) out << ",cars_" << level;
    out << ",dragon,map\n";
    for (const Row& r : record.rows()) {
        out << fmt::format("{:.0f},{:.0f},{},{}", r.at, r.played, DoubleToText(r.money), DoubleToText(r.income));
        for (int level : r.levels) out << ',' << level;
        for (int count : r.cars) out << ',' << count;
        out << ',' << r.dragon << ',' << r.map << '\n';
    }
}

// The amounts are running totals; what a source gave between two rows is the difference of the
// two.
void WriteIncome(const Record& record, std::ostream& out) {
    out << "time_s,played_s";
    for (int k = 0; k < kMoneySourceCount; ++k) out << ',' << MoneySourceName(static_cast<MoneySource>(k));
    out << '\n';
    for (const Row& r : record.rows()) {
        out << fmt::format("{:.0f},{:.0f}", r.at, r.played);
        for (double money : r.earned) out << ',' << DoubleToText(money);
        out << '\n';
    }
}

void WriteMilestones(const Record& record, std::ostream& out) {
    out << "milestone,time_s,played_s,money\n";
    for (const Milestone& m : record.milestones())
        out << fmt::format("{},{:.0f},{:.0f},{}\n", m.name, m.at, m.played, DoubleToText(m.money));
}

// Closes before testing the stream, so that a failure while the last buffered text is written out,
// as on a full disk, is reported too.
bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) std::fprintf(stderr, "railmine: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

// A copy of the save in memory, so that the run never changes it. The save is
// read without being opened for writing: a damaged or foreign one is refused,
// not set aside, and not even its journal is touched.
bool LoadSave(const std::string& folder) {
    // With no folder the store stays empty and the run starts without a save. The store is
    // installed only once the save has been read, so a refused save leaves the installed one in
    // place.
    auto copy = std::make_unique<MemoryPreferenceStore>();
    if (!folder.empty()) {
        std::string error;
        const std::unique_ptr<PreferenceStore> save = SavedGame::ReadCopy(folder, error);
        if (!save) {
            std::fprintf(stderr, "railmine: cannot start from the saved game in %s: %s\n", folder.c_str(),
                         error.c_str());
            return false;
        }
        copy->SetAll(*save);
    }
    PreferenceStore::Install(std::move(copy));
    return true;
}
// The tuned ad network settings over those of "Config/AdNetwork".
void TuneAdSettings(AdNetworkSettings& settings) {
    // Only settings present in the tuning are replaced, and a tuned 0 counts as present.
    const Tuning& t = CurrentTuning();
    if (t.adFillDelay) settings.fillDelay = *t.adFillDelay;
    if (t.adRewardedSeconds) settings.rewardedSeconds = *t.adRewardedSeconds;
    if (t.adInterstitialSeconds) settings.interstitialSeconds = *t.adInterstitialSeconds;
    if (t.adInterstitialInterval) settings.interstitialInterval = *t.adInterstitialInterval;
}

// The run's numbers for as long as it plays; the shipped ones again after it.
class TunedRun {
public:
    // The tuning is set before the tuner is registered, since TuneAdSettings reads the current
    // tuning whenever it is called.
    explicit TunedRun(const std::optional<Tuning>& tuning) {
        if (!tuning) return;
        SetTuning(*tuning);
        AdNetwork::SetSettingsTuner(&TuneAdSettings);
    }
    ~TunedRun() {
        SetTuning(Tuning());
        AdNetwork::SetSettingsTuner(nullptr);
    }
    // A copy's destructor would bring back the shipped numbers while the run is still playing.
    TunedRun(const TunedRun&) = delete;
    TunedRun& operator=(const TunedRun&) = delete;
};
}  // namespace

bool ReadTuningFile(const std::string& path, SimulateOptions& options, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // A folder can open as a stream on some systems, so it is refused by name. An empty file
    // passes and goes to ReadTuning as empty text.
    if (!in || fs::is_directory(path)) {
        error = path + ": cannot read the tuning file";
        return false;
    }
    options.tuning = ReadTuning(text.str(), path, error);
    if (!options.tuning) return false;
    // Made absolute, so the path noted in run.txt does not depend on the folder the tool was
    // started in.
    options.tuningFile = fs::absolute(path).string();
    return true;
}

// Rounds before splitting, so 3599.6 gives "1h 00m 00s" and not 60 seconds. From a day on the
// seconds are dropped: 90061 gives "1d 01h 01m".
std::string Duration(double seconds) {
    const long s = std::lround(seconds);
    if (s >= 86400) return fmt::format("{}d {:02}h {:02}m", s / 86400, s % 86400 / 3600, s % 3600 / 60);
    return fmt::format("{}h {:02}m {:02}s", s / 3600, s % 3600 / 60, s % 60);
}

std::string PlanTitle(const SimulateOptions& options) {
    return fmt::format("{} {} ads, {}", EnumName(options.plan.strategy), options.plan.watchAds ? "with" : "without",
                       Duration(options.seconds));
}

// Returns 0 when done, 1 when the folder or a file cannot be written, and 2 when the save cannot
// be read.
int RunSimulation(const SimulateOptions& options) {
    if (!LoadSave(options.from)) return 2;
    std::error_code ec;
    fs::create_directories(options.outDir, ec);
    // Emscripten's file systems answer the making of a folder that is already
    // there (as "out/" is, once "out" is made) with ENOENT or EINVAL, not EEXIST.
    if (ec && fs::is_directory(options.outDir)) ec.clear();
    if (ec) {
        std::fprintf(stderr, "railmine: cannot create %s (%s)\n", options.outDir.c_str(), ec.message().c_str());
        return 1;
    }
    Visuals::set_shown(false);
    // Lives until the function returns, by whichever way, and must come before Boot so that the
    // game starts with the tuned numbers.
    const TunedRun tuned(options.tuning);
    std::ostringstream driverOutput;
    Driver driver(driverOutput);
    FastEconomy fast;
    fast.set_culling(options.culling);
    if (options.fast) driver.set_idleFrames(&fast);
    Bot bot(options.plan);
    // The game's one random source (the fly reward's offers and places) is all
    // that varies from run to run; the bot decides without chance.
    if (options.seed) driver.Seed(*options.seed);
    driver.Boot();
    driver.RunFrames(1);

    Record record;
    double away = 0;  // seconds spent away so far
    auto now = [&] { return Time::unscaledTime() + away; };
    // Taken before any decision, so milestones the save already holds are listed at the start of
    // the run.
    record.Add(Observe(now()));
    // The count may not start at zero, so the summary prints the difference.
    const int adsBefore = AdManager::Instance()->RewardAdCount();
    long taps = 0;
    double nextRow = kRowEvery;
    while (now() < options.seconds) {
        // The last session is cut short at the run's end.
        const double sessionEnd = std::min(now() + kSessionSeconds, options.seconds);
        // The bot decides once a second of play; its tap takes two of that second's frames.
        for (long left; (left = std::lround((sessionEnd - now()) / Engine::kFixedStep)) > 0;) {
            const long tapped = bot.Act(driver).empty() ? 0 : kTapFrames;
            taps += tapped > 0;
            // The frames left are worked out anew from the clock on each pass, so rounding does
            // not add up. With one frame left and a tap made, this is 1 - 2 = -1 and no more
            // frames run.
            const long rest = std::min(kFramesPerDecision, left) - tapped;
            if (rest > 0) driver.RunFrames(rest);
            // Rows follow the time played, not the time away, and are checked once a decision.
            if (Time::unscaledTime() >= nextRow) {
                record.Add(Observe(now()));
                nextRow += kRowEvery;
            }
        }
        if (now() >= options.seconds) break;
        const double gone = std::min(kAwaySeconds, options.seconds - now());
        // The clock moves while the game is out of focus, as when a player leaves and returns. The
        // frame after the return lets the game act on it before the row is taken; `away` must grow
        // by the same amount, or now() would miss the gap.
        driver.SetFocus(false);
        driver.ShiftClock(gone);
        away += gone;
        driver.SetFocus(true);
        driver.RunFrames(1);
        record.Add(Observe(now()));
        driverOutput.str({});  // what the driver printed is not read
    }
    // Brings the record up to the run's end, whatever the last sample was.
    record.Add(Observe(now()));

    const std::string title = "railmine --simulate: " + PlanTitle(options);
    std::ostringstream timeline, milestones, chart, sources;
    WriteTimeline(record, timeline);
    WriteIncome(record, sources);
    WriteMilestones(record, milestones);
    std::vector<double> times;
    ChartSeries money{"money", "#e09a1a", {}, {}, {}}, income{"income per second", "#3d8bff", {}, {}, {}};
    for (const Row& r : record.rows()) {
        times.push_back(r.at);
        money.line.push_back(r.money);
        income.line.push_back(r.income);
    }
    WriteChart(title, times, {money, income}, chart);
    // The same against the time played, with a mark at each return from time away.
    std::vector<double> played;
    ChartAxis playAxis{"time played", {}, "a return from time away"};
    for (size_t k = 0; k < record.rows().size(); ++k) {
        const Row& r = record.rows()[k];
        played.push_back(r.played);
        // The time away grows only across a return. From 1800 s at 1800 s played to 30600 s at
        // 1800 s played it rises from 0 to 28800, so a mark goes at 1800.
        if (k > 0 && r.at - r.played > record.rows()[k - 1].at - record.rows()[k - 1].played)
            playAxis.marks.push_back(r.played);
    }
    std::ostringstream playedChart;
    WriteChart(title, played, {money, income}, playedChart, playAxis);
    // A run given no seed notes the generator's start seed.
    std::string run = fmt::format("plan {}\nseed {}\n", PlanTitle(options), options.seed.value_or(Random::kStartSeed));
    if (!options.tuningFile.empty()) run += fmt::format("tuning {}\n", options.tuningFile);
    const fs::path dir(options.outDir);
    // Stops at the first file that fails: the later ones are not tried, and neither the table nor
    // the summary is printed.
    if (!WriteFile(dir / "timeline.csv", timeline.str()) || !WriteFile(dir / "milestones.csv", milestones.str()) ||
        !WriteFile(dir / "chart.svg", chart.str()) || !WriteFile(dir / "run.txt", run) ||
        !WriteFile(dir / "income.csv", sources.str()) || !WriteFile(dir / "played.svg", playedChart.str()))
        return 1;

    // A problem the bot met is printed but does not change the status.
    if (!bot.problem().empty()) std::printf("railmine: %s\n", bot.problem().c_str());
    std::printf("%s; %ld taps; %d rewarded advertisements; %s of play\n", title.c_str(), taps,
                AdManager::Instance()->RewardAdCount() - adsBefore, Duration(Time::unscaledTime()).c_str());
    std::printf("%-16s %14s %14s  %s\n", "milestone", "time", "played", "money");
    for (const Milestone& m : record.milestones())
        std::printf("%-16s %14s %14s  %s\n", m.name.c_str(), Duration(m.at).c_str(), Duration(m.played).c_str(),
                    DoubleToText(m.money).c_str());
    // There is at least one row, since one is added before the loop and one after it.
    const Row& last = record.rows().back();
    std::printf("end: money %s, income %s/s, map %d; files in %s\n", DoubleToText(last.money).c_str(),
                DoubleToText(last.income).c_str(), last.map, options.outDir.c_str());
    return 0;
}
