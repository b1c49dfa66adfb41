// The driver's commands on the real game: any script runs to its end or
// stops at a script error, never a crash. Runs are kept short (a few frames
// each, a bounded number of lines), so that an input is quick.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "Driver.h"
#include "ScriptLexer.h"
#include "core/Singleton.h"
#include "game/GameSettings.h"
#include "platform/Engine.h"
#include "platform/ads/AdNetwork.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/Log.h"

namespace {
// The commands that step frames, and the most of their first number kept.
bool Short(const Driver::Words& words) {
    static const std::set<std::string> stepping = {"frames", "run", "paced", "stall"};
    if (words.size() < 2 || !stepping.count(words[0])) return true;
    const double value = std::strtod(words[1].c_str(), nullptr);
    return std::isfinite(value) && value <= (words[0] == "frames" ? 6 : 0.1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetQuiet(true);
    Engine::Reset();
    ISingleton::DestroyAll();
    AdNetwork::Reset();
    SceneTemplate::ClearCache();
    InstallGameSettings();
    PreferenceStore::Install(std::make_unique<MemoryPreferenceStore>());

    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    {
        Driver driver(out);
        std::string line, error;
        for (int n = 0; n < 64 && ReadScriptLine(script, line, 4096) != ScriptRead::End; ++n) {
            const auto words = SplitScriptLine(line, error);
            if (!words || words->empty() || !Short(*words)) continue;
            try {
                driver.Execute(*words);
            } catch (const std::runtime_error&) {
                // A script error: the run would stop here with its reason.
            }
            if ((*words)[0] == "quit") break;
        }
    }
    PreferenceStore::Install(nullptr);
    return 0;
}
