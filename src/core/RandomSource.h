#pragma once

namespace pellex {

// Uniform numbers r in [0, 1), one per call, in a fixed order that the engine
// relies on for reproducible runs.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual float Next() = 0;
};

}  // namespace pellex
