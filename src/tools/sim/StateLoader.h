#pragma once
#include <stdexcept>
#include <string>

#include "core/SaverState.h"
#include "tools/sim/Json.h"

namespace pellex::sim {

// A --load-state object that names an unknown field or gives one a value of
// the wrong shape.
class LoadStateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sets each field the object names. Nothing is changed when any field is
// wrong.
void ApplyLoadState(const JsonValue& object, SaverState& s);

}  // namespace pellex::sim
