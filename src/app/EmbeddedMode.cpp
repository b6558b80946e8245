#include "app/EmbeddedMode.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include <poll.h>

#include "app/RunStats.h"
#include "display/x11/ForeignWindow.h"
#include "display/x11/X11Presenter.h"
#include "engine/AnimationDriver.h"
#include "engine/Mt19937Random.h"
#include "render/PresentedSurface.h"
#include "settings/TickBound.h"
#include "settings/Conversions.h"
#include "settings/IniFileStore.h"
#include "settings/Settings.h"
#include "system/PeriodicTimerFd.h"
#include "system/SignalFd.h"

namespace pellex {

namespace {

// One animation at one size of the window: made anew when the window's size
// changes or SIGUSR1 asks for a fresh start. Where the window's layout is
// the surface's, the surface draws straight into the presenter's shared
// memory, so the frame exists once.
struct WindowAnimation {
    WindowAnimation(const ForeignWindow& window, const Settings& settings, std::string& problem)
        : presenter(X11Presenter::CreateForWindow(window.Connection(), window.Id(), window.Width(), window.Height(),
                                                  problem)),
          surface(window.Width(), window.Height(),
                  presenter ? presenter->SharedPixels(window.Width(), window.Height()) : nullptr),
          driver(surface, std::make_unique<Mt19937Random>(Mt19937Random::ClockSeed()))
    {
        driver.Start(settings, window.Width(), window.Height());
    }

    std::unique_ptr<X11Presenter> presenter;  // first: the surface may draw into its memory
    PresentedSurface surface;
    AnimationDriver driver;
};

class EmbeddedRun {
public:
    EmbeddedRun(ForeignWindow& window, const Settings& settings, SignalFd& signalFd)
        : window_(window), settings_(settings), signals_(signalFd), timer_(AnimationDriver::kStep)
    {
    }

    int Run()
    {
        if (!StartAnimation()) return 1;
        timer_.Start();
        pollfd fds[] = {{window_.Fd(), POLLIN, 0}, {timer_.Fd(), POLLIN, 0}, {signals_.Fd(), POLLIN, 0}};
        for (;;) {
            // Events may already wait in the connection's queue, read there
            // by an earlier reply: look before sleeping.
            if (const int status = HandleWindowEvents(); status >= 0) return status;
            const int timeout = animation_->driver.StepDue() ? 0 : -1;
            if (::poll(fds, 3, timeout) < 0 && errno != EINTR) {
                std::perror("pellexsaver: poll");
                return 1;
            }
            for (int signal = signals_.Take(); signal != 0; signal = signals_.Take()) {
                if (signal != SIGUSR1) return Finish(0);
                if (!StartAnimation()) return 1;
            }
            if (const std::int64_t steps = timer_.TakeExpirations(); steps > 0) animation_->driver.AddDueSteps(steps);
            // One step a pass, so that signals and window events are looked
            // at between the steps of a backlog.
            if (animation_->driver.StepDue()) {
                animation_->driver.RunStep();
                ++ticks_;
                Present();
            }
        }
    }

private:
    bool StartAnimation()
    {
        std::string problem;
        animation_.reset();  // its shared memory goes before the next one's comes
        animation_ = std::make_unique<WindowAnimation>(window_, settings_, problem);
        if (!animation_->presenter) {
            std::fprintf(stderr, "pellexsaver: cannot draw in window 0x%x: %s\n", window_.Id(), problem.c_str());
            return false;
        }
        Present();
        return true;
    }

    // The exit status when the run must end, -1 to go on.
    int HandleWindowEvents()
    {
        window_.TakeEvents(events_);
        if (events_.lost) {
            std::fprintf(stderr, "pellexsaver: lost the connection to the X server\n");
            return Finish(1);
        }
        if (events_.gone) {
            std::fprintf(stderr, "pellexsaver: the window 0x%x was destroyed\n", window_.Id());
            return Finish(1);
        }
        if (events_.resized) return StartAnimation() ? -1 : 1;
        if (!events_.exposed.empty()) {
            for (const PixelRect& r : events_.exposed) animation_->surface.Changes().Mark(r);
            Present();
        }
        return -1;
    }

    void Present()
    {
        animation_->surface.Changes().TakeInto(changed_);
        if (changed_.empty()) return;
        animation_->presenter->Put(animation_->surface.Raster(), changed_);
        ++frames_;
    }

    int Finish(int status)
    {
        WriteRunStats(ticks_, frames_, timer_.SecondsSinceStart());
        return status;
    }

    ForeignWindow& window_;
    const Settings& settings_;
    SignalFd& signals_;
    PeriodicTimerFd timer_;
    std::unique_ptr<WindowAnimation> animation_;
    ForeignWindow::Events events_;
    std::vector<PixelRect> changed_;
    long long ticks_ = 0;
    long long frames_ = 0;
};

}  // namespace

int RunEmbedded(std::uint32_t window, const std::string& windowSource, const SettingOverrides& overrides)
{
    try {
        // Watched from the start, so that a daemon that stops us while we
        // connect or read the settings still sees a clean end.
        SignalFd signalFd{SIGTERM, SIGINT, SIGHUP, SIGUSR1};
        ForeignWindow target(window, windowSource);
        Settings settings;
        try {
            IniFileStore backend(IniFileStore::DefaultPath());
            SettingsStore store(backend);
            settings = WithinTickBudget(LoadSettingsWithOverrides(store, overrides));
        } catch (const SettingConversionError& e) {
            std::fprintf(stderr, "%s\n", e.what());  // the same words as the saver's
            return 1;
        }
        EmbeddedRun run(target, settings, signalFd);
        return run.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pellexsaver: %s\n", e.what());
        return 1;
    }
}

}  // namespace pellex
