#pragma once
#include <ostream>
#include <string>

#include "core/SaverContext.h"

namespace pellex::test {

// A rule's step procedure, for tables over several rules.
using Step = void (*)(SaverContext&);

struct Vec {
    float x, y;
};

// One circle near an edge and one step of `step`: where the circle is (each
// test says whether before or after its move), its velocity, and the
// velocity it leaves with. The rules' edge tables share this shape.
struct WallCase {
    std::string name;
    Step step;
    Vec at, vel;
    Vec want;
    float diameter = 10.0f;
};
inline void PrintTo(const WallCase& k, std::ostream* os) { *os << k.name; }

}  // namespace pellex::test
