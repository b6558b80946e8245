#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "display/Display.h"
#include "display/x11/ForeignWindow.h"
#include "display/x11/X11Presenter.h"

namespace pellex {

// A window that another client owns (a screen-saver daemon's, or the root
// window) as the saver's one output, drawn through the X11 presenter. Input
// stays with the window's owner: none is delivered. The window being
// destroyed, a visual that cannot show the colours, or a lost connection
// end the saver with status 1 and one line.
class ForeignWindowDisplay final : public Display {
public:
    // Connects to $DISPLAY and watches `window` (0: the root window);
    // `source` says where the id came from, for messages. Throws
    // ForeignWindow::Error when the display or the window cannot be had.
    ForeignWindowDisplay(std::uint32_t window, const std::string& source);

    std::optional<DisplayEnd> Start(OutputListener& outputs, InputSink& input) override;
    int Fd() const override { return window_.Fd(); }
    std::optional<DisplayEnd> Dispatch() override;
    void Flush() override;
    std::uint32_t* FrameMemory(OutputKey key, int width, int height) override;
    void Present(OutputKey key, const RasterSurface& frame, const std::vector<PixelRect>& changed) override;

private:
    // A presenter at the window's present size; else why there is none.
    std::optional<DisplayEnd> MakePresenter();

    static constexpr OutputKey kKey = 1;

    ForeignWindow window_;
    OutputListener* outputs_ = nullptr;
    std::unique_ptr<X11Presenter> presenter_;
    ForeignWindow::Events events_;
};

}  // namespace pellex
