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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pellex;
    const std::string text(reinterpret_cast<const char*>(data), size);
    sim::JsonValue value;
    try {
        value = sim::ParseJson(text);
    } catch (const sim::JsonError& e) {
        if (std::string(e.what()).size() > 300) std::abort();
        return 0;
    }
    SaverState state;
    try {
        sim::ApplyLoadState(value, state);
    } catch (const sim::LoadStateError& e) {
        if (std::string(e.what()).size() > 300) std::abort();  // one short line, whatever the file names
    }
    return 0;
}
