#include "system/QuotedText.h"

namespace pellex {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

void AppendEscaped(std::string& out, unsigned char byte)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

std::size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

void AppendStray(std::string& out, unsigned char byte)
{
    if (byte < 0x20 || (byte >= 0x7F && byte <= 0x9F)) {
        AppendEscaped(out, byte);
    } else {
        out += static_cast<char>(byte);
    }
}

// One character as a terminal would take it, a control one escaped: a
// byte and the continuation bytes after it.
void AppendCharacter(std::string& out, std::string_view character)
{
    const auto first = static_cast<unsigned char>(character[0]);
    if (character.size() == SequenceLength(first) && character.size() > 1) {
        // C1 in UTF-8: U+0080..U+009F.
        if (first == 0xC2 && static_cast<unsigned char>(character[1]) <= 0x9F) {
            return AppendEscaped(out, static_cast<unsigned char>(character[1]));
        }
        out += character;
        return;
    }
    // A byte alone, or bytes that are no UTF-8 sequence: to an 8-bit
    // terminal 0x80-0x9F are C1 controls.
    for (const char ch : character) AppendStray(out, static_cast<unsigned char>(ch));
}

}  // namespace

std::string QuotedForMessage(std::string_view text, std::size_t maxCharacters)
{
    // A character is a byte and the continuation bytes after it, at most four
    // bytes in all: the cut never falls inside a UTF-8 sequence, and text that
    // is not UTF-8 still ends after four bytes a character.
    std::string quoted;
    quoted += '"';
    std::size_t at = 0;
    for (std::size_t characters = 0; at < text.size() && characters < maxCharacters; ++characters) {
        const std::size_t start = at++;
        while (at < text.size() && at - start < 4 && IsContinuation(static_cast<unsigned char>(text[at]))) ++at;
        AppendCharacter(quoted, text.substr(start, at - start));
    }
    if (at < text.size()) quoted += "\xE2\x80\xA6";  // …
    quoted += '"';
    return quoted;
}

}  // namespace pellex
