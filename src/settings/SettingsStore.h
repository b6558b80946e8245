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
    // Writes every key in order, all or none (see StoreBackend::SetMany).
    void WriteSettings(const StoreEntries& entries);
    // The twelve first-run defaults, in their order, in one write;
    // ChangeAngle stays unset.
    void WriteDefaultSettings();

    // A key as a settings editor shows it: its stored text, except that on a
    // store never initialised (Init is not the marker) a key never written
    // shows its first-run default, as the saver's first start would make it.
    std::string ReadSettingToEdit(std::string_view key) const;
    // An editor's save, in one write: on a store never initialised, the
    // first-run defaults of the keys `entries` lacks and Init join it, so
    // that the saver's first start keeps the choices instead of replacing them.
    void WriteEditedSettings(const StoreEntries& entries);

private:
    StoreBackend& backend_;
};

}  // namespace pellex
