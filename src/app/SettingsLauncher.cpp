#include "app/SettingsLauncher.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <dlfcn.h>

#include "app/PreviewMode.h"
#include "dialog/DialogEntry.h"

namespace pellex {

int RunSettings(const char* programName)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = error ? std::filesystem::path(".") : program.parent_path();
    std::string problems;
    // The build tree first, then the installed layout.
    for (const std::filesystem::path& candidate :
         {folder / kDialogLibraryName, folder / PELLEX_DIALOG_DIR_FROM_BINDIR / kDialogLibraryName}) {
        if (!std::filesystem::exists(candidate, error)) continue;
        void* library = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            problems = ::dlerror();
            continue;
        }
        if (auto entry = reinterpret_cast<DialogEntry>(::dlsym(library, kDialogEntryName))) {
            return entry(programName, &RunPreview);
        }
        problems = ::dlerror();
    }
    if (problems.empty()) problems = std::string(kDialogLibraryName) + " not found beside " + folder.string();
    std::fprintf(stderr, "pellexsaver: cannot open the settings dialog: %s\n", problems.c_str());
    return 1;
}

}  // namespace pellex
