/*
 * Converts the stored texts into typed Settings, after making sure that the store has been given
 * its first-run values.
 */
#include "settings/Settings.h"

#include "settings/Conversions.h"
#include "settings/KeyTable.h"

namespace pellex {

Settings LoadSettings(SettingsStore& store)
{
    // A missing Init reads as "1", not as the marker, so an empty store takes this path. The
    // defaults must be written before the reads below, which would otherwise see "1" for each
    // missing key.
    if (store.ReadSetting("Init") != kInitMarker) store.WriteDefaultSettings();
    const auto int16 = [&](std::string_view key) { return SettingToInt16(key, store.ReadSetting(key)); };
    Settings r;
    r.LineWidth = int16("LineWidth");
    r.Diameter = SettingToFloat32("Diameter", store.ReadSetting("Diameter"));
    r.Speed = int16("Speed");
    r.Rule = store.ReadSetting("Rule");
    r.Number = int16("Number");
    r.RStep = int16("RStep");
    r.GStep = int16("GStep");
    r.BStep = int16("BStep");
    r.OverDraw = int16("OverDraw");
    r.ChangeAngle = int16("ChangeAngle");
    r.Draw = static_cast<DrawMode>(int16("DrawMode"));
    r.Colors = static_cast<ChangeMode>(int16("ChangeMode"));
    return r;
}

}  // namespace pellex
