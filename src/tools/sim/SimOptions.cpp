/*
 * Turns the command-line words into a SimOptions, walking them once from left to right and
 * throwing UsageError at the first one that does not fit. The options that take a value pull it
 * from the following word through a shared index, and numeric text goes through one strict range
 * check before it is narrowed. Nothing is opened or read here, so a wrong file name shows up only
 * when the run uses it. A repeated option replaces its earlier value, except for --set, whose
 * pairs pile up in order.
 */
#include "tools/sim/SimOptions.h"

#include <charconv>

#include "settings/Conversions.h"

namespace pellex::sim {

namespace {

[[noreturn]] void Bad(const std::string& option, const std::string& what)
{
    throw UsageError(option + ": " + what);
}

// The whole text must be consumed, and from_chars takes no leading space or plus sign, so "12x", "
// 5", "+5" and "1e3" are all refused. A number too big for 64 bits comes back as an error code and
// gets the same message as one outside lo..hi.
std::int64_t WholeNumber(const std::string& option, const std::string& text, std::int64_t lo, std::int64_t hi)
{
    std::int64_t value = 0;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, value);
    if (text.empty() || end != last || ec != std::errc{} || value < lo || value > hi) {
        Bad(option, "expects a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
                        QuotedForMessage(text));
    }
    return value;
}

void ParseScreen(const std::string& text, SimOptions& o)
{
    // Only the first x splits the text: "800x600x2" leaves "600x2" for the height, which
    // WholeNumber refuses.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) Bad("--screen", "expects WIDTHxHEIGHT, e.g. 1920x1080, got " + QuotedForMessage(text));
    // The limit of 32767 on a side lets both sizes fit the 16-bit ScreenW and ScreenH of the saver
    // state.
    o.screenW = static_cast<int>(WholeNumber("--screen", text.substr(0, x), 1, 32767));
    o.screenH = static_cast<int>(WholeNumber("--screen", text.substr(x + 1), 1, 32767));
    // Both sides can be in range and the area still too large: 32767x2048 is 67106816 pixels and
    // passes the limit of 67108864, 32767x2049 is 67139583 and does not.
    if (static_cast<std::int64_t>(o.screenW) * o.screenH > kMaxScreenPixels) {
        Bad("--screen", QuotedForMessage(text) + " is larger than " + std::to_string(kMaxScreenPixels) + " pixels");
    }
}

}  // namespace

// The defaults and ranges in this text are typed by hand, so a change to SimOptions, to the limits
// in the parser or to the exit codes in main has to be made here too.
const char* const kSimUsage =
    "Usage: pellexsaver-sim [options]\n"
    "Runs the saver's animation without a display, deterministically from a seed.\n"
    "\n"
    "  --store FILE          read the settings from FILE, an INI file in the saver's format (never written)\n"
    "  --set KEY=VALUE       put VALUE under KEY in the settings, after --store; repeatable\n"
    "  --screen WxH          screen size in pixels (default 1024x768)\n"
    "  --seed N              seed of the random generator, 0..4294967295 (default: from the clock)\n"
    "  --ticks N             number of frame ticks to run, 64 to a second (default 0)\n"
    "  --periodic-every K    run the periodic change after every K-th tick; 0 never (default 0)\n"
    "  --load-state FILE     after the start-up, set the state fields named in FILE, a JSON object\n"
    "  --trace FILE          write the state after the start-up and after every tick, JSON Lines;\n"
    "                        - is standard output\n"
    "  --ops                 add each tick's drawing operations to the trace\n"
    "  --png FILE            write the picture after the last tick as PNG\n"
    "  --animation FILE      write the run as an animated WebP (lossless, looping)\n"
    "  --frame-every K       one animation frame every K ticks (default 2)\n"
    "  --help                print this help and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when a setting does not convert to a number,\n"
    "2 for a usage error or an output that cannot be written.\n";

SimOptions ParseSimOptions(const std::vector<std::string>& args)
{
    SimOptions o;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& option = args[k];
        // Moves k onto the value, so the loop's own step then goes past it. The next word is taken
        // whatever it looks like: in "--ticks --ops" the value is "--ops", which then fails as a
        // number. The name in option stays right because it was bound before k moved.
        const auto value = [&]() -> const std::string& {
            if (k + 1 >= args.size()) Bad(option, "needs a value");
            return args[++k];
        };
        const auto fileName = [&]() -> const std::string& {
            const std::string& name = value();
            if (name.empty()) Bad(option, "needs a file name");
            return name;
        };
        if (option == "--store") {
            o.storeFile = value();
        } else if (option == "--set") {
            const std::string& kv = value();
            const std::size_t eq = kv.find('=');
            // The first equals sign ends the key, so "a=b=c" stores "b=c" under "a" and "a="
            // stores an empty text, while "=b" has no key and is refused.
            if (eq == std::string::npos || eq == 0) Bad("--set", "expects KEY=VALUE, got " + QuotedForMessage(kv));
            o.sets.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else if (option == "--screen") {
            ParseScreen(value(), o);
        } else if (option == "--seed") {
            o.seed = static_cast<std::uint32_t>(WholeNumber("--seed", value(), 0, 4294967295LL));
        } else if (option == "--ticks") {
            o.ticks = WholeNumber("--ticks", value(), 0, INT64_MAX);
        } else if (option == "--periodic-every") {
            o.periodicEvery = WholeNumber("--periodic-every", value(), 0, INT64_MAX);
        } else if (option == "--load-state") {
            o.loadStateFile = value();
        } else if (option == "--trace") {
            o.traceFile = fileName();
        } else if (option == "--ops") {
            o.ops = true;
        } else if (option == "--png") {
            o.pngFile = fileName();
        } else if (option == "--animation") {
            o.animationFile = fileName();
        } else if (option == "--frame-every") {
            // The lower limit is 1 because the run divides by this number.
            o.frameEvery = WholeNumber("--frame-every", value(), 1, INT64_MAX);
        } else if (option == "--help") {
            o.help = true;
            // Mistakes in front of --help are still reported, since they throw before the loop
            // gets here.
            return o;
        } else {
            throw UsageError(QuotedForMessage(option) + ": unknown option");
        }
    }
    return o;
}

}  // namespace pellex::sim
