/*
 * Adds the key table's defaults to a backend that knows only stored texts. Plain reads fall back
 * to one fixed text, while the two editor methods first look at Init to tell whether the first-run
 * defaults are still to come.
 */
#include "settings/SettingsStore.h"

#include <algorithm>

#include "settings/KeyTable.h"

namespace pellex {

std::string SettingsStore::ReadSetting(std::string_view key) const
{
    auto text = backend_.Get(std::string(key));
    return text ? std::move(*text) : std::string(kMissingValue);
}

void SettingsStore::WriteSetting(std::string_view key, std::string_view text)
{
    backend_.Set(std::string(key), std::string(text));
}

void SettingsStore::WriteSettings(const StoreEntries& entries) { backend_.SetMany(entries); }

namespace {

bool Initialised(const SettingsStore& store) { return store.ReadSetting("Init") == kInitMarker; }

}  // namespace

std::string SettingsStore::ReadSettingToEdit(std::string_view key) const
{
    // On a new store Speed shows "20" here, where ReadSetting gives "1"; ChangeAngle has no
    // default and falls through to "1".
    if (!Initialised(*this) && !backend_.Get(std::string(key))) {
        for (const SettingKey& k : kSettingKeys) {
            if (k.key == key && !k.firstRunDefault.empty()) return std::string(k.firstRunDefault);
        }
    }
    return ReadSetting(key);
}

void SettingsStore::WriteEditedSettings(const StoreEntries& entries)
{
    if (Initialised(*this)) return WriteSettings(entries);
    StoreEntries all = entries;
    for (const SettingKey& k : kSettingKeys) {
        const auto given = [&](const auto& entry) { return entry.first == k.key; };
        // A default for a key already in entries would come later in the list and replace the
        // user's choice. Saving only Speed on a new store thus writes Speed, ten defaults and
        // Init.
        if (k.firstRunDefault.empty() || k.key == "Init" || std::any_of(entries.begin(), entries.end(), given)) continue;
        all.emplace_back(k.key, k.firstRunDefault);
    }
    all.emplace_back("Init", kInitMarker);
    WriteSettings(all);
}

void SettingsStore::WriteDefaultSettings()
{
    StoreEntries defaults;
    for (const SettingKey& k : kSettingKeys) {
        if (!k.firstRunDefault.empty()) defaults.emplace_back(k.key, k.firstRunDefault);
    }
    WriteSettings(defaults);
}

}  // namespace pellex
