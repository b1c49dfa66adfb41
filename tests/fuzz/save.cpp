// The save's decoders (lists, maps, money, time stamps) on any stored text,
// and the copy a write makes of a value that did not read.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/persist/PreferenceStore.h"
#include "platform/services/Log.h"
#include "save/LocalSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetQuiet(true);
    PreferenceStore::Install(std::make_unique<MemoryPreferenceStore>());
    const std::string text(reinterpret_cast<const char*>(data), size);
    PreferenceStore::Current().SetString("k", text);
    LocalSave::ReadList<int>("k");
    LocalSave::ReadList<float>("k");
    LocalSave::ReadList<std::string>("k");
    LocalSave::ReadDic<int, int>("k");
    LocalSave::ReadDic<std::string, double>("k");
    LocalSave::GetDouble("k", 0);
    LocalSave::GetInt64("k", 0);
    LocalSave::SetList<int>("k", {1});
    return 0;
}
