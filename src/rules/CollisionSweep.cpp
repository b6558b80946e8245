#include <cmath>

#include "rules/CollisionSweep.h"
#include "core/MoveAndDraw.h"
#include "core/Numeric.h"
#include "core/StepBudget.h"

namespace pellex {

namespace {

// Centre distance below which two circles touch, and a squared distance at
// or above which they certainly do not, so that most pairs need no square
// root: it lies a hair above contact^2 (covering the rounding of that
// square), so any squared distance there exceeds contact^2 exactly, and its
// correctly rounded root cannot fall below the contact distance.
struct Contact {
    double distance;
    double noContactSquared;
};

Contact ContactOf(const CollisionTraits& rule, float diameter, std::int16_t penWidth)
{
    double contact = rule.contactFactor * diameter + penWidth;
    if (rule.contactInFloat32) contact = F32(contact);
    return {contact, contact * contact * (1.0 + 1e-9)};
}

// Pair step for circles i < j, with the velocities the earlier pairs of this
// sweep left. Exchanges the components along the line of centres when the
// circles touch and approach each other.
void CollidePair(SaverState& s, const Contact& contact, int i, int j)
{
    const float dx = F32(static_cast<double>(s.PosX[j]) - s.PosX[i]);
    const float dy = F32(static_cast<double>(s.PosY[j]) - s.PosY[i]);
    const double squared = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
    if (squared >= contact.noContactSquared) return;
    double dist = std::sqrt(squared);
    if (dist == 0.0) dist = 1.0;
    if (!(dist < contact.distance)) return;

    const float vxi = s.VelX[i], vyi = s.VelY[i], vxj = s.VelX[j], vyj = s.VelY[j];
    const float lengthSquared = F32(squared);
    const double ti = static_cast<double>(dy) * vxi - static_cast<double>(dx) * vyi;
    const float nj = F32(static_cast<double>(dx) * vxj + static_cast<double>(dy) * vyj);
    const double tj = static_cast<double>(dy) * vxj - static_cast<double>(dx) * vyj;
    const double ni = static_cast<double>(dx) * vxi + static_cast<double>(dy) * vyi;
    if (!(nj < ni)) return;

    // Centres so close that the squared distance vanishes in float32 (only
    // possible for positions within about 1e-16 of the origin): the division
    // below would give NaN, so such a pair is left alone, as circles on one
    // centre are.
    if (lengthSquared == 0.0f) return;

    s.VelX[i] = F32(static_cast<double>(dy) * ti + static_cast<double>(dx) * nj);
    s.VelY[i] = F32(static_cast<double>(dy) * nj - static_cast<double>(dx) * ti);
    s.VelX[j] = F32(static_cast<double>(dy) * tj + static_cast<double>(dx) * ni);
    s.VelY[j] = F32(static_cast<double>(dy) * ni - static_cast<double>(dx) * tj);
    s.VelX[i] = F32(static_cast<double>(s.VelX[i]) / lengthSquared);
    s.VelY[i] = F32(static_cast<double>(s.VelY[i]) / lengthSquared);
    s.VelX[j] = F32(static_cast<double>(s.VelX[j]) / lengthSquared);
    s.VelY[j] = F32(static_cast<double>(s.VelY[j]) / lengthSquared);
}

// The outline (centre +- radius) would reach an edge at the next move.
bool ReachesLowEdge(float pos, float vel, float radius)
{
    return F32(static_cast<double>(pos) + vel - radius) <= 0.0f;
}
bool ReachesHighEdge(float pos, float vel, float radius, std::int16_t edge)
{
    return F32(static_cast<double>(pos) + vel + radius) >= edge;
}

void WallStep(SaverState& s, const CollisionTraits& rule, int i)
{
    const float r = s.Diameter;
    if (ReachesLowEdge(s.PosX[i], s.VelX[i], r)) {
        s.VelX[i] = std::fabs(s.VelX[i]);
    } else if (ReachesHighEdge(s.PosX[i], s.VelX[i], r, s.ScreenW)) {
        s.VelX[i] = -std::fabs(s.VelX[i]);
    }
    if (ReachesLowEdge(s.PosY[i], s.VelY[i], r)) {
        s.VelY[i] = rule.topEdgeSendsDownAtOne ? 1.0f : std::fabs(s.VelY[i]);
    } else if (ReachesHighEdge(s.PosY[i], s.VelY[i], r, s.ScreenH)) {
        s.VelY[i] = -std::fabs(s.VelY[i]);
    }
}

}  // namespace

void StepCollisions(SaverContext& c, const CollisionTraits& rule)
{
    SaverState& s = c.s;
    const float gravity = F32(0.01 * s.Diameter);
    // The pen width is fixed at start-up, so one reading serves the call.
    const Contact contact = ContactOf(rule, s.Diameter, s.Style.PenWidth);
    while (SweepBudgetLeft(c)) {
        const int n = CirclesInPlay(s);
        // Every circle moves before any velocity changes in this sweep.
        for (int i = 1; i <= n; ++i) MoveAndDraw(c, i);
        for (int i = 1; i <= n; ++i) {
            for (int j = i + 1; j <= n; ++j) CollidePair(s, contact, i, j);
            if (rule.gravity) s.VelY[i] = F32(static_cast<double>(s.VelY[i]) + gravity);
            WallStep(s, rule, i);
        }
        CountStep(s);
    }
}

}  // namespace pellex
