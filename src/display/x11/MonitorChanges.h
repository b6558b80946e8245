#pragma once
#include <cstdint>
#include <vector>

#include "render/PixelRect.h"

namespace pellex {

// One monitor as the X server describes it: `id` stays the same while the
// monitor lasts (its name, or its CRTC), `place` in device pixels of the
// X screen.
struct MonitorPlace {
    std::uint32_t id = 0;
    PixelRect place;
    friend bool operator==(const MonitorPlace&, const MonitorPlace&) = default;
};

// What changed from one list of monitors to the next, each entry as it is
// now (removed: as it was).
struct MonitorChanges {
    std::vector<MonitorPlace> added;
    std::vector<MonitorPlace> removed;
    std::vector<MonitorPlace> resized;  // a new size, maybe a new place too
    std::vector<MonitorPlace> moved;    // the same size at a new place
};

MonitorChanges CompareMonitors(const std::vector<MonitorPlace>& before, const std::vector<MonitorPlace>& after);

}  // namespace pellex
