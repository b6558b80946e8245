#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "core/SaverContext.h"

namespace pellex {

using StepProcedure = void (*)(SaverContext&);

// Everything that makes a motion rule: the name stored in the settings, the
// number the state keeps (RuleNo), its step procedure, and the fewest circles
// it runs with (a chase or a school needs a pair).
struct Rule {
    std::string_view name;
    std::int16_t number;
    StepProcedure step;
    std::int16_t minCircles;
};

// Every rule, in the order the settings dialog lists them.
std::span<const Rule> Rules();

// The rule of a stored name: exact and case-sensitive; any other text is
// "Standard".
const Rule& RuleNamed(std::string_view name);
// The rule of a RuleNo; any number that names none is "Standard".
const Rule& RuleNumbered(std::int16_t number);

}  // namespace pellex
