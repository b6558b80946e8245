/*
 * Runs SaverHost against a scripted display, without a window system, and checks the exit status,
 * the pictures shown and the lines in the statistics file. The host calls Start first and then
 * Dispatch from its loop; the test's callbacks use these calls to change outputs, send input,
 * raise signals or return a DisplayEnd. Run returns the status of that end, or 0 when the last
 * output goes or when SIGTERM, a key or a pointer move stops it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "display/Display.h"
#include "host/SaverHost.h"
#include "settings/MemoryStore.h"
#include "settings/SettingsStore.h"
#include "support/EnvGuard.h"
#include "system/SignalFd.h"
#include "system/WakeupFd.h"

namespace pellex::test {
namespace {

// A display whose every call is scripted by the test: `dispatch` runs on
// each pass of the host's loop and may add or remove outputs or end.
class ScriptedDisplay final : public Display {
public:
    // Either callback may stay empty: Start then adds no output, and Dispatch never ends the run.
    std::function<void(OutputListener&, InputSink&)> start;
    std::function<std::optional<DisplayEnd>(OutputListener&, int pass)> dispatch;

    std::optional<DisplayEnd> Start(OutputListener& outputs, InputSink& input) override
    {
        outputs_ = &outputs;
        if (start) start(outputs, input);
        return std::nullopt;
    }
    int Fd() const override { return neverReadable_.Fd(); }
    // The count goes up before the call, so the first pass is 1. Without a callback passes stays
    // 0.
    std::optional<DisplayEnd> Dispatch() override { return dispatch ? dispatch(*outputs_, ++passes) : std::nullopt; }
    void Flush() override {}
    std::uint32_t* FrameMemory(OutputKey key, int, int) override
    {
        // Counts animations, not frames: the host asks once when it starts one, so 2 means that a
        // resize or restart gave the output a second.
        ++frameRequests[key];
        return nullptr;
    }
    void Present(OutputKey key, const RasterSurface&, const std::vector<PixelRect>& changed) override
    {
        EXPECT_FALSE(changed.empty());
        ++presents[key];
    }

    int passes = 0;
    std::map<OutputKey, int> frameRequests;
    std::map<OutputKey, int> presents;

private:
    OutputListener* outputs_ = nullptr;
    // Nothing here signals it, so the host's loop is never woken by the display and has to advance
    // by its other sources.
    WakeupFd neverReadable_;
};

Settings SettingsWith(const std::string& speed)
{
    MemoryStore backend;
    for (const auto& [key, text] : {std::pair<std::string, std::string>{"Init", "Initialized"}, {"Rule", "Standard"}, {"Speed", speed},
                                    {"Number", "20"}, {"Diameter", "50"}, {"LineWidth", "5"}}) {
        backend.Set(key, text);
    }
    SettingsStore store(backend);
    return LoadSettings(store);
}

// A file that can't be opened gives an empty list, which the callers' size checks then report.
std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class SaverHostTest : public ::testing::Test {
protected:
    // Must exist before a test raises a signal: by default SIGTERM and SIGUSR1 would end the whole
    // test process.
    SignalFd signals_{SIGTERM, SIGINT, SIGHUP, SIGUSR1};
    ScriptedDisplay display_;
    std::string statsPath_ = ::testing::TempDir() + "pellex-host-stats";
    // Stays below statsPath_, because members are initialised in order and this one reads its
    // text.
    EnvGuard stats_{"PELLEXSAVER_STATS", statsPath_.c_str()};
};

TEST_F(SaverHostTest, EndsWithTheDisplaysStatusWhenItCanShowNoMore)
{
    display_.start = [](OutputListener& outputs, InputSink&) { outputs.OutputAdded(1, 64, 48); };
    display_.dispatch = [](OutputListener&, int pass) -> std::optional<DisplayEnd> {
        if (pass == 5) return DisplayEnd{3, ""};
        return std::nullopt;
    };
    SaverHost host(display_, SettingsWith("5"), &signals_, 7);
    EXPECT_EQ(host.Run(), 3);
    EXPECT_EQ(display_.passes, 5);
}

TEST_F(SaverHostTest, EveryOutputGoneEndsQuietlyAndEachAnimationKeepsItsLine)
{
    display_.start = [](OutputListener& outputs, InputSink&) {
        outputs.OutputAdded(1, 64, 48);
        outputs.OutputAdded(2, 32, 32);
    };
    // The conditions look at frames shown, since a pass need not show one. presents[1] stays at 4
    // once output 1 is gone, so its removal is repeated on later passes and the host has to accept
    // that.
    display_.dispatch = [this](OutputListener& outputs, int) -> std::optional<DisplayEnd> {
        // Output 1 goes after a few frames; output 2 changes size, runs on, then goes.
        if (display_.presents[1] == 4) outputs.OutputRemoved(1);
        // The request count limits this to one resize; presents[2] may still be 3 on the next
        // pass.
        if (display_.presents[2] == 3 && display_.frameRequests[2] == 1) outputs.OutputResized(2, 40, 30);
        if (display_.presents[2] == 8) outputs.OutputRemoved(2);
        return std::nullopt;
    };
    SaverHost host(display_, SettingsWith("5"), &signals_, 7);
    EXPECT_EQ(host.Run(), 0);
    EXPECT_EQ(display_.frameRequests[2], 2);  // the resize started a fresh animation
    const std::vector<std::string> lines = Lines(statsPath_);
    ASSERT_EQ(lines.size(), 2u);
    long long ticks = 0, frames = 0;
    double seconds = 0;
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "%lld %lld %lf", &ticks, &frames, &seconds), 3) << lines[0];
    EXPECT_EQ(frames, 4);
    // The first frame is the start-up's; the rings start black, and a tick
    // that changes no pixel hands the display nothing.
    EXPECT_GE(ticks, 3);
    ASSERT_EQ(std::sscanf(lines[1].c_str(), "%lld %lld %lf", &ticks, &frames, &seconds), 3) << lines[1];
    EXPECT_EQ(frames, 8);  // counted across the restart
    EXPECT_GT(seconds, 0.0);
}

TEST_F(SaverHostTest, SignalsRestartOrEnd)
{
    display_.start = [](OutputListener& outputs, InputSink&) { outputs.OutputAdded(1, 64, 48); };
    display_.dispatch = [this](OutputListener&, int) -> std::optional<DisplayEnd> {
        if (display_.presents[1] == 3 && display_.frameRequests[1] == 1) std::raise(SIGUSR1);
        if (display_.frameRequests[1] == 2 && display_.presents[1] == 6) std::raise(SIGTERM);
        return std::nullopt;
    };
    SaverHost host(display_, SettingsWith("5"), &signals_, 7);
    EXPECT_EQ(host.Run(), 0);
    EXPECT_EQ(display_.frameRequests[1], 2);
    // Three pictures before the restart and three after it; a seventh would mean that the host
    // went on drawing after SIGTERM.
    EXPECT_EQ(display_.presents[1], 6);
}

TEST_F(SaverHostTest, AKeyFromAnotherThreadCutsASlowTickAndItIsNeverShown)
{
    // Input comes on a thread of its own while the first tick runs; a
    // tick at the highest speed takes far longer than the wait.
    std::thread input;
    display_.start = [&input](OutputListener& outputs, InputSink& sink) {
        outputs.OutputAdded(1, 640, 480);
        input = std::thread([&sink] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            sink.KeyPressed();
        });
    };
    SaverHost host(display_, SettingsWith("32767"), &signals_, 7);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(host.Run(), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    // Stands before the ASSERT lines, which can leave the test early: destroying a std::thread
    // that was not joined ends the process.
    input.join();
    EXPECT_EQ(display_.presents[1], 1);  // the start-up's picture only
    EXPECT_LT(seconds, 5.0);
    const std::vector<std::string> lines = Lines(statsPath_);
    ASSERT_EQ(lines.size(), 1u);
    long long ticks = 0, frames = 0;
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "%lld %lld", &ticks, &frames), 2) << lines[0];
    EXPECT_LE(ticks, 1);  // the cut one, unless the key came before it began
    EXPECT_EQ(frames, 1);
}

TEST_F(SaverHostTest, AMoveInBothCoordinatesEndsAndAMoveAlongOneDoesNot)
{
    InputSink* sink = nullptr;
    display_.start = [&sink](OutputListener& outputs, InputSink& input) {
        sink = &input;
        outputs.OutputAdded(1, 64, 48);
        input.PointerMoved(10, 10);  // where the pointer was first seen
    };
    display_.dispatch = [&sink](OutputListener&, int pass) -> std::optional<DisplayEnd> {
        if (pass == 2) sink->PointerMoved(10, 99);
        // Both coordinates differ from the previous move, (10, 99), but y equals the first
        // position's 10. Only the first position counts, so the saver runs on until (11, 12).
        if (pass == 3) sink->PointerMoved(99, 10);
        if (pass == 4) sink->PointerMoved(11, 12);
        // Ends a run that missed the move, with a status that fails the test instead of looping
        // for ever.
        if (pass == 50) return DisplayEnd{9, ""};
        return std::nullopt;
    };
    SaverHost host(display_, SettingsWith("5"), &signals_, 7);
    EXPECT_EQ(host.Run(), 0);
    EXPECT_EQ(display_.passes, 4);
}

}  // namespace
}  // namespace pellex::test
