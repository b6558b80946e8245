#pragma once
#include <array>
#include <string_view>

namespace pellex {

constexpr std::string_view kAppName = "PellexSaver";
constexpr std::string_view kSectionName = "Setting";
// What a key that has never been written reads as.
constexpr std::string_view kMissingValue = "1";
constexpr std::string_view kInitMarker = "Initialized";

// How the saver's start-up converts a key's text.
enum class KeyKind { Int16, Float32, Text };

struct KeyInfo {
    std::string_view name;
    KeyKind kind;
    int minValid;  // valid domain, as the settings dialog lets values through
    int maxValid;
};

// Every key of the store, in the order the saver's start-up reads them (Init
// first, as the marker of the first-run defaults).
constexpr std::array<KeyInfo, 13> kKeys{{
    {"Init", KeyKind::Text, 0, 0},
    {"LineWidth", KeyKind::Int16, 1, 500},
    {"Diameter", KeyKind::Float32, 1, 500},
    {"Speed", KeyKind::Int16, 1, 200},
    {"Rule", KeyKind::Text, 0, 0},
    {"Number", KeyKind::Int16, 1, 20},
    {"RStep", KeyKind::Int16, 0, 5000},
    {"GStep", KeyKind::Int16, 0, 5000},
    {"BStep", KeyKind::Int16, 0, 5000},
    {"OverDraw", KeyKind::Int16, 0, 1},
    {"ChangeAngle", KeyKind::Int16, 0, 1},
    {"DrawMode", KeyKind::Int16, 1, 2},
    {"ChangeMode", KeyKind::Int16, 1, 4},
}};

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
