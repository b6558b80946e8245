#pragma once
#include <cstdint>
#include <optional>

namespace pellex {

// Where the pointer was, in global device pixels.
struct PointerPosition {
    float x = 0.0f;
    float y = 0.0f;
};

// The saver's record of the pointer. The first mouse move only records where
// the pointer is, unless a display knew the position from the start; a later
// move ends the saver only when it has left that first position in both x
// and y. The record is never updated, so a pointer sliding along a straight
// horizontal or vertical line keeps the saver up.
struct MouseRecord {
    MouseRecord() = default;
    explicit MouseRecord(std::optional<PointerPosition> first)
    {
        if (first) {
            MouseX0 = first->x;
            MouseY0 = first->y;
            MouseSeen = -1;
        }
    }

    float MouseX0 = 0.0f;
    float MouseY0 = 0.0f;
    std::int16_t MouseSeen = 0;  // 0 false, -1 true
};

// Handles one mouse-move event; true when it ends the saver.
bool MouseMoveEndsSaver(MouseRecord& record, float x, float y);

}  // namespace pellex
