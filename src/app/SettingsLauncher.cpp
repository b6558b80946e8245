#include "app/SettingsLauncher.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <dlfcn.h>

#include "app/PreviewMode.h"
#include "dialog/DialogEntry.h"

namespace pellex {

int RunSettings(const char* programName)
{
    // Only absolute places: beside the program as /proc names it (a build
    // tree), the installed layout from there, and the installed layout as
    // the build put it. Never the current folder, where anybody may have
    // left a library of that name.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    std::vector<std::filesystem::path> candidates;
    if (!error && program.is_absolute()) {
        candidates.push_back(program.parent_path() / kDialogLibraryName);
        candidates.push_back(program.parent_path() / PELLEX_DIALOG_DIR_FROM_BINDIR / kDialogLibraryName);
    }
    candidates.push_back(std::filesystem::path(PELLEX_DIALOG_INSTALL_DIR) / kDialogLibraryName);
    std::string problems;
    for (const std::filesystem::path& candidate : candidates) {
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
    if (problems.empty()) {
        problems = std::string(kDialogLibraryName) + " not found in " + candidates.front().parent_path().string();
        for (std::size_t k = 1; k < candidates.size(); ++k) problems += ", " + candidates[k].parent_path().string();
    }
    std::fprintf(stderr, "pellexsaver: cannot open the settings dialog: %s\n", problems.c_str());
    return 1;
}

}  // namespace pellex
