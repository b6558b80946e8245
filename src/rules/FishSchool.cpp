#include <bit>
#include <cmath>
#include <cstdint>

#include "rules/FishSchool.h"
#include "core/MoveAndDraw.h"
#include "core/Numeric.h"
#include "core/StepBudget.h"
#include "rules/NextOffsets.h"

namespace pellex {

namespace {

constexpr float kFishSpeedLimit = 10.0f;

// What one call of a step procedure carries from circle to circle: the vector
// of the last chosen neighbour stays for circles that find none.
struct FishCall {
    const FishTraits& rule;
    float nearDX = 0.0f;
    float nearDY = 0.0f;
    float sightRadius;  // 10 * FishSight
    float twoDiameters;
    float tenDiameters;
    double wallPush;
    float halfScreenW;
    float halfScreenH;
};

struct Neighbour {
    float dist;
    int index;  // 1 when none is chosen
};

// Nearest qualifying circle by its next position; leaves nearDX/nearDY alone
// when none qualifies. A circle qualifies when nearer than the nearest so far
// (as a float32), so only those within the sight radius can.
Neighbour FindNeighbour(SaverContext& c, FishCall& call, int i, int n)
{
    const SaverState& s = c.s;
    Neighbour near{call.sightRadius, 1};
    NextOffsets next;
    FindNextOffsets(s, i, n, static_cast<double>(near.dist) * near.dist, next);
    std::uint32_t considered = next.candidates;
    if (call.rule.onlyNeighboursAhead) considered &= next.ahead;
    for (std::uint32_t left = considered; left != 0; left &= left - 1) {
        const int j = std::countr_zero(left);
        if (next.length[j] < near.dist) {
            near.dist = F32(next.length[j]);
            near.index = j;
            call.nearDX = next.dx[j];
            call.nearDY = next.dy[j];
        }
    }
    return near;
}

void RespondToNeighbour(SaverContext& c, const FishCall& call, int i, Neighbour near)
{
    SaverState& s = c.s;
    const double dist = near.dist;
    if (near.dist < call.twoDiameters) {
        const double gain = 0.2 * s.Diameter;
        s.VelX[i] = F32(s.VelX[i] - gain * call.nearDX / dist);
        s.VelY[i] = F32(s.VelY[i] - gain * call.nearDY / dist);
    } else if (near.dist < call.tenDiameters) {
        double gain = call.rule.attractionGainOfLimit * kFishSpeedLimit;
        if (call.rule.attractionSignFromHeading) {
            const int k = near.index;
            const float heading =
                F32(static_cast<double>(s.VelX[k]) * s.VelX[i] + static_cast<double>(s.VelY[k]) * s.VelY[i]);
            if (!(heading > 0.0f)) gain = -gain;
        }
        s.VelX[i] = F32(s.VelX[i] + gain * call.nearDX / dist);
        s.VelY[i] = F32(s.VelY[i] + gain * call.nearDY / dist);
    }
}

// Turns the other component towards the middle of the screen: 0.8 * v - 0.2 *
// Diameter beyond the middle, 1.2 * v + 0.2 * Diameter on or before it.
void TurnTowardsMiddle(float& vel, float pos, float half, float diameter)
{
    if (pos > half) {
        vel = F32(0.8 * vel - 0.2 * diameter);
    } else {
        vel = F32(1.2 * vel + 0.2 * diameter);
    }
}

// Pushes one component off the near wall (margin Diameter) or the far wall
// (no margin), looking ten steps ahead. Returns whether it pushed.
bool PushOffWalls(float& vel, float pos, float diameter, std::int16_t farEdge, double push)
{
    const float ahead = F32(pos + 10.0 * vel);
    if (ahead < diameter) {
        vel = F32(0.5 * vel + push);
        return true;
    }
    if (ahead > farEdge) {
        vel = F32(0.5 * vel - push);
        return true;
    }
    return false;
}

void AvoidWalls(SaverState& s, const FishCall& call, int i)
{
    if (PushOffWalls(s.VelX[i], s.PosX[i], s.Diameter, s.ScreenW, call.wallPush) &&
        call.rule.wallTurnsOtherComponent) {
        TurnTowardsMiddle(s.VelY[i], s.PosY[i], call.halfScreenH, s.Diameter);
    }
    if (PushOffWalls(s.VelY[i], s.PosY[i], s.Diameter, s.ScreenH, call.wallPush) &&
        call.rule.wallTurnsOtherComponent) {
        TurnTowardsMiddle(s.VelX[i], s.PosX[i], call.halfScreenW, s.Diameter);
    }
}

void CapSpeed(SaverState& s, int i)
{
    const double speed = std::sqrt(static_cast<double>(s.VelX[i]) * s.VelX[i] +
                                   static_cast<double>(s.VelY[i]) * s.VelY[i]);
    if (speed > kFishSpeedLimit) {
        s.VelX[i] = F32((s.VelX[i] * kFishSpeedLimit) / speed);
        s.VelY[i] = F32((s.VelY[i] * kFishSpeedLimit) / speed);
    }
}

// A circle at rest along an axis gets a small random push, never negative.
void FillZeroComponents(SaverContext& c, int i)
{
    if (c.s.VelX[i] == 0.0f) c.s.VelX[i] = 2.0f * c.random.Next();
    if (c.s.VelY[i] == 0.0f) c.s.VelY[i] = 2.0f * c.random.Next();
}

void Steer(SaverContext& c, FishCall& call, int i, int n)
{
    Neighbour near = FindNeighbour(c, call, i, n);
    if (near.dist == 0.0f) near.dist = 1.0f;
    RespondToNeighbour(c, call, i, near);
    AvoidWalls(c.s, call, i);
    CapSpeed(c.s, i);
    FillZeroComponents(c, i);
}

}  // namespace

void StepFishSchool(SaverContext& c, const FishTraits& rule)
{
    SaverState& s = c.s;
    const double diameter = s.Diameter;
    FishCall call{
        .rule = rule,
        // A wide product: 10 * FishSight does not fit 16 bits on screens
        // taller than 6553 pixels, and the sight radius must not wrap.
        .sightRadius = F32(10.0 * s.FishSight),
        .twoDiameters = F32(2.0 * diameter),
        .tenDiameters = F32(10.0 * diameter),
        .wallPush = rule.wallPushScalesWithSize ? 0.2 * diameter : 0.5 * kFishSpeedLimit,
        .halfScreenW = F32(s.ScreenW / 2.0),
        .halfScreenH = F32(s.ScreenH / 2.0),
    };
    if (rule.moveAllBeforeSteering) {
        while (SweepBudgetLeft(c)) {
            const int n = CirclesInPlay(s);
            for (int i = 1; i <= n; ++i) MoveAndDraw(c, i);
            for (int i = 1; i <= n; ++i) Steer(c, call, i, n);
            CountStep(s);
        }
    } else {
        while (CircleStepBudgetLeft(c)) {
            const int n = CirclesInPlay(s);
            for (int i = 1; i <= n; ++i) {
                MoveAndDraw(c, i);
                Steer(c, call, i, n);
                CountStep(s);
            }
        }
    }
}

}  // namespace pellex
