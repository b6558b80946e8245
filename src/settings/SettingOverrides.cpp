#include "settings/SettingOverrides.h"

#include <algorithm>

namespace pellex {

namespace {

// Reads the store's own texts, except for the overridden keys. Writes (the
// first-run defaults) go to the store as they are: the overrides never do.
class OverlaidStore final : public StoreBackend {
public:
    OverlaidStore(SettingsStore& store, const SettingOverrides& overrides) : store_(store), overrides_(overrides) {}
    std::optional<std::string> Get(const std::string& key) const override
    {
        const auto last = std::find_if(overrides_.rbegin(), overrides_.rend(),
                                       [&](const SettingOverride& o) { return o.key == key; });
        if (last != overrides_.rend()) return last->text;
        return store_.ReadSetting(key);
    }
    void SetMany(const StoreEntries& entries) override { store_.WriteSettings(entries); }

private:
    SettingsStore& store_;
    const SettingOverrides& overrides_;
};

}  // namespace

Settings LoadSettingsWithOverrides(SettingsStore& store, const SettingOverrides& overrides)
{
    OverlaidStore overlay(store, overrides);
    SettingsStore overlaid(overlay);
    return LoadSettings(overlaid);
}

}  // namespace pellex
