/*
 * Copies the values of a parsed JSON object into the saver state, field by field. Each member's
 * name is looked up in the shared field table, and the row's tag selects the conversion, which
 * checks the JSON type and the range before anything is stored. The first problem throws a
 * LoadStateError naming the field, and the caller's state is assigned only after all members have
 * passed.
 */
#include "tools/sim/StateLoader.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "settings/Conversions.h"
#include "tools/sim/StateFields.h"

namespace pellex::sim {

namespace {

[[noreturn]] void Wrong(const std::string& field, const std::string& what)
{
    throw LoadStateError("--load-state: field " + QuotedForMessage(field) + " " + what);
}

// Accepts the three strings that FormatFloat writes for non-finite values, so these can be carried
// over from a trace. Other strings, even "1.5", are refused.
float ToFloat(const std::string& field, const JsonValue& v)
{
    if (v.type == JsonValue::Type::String) {
        if (v.text == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (v.text == "Infinity") return std::numeric_limits<float>::infinity();
        if (v.text == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    if (v.type != JsonValue::Type::Number) Wrong(field, "must be a number");
    const char* first = v.text.data();
    const char* last = first + v.text.size();
    bool negative = false;
    // The sign is taken off first and put back at the end, so "-0" becomes negative zero.
    if (first != last && *first == '-') negative = true, ++first;
    float out = 0;
    const auto [end, ec] = std::from_chars(first, last, out);
    if (end != last || (ec != std::errc{} && ec != std::errc::result_out_of_range)) Wrong(field, "must be a number");
    // Well-formed but unrepresentable numbers get their own message: 1e39 is above the float
    // maximum of about 3.4e38.
    if (ec == std::errc::result_out_of_range) Wrong(field, "lies outside the float32 range");
    return negative ? -out : out;
}

// A whole number within [lo, hi].
long long ToInteger(const std::string& field, const JsonValue& v, long long lo, long long hi)
{
    if (v.type != JsonValue::Type::Number) Wrong(field, "must be a whole number");
    long long out = 0;
    const char* last = v.text.data() + v.text.size();
    const auto [end, ec] = std::from_chars(v.text.data(), last, out);
    // Parsing stops at a point or an exponent, so 1.0 and 1e3 are refused although their values
    // are whole.
    if (end != last || ec != std::errc{}) Wrong(field, "must be a whole number");
    if (out < lo || out > hi) {
        Wrong(field, "must lie in " + std::to_string(lo) + ".." + std::to_string(hi));
    }
    return out;
}

// Fills all the cells or throws; a shorter array is not padded. An item that fails to convert
// leaves the earlier cells already written, which does no harm because the target is the working
// copy of ApplyLoadState.
template <typename T, typename Convert>
void ToCells(const std::string& field, const JsonValue& v, CircleArray<T>& cells, Convert convert)
{
    if (v.type != JsonValue::Type::Array || v.items.size() != kMaxCircles) {
        Wrong(field, "must be an array of " + std::to_string(kMaxCircles) + " values");
    }
    // JSON items count from 0 and the circles from 1, so items[0] goes to cells[1].
    for (int i = 1; i <= kMaxCircles; ++i) cells[i] = convert(v.items[i - 1]);
}

// Names must match exactly, including case. The pointer refers to the static table and stays
// valid.
const StateField* FindField(const std::string& name)
{
    for (const StateField& f : StateFields()) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

constexpr long long kMaxColor = 0xFFFFFFFFLL;

void Apply(const StateField& f, const std::string& name, const JsonValue& v, SaverState& s)
{
    using T = StateField::Type;
    const auto color = [&](const JsonValue& item) { return static_cast<Color>(ToInteger(name, item, 0, kMaxColor)); };
    switch (f.type) {
        case T::Int16: s.*f.int16 = static_cast<std::int16_t>(ToInteger(name, v, -32768, 32767)); break;
        case T::Float: s.*f.real = ToFloat(name, v); break;
        case T::ColorValue: s.*f.color = color(v); break;
        case T::FloatCells: ToCells(name, v, s.*f.floatCells, [&](const JsonValue& item) { return ToFloat(name, item); }); break;
        case T::ColorCells: ToCells(name, v, s.*f.colorCells, color); break;
        case T::PenWidth: s.Style.PenWidth = static_cast<std::int16_t>(ToInteger(name, v, -32768, 32767)); break;
        // Only the two ends of the enumeration are compared, so this relies on the operations
        // between CopyPen and MergePenNot having consecutive values.
        case T::RasterOp:
            s.Style.Rop = static_cast<RasterOp>(ToInteger(name, v, static_cast<long long>(RasterOp::CopyPen),
                                                           static_cast<long long>(RasterOp::MergePenNot)));
            break;
        case T::BackColor: s.Style.BackColor = color(v); break;
    }
}

}  // namespace

void ApplyLoadState(const JsonValue& object, SaverState& s)
{
    if (object.type != JsonValue::Type::Object) throw LoadStateError("--load-state: the file must hold a JSON object");
    // Apply to a copy first, so that a bad field leaves everything as it was.
    SaverState state = s;
    for (const auto& [name, value] : object.members) {
        const StateField* f = FindField(name);
        // A whole trace line is refused here, because "tick", "store" and "ops" are not in the
        // field table; only its state fields can be loaded.
        if (!f) throw LoadStateError("--load-state: unknown field " + QuotedForMessage(name));
        Apply(*f, name, value, state);
    }
    s = state;
}

}  // namespace pellex::sim
