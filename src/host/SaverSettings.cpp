/*
 * Builds the run's settings from the ini file and the overrides, turning exceptions into one line
 * on standard error and an empty result.
 */
#include "host/SaverSettings.h"

#include <exception>
#include <string>

#include "settings/Conversions.h"
#include "settings/IniFileStore.h"
#include "settings/TickBound.h"
#include "system/StderrWithoutWaiting.h"

namespace pellex {

std::optional<Settings> LoadSaverSettings(const SettingOverrides& overrides)
{
    try {
        IniFileStore backend(IniFileStore::DefaultPath());
        SettingsStore store(backend);
        return WithinTickBudget(LoadSettingsWithOverrides(store, overrides));
    } catch (const SettingConversionError& e) {
        // Conversion errors print their own text alone; other exceptions get the program's prefix.
        WriteStderrWithoutWaiting(std::string(e.what()) + "\n");
    } catch (const std::exception& e) {
        WriteStderrWithoutWaiting(std::string("pellexsaver: ") + e.what() + "\n");
    }
    return std::nullopt;
}

}  // namespace pellex
