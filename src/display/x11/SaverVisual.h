#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct xcb_connection_t;
struct xcb_screen_t;

namespace pellex {

// The visual the saver's windows are made with: the screen's own where it is
// TrueColor of 15 bits or more, else another such visual of the screen,
// with a colormap of its own.
struct SaverVisual {
    std::uint32_t id = 0;
    std::uint8_t depth = 0;
    std::uint32_t colormap = 0;  // 0: the screen's (the visual is the root's)
};

// Nothing, with the reason in `problem`, when the screen has no visual the
// animation's colours can be shown in.
std::optional<SaverVisual> ChooseSaverVisual(xcb_connection_t* connection, const xcb_screen_t& screen,
                                             std::string& problem);

}  // namespace pellex
