// The scene-template loader and builder on any file content, with the engine's
// components and the shipped templates to place.

#include <cstdint>
#include <string_view>

#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (RegisterEngineComponents(), true);
    (void)registered;
    Log::SetQuiet(true);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto parsed = SceneTemplate::Parse(text, "fuzz.json")) parsed->Instantiate();
    Engine::Reset();
    return 0;
}
