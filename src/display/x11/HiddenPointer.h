#pragma once
#include <cstdint>

struct xcb_connection_t;

namespace pellex {

// A pointer image with no visible pixel: set on every saver window and on
// the pointer grab, so that the pointer is hidden over every monitor, also
// before the grab holds. The server takes it back with the connection.
class HiddenPointer {
public:
    HiddenPointer(xcb_connection_t* connection, std::uint32_t root);
    ~HiddenPointer();
    HiddenPointer(const HiddenPointer&) = delete;
    HiddenPointer& operator=(const HiddenPointer&) = delete;

    std::uint32_t Cursor() const { return cursor_; }

private:
    xcb_connection_t* connection_;
    std::uint32_t cursor_;
};

}  // namespace pellex
