// The money text: the HUD's formatter, its patterns and the saved money text.
// Input: eight bytes of a double, a mode byte, a unit-count byte, then text
// used both as a numeric pattern and as saved money.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "economy/AcNumMgr.h"
#include "economy/AcNumPattern.h"
#include "platform/services/Log.h"
#include "save/LocalSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetQuiet(true);
    if (size < 10) return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const auto mode = static_cast<AcNumCdt>(data[8] % 3);
    const int unitCount = data[9] % 40;
    const std::string_view text(reinterpret_cast<const char*>(data + 10), size - 10);
    AcNumMgr::ACNum(value, mode, unitCount);
    FormatNumber(value, text.substr(0, 64));
    TextToDouble(text);
    // Saved money reads back exactly what was written.
    if (std::isfinite(value) && TextToDouble(DoubleToText(value)) != value) std::abort();
    return 0;
}
