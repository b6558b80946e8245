/*
 * Gives ChooseBackend a table of environments and checks the backend it picks and whether it
 * reports an error. A forced backend beats every display name. Without one, a named Wayland
 * display comes first, then a named X display, and the default socket counts only when neither is
 * named.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/BackendChoice.h"

namespace pellex::test {
namespace {

struct ChoiceCase {
    const char* name;
    // Filled in this order: Wayland display, X display, forced backend, whether the default
    // Wayland socket is there.
    BackendEnvironment environment;
    Backend backend;
    // An unknown forced name, such as "X11" in capitals, still gives Backend::X11, so only the
    // error text tells it from a real choice.
    bool error;
};

TEST(BackendChoice, IsAPureFunctionOfTheEnvironment)
{
    const std::vector<ChoiceCase> cases = {
        {"nothing named, no socket", {"", "", "", false}, Backend::X11, false},
        {"an X display only", {"", ":0", "", false}, Backend::X11, false},
        {"a Wayland display named", {"wayland-1", "", "", false}, Backend::WaylandElseX11, false},
        {"both named: Wayland first", {"wayland-1", ":0", "", true}, Backend::WaylandElseX11, false},
        {"only the default socket", {"", "", "", true}, Backend::WaylandIfListening, false},
        {"a stray socket in an X11 session", {"", ":0", "", true}, Backend::X11, false},
        {"forced x11 over a named Wayland display", {"wayland-1", ":0", "x11", true}, Backend::X11, false},
        {"forced wayland with nothing named", {"", "", "wayland", false}, Backend::Wayland, false},
        {"forced wayland in an X11 session", {"", ":0", "wayland", false}, Backend::Wayland, false},
        {"an unknown backend", {"wayland-1", ":0", "X11", false}, Backend::X11, true},
        {"an unknown backend, nothing else", {"", "", "gtk", false}, Backend::X11, true},
    };
    for (const ChoiceCase& c : cases) {
        const BackendChoice choice = ChooseBackend(c.environment);
        EXPECT_EQ(choice.backend, c.backend) << c.name;
        EXPECT_EQ(!choice.error.empty(), c.error) << c.name;
    }
    EXPECT_EQ(ChooseBackend({"", "", "gtk", false}).error, "PELLEXSAVER_BACKEND is \"gtk\"; it must be x11 or wayland");
}

}  // namespace
}  // namespace pellex::test
