// The web module's state as the simulator's trace names it, so that a test
// can hold the two field by field. Floats as nine significant digits, which
// read back as the same float32 (the web build's library has no to_chars
// for floating point).
#include <cmath>
#include <cstdio>
#include <string>

#include "display/web/WebExports.h"
#include "tools/sim/StateFields.h"

namespace {

std::string line;

std::string Float(float v)
{
    if (std::isnan(v)) return "\"NaN\"";
    if (std::isinf(v)) return v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

template <typename Cells, typename Format>
std::string CellsJson(const Cells& cells, Format format)
{
    std::string out = "[";
    for (int i = 1; i <= pellex::kMaxCircles; ++i) out += (i > 1 ? "," : "") + format(cells[i]);
    return out + "]";
}

std::string FieldJson(const pellex::sim::StateField& f, const pellex::SaverState& s)
{
    using T = pellex::sim::StateField::Type;
    const auto integer = [](auto v) { return std::to_string(v); };
    switch (f.type) {
    case T::Int16: return integer(s.*f.int16);
    case T::Float: return Float(s.*f.real);
    case T::ColorValue: return integer(s.*f.color);
    case T::FloatCells: return CellsJson(s.*f.floatCells, Float);
    case T::ColorCells: return CellsJson(s.*f.colorCells, integer);
    case T::PenWidth: return integer(s.Style.PenWidth);
    case T::RasterOp: return integer(static_cast<int>(s.Style.Rop));
    case T::BackColor: return integer(s.Style.BackColor);
    }
    return "null";
}

}  // namespace

// The store is left out: its keys and texts are plain ASCII here, and the
// test compares it through pellex_store_get.
extern "C" __attribute__((used, visibility("default"))) const char* pellex_trace_line(int tick)
{
    const pellex::SaverState& s = pellex::web::TheAnimation().State();
    line = "{\"tick\":" + std::to_string(tick);
    for (const auto& f : pellex::sim::StateFields()) line += ",\"" + std::string(f.name) + "\":" + FieldJson(f, s);
    line += "}";
    return line.c_str();
}
