#include "app/SaverSession.h"

#include <algorithm>
#include <mutex>
#include <random>
#include <string>
#include <utility>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "display/x11/InputWatcher.h"
#include "display/x11/SaverWindow.h"
#include "engine/Mt19937Random.h"
#include "system/StderrWithoutWaiting.h"

namespace pellex {

namespace {

// How often refused grabs are tried again.
constexpr int kGrabRetryMs = 50;

// The monitors beside the primary one: their own sequences, unrelated to the
// clock seed and to each other.
std::uint32_t FreshSeed()
{
    return std::random_device{}();
}

}  // namespace

SaverSession::SaverSession(const Settings& settings, EndHandler ended)
    : settings_(settings), onEnded_(std::move(ended)), timer_([this](std::int64_t steps) { StepsExpired(steps); })
{
    catchUp_.setSingleShot(true);
    connect(&catchUp_, &QTimer::timeout, this, &SaverSession::RunDueSteps);
    grabRetry_.setInterval(kGrabRetryMs);
    connect(&grabRetry_, &QTimer::timeout, this, &SaverSession::TryGrabInput);
}

SaverSession::~SaverSession()
{
    watcher_.reset();
    timer_.Stop();
    windows_.clear();
}

void SaverSession::Start()
{
    // Watching first: a key pressed as soon as a window shows must count,
    // also before the grabs hold.
    watcher_ = InputWatcher::Start({
        .keyPressed = [this] { RequestEnd(); },
        .pointerMoved = [this](int x, int y) { MouseMoved(static_cast<float>(x), static_cast<float>(y)); },
    });
    QScreen* primary = QGuiApplication::primaryScreen();
    Cover(primary, Mt19937Random::ClockSeed());
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) Cover(screen, FreshSeed());
    }
    for (QScreen* screen : QGuiApplication::screens()) Watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        Watch(screen);
        Cover(screen, FreshSeed());
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &SaverSession::Uncover);
    timer_.Start();
    grabRetry_.start();
    TryGrabInput();
}

void SaverSession::Cover(QScreen* screen, std::uint32_t seed)
{
    const QRect pixels = SaverWindow::DevicePixelsOf(screen);
    // A screen of no size (Qt's stand-in while no monitor is connected) has
    // nothing to cover.
    if (ending_ || WindowOn(screen) != nullptr || pixels.isEmpty()) return;
    auto window = std::make_unique<SaverWindow>(screen, pixels, settings_, std::make_unique<Mt19937Random>(seed), ending_);
    window->onKeyDown = [this] { RequestEnd(); };
    // Also with the watcher: a warped pointer makes no raw event.
    window->onMouseMove = [this](float x, float y) { MouseMoved(x, y); };
    // Over a modal window of ours (a preview from the settings dialog) the
    // saver's windows belong to it, or Qt would hold their input back.
    if (QWindow* modal = QGuiApplication::modalWindow()) window->setTransientParent(modal);
    std::string problem;
    if (!window->PlaceTopmost(problem)) {
        WriteStderrWithoutWaiting("pellexsaver: " + problem + "\n");
        status_ = 1;
        RequestEnd();
        return;
    }
    windows_.push_back(std::move(window));
}

void SaverSession::Uncover(QScreen* screen)
{
    const auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w->screen() == screen; });
    if (it == windows_.end()) return;
    if (it == windows_.begin()) {  // it held the grabs: another window takes them
        inputGrabbed_ = false;
        grabRetry_.start();
    }
    windows_.erase(it);
    TryGrabInput();
}

void SaverSession::Watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, [this, screen] { Follow(screen); });
}

void SaverSession::Follow(QScreen* screen)
{
    SaverWindow* window = WindowOn(screen);
    const QRect pixels = SaverWindow::DevicePixelsOf(screen);
    if (window == nullptr) {
        Cover(screen, FreshSeed());
    } else if (pixels.isEmpty()) {
        Uncover(screen);
    } else if (pixels != window->DevicePixels()) {
        window->Cover(pixels, std::make_unique<Mt19937Random>(FreshSeed()));
    }
}

SaverWindow* SaverSession::WindowOn(const QScreen* screen) const
{
    for (const auto& w : windows_) {
        if (w->screen() == screen) return w.get();
    }
    return nullptr;
}

void SaverSession::StepsExpired(std::int64_t steps)
{
    for (const auto& w : windows_) w->AddDueSteps(steps);
    RunDueSteps();
}

void SaverSession::RunDueSteps()
{
    bool more = false;
    for (const auto& w : windows_) {
        if (ending_) break;
        if (!w->StepDue()) continue;
        w->RunStep();
        more = more || w->StepDue();
    }
    // Input that cut a tick short ends the saver now, not after whatever
    // else the event loop holds.
    if (ending_) {
        End();
    } else if (more) {
        catchUp_.start(0);
    }
}

void SaverSession::TryGrabInput()
{
    if (inputGrabbed_ || ended_ || windows_.empty()) return;
    if (windows_.front()->GrabInput()) {
        inputGrabbed_ = true;
        grabRetry_.stop();
    }
}

void SaverSession::MouseMoved(float x, float y)
{
    bool ends = false;
    {
        const std::lock_guard lock(mouseMutex_);
        ends = !ending_ && MouseMoveEndsSaver(mouse_, x, y);
    }
    if (ends) RequestEnd();
}

void SaverSession::RequestEnd()
{
    if (ending_.exchange(true)) return;
    QMetaObject::invokeMethod(this, &SaverSession::End, Qt::QueuedConnection);
}

void SaverSession::End()
{
    if (ended_) return;
    ended_ = true;
    ending_ = true;
    timer_.Stop();
    catchUp_.stop();
    grabRetry_.stop();
    // Every monitor at once; the grabs go with the windows.
    for (const auto& w : windows_) w->hide();
    if (onEnded_) onEnded_(status_);
    else QCoreApplication::exit(status_);
}

std::vector<SaverSession::AnimationStats> SaverSession::Stats() const
{
    std::vector<AnimationStats> stats;
    for (const auto& w : windows_) stats.push_back({w->TicksRun(), w->FramesPresented()});
    return stats;
}

}  // namespace pellex
