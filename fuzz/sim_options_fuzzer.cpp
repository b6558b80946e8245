// Any command line for the simulator (arguments split at NUL bytes): options
// or a UsageError, whose one-line message stays short.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/sim/SimOptions.h"

// A message quotes a value: at most 40 characters of 4 bytes, each byte
// escaped as \xHH at worst, around a sentence.
constexpr std::size_t kLongestMessage = 1000;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pellex::sim;
    std::vector<std::string> args(1);
    for (std::size_t k = 0; k < size; ++k) {
        if (data[k] == '\0') args.emplace_back();
        else args.back() += static_cast<char>(data[k]);
    }
    try {
        const SimOptions o = ParseSimOptions(args);
        if (o.screenW < 1 || o.screenH < 1 ||
            static_cast<std::int64_t>(o.screenW) * o.screenH > kMaxScreenPixels || o.ticks < 0 ||
            o.periodicEvery < 0) {
            std::abort();
        }
    } catch (const UsageError& e) {
        if (std::string(e.what()).size() > kLongestMessage) std::abort();
    }
    return 0;
}
