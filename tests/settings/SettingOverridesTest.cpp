/*
 * Checks that override texts passed to LoadSettingsWithOverrides take effect in the returned
 * Settings while the backend keeps its own texts. Each test fills or leaves empty a MemoryStore
 * behind a SettingsStore, loads with overrides, then looks at both the result and the store.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "settings/Conversions.h"
#include "settings/MemoryStore.h"
#include "settings/SettingOverrides.h"

namespace pellex::test {
namespace {

TEST(SettingOverrides, WinOverTheStoreForTheRunAndAreNeverWritten)
{
    MemoryStore backend;
    SettingsStore store(backend);
    store.WriteDefaultSettings();
    // "oops" would make the load throw if it were read, and "0" differs from the "1" that a
    // missing ChangeAngle reads as, so both the skipped and the used store value show.
    store.WriteSettings({{"Speed", "oops"}, {"ChangeAngle", "0"}});
    const std::map<std::string, std::string> before = backend.Values();

    // The last one of a key wins; a bad stored text that is overridden is
    // never read.
    const Settings s = LoadSettingsWithOverrides(
        store, {{"Speed", "7"}, {"Rule", "Chase"}, {"Speed", "40"}, {"ChangeMode", "4"}, {"Diameter", "2.5"}});
    EXPECT_EQ(s.Speed, 40);
    EXPECT_EQ(s.Rule, "Chase");
    EXPECT_EQ(s.Colors, ChangeMode::Auto2);
    EXPECT_EQ(s.Diameter, 2.5f);
    EXPECT_EQ(s.ChangeAngle, 0) << "keys without an override come from the store";
    EXPECT_EQ(s.Number, 5);
    EXPECT_EQ(backend.Values(), before);
}

TEST(SettingOverrides, FirstRunStillInitialisesTheStoreWithoutThem)
{
    MemoryStore backend;
    SettingsStore store(backend);
    // Init is missing here, so the load writes the defaults first: Number is 5 in the store but 12
    // in the result.
    const Settings s = LoadSettingsWithOverrides(store, {{"Number", "12"}});
    EXPECT_EQ(s.Number, 12);
    EXPECT_EQ(store.ReadSetting("Init"), "Initialized");
    EXPECT_EQ(store.ReadSetting("Number"), "5") << "the first-run default, not the override";
}

TEST(SettingOverrides, ABadTextGetsTheWordsOfABadStoredValue)
{
    MemoryStore stored;
    SettingsStore fromStore(stored);
    fromStore.WriteDefaultSettings();
    fromStore.WriteSetting("Speed", "fast");
    std::string storedWords;
    try {
        LoadSettings(fromStore);
    } catch (const SettingConversionError& e) {
        storedWords = e.what();
    }
    // Stops here if the plain load did not throw, since there would be no words to compare with.
    ASSERT_FALSE(storedWords.empty());

    MemoryStore clean;
    SettingsStore store(clean);
    try {
        LoadSettingsWithOverrides(store, {{"Speed", "fast"}});
        FAIL() << "no error for a speed of \"fast\"";
    } catch (const SettingConversionError& e) {
        EXPECT_EQ(std::string(e.what()), storedWords);
        EXPECT_EQ(e.Key(), "Speed");
    }
}

}  // namespace
}  // namespace pellex::test
