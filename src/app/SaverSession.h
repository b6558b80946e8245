#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <QObject>
#include <QTimer>

#include "host/MouseRule.h"
#include "display/StepTimer.h"
#include "settings/Settings.h"

class QScreen;

namespace pellex {

class InputWatcher;
class SaverWindow;

// One running saver over every monitor: a window and an animation per
// screen, all stepped by one clock on the GUI thread, one tick of each per
// step; one input for all of them. Screens that come, go or change size
// while it runs are followed. Ends with a status, 0 when input ends it, 1
// when a screen cannot be shown: by default it ends the application's event
// loop with that status; a preview inside the dialog gives its own `ended`.
//
// Input comes from the windows (the first one holds the grabs) and from a
// watcher of the display's raw input on a thread of its own, which sees a
// key or a move also in the middle of a tick and cuts that tick short.
class SaverSession final : public QObject {
public:
    using EndHandler = std::function<void(int status)>;
    explicit SaverSession(const Settings& settings, EndHandler ended = {});
    ~SaverSession() override;

    // Covers every screen and starts the animations and the input. The
    // primary screen's animation is started first and seeded from the clock,
    // as a single-monitor saver's is.
    void Start();

    struct AnimationStats {
        long long ticks;
        long long frames;
    };
    std::vector<AnimationStats> Stats() const;
    double SecondsRunning() const { return timer_.SecondsSinceStart(); }

private:
    void Cover(QScreen* screen, std::uint32_t seed);
    void Uncover(QScreen* screen);
    void Watch(QScreen* screen);
    // A screen's new place or size: moved, started afresh, covered or left.
    void Follow(QScreen* screen);
    SaverWindow* WindowOn(const QScreen* screen) const;

    void StepsExpired(std::int64_t steps);
    // One due step of every animation that has one, then the next from a
    // later pass of the event loop, so that input is looked at between late
    // steps.
    void RunDueSteps();
    void TryGrabInput();
    // From any thread: cuts a running tick short and ends the saver from the
    // event loop.
    void RequestEnd();
    void MouseMoved(float x, float y);
    void End();

    const Settings settings_;
    const EndHandler onEnded_;
    std::atomic<bool> ending_{false};
    int status_ = 0;  // 1 once a screen could not be shown
    std::mutex mouseMutex_;  // moves come from the watcher's thread and from the windows
    MouseRecord mouse_;
    std::vector<std::unique_ptr<SaverWindow>> windows_;
    StepTimer timer_;
    QTimer catchUp_;
    QTimer grabRetry_;
    bool inputGrabbed_ = false;
    bool ended_ = false;
    std::unique_ptr<InputWatcher> watcher_;  // last: its thread ends before anything it reaches goes
};

}  // namespace pellex
