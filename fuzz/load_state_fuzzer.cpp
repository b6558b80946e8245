// Any bytes as the simulator's --load-state file: parsed and applied to a
// state, or refused with JsonError / LoadStateError and a short message;
// nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/SaverState.h"
#include "tools/sim/Json.h"
#include "tools/sim/StateLoader.h"

// A message quotes a value: at most 40 characters of 4 bytes, each byte
// escaped as \xHH at worst, around a sentence.
constexpr std::size_t kLongestMessage = 1000;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pellex;
    const std::string text(reinterpret_cast<const char*>(data), size);
    sim::JsonValue value;
    try {
        value = sim::ParseJson(text);
    } catch (const sim::JsonError& e) {
        if (std::string(e.what()).size() > kLongestMessage) std::abort();
        return 0;
    }
    SaverState state;
    try {
        sim::ApplyLoadState(value, state);
    } catch (const sim::LoadStateError& e) {
        if (std::string(e.what()).size() > kLongestMessage) std::abort();  // one short line, whatever the file names
    }
    return 0;
}
