#pragma once
#include <array>
#include <string_view>

namespace pellex {

constexpr std::string_view kAppName = "PellexSaver";
constexpr std::string_view kSectionName = "Setting";
// What a key that has never been written reads as.
constexpr std::string_view kMissingValue = "1";
constexpr std::string_view kInitMarker = "Initialized";

struct DefaultSetting {
    std::string_view key;
    std::string_view text;
};

// The first-run defaults, in the order they are written. ChangeAngle is not
// among them: it keeps reading "1".
constexpr std::array<DefaultSetting, 12> kFirstRunDefaults{{
    {"LineWidth", "3"},
    {"Diameter", "10"},
    {"Speed", "20"},
    {"Number", "5"},
    {"RStep", "11"},
    {"GStep", "13"},
    {"BStep", "17"},
    {"OverDraw", "1"},
    {"Rule", "Gravitation"},
    {"DrawMode", "1"},
    {"ChangeMode", "1"},
    {"Init", "Initialized"},
}};

}  // namespace pellex
