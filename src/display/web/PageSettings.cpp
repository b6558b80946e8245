/*
 * Turns the settings tables into what a web page needs, and the page's entries back into settings
 * text. PanelDescriptionJson describes the panel, CheckAndClampBoxes validates the number boxes in
 * the page's store, and SettingsFileText writes the store out over the defaults. They share the
 * tables of boxes and keys, whose order they follow.
 */
#include "display/web/PageSettings.h"

#include "rules/RuleTable.h"
#include "settings/DialogBoxes.h"
#include "settings/IniText.h"
#include "settings/KeyTable.h"
#include "settings/SettingsStore.h"

namespace pellex::web {

namespace {

// Names and captions here are ASCII literals of this program's own tables.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

const char* KindName(SettingKind kind)
{
    switch (kind) {
    case SettingKind::Int16: return "int16";
    case SettingKind::Float32: return "float32";
    case SettingKind::Text: return "text";
    }
    return "text";
}

}  // namespace

// The JSON is joined by hand and Quoted escapes nothing, so a table text must hold no quote or
// backslash.
std::string PanelDescriptionJson()
{
    std::string json = "{\"section\":" + Quoted(kSectionName) + ",\"boxes\":[";
    for (std::size_t i = 0; i < kNumberBoxes.size(); ++i) {
        const NumberBox& b = kNumberBoxes[i];
        if (i > 0) json += ',';
        json += "{\"key\":" + Quoted(b.key) + ",\"caption\":" + Quoted(b.caption) +
                ",\"lowest\":" + std::to_string(b.lowest) + ",\"highest\":" + std::to_string(b.highest) +
                ",\"listLast\":" + std::to_string(b.listLast) + "}";
    }
    json += "],\"rules\":[";
    bool first = true;
    for (const Rule& rule : Rules()) {
        if (!first) json += ',';
        first = false;
        json += Quoted(rule.name);
    }
    json += "],\"keys\":[";
    first = true;
    for (const SettingKey& k : kSettingKeys) {
        if (!first) json += ',';
        first = false;
        json += "{\"key\":" + Quoted(k.key) + ",\"kind\":\"" + KindName(k.kind) +
                "\",\"default\":" + Quoted(k.firstRunDefault.empty() ? kMissingValue : k.firstRunDefault) + "}";
    }
    return json + "]}";
}

std::string CheckAndClampBoxes(MemoryStore& store)
{
    const SettingsStore settings(store);
    std::string complaints;
    for (const NumberBox& b : kNumberBoxes) {
        const std::string text = settings.ReadSetting(b.key);
        if (NumberBoxValue(text)) continue;
        if (!complaints.empty()) complaints += '\n';
        complaints += NotANumberComplaint(b.caption, text);
    }
    // No value is written until every box has passed. Two bad boxes give two complaints with one
    // newline between them.
    if (!complaints.empty()) return complaints;
    StoreEntries clamped;
    for (const NumberBox& b : kNumberBoxes) {
        clamped.emplace_back(b.key, ClampedBoxText(b, settings.ReadSetting(b.key)));
    }
    store.SetMany(clamped);
    return {};
}

std::string SettingsFileText(const MemoryStore& store)
{
    MemoryStore file;
    SettingsStore settings(file);
    // Defaults go in first, so that the store's entries replace them and keys it lacks keep
    // theirs.
    settings.WriteDefaultSettings();
    StoreEntries entries;
    for (const SettingKey& k : kSettingKeys) {
        // A marker in the store is passed over; the one written after the entries is kInitMarker,
        // whatever the page set.
        if (k.key == "Init") continue;
        if (const auto text = store.Get(std::string(k.key))) entries.emplace_back(k.key, *text);
    }
    settings.WriteSettings(entries);
    settings.WriteSetting("Init", kInitMarker);

    IniText ini;
    // Only keys of the table are copied, so others in the store do not reach the file.
    for (const SettingKey& k : kSettingKeys) {
        const auto text = file.Get(std::string(k.key));
        if (text && IsStorableEntry(k.key, *text)) SetIniValue(ini, kSectionName, k.key, *text);
    }
    return FormatIniText(ini);
}

}  // namespace pellex::web
