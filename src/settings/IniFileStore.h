#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/IniText.h"
#include "settings/StoreBackend.h"
#include "settings/KeyTable.h"

namespace pellex {

// The per-user settings file: an INI file whose section [Setting] holds the
// keys, every value as text. Other sections, keys, comments and the order of
// lines are kept on every write, and so are its line ends (CR, LF or CRLF)
// and a UTF-8 byte-order mark. A write replaces the file atomically (a
// temporary file in the same folder, flushed, then renamed over it), so a
// crash leaves the old file or the new one, never a part of one; a link,
// also one to a file not made yet, stays a link and its target is written; the
// temporary files such a crash leaves are removed by a later write.
class IniFileStore final : public StoreBackend {
public:
    // Far beyond any real store (13 short keys), and refused above it.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // Reads the file; a file that does not exist is an empty store. Throws
    // StoreError when the file exists but cannot be read, is larger than
    // kMaxFileBytes or is not INI.
    explicit IniFileStore(std::filesystem::path file, std::string section = std::string(kSectionName));

    // $XDG_CONFIG_HOME/PellexSaver/PellexSaver.ini, or ~/.config/... when the
    // variable is unset or not an absolute path; ~ is HOME when that is an
    // absolute path, else the user's home folder. Throws StoreError when
    // neither is absolute.
    static std::filesystem::path DefaultPath();

    std::optional<std::string> Get(const std::string& key) const override;
    // One re-read of the file and one replacement of it for all the entries.
    // Throws StoreError when the file cannot be written (the old file then
    // stays as it was) or a key or text would break the file.
    void SetMany(const StoreEntries& entries) override;

    // Every key of the section with its text, in file order.
    std::vector<std::pair<std::string, std::string>> Entries() const;

    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    std::string section_;
    IniText text_;  // the file as last read or written
};

}  // namespace pellex
