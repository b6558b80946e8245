/*
 * Tells from the first recorded position whether a later mouse move ends the saver.
 */
#include "host/MouseRule.h"

#include "core/SaverState.h"

namespace pellex {

bool MouseMoveEndsSaver(MouseRecord& record, float x, float y)
{
    if (record.MouseSeen == kFalse) {
        record.MouseX0 = x;
        record.MouseY0 = y;
        record.MouseSeen = kTrue;
        return false;
    }
    // From (5, 5), (9, 5) gives false, (6, 4) true.
    return x != record.MouseX0 && y != record.MouseY0;
}

}  // namespace pellex
