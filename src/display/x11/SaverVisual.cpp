/*
 * Walks every depth and visual of the screen, returns the root's visual as soon as it meets it if
 * it fits, and otherwise settles for the best of the rest with a new colormap.
 */
#include "display/x11/SaverVisual.h"

#include <xcb/xcb.h>

namespace pellex {

namespace {

constexpr int kLeastDepth = 15;

bool Fits(const xcb_visualtype_t& visual, int depth)
{
    return visual._class == XCB_VISUAL_CLASS_TRUE_COLOR && depth >= kLeastDepth;
}

}  // namespace

std::optional<SaverVisual> ChooseSaverVisual(xcb_connection_t* connection, const xcb_screen_t& screen,
                                             std::string& problem)
{
    const xcb_visualtype_t* best = nullptr;
    std::uint8_t bestDepth = 0;
    for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (!Fits(*v.data, d.data->depth)) continue;
            if (v.data->visual_id == screen.root_visual) return SaverVisual{v.data->visual_id, d.data->depth, 0};
            // Of the others, the deepest up to 24 bits: 30-bit visuals cost a
            // conversion for no colour the animation has.
            const bool better = best == nullptr || (d.data->depth <= 24 && (bestDepth > 24 || d.data->depth > bestDepth));
            if (better) {
                best = v.data;
                bestDepth = d.data->depth;
            }
        }
    }
    if (best == nullptr) {
        problem = "cannot draw on a screen of " + std::to_string(screen.root_depth) +
                  " bits per pixel (it needs TrueColor of 15 bits or more)";
        return std::nullopt;
    }
    // A window can only use a colormap of its own visual, so the root's will not do. Nothing here
    // frees it; it lasts until the connection closes.
    const xcb_colormap_t colormap = xcb_generate_id(connection);
    xcb_create_colormap(connection, XCB_COLORMAP_ALLOC_NONE, colormap, screen.root, best->visual_id);
    return SaverVisual{best->visual_id, bestDepth, colormap};
}

}  // namespace pellex
