#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "render/PixelRect.h"
#include "render/RasterSurface.h"

namespace pellex {

// One place that shows one animation: a monitor, a Wayland output, a window
// that a daemon hands over. Chosen by the display; unique while it lasts.
using OutputKey = std::uint32_t;

// Input, in global device pixels of the display. May be called from the
// host's loop (inside Display::Dispatch) or from a display's own input
// thread, so that a key seen while a long tick runs cuts that tick short:
// implementations are thread-safe.
class InputSink {
public:
    virtual void KeyPressed() = 0;
    virtual void PointerMoved(double x, double y) = 0;

protected:
    ~InputSink() = default;
};

// What a display tells its host about its outputs. Called on the host's
// thread only, from inside Display::Start and Display::Dispatch.
class OutputListener {
public:
    // A new output, `width` x `height` device pixels.
    virtual void OutputAdded(OutputKey key, int width, int height) = 0;
    // Its size in device pixels changed: the host starts its animation afresh.
    virtual void OutputResized(OutputKey key, int width, int height) = 0;
    // Gone for good (unplugged, closed by the compositor).
    virtual void OutputRemoved(OutputKey key) = 0;
    // The display lost these pixels of the output: present them again.
    virtual void OutputExposed(OutputKey key, const PixelRect& rect) = 0;

protected:
    ~OutputListener() = default;
};

// Why a display can show nothing more: the line for standard error (empty:
// end quietly) and the exit status.
struct DisplayEnd {
    int status = 1;
    std::string line;
};

// One display system (X11 own windows, a window someone else owns, Wayland
// layer surfaces, …) as the saver's host uses it: outputs that come, go and
// change size, frames presented by their changed rectangles, input, and one
// descriptor to poll. The host owns the clock, the animations and the
// loop; a display never sleeps or steps an animation.
class Display {
public:
    virtual ~Display() = default;

    // Puts the saver up: reports the outputs there are now through
    // `outputs` and starts delivering input to `input` (a display that
    // leaves input to someone else never calls it). Both outlive the display.
    // Nothing: running; else why it cannot show the saver.
    virtual std::optional<DisplayEnd> Start(OutputListener& outputs, InputSink& input) = 0;

    // Polled for reading by the host's loop.
    virtual int Fd() const = 0;
    // Handles what has arrived, without waiting (also what an earlier reply
    // left queued). Nothing: goes on; else the display is gone.
    virtual std::optional<DisplayEnd> Dispatch() = 0;
    // Sends what is queued; called before the loop sleeps.
    virtual void Flush() = 0;

    // Memory of `width` x `height` pixels, laid out as a RasterSurface, in
    // which the frame of `key` may be drawn so that presenting it copies
    // nothing (shared memory); null: the host draws into memory of its own.
    // Valid until the next call for the same output or its removal.
    virtual std::uint32_t* FrameMemory(OutputKey key, int width, int height) = 0;
    // Shows the rectangles `changed` of `frame`, the output's whole picture.
    // The frame stays alive, at its size, until the output is resized or
    // removed, so a display may read it later (when the compositor asks
    // for the next frame).
    virtual void Present(OutputKey key, const RasterSurface& frame, const std::vector<PixelRect>& changed) = 0;
};

}  // namespace pellex
