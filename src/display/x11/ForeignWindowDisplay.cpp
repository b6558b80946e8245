/*
 * Joins a watched window to the saver's output interface. Start makes a presenter and announces
 * the single output, Dispatch turns window events into listener calls or an end, and frames go to
 * the presenter. Dispatch calls the listener that Start stored, so Start has to come first. The
 * presenter draws through the window's own connection and is made anew at each resize.
 */
#include "display/x11/ForeignWindowDisplay.h"

#include <cstdio>
#include <cstdlib>

#include <xcb/xcb.h>

namespace pellex {

ForeignWindowDisplay::ForeignWindowDisplay(std::uint32_t window, const std::string& source) : window_(window, source)
{
}

std::optional<DisplayEnd> ForeignWindowDisplay::Start(OutputListener& outputs, InputSink&)
{
    outputs_ = &outputs;
    // The presenter comes first, so that a listener that asks for frame memory as soon as it hears
    // of the output finds one.
    if (auto end = MakePresenter()) return end;
    outputs_->OutputAdded(kKey, window_.Width(), window_.Height());
    return std::nullopt;
}

std::optional<DisplayEnd> ForeignWindowDisplay::MakePresenter()
{
    // The old segment goes before the next one comes.
    presenter_.reset();
    std::string problem;
    presenter_ =
        X11Presenter::CreateForWindow(window_.Connection(), window_.Id(), window_.Width(), window_.Height(), problem);
    if (presenter_) return std::nullopt;
    return DisplayEnd{1, "pellexsaver: cannot draw in window " + WindowIdText(window_.Id()) + ": " + problem};
}

std::optional<DisplayEnd> ForeignWindowDisplay::Dispatch()
{
    window_.TakeEvents(events_);
    if (events_.gone && !events_.lost) {
        // A server that shuts down destroys every window before it drops
        // the connection: a round trip tells that from a window closed.
        std::free(xcb_get_input_focus_reply(window_.Connection(), xcb_get_input_focus(window_.Connection()), nullptr));
        events_.lost = xcb_connection_has_error(window_.Connection()) != 0;
    }
    // Both flags can be set when the server shuts down, so the lost connection is tested first and
    // named as the cause.
    if (events_.lost) return DisplayEnd{1, "pellexsaver: lost the connection to the X server"};
    if (events_.gone) return DisplayEnd{1, "pellexsaver: the window " + WindowIdText(window_.Id()) + " was destroyed"};
    if (events_.resized) {
        // The presenter for the new size has to exist before the listener hears of that size and
        // draws for it.
        if (auto end = MakePresenter()) return end;
        outputs_->OutputResized(kKey, window_.Width(), window_.Height());
        return std::nullopt;  // the fresh animation is shown whole
    }
    for (const PixelRect& r : events_.exposed) outputs_->OutputExposed(kKey, r);
    return std::nullopt;
}

void ForeignWindowDisplay::Flush() { xcb_flush(window_.Connection()); }

std::uint32_t* ForeignWindowDisplay::FrameMemory(OutputKey, int width, int height)
{
    return presenter_ ? presenter_->SharedPixels(width, height) : nullptr;
}

void ForeignWindowDisplay::Present(OutputKey, const RasterSurface& frame, const std::vector<PixelRect>& changed)
{
    if (presenter_) presenter_->Put(frame, changed);
}

}  // namespace pellex
