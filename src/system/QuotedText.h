#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace pellex {

// A value as messages quote it: in double quotes, cut after its first
// `maxCharacters` characters (UTF-8 code points) with "…", so that a huge
// value keeps the message one short line; control characters (C0, DEL and
// C1, and stray bytes 0x80-0x9F) shown as \xHH, so that text from a file or
// the environment cannot clear the terminal or set its title.
inline constexpr std::size_t kMaxQuotedCharacters = 40;
std::string QuotedForMessage(std::string_view text, std::size_t maxCharacters = kMaxQuotedCharacters);

}  // namespace pellex
