/*
 * Checks the text layer of the settings and the first-run rule on top of it. SettingsStore reads
 * and writes through a backend, here either a plain MemoryStore or one that logs its writes, so
 * the tests can compare the order of writes as well as the final values. The last test carries
 * loaded settings through RunStartup and looks at the saver state that results.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "settings/MemoryStore.h"
#include "engine/Startup.h"
#include "settings/SettingsStore.h"
#include "support/TestRig.h"

namespace pellex::test {
namespace {

// A memory store that also keeps every write in order.
class LoggingStore final : public StoreBackend {
public:
    std::optional<std::string> Get(const std::string& key) const override { return memory.Get(key); }
    void Set(const std::string& key, const std::string& text) override
    {
        // Only writes made through Set are logged; a test that fills the memory member directly
        // leaves the log empty.
        writes.emplace_back(key, text);
        memory.Set(key, text);
    }
    MemoryStore memory;
    std::vector<std::pair<std::string, std::string>> writes;
};

// The order matters, as the whole vector is compared. Init comes last, so a run cut short before
// it still counts as not initialised.
const std::vector<std::pair<std::string, std::string>> kDefaultWrites{
    {"LineWidth", "3"}, {"Diameter", "10"}, {"Speed", "20"},   {"Number", "5"},
    {"RStep", "11"},    {"GStep", "13"},    {"BStep", "17"},   {"OverDraw", "1"},
    {"Rule", "Gravitation"}, {"DrawMode", "1"}, {"ChangeMode", "1"}, {"Init", "Initialized"},
};

TEST(SettingsStore, MissingKeyReadsOne)
{
    MemoryStore backend;
    SettingsStore store(backend);
    for (const char* key : {"Diameter", "Rule", "Init", "ChangeAngle", "NoSuchKey"}) {
        EXPECT_EQ(store.ReadSetting(key), "1") << key;
    }
    store.WriteSetting("Rule", "");
    EXPECT_EQ(store.ReadSetting("Rule"), "") << "an empty text is a value, not a missing key";
}

TEST(SettingsStore, DefaultsAreTwelveWritesInOrderWithoutChangeAngle)
{
    LoggingStore backend;
    SettingsStore store(backend);
    store.WriteDefaultSettings();
    EXPECT_EQ(backend.writes, kDefaultWrites);
    EXPECT_EQ(backend.memory.Values().size(), 12u);
    EXPECT_EQ(backend.memory.Get("ChangeAngle"), std::nullopt);
    // ChangeAngle has no default write, so its "1" comes from the rule for missing keys.
    EXPECT_EQ(store.ReadSetting("ChangeAngle"), "1");
}

// The start-up writes the defaults exactly when Init is not the marker,
// compared whole and with case.
TEST(SettingsStore, StartupWritesDefaultsUnlessInitIsExactlyTheMarker)
{
    struct Case {
        std::optional<std::string> init;
        bool defaultsWritten;
    };
    for (const Case& k : {Case{std::nullopt, true}, Case{"initialized", true}, Case{"INITIALIZED", true},
                          Case{"Initialized ", true}, Case{"1", true}, Case{"Initialized", false}}) {
        LoggingStore backend;
        // Seeding goes straight to memory, so the log holds just what LoadSettings and the
        // start-up write.
        if (k.init) backend.memory.Set("Init", *k.init);
        // Speed 7 tells the two outcomes apart: written defaults replace it with 20, otherwise it
        // survives.
        backend.memory.Set("Speed", "7");
        SettingsStore store(backend);
        TestRig rig;
        rig.s = SaverState{};
        for (int n = 0; n < 200; ++n) rig.random.Push(0.5f);
        RunStartup(rig.c, LoadSettings(store), 1024, 768);
        if (k.defaultsWritten) {
            EXPECT_EQ(backend.writes, kDefaultWrites) << (k.init ? *k.init : "<missing>");
            EXPECT_EQ(rig.s.Speed, 20) << "the defaults are read back";
        } else {
            EXPECT_TRUE(backend.writes.empty());
            EXPECT_EQ(rig.s.Speed, 7);
        }
    }
}

}  // namespace
}  // namespace pellex::test
