#pragma once
#include <cstdint>
#include <vector>

#include "display/x11/MonitorChanges.h"

struct xcb_connection_t;

namespace pellex {

// The monitors of one X screen, and the events that say they changed.
class MonitorLayout {
public:
    // Asks the server to report changes of the screen and its monitors to
    // this connection.
    MonitorLayout(xcb_connection_t* connection, std::uint32_t root);

    // In device pixels and within the screen: RandR 1.5 monitors where the
    // server has them, else the active CRTCs (mirrored ones once), else the
    // whole screen. The primary monitor first.
    std::vector<MonitorPlace> Query() const;

    // Whether an event of this type means the monitors may have changed.
    bool IsChange(std::uint8_t responseType) const;

private:
    std::vector<MonitorPlace> QueryRandrMonitors() const;
    std::vector<MonitorPlace> QueryCrtcs() const;
    PixelRect Screen() const;

    xcb_connection_t* connection_;
    std::uint32_t root_;
    int randrMinor_ = -1;           // RandR 1.x; -1: none
    std::uint8_t randrFirstEvent_ = 0;
};

}  // namespace pellex
