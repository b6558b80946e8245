/*
 * Asks the server for the monitors in up to three ways, from the newest RandR request down to the
 * bare screen size, and tells which events call for asking again. The constructor settles the
 * RandR version once; randrMinor_ then decides which requests Query may send and how IsChange
 * reads event types. Each way passes its rectangles through AddPlace, so clipping, mirrors and the
 * primary's place are handled alike. No list is kept: each Query goes back to the server.
 */
#include "display/x11/MonitorLayout.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <xcb/randr.h>
#include <xcb/xcb.h>

namespace pellex {

namespace {

// xcb allocates replies with malloc, so they have to be released with free, not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// Clipped to the screen; dropped when empty or already listed (mirrors).
void AddPlace(std::vector<MonitorPlace>& list, std::uint32_t id, const PixelRect& place, const PixelRect& screen,
              bool primary)
{
    const PixelRect clipped = place.Intersected(screen);
    if (clipped.Empty()) return;
    // Compared after clipping, so two places that differ only outside the screen count as one: on
    // a 1920x1080 screen, 2000x1080 at 0,0 is dropped if 1920x1080 at 0,0 is already listed.
    if (std::any_of(list.begin(), list.end(), [&](const MonitorPlace& m) { return m.place == clipped; })) return;
    if (primary) {
        list.insert(list.begin(), {id, clipped});
    } else {
        list.push_back({id, clipped});
    }
}

}  // namespace

MonitorLayout::MonitorLayout(xcb_connection_t* connection, std::uint32_t root) : connection_(connection), root_(root)
{
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection_, &xcb_randr_id);
    // Each early return leaves randrMinor_ at -1, which keeps Query and IsChange away from RandR.
    if (randr == nullptr || !randr->present) return;
    Reply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(connection_, xcb_randr_query_version(connection_, 1, 5), nullptr));
    if (!version || version->major_version != 1) return;
    randrMinor_ = static_cast<int>(version->minor_version);
    randrFirstEvent_ = randr->first_event;
    std::uint16_t mask = XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE;
    // CRTC and output notices came with RandR 1.2, so an older server is not asked for them.
    if (randrMinor_ >= 2) mask |= XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE;
    xcb_randr_select_input(connection_, root_, mask);
}

bool MonitorLayout::IsChange(std::uint8_t responseType) const
{
    const std::uint8_t type = responseType & 0x7F;
    // The type does not say which window it was, so true means only that asking again is
    // worthwhile.
    if (type == XCB_CONFIGURE_NOTIFY) return true;  // the root's size
    if (randrMinor_ < 0) return false;
    // The server hands out the base number for an extension's events: with a first event of 89,
    // the two types are 89 and 90.
    return type == randrFirstEvent_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY || type == randrFirstEvent_ + XCB_RANDR_NOTIFY;
}

PixelRect MonitorLayout::Screen() const
{
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr));
    return g ? PixelRect::FromSize(0, 0, g->width, g->height) : PixelRect{};
}

std::vector<MonitorPlace> MonitorLayout::Query() const
{
    std::vector<MonitorPlace> monitors;
    if (randrMinor_ >= 5) monitors = QueryRandrMonitors();
    if (monitors.empty() && randrMinor_ >= 2) monitors = QueryCrtcs();
    // Also reached when the RandR requests failed or listed nothing within the screen, not only on
    // servers without them. The whole screen gets id 0.
    if (monitors.empty()) AddPlace(monitors, 0, Screen(), Screen(), true);
    return monitors;
}

std::vector<MonitorPlace> MonitorLayout::QueryRandrMonitors() const
{
    std::vector<MonitorPlace> monitors;
    // Sent before Screen() waits for its own answer, so both share a round trip. The 1 asks for
    // active monitors only.
    const auto cookie = xcb_randr_get_monitors(connection_, root_, 1);
    const PixelRect screen = Screen();
    Reply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(connection_, cookie, nullptr));
    if (!reply) return monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t& m = *it.data;
        // The name is an atom, a number that stays the same from one query to the next, so it can
        // serve as the id.
        AddPlace(monitors, m.name, PixelRect::FromSize(m.x, m.y, m.width, m.height), screen, m.primary != 0);
    }
    return monitors;
}

std::vector<MonitorPlace> MonitorLayout::QueryCrtcs() const
{
    std::vector<MonitorPlace> monitors;
    const auto primaryCookie = xcb_randr_get_output_primary(connection_, root_);
    // The "current" request returns what the server already knows; the plain one may probe the
    // hardware and take much longer.
    const auto resourcesCookie = xcb_randr_get_screen_resources_current(connection_, root_);
    const PixelRect screen = Screen();
    Reply<xcb_randr_get_output_primary_reply_t> primary(
        xcb_randr_get_output_primary_reply(connection_, primaryCookie, nullptr));
    Reply<xcb_randr_get_screen_resources_current_reply_t> resources(
        xcb_randr_get_screen_resources_current_reply(connection_, resourcesCookie, nullptr));
    // Without the resources there is nothing to list, but a missing primary reply only means that
    // no CRTC is put first.
    if (!resources) return monitors;
    const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(resources.get());
    const int count = xcb_randr_get_screen_resources_current_crtcs_length(resources.get());
    // All requests go out before the first reply is awaited, so four CRTCs cost about one round
    // trip instead of four. Replies are matched to CRTCs by index, so both loops have to run in
    // the same order.
    std::vector<xcb_randr_get_crtc_info_cookie_t> cookies;
    for (int i = 0; i < count; ++i) {
        cookies.push_back(xcb_randr_get_crtc_info(connection_, crtcs[i], resources->config_timestamp));
    }
    for (int i = 0; i < count; ++i) {
        Reply<xcb_randr_get_crtc_info_reply_t> crtc(xcb_randr_get_crtc_info_reply(connection_, cookies[i], nullptr));
        // A CRTC without a mode is switched off and shows nothing.
        if (!crtc || crtc->mode == XCB_NONE) continue;
        const xcb_randr_output_t* outputs = xcb_randr_get_crtc_info_outputs(crtc.get());
        const int outputCount = xcb_randr_get_crtc_info_outputs_length(crtc.get());
        // RandR names the primary as an output, so a CRTC is primary when that output is among
        // those it drives. If none is set, the value matches no output and the server's order
        // stays.
        const bool isPrimary = primary && std::find(outputs, outputs + outputCount, primary->output) != outputs + outputCount;
        AddPlace(monitors, crtcs[i], PixelRect::FromSize(crtc->x, crtc->y, crtc->width, crtc->height), screen,
                 isPrimary);
    }
    return monitors;
}

}  // namespace pellex
