#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "display/Display.h"
#include "host/AnimatedOutput.h"
#include "host/MouseRule.h"
#include "host/SeedSequence.h"
#include "settings/Settings.h"
#include "system/PeriodicTimerFd.h"
#include "system/SignalFd.h"
#include "system/WakeupFd.h"

namespace pellex {

// Runs the saver on one display until something ends it: one animation per
// output, all stepped by one clock in one poll loop over the display, the
// clock, the signals and a wake-up from input threads.
//
// Ends with status 0 on a key, on a mouse move that leaves the first
// position in both coordinates, on SIGTERM, SIGINT or SIGHUP, and when every
// output has gone; with the display's status and line when it can show no
// more. SIGUSR1 starts every animation afresh with the same settings. A key
// or a decisive move seen while a tick runs cuts that tick short, and the
// cut tick is never shown.
class SaverHost final : public OutputListener, public InputSink {
public:
    // `signalFd` watches SIGTERM, SIGINT, SIGHUP and SIGUSR1; null (a
    // preview inside another program) leaves signals to that program.
    // `clockSeed` seeds the first output's animation.
    SaverHost(Display& display, const Settings& settings, SignalFd* signalFd, std::uint32_t clockSeed);
    SaverHost(const SaverHost&) = delete;
    SaverHost& operator=(const SaverHost&) = delete;

    // The exit status. PELLEXSAVER_STATS gets the counts at the end.
    int Run();

    // InputSink, from any thread.
    void KeyPressed() override;
    void PointerMoved(double x, double y) override;

    // OutputListener.
    void OutputAdded(OutputKey key, int width, int height) override;
    void OutputResized(OutputKey key, int width, int height) override;
    void OutputRemoved(OutputKey key) override;
    void OutputExposed(OutputKey key, const PixelRect& rect) override;

private:
    struct Entry {
        OutputKey key;
        std::unique_ptr<AnimatedOutput> output;  // null once the output has gone
        AnimationCounts counts;                   // its last counts once gone
    };

    AnimatedOutput* Find(OutputKey key);
    bool EveryOutputGone() const;
    bool AnyStepDue() const;
    // One due step of every animation that has one, each presented. False
    // when a tick was cut short: the saver ends.
    bool RunDueSteps();
    void RestartAll();
    void RequestEnd();
    int Report(const DisplayEnd& end) const;
    int Finish(int status);

    Display& display_;
    const Settings& settings_;
    SignalFd* signals_;
    SeedSequence seeds_;
    PeriodicTimerFd timer_;
    WakeupFd wakeup_;
    std::atomic<bool> stop_{false};
    std::mutex mouseMutex_;  // moves may come from a display's input thread
    MouseRecord mouse_;
    std::vector<Entry> entries_;
};

}  // namespace pellex
