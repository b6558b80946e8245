// The functions a page's script calls. Texts cross as UTF-8 with a NUL at
// the end; a text returned stays valid until the next call that returns one.
#include "display/web/WebExports.h"

#include <cstdlib>
#include <string>

#include "display/web/PageSettings.h"
#include "settings/SettingsStore.h"

namespace pellex::web {

WebAnimation& TheAnimation()
{
    static WebAnimation animation;
    return animation;
}

}  // namespace pellex::web

namespace {

std::string returned;

const char* Return(std::string text)
{
    returned = std::move(text);
    return returned.c_str();
}

pellex::web::WebAnimation& The() { return pellex::web::TheAnimation(); }

}  // namespace

#define PELLEX_EXPORT extern "C" __attribute__((used, visibility("default")))

PELLEX_EXPORT void* pellex_alloc(int bytes) { return std::malloc(static_cast<std::size_t>(bytes)); }
PELLEX_EXPORT void pellex_free(void* p) { std::free(p); }

PELLEX_EXPORT const char* pellex_panel() { return Return(pellex::web::PanelDescriptionJson()); }

PELLEX_EXPORT void pellex_store_clear() { The().Store() = pellex::MemoryStore{}; }
PELLEX_EXPORT void pellex_store_set(const char* key, const char* text) { The().Store().Set(key, text); }
PELLEX_EXPORT const char* pellex_store_get(const char* key)
{
    return Return(pellex::SettingsStore(The().Store()).ReadSetting(key));
}
PELLEX_EXPORT const char* pellex_check_boxes() { return Return(pellex::web::CheckAndClampBoxes(The().Store())); }
PELLEX_EXPORT const char* pellex_settings_file() { return Return(pellex::web::SettingsFileText(The().Store())); }

// `seed` is the 32-bit seed as JavaScript's `>>> 0` gives it.
PELLEX_EXPORT const char* pellex_start(int width, int height, unsigned seed, int periodicEvery, int withinBudget)
{
    return Return(The().Start(width, height, seed, periodicEvery, withinBudget != 0));
}
PELLEX_EXPORT void pellex_add_due_steps(double ms) { The().AddDueSteps(ms); }
PELLEX_EXPORT int pellex_run_due_step() { return The().RunDueStep() ? 1 : 0; }
PELLEX_EXPORT void pellex_run_steps(int count) { The().RunSteps(count); }
PELLEX_EXPORT double pellex_steps_run() { return static_cast<double>(The().StepsRun()); }

// The changed rectangles as left, top, right, bottom each; their count.
PELLEX_EXPORT int pellex_take_changes() { return static_cast<int>(The().TakeChanges().size()); }
PELLEX_EXPORT const int* pellex_changes()
{
    static_assert(sizeof(pellex::PixelRect) == 4 * sizeof(int));
    return The().Changes().empty() ? nullptr : &The().Changes().front().left;
}
PELLEX_EXPORT std::uint8_t* pellex_canvas() { return The().CanvasBytes(); }
PELLEX_EXPORT int pellex_width() { return The().Width(); }
PELLEX_EXPORT int pellex_height() { return The().Height(); }
