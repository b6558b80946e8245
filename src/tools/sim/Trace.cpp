/*
 * Writes the saver state as one JSON object per line. WriteTraceLine drives the rest: it walks the
 * field table, lets WriteField choose the format by the row's tag, then adds the store and the
 * drawing operations if it was given them. Numbers go out bare, while store text passes through
 * JsonString, which escapes it and replaces bytes that are not UTF-8.
 */
#include "tools/sim/Trace.h"

#include <charconv>
#include <cmath>

#include "tools/sim/StateFields.h"

namespace pellex::sim {

// The non-finite names carry their own quotes because JSON has no such numbers. Large values may
// come out with an exponent, such as 1e+10, which JSON accepts.
std::string FormatFloat(float v)
{
    if (std::isnan(v)) return "\"NaN\"";
    if (std::isinf(v)) return v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars adds no terminating zero, so the length comes from res.ptr.
    return std::string(buf, res.ptr);
}

namespace {

// Length of the well-formed UTF-8 sequence at text[k], or 0 when the bytes
// there are not one.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t k)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(k);
    std::size_t length = 0;
    unsigned secondLow = 0x80, secondHigh = 0xBF;  // narrower after some leads: no overlongs, no surrogates
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 A0 80 is U+0800, the first character that needs three bytes; a lower second byte
        // would be an overlong form. The limit for ED ends at U+D7FF, just before the surrogates.
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // In the same way F0 90 starts at U+10000, and F4 8F ends at U+10FFFF, the last code
        // point.
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return 0;
    }
    // Checked before the following bytes are read, so a sequence cut off by the end of the text
    // counts as malformed.
    if (k + length > text.size()) return 0;
    if (byte(k + 1) < secondLow || byte(k + 1) > secondHigh) return 0;
    for (std::size_t m = 2; m < length; ++m) {
        if (byte(k + m) < 0x80 || byte(k + m) > 0xBF) return 0;
    }
    return length;
}

// A JSON string of store text; bytes that are not UTF-8 become U+FFFD so
// that every trace line stays valid JSON.
std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char ch = text[k];
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (u < 0x20) {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else if (u < 0x80) {
            out += ch;
        } else if (const std::size_t length = Utf8SequenceLength(text, k); length > 0) {
            out.append(text, k, length);
            // The loop adds the last step itself.
            k += length - 1;
        } else {
            // Only one byte is consumed, so a broken sequence can give several replacements: E2 82
            // at the end of the text gives two.
            out += "\\ufffd";
        }
    }
    return out + "\"";
}

template <typename Cells, typename Format>
void WriteCells(std::ostream& out, const Cells& cells, Format format)
{
    out << '[';
    for (int i = 1; i <= kMaxCircles; ++i) out << (i > 1 ? "," : "") << format(cells[i]);
    out << ']';
}

// The counterpart of Apply in the state loader: what a case writes here, the same case there must
// be able to read.
void WriteField(std::ostream& out, const StateField& f, const SaverState& s)
{
    using T = StateField::Type;
    switch (f.type) {
        case T::Int16: out << s.*f.int16; break;
        case T::Float: out << FormatFloat(s.*f.real); break;
        case T::ColorValue: out << s.*f.color; break;
        case T::FloatCells: WriteCells(out, s.*f.floatCells, FormatFloat); break;
        case T::ColorCells: WriteCells(out, s.*f.colorCells, [](Color c) { return std::to_string(c); }); break;
        case T::PenWidth: out << s.Style.PenWidth; break;
        case T::RasterOp: out << static_cast<int>(s.Style.Rop); break;
        case T::BackColor: out << s.Style.BackColor; break;
    }
}

void WriteOp(std::ostream& out, const DrawOp& op)
{
    if (op.kind == DrawOp::Kind::Clear) {
        out << "[\"clear\"]";
        return;
    }
    out << "[\"circle\"," << FormatFloat(op.x) << ',' << FormatFloat(op.y) << ',' << FormatFloat(op.radius) << ','
        << op.color << ']';
}

}  // namespace

void WriteTraceLine(std::ostream& out, std::int64_t tick, const SaverState& s,
                    const std::map<std::string, std::string>* store, const std::vector<DrawOp>* ops)
{
    out << "{\"tick\":" << tick;
    for (const StateField& f : StateFields()) {
        // The field names go out unescaped, so names in the table must not hold quotes or
        // backslashes.
        out << ",\"" << f.name << "\":";
        WriteField(out, f, s);
    }
    if (store) {
        out << ",\"store\":{";
        bool first = true;
        for (const auto& [key, text] : *store) {
            out << (first ? "" : ",") << JsonString(key) << ':' << JsonString(text);
            first = false;
        }
        out << '}';
    }
    // A null list leaves the key out, while an empty one writes "ops":[], so a tick without
    // drawing can be told from a run without --ops.
    if (ops) {
        out << ",\"ops\":[";
        for (std::size_t k = 0; k < ops->size(); ++k) {
            if (k) out << ',';
            WriteOp(out, (*ops)[k]);
        }
        out << ']';
    }
    out << "}\n";
}

}  // namespace pellex::sim
