/*
 * Fills a zeroed state with everything the frame ticks need, from the settings and the random
 * source. The order of the draws is part of the result: moving one changes the whole animation a
 * given seed produces.
 */
#include "engine/Startup.h"

#include "core/Numeric.h"
#include "rules/RuleTable.h"

namespace pellex {

namespace {

// A manual step of 5000 is one full TwoPi; 100 gives about 0.126.
float PhaseStepOf(std::int16_t manualStep, float twoPi)
{
    return F32(static_cast<double>(manualStep) * twoPi / 5000.0);
}

void SetDrawMode(SaverState& s, DrawMode mode)
{
    if (mode == DrawMode::OnBlack) {
        s.Style.Rop = RasterOp::CopyPen;
        s.Style.BackColor = kBlack;
        s.EraseColor = kBlack;
    } else if (mode == DrawMode::OnWhite) {
        s.Style.Rop = RasterOp::MergePenNot;
        s.Style.BackColor = kWhite;
        s.EraseColor = kWhite;
    }
    // Any other mode keeps a new animation's raster operation and colour.
}

}  // namespace

void RunStartup(SaverContext& c, const Settings& settings, int screenWidth, int screenHeight)
{
    SaverState& s = c.s;
    s.ScreenW = RoundToInt16(screenWidth);
    s.ScreenH = RoundToInt16(screenHeight);
    // Provisional centre positions: FishSight below reads PosY[1], so it ranges up to half the
    // screen height. The last loop replaces them all.
    for (int i = 1; i <= kMaxCircles; ++i) {
        s.PosX[i] = F32(s.ScreenW / 2.0);
        s.PosY[i] = F32(s.ScreenH / 2.0);
    }
    s.TwoPi = 6.283184f;
    s.StepCount = 0;
    for (int i = 1; i <= kMaxCircles; ++i) s.PhaseR[i] = s.PhaseG[i] = s.PhaseB[i] = 0.0f;
    s.FishSight = RoundToInt16(static_cast<double>(c.random.Next()) * s.PosY[1]);

    s.Diameter = settings.Diameter;
    s.Speed = settings.Speed;
    s.Number = settings.Number;
    s.OverDraw = settings.OverDraw;
    s.ChangeAngle = settings.ChangeAngle;
    s.ChangeMode = Stored(settings.Colors);

    const Rule& rule = RuleNamed(settings.Rule);
    s.RuleNo = rule.number;
    if (s.Number == 1) s.Number = rule.minCircles;  // a chase or a school needs a pair

    for (int i = 1; i <= kMaxCircles; ++i) {
        s.PhaseStepR[i] = PhaseStepOf(settings.RStep, s.TwoPi);
        s.PhaseStepG[i] = PhaseStepOf(settings.GStep, s.TwoPi);
        s.PhaseStepB[i] = PhaseStepOf(settings.BStep, s.TwoPi);
    }
    SetDrawMode(s, settings.Draw);
    s.Style.PenWidth = settings.LineWidth;

    // Only this mode draws here, so the same seed gives other positions than in the remaining
    // modes.
    if (s.ChangeMode == Stored(ChangeMode::Const)) {
        for (int i = 1; i <= kMaxCircles; ++i) {
            const int red = static_cast<int>(RoundHalfEven(255.0 * c.random.Next()));
            const int green = static_cast<int>(RoundHalfEven(255.0 * c.random.Next()));
            const int blue = static_cast<int>(RoundHalfEven(255.0 * c.random.Next()));
            // Red is the lowest byte: 255, 128, 0 packs to 33023.
            s.CircleColor[i] = static_cast<Color>(red + 256 * green + 65536 * blue);
        }
    }

    const double d = s.Diameter;
    for (int i = 1; i <= kMaxCircles; ++i) {
        // On a screen 1000 wide with diameter 100, positions run from 50 to 950.
        s.PosX[i] = F32(d / 2.0 + c.random.Next() * (s.ScreenW - d));
        s.PosY[i] = F32(d / 2.0 + c.random.Next() * (s.ScreenH - d));
        // Speeds stay within 0.6 diameters either way: a draw of 0.25 at diameter 100 gives 30.
        s.VelX[i] = F32(1.2 * (0.5 - c.random.Next()) * d);
        s.VelY[i] = F32(1.2 * (0.5 - c.random.Next()) * d);
    }
}

}  // namespace pellex
