#pragma once
#include "core/SaverContext.h"

// "Billiards" and "Bound2": equal discs that collide without loss and bounce
// off the screen edges. One algorithm; each rule's file gives its differences
// as CollisionTraits.

namespace pellex {

struct CollisionTraits {
    double contactFactor;        // contact distance = contactFactor * Diameter + PenWidth
    bool contactInFloat32;       // whether that distance is rounded to float32
    bool gravity;                // add 0.01 * Diameter to VelY after a circle's pairs
    bool topEdgeSendsDownAtOne;  // top edge sets VelY to 1 instead of reflecting
};

// Runs the shared algorithm with one rule's traits; counts sweeps.
void StepCollisions(SaverContext& c, const CollisionTraits& rule);

}  // namespace pellex
