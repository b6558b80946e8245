#pragma once
#include <cstdint>

#include "settings/Settings.h"

namespace pellex {

// The largest values the settings dialog stores. A tick's work grows with
// each of them; only a hand-edited file holds more.
constexpr std::int16_t kMaxStoredSpeed = 200;
constexpr std::int16_t kMaxStoredNumber = 20;
constexpr float kMaxStoredDiameter = 500.0f;
constexpr std::int16_t kMaxStoredLineWidth = 500;

// The settings as the saver runs them: a hand-edited Speed or LineWidth that
// would make a tick cost more than the heaviest settings the dialog can store
// is lowered to the dialog's largest. Everything within the dialog's ranges,
// and every value that costs no more than they do, is kept as it is: the
// simulator runs stored values unchanged.
Settings WithinTickBudget(Settings settings);

}  // namespace pellex
