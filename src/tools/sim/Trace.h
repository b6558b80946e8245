#pragma once
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "render/RecordingSurface.h"
#include "core/SaverState.h"

namespace pellex::sim {

// Shortest decimal text that reads back as the same float32; non-finite
// values as the strings "NaN", "Infinity", "-Infinity".
std::string FormatFloat(float v);

// Writes one JSON Lines trace line: the tick, every state field, the store
// (line 0 only, when given) and the tick's drawing operations (when given).
void WriteTraceLine(std::ostream& out, std::int64_t tick, const SaverState& s,
                    const std::map<std::string, std::string>* store, const std::vector<DrawOp>* ops);

}  // namespace pellex::sim
