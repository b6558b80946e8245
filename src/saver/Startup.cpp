/*
 * Fills the animation state and sets up the window from the screen size, the stored settings and
 * random draws. The settings are read and converted in one go, then copied into the state, and the
 * rule, colours, positions and velocities follow from them. The random draws come from one shared
 * generator, so adding, removing or reordering one changes everything drawn after it for the same
 * seed.
 */
#include "saver/Startup.h"

#include <array>

#include "saver/Numeric.h"
#include "settings/Conversions.h"
#include "settings/KeyTable.h"

namespace pellex {

std::int16_t RuleNumberOf(std::string_view rule)
{
    // The position gives the number: "Fish2" at index 7 is rule 8. The order must therefore match
    // the cases that pick the step procedure.
    static constexpr std::array<std::string_view, 9> kNames{
        "Standard", "Bound", "Gravitation", "Chase", "Fish", "Billiards", "Bound2", "Fish2", "Explosion"};
    for (std::size_t k = 0; k < kNames.size(); ++k) {
        if (rule == kNames[k]) return static_cast<std::int16_t>(k + 1);
    }
    return 1;
}

namespace {

struct StoredSettings {
    std::int16_t lineWidth, speed, number, rStep, gStep, bStep, overDraw, changeAngle, drawMode, changeMode;
    float diameter;
    std::string rule;
};

// All reads and conversions come first, so that a bad text stops the
// start-up before it changes anything but the defaults it may have written.
StoredSettings ReadStoredSettings(SettingsStore& store)
{
    const auto int16 = [&](std::string_view key) { return SettingToInt16(key, store.ReadSetting(key)); };
    StoredSettings r{};
    r.lineWidth = int16("LineWidth");
    r.diameter = SettingToFloat32("Diameter", store.ReadSetting("Diameter"));
    r.speed = int16("Speed");
    r.rule = store.ReadSetting("Rule");
    r.number = int16("Number");
    r.rStep = int16("RStep");
    r.gStep = int16("GStep");
    r.bStep = int16("BStep");
    r.overDraw = int16("OverDraw");
    r.changeAngle = int16("ChangeAngle");
    r.drawMode = int16("DrawMode");
    r.changeMode = int16("ChangeMode");
    return r;
}

// A manual step of 5000 is one full turn; 20 gives 20 * 6.283184 / 5000, about 0.0251 per step.
float PhaseStepOf(std::int16_t manualStep, float twoPi)
{
    return F32(static_cast<double>(manualStep) * twoPi / 5000.0);
}

// The erase colour must equal the background set with it, or erased outlines would stay visible.
void SetDrawMode(SaverContext& c, std::int16_t drawMode)
{
    if (drawMode == 1) {
        c.window.SetRasterOp(kRopCopyPen);
        c.window.SetBackColor(kBlack);
        c.s.EraseColor = kBlack;
    } else if (drawMode == 2) {
        c.window.SetRasterOp(kRopMergePenNot);
        c.window.SetBackColor(kWhite);
        c.s.EraseColor = kWhite;
    }
    // Any other mode keeps the window's initial raster operation and colour.
}

}  // namespace

void RunStartup(SaverContext& c, SettingsStore& settings, int screenWidth, int screenHeight)
{
    SaverState& s = c.s;
    s.ScreenW = RoundToInt16(screenWidth);
    s.ScreenH = RoundToInt16(screenHeight);
    for (int i = 1; i <= kMaxCircles; ++i) {
        s.PosX[i] = F32(s.ScreenW / 2.0);
        s.PosY[i] = F32(s.ScreenH / 2.0);
    }
    s.TwoPi = 6.283184f;
    s.StepCount = 0;
    for (int i = 1; i <= kMaxCircles; ++i) s.PhaseR[i] = s.PhaseG[i] = s.PhaseB[i] = 0.0f;
    // Uses the centre height set above, so it must run before the circles are scattered: on a 1080
    // high screen a draw of 0.5 gives 0.5 * 540 = 270.
    s.FishSight = RoundToInt16(static_cast<double>(c.random.Next()) * s.PosY[1]);

    // Must precede the read below, so that a first run reads back the defaults just written.
    if (settings.ReadSetting("Init") != kInitMarker) settings.WriteDefaultSettings();
    const StoredSettings stored = ReadStoredSettings(settings);
    s.Diameter = stored.diameter;
    s.Speed = stored.speed;
    s.Number = stored.number;
    s.OverDraw = stored.overDraw;
    s.ChangeAngle = stored.changeAngle;
    s.ChangeMode = stored.changeMode;

    s.RuleNo = RuleNumberOf(stored.rule);
    // Chase (4) and Fish (5) need a partner, so a stored 1 becomes 2; Fish2 (8) may run with one
    // circle.
    if ((s.RuleNo == 4 || s.RuleNo == 5) && s.Number == 1) s.Number = 2;

    for (int i = 1; i <= kMaxCircles; ++i) {
        s.PhaseStepR[i] = PhaseStepOf(stored.rStep, s.TwoPi);
        s.PhaseStepG[i] = PhaseStepOf(stored.gStep, s.TwoPi);
        s.PhaseStepB[i] = PhaseStepOf(stored.bStep, s.TwoPi);
    }
    SetDrawMode(c, stored.drawMode);
    c.window.SetPenWidth(stored.lineWidth);

    if (s.ChangeMode == kModeConst) {
        for (int i = 1; i <= kMaxCircles; ++i) {
            // Three separate statements fix the order of the draws, which a single expression
            // would leave to the compiler.
            const int red = static_cast<int>(RoundHalfEven(255.0 * c.random.Next()));
            const int green = static_cast<int>(RoundHalfEven(255.0 * c.random.Next()));
            const int blue = static_cast<int>(RoundHalfEven(255.0 * c.random.Next()));
            // Red takes the low byte: red 255, green 128, blue 0 gives 255 + 256 * 128 = 33023.
            s.CircleColor[i] = static_cast<Color>(red + 256 * green + 65536 * blue);
        }
    }

    const double d = s.Diameter;
    for (int i = 1; i <= kMaxCircles; ++i) {
        // Keeps the whole circle on screen for draws from 0 to 1: width 1920 and diameter 100 give
        // centres from 50 to 1870.
        s.PosX[i] = F32(d / 2.0 + c.random.Next() * (s.ScreenW - d));
        s.PosY[i] = F32(d / 2.0 + c.random.Next() * (s.ScreenH - d));
        // Speed scales with size, up to 0.6 of the diameter either way per move: diameter 100
        // gives -60 to 60, and a draw above 0.5 is negative.
        s.VelX[i] = F32(1.2 * (0.5 - c.random.Next()) * d);
        s.VelY[i] = F32(1.2 * (0.5 - c.random.Next()) * d);
    }
}

}  // namespace pellex
