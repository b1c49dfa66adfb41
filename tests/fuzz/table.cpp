// The reference-table parser and its cell readers, on any text.

#include <cstdint>
#include <string_view>

#include "platform/services/Log.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetQuiet(true);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Each cell goes through all five readers below, whatever its column is meant to hold, because
    // the text can put anything anywhere. The results are dropped: a run fails by crashing,
    // throwing or a sanitizer report.
    for (const auto& [key, row] : D2TableMgr::LoadTableByText("fuzz", text, 1, 2)) {
        for (const auto& [field, cell] : row) {
            RefBase::ParseValue<int>(cell);
            RefBase::ParseValue<int64_t>(cell);
            RefBase::ParseValue<float>(cell);
            RefBase::ParseValue<bool>(cell);
            LenientInt(cell);
        }
    }
    return 0;
}
