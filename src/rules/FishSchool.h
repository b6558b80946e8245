#pragma once
#include "core/SaverContext.h"

// "Fish" and "Fish2": each circle steers away from a neighbour that is too
// close and towards one that is near, turns away from the edges by looking
// ten steps ahead, and is held to a speed limit. One algorithm; each rule's
// file gives its differences as FishTraits.

namespace pellex {

struct FishTraits {
    // Fish moves and steers circle by circle and counts circle steps; Fish2
    // moves every circle first, then steers them all, and counts sweeps.
    bool moveAllBeforeSteering;
    bool onlyNeighboursAhead;
    // Attraction: gain * (NearDX, NearDY) / NearDist, added, or (Fish2) added
    // or subtracted by whether the neighbour swims the same way.
    double attractionGainOfLimit;
    bool attractionSignFromHeading;
    // Wall push: 0.5 * v +- (a fixed amount, or 0.2 * Diameter for Fish2),
    // and Fish2 also turns the other component towards the middle.
    bool wallPushScalesWithSize;
    bool wallTurnsOtherComponent;
};

// Runs the shared algorithm with one rule's traits while StepCount < Speed.
void StepFishSchool(SaverContext& c, const FishTraits& rule);

}  // namespace pellex
