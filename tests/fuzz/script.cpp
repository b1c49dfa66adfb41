// The driver's script reader: lines of bounded length split into words.

#include <cstdint>
#include <sstream>
#include <string>

#include "ScriptLexer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::string line, error;
    // A small bound, so that the fuzzer meets over-long lines too.
    while (ReadScriptLine(script, line, 256) != ScriptRead::End) SplitScriptLine(line, error);
    return 0;
}
