#pragma once
#include <string>
#include <vector>

#include "settings/Settings.h"
#include "settings/SettingsStore.h"

namespace pellex {

// A stored key's text for one run only, as the command line gives it.
struct SettingOverride {
    std::string key;
    std::string text;
};
using SettingOverrides = std::vector<SettingOverride>;

// LoadSettings with the overrides read in place of the stored texts (the
// last one of a key wins). The store is initialised on the first run as
// LoadSettings does, but no override is ever written to it; a text that does
// not convert gets the same words as a bad stored value.
Settings LoadSettingsWithOverrides(SettingsStore& store, const SettingOverrides& overrides);

}  // namespace pellex
