#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "settings/Settings.h"
#include "settings/TickBound.h"

namespace pellex::bench {

constexpr int kMaxValidSpeed = kMaxStoredSpeed;
constexpr int kMaxValidNumber = kMaxStoredNumber;
constexpr float kMaxValidDiameter = kMaxStoredDiameter;
constexpr int kMaxValidLineWidth = kMaxStoredLineWidth;

struct SettingCase {
    std::string name;
    Settings settings;
    bool valid;  // within the dialog's ranges
};

// Heavy but quick: every circle, the fastest speed, mid-sized rings.
inline Settings HeavyBase(std::string_view rule)
{
    Settings s;
    s.Rule = std::string(rule);
    s.Speed = kMaxValidSpeed;
    s.Number = kMaxValidNumber;
    s.Diameter = 50.0f;
    s.LineWidth = 5;
    s.RStep = 11;
    s.GStep = 13;
    s.BStep = 17;
    s.OverDraw = 1;
    return s;
}

// The heaviest tick the dialog allows: largest rings, widest pen, erasing
// (each step draws every ring twice).
inline Settings HeaviestValid(std::string_view rule)
{
    Settings s = HeavyBase(rule);
    s.Diameter = kMaxValidDiameter;
    s.LineWidth = kMaxValidLineWidth;
    s.OverDraw = 0;
    return s;
}

// The heavy base with one key at a value only a hand-edited file can hold.
inline std::vector<SettingCase> OutOfRangeCases(std::string_view rule)
{
    std::vector<SettingCase> cases;
    const auto add = [&](std::string name, auto change) {
        Settings s = HeavyBase(rule);
        change(s);
        cases.push_back({std::move(name), s, false});
    };
    add("Diameter=0", [](Settings& s) { s.Diameter = 0.0f; });
    add("Diameter=32767", [](Settings& s) { s.Diameter = 32767.0f; });
    add("Number=0", [](Settings& s) { s.Number = 0; });
    add("Number=32767", [](Settings& s) { s.Number = 32767; });
    add("LineWidth=0", [](Settings& s) { s.LineWidth = 0; });
    add("LineWidth=-32768", [](Settings& s) { s.LineWidth = -32768; });
    add("LineWidth=32767", [](Settings& s) { s.LineWidth = 32767; });
    add("Speed=-1", [](Settings& s) { s.Speed = -1; });
    add("Speed=32767", [](Settings& s) { s.Speed = 32767; });
    return cases;
}

}  // namespace pellex::bench
