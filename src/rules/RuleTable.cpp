/*
 * Keeps the fixed table of motion rules and finds a row by name or number with a linear scan.
 */
#include "rules/RuleTable.h"

#include <array>

#include "rules/RuleSteps.h"

namespace pellex {

namespace {

// Numbers don't follow row positions: Bound2 is 7 but sits in the third row, so a RuleNo can't
// serve as an index.
constexpr std::array<Rule, 9> kRules{{
    {"Standard", 1, StepStandard, 1},
    {"Bound", 2, StepBound, 1},
    {"Bound2", 7, StepBound2, 1},
    {"Gravitation", 3, StepGravitation, 1},
    {"Chase", 4, StepChase, 2},
    {"Fish", 5, StepFish, 2},
    {"Fish2", 8, StepFish2, 1},
    {"Billiards", 6, StepBilliards, 1},
    {"Explosion", 9, StepExplosion, 1},
}};

// Tied to the first row: putting another rule there changes the fallback of both lookups.
const Rule& Standard() { return kRules[0]; }

}  // namespace

std::span<const Rule> Rules() { return kRules; }

const Rule& RuleNamed(std::string_view name)
{
    for (const Rule& r : kRules) {
        if (r.name == name) return r;
    }
    return Standard();
}

const Rule& RuleNumbered(std::int16_t number)
{
    for (const Rule& r : kRules) {
        if (r.number == number) return r;
    }
    return Standard();
}

}  // namespace pellex
