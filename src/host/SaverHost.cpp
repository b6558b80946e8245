/*
 * Runs the saver's poll loop and turns display, timer, signal and wake-up events into restarts,
 * steps or an exit status. Display callbacks fill and change the list of outputs, while timer
 * expirations add due steps that are then run and presented one per output a pass. Input may come
 * from another thread, so it touches only the locked mouse record, the atomic stop flag and the
 * wake-up. Every way out of Run goes through Finish, which writes the statistics.
 */
#include "host/SaverHost.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include <poll.h>

#include "engine/AnimationDriver.h"
#include "host/RunStatistics.h"
#include "system/StderrWithoutWaiting.h"

namespace pellex {

SaverHost::SaverHost(Display& display, const Settings& settings, SignalFd* signalFd, std::uint32_t clockSeed)
    : display_(display), settings_(settings), signals_(signalFd), seeds_(clockSeed), timer_(AnimationDriver::kStep)
{
}

int SaverHost::Run()
{
    timer_.Start();
    if (const auto end = display_.Start(*this, *this)) return Finish(Report(*end));
    // A descriptor of -1 makes poll ignore that entry, so a null signal source needs no separate
    // array.
    pollfd fds[] = {{display_.Fd(), POLLIN, 0},
                    {timer_.Fd(), POLLIN, 0},
                    {signals_ != nullptr ? signals_->Fd() : -1, POLLIN, 0},
                    {wakeup_.Fd(), POLLIN, 0}};
    for (;;) {
        // What an earlier reply left queued is handled before sleeping.
        if (const auto end = display_.Dispatch()) return Finish(Report(*end));
        // Input handled during Dispatch may already have asked for the end, so the flag is read
        // before sleeping.
        if (stop_.load()) return Finish(0);
        if (EveryOutputGone()) return Finish(0);
        display_.Flush();
        // With a step still due the timeout is 0, so poll only collects what is ready; otherwise
        // it sleeps until a descriptor wakes it.
        if (::poll(fds, std::size(fds), AnyStepDue() ? 0 : -1) < 0 && errno != EINTR) {
            WriteStderrWithoutWaiting(std::string("pellexsaver: poll: ") + std::strerror(errno) + "\n");
            return Finish(1);
        }
        if ((fds[3].revents & POLLIN) != 0) wakeup_.Drain();
        if (stop_.load()) return Finish(0);
        // Signals are taken until none is left: SIGUSR1 restarts the animations and the loop goes
        // on, while any other ends the run.
        for (int signal = signals_ ? signals_->Take() : 0; signal != 0; signal = signals_->Take()) {
            if (signal != SIGUSR1) return Finish(0);
            RestartAll();
        }
        if (const std::int64_t steps = timer_.TakeExpirations(); steps > 0) {
            for (Entry& e : entries_) {
                if (e.output) e.output->AddDueSteps(steps);
            }
        }
        // One step of each late animation a pass: input, signals and the
        // display are looked at between the steps of a backlog.
        if (!RunDueSteps()) return Finish(0);
    }
}

bool SaverHost::RunDueSteps()
{
    for (Entry& e : entries_) {
        if (!e.output || !e.output->StepDue()) continue;
        e.output->RunStep();
        // The step may have been cut short by the stop flag, so this check must stay between
        // running and presenting.
        if (stop_.load()) return false;
        e.output->Present();
    }
    return true;
}

void SaverHost::KeyPressed() { RequestEnd(); }

void SaverHost::PointerMoved(double x, double y)
{
    bool ends = false;
    {
        const std::lock_guard lock(mouseMutex_);
        ends = MouseMoveEndsSaver(mouse_, static_cast<float>(x), static_cast<float>(y));
    }
    if (ends) RequestEnd();
}

void SaverHost::RequestEnd()
{
    // The flag is set before the wake-up because the loop drains first and reads the flag after;
    // the other order could let it sleep with the request unseen.
    stop_.store(true);
    wakeup_.Wake();
}

void SaverHost::OutputAdded(OutputKey key, int width, int height)
{
    // A key that is still live is handled as a resize. One whose output has gone is not found, so
    // it gets a new entry and its own statistics line.
    if (Find(key) != nullptr) return OutputResized(key, width, height);
    entries_.push_back({key, std::make_unique<AnimatedOutput>(display_, key, settings_, stop_), {}});
    entries_.back().output->Restart(width, height, seeds_.Next());
}

void SaverHost::OutputResized(OutputKey key, int width, int height)
{
    if (AnimatedOutput* output = Find(key)) output->Restart(width, height, seeds_.Next());
}

void SaverHost::OutputRemoved(OutputKey key)
{
    for (Entry& e : entries_) {
        if (e.key == key && e.output) {
            // The counts are copied before the output is destroyed, and the entry stays so that
            // Finish can still report them in order.
            e.counts = e.output->Counts();
            e.output.reset();
        }
    }
}

void SaverHost::OutputExposed(OutputKey key, const PixelRect& rect)
{
    if (AnimatedOutput* output = Find(key)) {
        output->Expose(rect);
        output->Present();
    }
}

AnimatedOutput* SaverHost::Find(OutputKey key)
{
    for (Entry& e : entries_) {
        if (e.key == key && e.output) return e.output.get();
    }
    return nullptr;
}

bool SaverHost::EveryOutputGone() const
{
    // An empty list does not count as gone, since none_of is true for it and the run would end
    // before a first output arrived.
    return !entries_.empty() && std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return !!e.output; });
}

bool SaverHost::AnyStepDue() const
{
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.output && e.output->StepDue(); });
}

void SaverHost::RestartAll()
{
    for (Entry& e : entries_) {
        if (e.output) e.output->Restart(e.output->Width(), e.output->Height(), seeds_.Next());
    }
}

int SaverHost::Report(const DisplayEnd& end) const
{
    if (!end.line.empty()) WriteStderrWithoutWaiting(end.line + "\n");
    return end.status;
}

int SaverHost::Finish(int status)
{
    std::vector<AnimationCounts> counts;
    for (const Entry& e : entries_) counts.push_back(e.output ? e.output->Counts() : e.counts);
    WriteRunStatistics(counts, timer_.SecondsSinceStart());
    return status;
}

}  // namespace pellex
