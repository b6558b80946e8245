/*
 * Matches two monitor lists by id. Entries missing from the new list are removed ones, and each
 * entry of the new list lands in at most one of the other groups, or in none if it is unchanged.
 */
#include "display/x11/MonitorChanges.h"

#include <algorithm>

namespace pellex {

namespace {

const MonitorPlace* Find(const std::vector<MonitorPlace>& list, std::uint32_t id)
{
    const auto it = std::find_if(list.begin(), list.end(), [id](const MonitorPlace& m) { return m.id == id; });
    return it != list.end() ? &*it : nullptr;
}

}  // namespace

MonitorChanges CompareMonitors(const std::vector<MonitorPlace>& before, const std::vector<MonitorPlace>& after)
{
    MonitorChanges changes;
    for (const MonitorPlace& old : before) {
        if (Find(after, old.id) == nullptr) changes.removed.push_back(old);
    }
    for (const MonitorPlace& now : after) {
        const MonitorPlace* old = Find(before, now.id);
        if (old == nullptr) {
            changes.added.push_back(now);
        } else if (old->place.Width() != now.place.Width() || old->place.Height() != now.place.Height()) {
            // Size is tested before place, so a monitor that went from 1920x1080 at 0,0 to
            // 1280x720 at 100,0 is listed as resized only.
            changes.resized.push_back(now);
        } else if (old->place != now.place) {
            changes.moved.push_back(now);
        }
    }
    return changes;
}

}  // namespace pellex
