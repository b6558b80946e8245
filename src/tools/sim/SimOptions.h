#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pellex::sim {

// A command line that cannot run: unknown option, missing or malformed value.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SimOptions {
    std::optional<std::string> storeFile;
    std::vector<std::pair<std::string, std::string>> sets;  // in the order given
    int screenW = 1024;
    int screenH = 768;
    std::optional<std::uint32_t> seed;
    std::int64_t ticks = 0;
    std::int64_t periodicEvery = 0;
    std::optional<std::string> loadStateFile;
    std::optional<std::string> traceFile;  // "-" is standard output
    bool ops = false;
    std::optional<std::string> pngFile;
    std::optional<std::string> animationFile;
    std::int64_t frameEvery = 2;  // ticks between the animation's frames
    bool help = false;
};

// Largest screen the simulator draws, in pixels (a 256 MiB buffer).
constexpr std::int64_t kMaxScreenPixels = 64LL * 1024 * 1024;

// --help stops the reading: what follows it is not checked.
SimOptions ParseSimOptions(const std::vector<std::string>& args);

// What --help prints.
extern const char* const kSimUsage;

}  // namespace pellex::sim
