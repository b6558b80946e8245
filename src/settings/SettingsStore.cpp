#include "settings/SettingsStore.h"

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

void SettingsStore::WriteDefaultSettings()
{
    for (const SettingKey& k : kSettingKeys) {
        if (!k.firstRunDefault.empty()) WriteSetting(k.key, k.firstRunDefault);
    }
}

}  // namespace pellex
