#pragma once
#include <string>
#include <string_view>

#include "settings/StoreBackend.h"

namespace pellex {

// The settings of application "PellexSaver", section "Setting", over a
// backing store. Every value is text; a key never written reads "1".
class SettingsStore {
public:
    explicit SettingsStore(StoreBackend& backend) : backend_(backend) {}

    std::string ReadSetting(std::string_view key) const;
    void WriteSetting(std::string_view key, std::string_view text);
    // The twelve first-run defaults, in their order; ChangeAngle stays unset.
    void WriteDefaultSettings();

private:
    StoreBackend& backend_;
};

}  // namespace pellex
