#pragma once
#include <string>

#include "settings/MemoryStore.h"

namespace pellex::web {

// What the page's settings panel offers, as JSON: the number boxes (key,
// caption, range, list), the rules in the dialog's order, the check boxes'
// and choices' keys, and every key's first-run default.
std::string PanelDescriptionJson();

// Checks every number box's text in `store` before changing any, as the
// dialog's OK does: empty and the boxes clamped in place, or the dialog's
// complaint lines (one per box that is not a number) with nothing changed.
std::string CheckAndClampBoxes(MemoryStore& store);

// The settings file the saver reads, of the entries of `store` over the
// first-run defaults, with the first-run marker set.
std::string SettingsFileText(const MemoryStore& store);

}  // namespace pellex::web
