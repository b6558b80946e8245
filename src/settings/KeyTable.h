#pragma once
#include <array>
#include <string_view>

namespace pellex {

constexpr std::string_view kAppName = "PellexSaver";
constexpr std::string_view kSectionName = "Setting";
// What a key that has never been written reads as.
constexpr std::string_view kMissingValue = "1";
constexpr std::string_view kInitMarker = "Initialized";

// How a key's text is read.
enum class SettingKind { Int16, Float32, Text };

struct SettingKey {
    std::string_view key;
    SettingKind kind;
    // Written on the first run; empty for the one key without a default.
    std::string_view firstRunDefault;
};

// Every key of the store. The keys with a default are written on the first
// run in this order, Init last; ChangeAngle has none and keeps reading "1".
constexpr std::array<SettingKey, 13> kSettingKeys{{
    {"LineWidth", SettingKind::Int16, "3"},
    {"Diameter", SettingKind::Float32, "10"},
    {"Speed", SettingKind::Int16, "20"},
    {"Number", SettingKind::Int16, "5"},
    {"RStep", SettingKind::Int16, "11"},
    {"GStep", SettingKind::Int16, "13"},
    {"BStep", SettingKind::Int16, "17"},
    {"OverDraw", SettingKind::Int16, "1"},
    {"Rule", SettingKind::Text, "Gravitation"},
    {"DrawMode", SettingKind::Int16, "1"},
    {"ChangeMode", SettingKind::Int16, "1"},
    {"ChangeAngle", SettingKind::Int16, ""},
    {"Init", SettingKind::Text, kInitMarker},
}};

}  // namespace pellex
