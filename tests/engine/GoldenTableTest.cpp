/*
 * Runs whole animations from fixed settings and seeds, and compares hashes of the final state and
 * the final picture with a table of golden values. RunScene takes a Scene through the settings
 * store, start-up, the frame ticks and the periodic changes, and returns both hashes for the test
 * to compare. The settings builders supply the variants that the table repeats for each rule.
 * State and picture are hashed separately, so a failure tells whether the arithmetic or only the
 * drawing has changed.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ios>
#include <string>
#include <utility>
#include <vector>

#include "settings/MemoryStore.h"
#include "engine/Mt19937Random.h"
#include "render/PresentedSurface.h"
#include "engine/FrameDriver.h"
#include "engine/PeriodicChange.h"
#include "engine/Startup.h"
#include "support/Fnv1a.h"

namespace pellex::test {
namespace {

// One row of the table: the inputs that determine a run, then the two hashes it must end with. The
// rows fill it by position, so a new or reordered member means changing every row.
struct Scene {
    const char* name;
    std::vector<std::pair<std::string, std::string>> settings;
    int width, height;
    // Start-up, ticks and periodic changes all draw from the one generator seeded here, so a
    // single extra draw anywhere shifts every later one.
    std::uint32_t seed;
    int ticks;
    // Counted in ticks, and never zero, because RunScene takes the tick number modulo this value.
    int periodicEvery;
    std::uint64_t stateHash;
    std::uint64_t pixelHash;
};

// Both members have the same type, so swapped values would still compile; the order here must
// match the return statement of RunScene.
struct SceneResult {
    std::uint64_t state;
    std::uint64_t pixels;
};

// Every field of the animation, drawing style included.
std::uint64_t HashOfState(const SaverState& s)
{
    // The hash depends on the order in which values are added. Adding a field, dropping one or
    // moving one changes every state hash in the table, even when the animation is the same.
    Fnv1a h;
    // Circles are numbered from 1. All slots up to kMaxCircles are hashed, not just those up to
    // Number, so a stray write to a circle that is not in play shows as well.
    for (int i = 1; i <= kMaxCircles; ++i) {
        for (float v : {s.PosX[i], s.PosY[i], s.VelX[i], s.VelY[i], s.PhaseR[i], s.PhaseG[i], s.PhaseB[i],
                        s.PhaseStepR[i], s.PhaseStepG[i], s.PhaseStepB[i]}) {
            h.Add(v);
        }
        h.Add(s.CircleColor[i]);
    }
    // Listing these as std::int16_t keeps each value at its own 16-bit type when it is added, with
    // no widening to int on the way.
    for (std::int16_t v : {s.ScreenW, s.ScreenH, s.Speed, s.Number, s.OverDraw, s.ChangeAngle, s.ChangeMode,
                           s.RuleNo, s.StepCount, s.FishSight, s.NeedBurst}) {
        h.Add(v);
    }
    h.Add(s.Diameter);
    h.Add(s.TwoPi);
    h.Add(s.EraseColor);
    h.Add(s.Style.PenWidth);
    // The cast settles the type that is hashed at 32 bits, whatever type Rop itself has.
    h.Add(static_cast<std::uint32_t>(s.Style.Rop));
    h.Add(s.Style.BackColor);
    return h.Value();
}

std::uint64_t HashOfPixels(const RasterSurface& raster)
{
    Fnv1a p;
    // Pixels are added row after row as one run. The width and height are not part of the hash;
    // they are fixed by the scene.
    for (int n = 0; n < raster.Width() * raster.Height(); ++n) p.Add(raster.Pixels()[n]);
    return p.Value();
}

// Every field of the animation and every pixel.
SceneResult RunScene(const Scene& scene)
{
    // Store, state, surface and generator are all made anew for each scene, so no scene depends on
    // those run before it, and rows can be added or reordered freely.
    MemoryStore backend;
    // None of the settings builders supplies this key, so it is set here once for every scene.
    backend.Set("Init", "Initialized");
    for (const auto& [key, text] : scene.settings) backend.Set(key, text);
    SettingsStore store(backend);
    // The context below works on this very object, which is why the hash at the end can read the
    // outcome from it. State, surface and generator must therefore outlive the context.
    SaverState s;
    // The saver's surface: the hashes hold its composed drawing to the
    // pixels of drawing every outline at once.
    PresentedSurface surface(scene.width, scene.height);
    Mt19937Random random(scene.seed);
    SaverContext c{s, surface, random};
    // Start-up gets the same width and height as the surface, so that the circles move within the
    // area that is drawn and hashed.
    RunStartup(c, LoadSettings(store), scene.width, scene.height);
    // The back colour is read from the state, so this clearing has to follow start-up. It also
    // gives every pixel a defined value before the first outline is drawn.
    surface.Clear(s.Style.BackColor);
    // Counting from 1 keeps a periodic change from coming before the first frame, since 0 modulo
    // anything is 0. With 300 ticks and a change every 128, changes follow ticks 128 and 256, and
    // 44 more ticks run under the second one.
    for (int tick = 1; tick <= scene.ticks; ++tick) {
        FrameTick(c);
        // The change comes after the tick's drawing. With 16 ticks and a change every 8, the
        // second change follows the last frame: it reaches the state hash, but no later tick moves
        // or draws with its new values.
        if (tick % scene.periodicEvery == 0) PeriodicChange(c);
    }

    return {HashOfState(s), HashOfPixels(surface.Raster())};
}

using Settings = std::vector<std::pair<std::string, std::string>>;

// Three kinds of scene per rule: the first-run settings with erasing; many
// large circles with the merge-not pen, constant colours and no periodic
// velocity change; one requested circle (two for the rules that need a pair)
// with small odd sizes and Auto2 colours on an odd-sized screen.
Settings Plain(const char* rule)
{
    // ChangeAngle is not given here, so its value is whatever LoadSettings supplies for an absent
    // key; a different default there could change these hashes.
    return {{"Rule", rule}, {"LineWidth", "3"}, {"Diameter", "10"}, {"Speed", "20"}, {"Number", "5"},
            {"RStep", "11"}, {"GStep", "13"}, {"BStep", "17"}, {"OverDraw", "0"}, {"DrawMode", "1"},
            {"ChangeMode", "1"}};
}
Settings Crowded(const char* rule)
{
    // ChangeAngle 0 keeps the velocities through a periodic change, and OverDraw 1 leaves trails,
    // so the picture holds the outlines of earlier ticks too.
    return {{"Rule", rule}, {"LineWidth", "5"}, {"Diameter", "30"}, {"Speed", "50"}, {"Number", "20"},
            {"RStep", "3"}, {"GStep", "7"}, {"BStep", "9"}, {"OverDraw", "1"}, {"DrawMode", "2"},
            {"ChangeMode", "3"}, {"ChangeAngle", "0"}};
}
Settings Lone(const char* rule)
{
    // The diameter of 7.5 takes a fraction through the settings text and the ring drawing. The
    // colour steps of 40, 1 and 0 are far apart on purpose of range: one large, one small and one
    // that is nothing. ChangeAngle 1 renews the velocities at each change.
    return {{"Rule", rule}, {"LineWidth", "1"}, {"Diameter", "7.5"}, {"Speed", "7"}, {"Number", "1"},
            {"RStep", "40"}, {"GStep", "1"}, {"BStep", "0"}, {"OverDraw", "0"}, {"DrawMode", "1"},
            {"ChangeMode", "4"}, {"ChangeAngle", "1"}};
}

// The dialog's heaviest settings (every circle, the fastest speed, the
// widest pen on mid-sized rings) with erasing or trails and either pen, on a
// screen small enough that the rings meet every edge.
Settings Heaviest(const char* rule, const char* overDraw, const char* drawMode)
{
    // The two parameters go in as stored text: overDraw "0" erases and "1" leaves trails, while
    // drawMode "2" selects the merge-not pen. The table calls this with all four combinations for
    // each rule.
    return {{"Rule", rule}, {"LineWidth", "5"}, {"Diameter", "50"}, {"Speed", "200"}, {"Number", "20"},
            {"RStep", "11"}, {"GStep", "13"}, {"BStep", "17"}, {"OverDraw", overDraw}, {"DrawMode", drawMode},
            {"ChangeMode", "1"}};
}

// The golden hashes of every rule. Any change to a formula, a rounding, the
// order of the random draws, the drawing style or the ring geometry shows
// here. Recompute them only for a change that is meant to alter the
// animation. "Standard/long" runs the first-run settings for 1000 ticks with
// the change every 500: its state was once checked against a separate model
// of the same arithmetic, and its pixels are those that model's check held.
const std::vector<Scene>& Scenes()
{
    // Built at the first call and kept until the program ends. The table is written by hand, so a
    // new rule is covered only once it has rows here. "Standard/long" has the seed, size, settings
    // and tick count of the scene in DeterminismTest and must give the same pixel hash; its state
    // hash differs because HashOfState takes in more fields, such as RuleNo and the drawing style.
    static const std::vector<Scene> scenes{
        // clang-format off
        {"Standard/plain",     Plain("Standard"),     640, 480, 11, 300, 128, 0x5d2fd95fae090f02ull, 0x231cf10990490ff1ull},
        {"Standard/crowded",   Crowded("Standard"),   640, 480, 12, 300, 128, 0xb8cd07bfa53b3eeaull, 0xaeb3966417ba22f3ull},
        {"Standard/lone",      Lone("Standard"),      333, 251, 13, 300, 128, 0x6d933dc9a0a7f40dull, 0xab4b8821a7c20275ull},
        {"Standard/long",      Plain("Standard"),     800, 600,  7, 1000, 500, 0x4db613e3f83b0639ull, 0xe5aaa8750a156c55ull},
        {"Bound/plain",        Plain("Bound"),        640, 480, 21, 300, 128, 0x488fe40817fb81d5ull, 0xcb7f09bcadcab63bull},
        {"Bound/crowded",      Crowded("Bound"),      640, 480, 22, 300, 128, 0x7b9d57ce5e977134ull, 0x1cd3435a572a9bd4ull},
        {"Bound/lone",         Lone("Bound"),         333, 251, 23, 300, 128, 0xe5edd8990474ebd5ull, 0xd6c7adfdb87c4d48ull},
        {"Gravitation/plain",  Plain("Gravitation"),  640, 480, 31, 300, 128, 0xafe25efee5233429ull, 0xd11e24a7a564775ull},
        {"Gravitation/crowded",Crowded("Gravitation"),640, 480, 32, 300, 128, 0x6f07ca1e1ebd6060ull, 0xedd5c6e501f34d76ull},
        {"Gravitation/lone",   Lone("Gravitation"),   333, 251, 33, 300, 128, 0x47e8bce8cbd819c4ull, 0xbf97907027212d78ull},
        {"Chase/plain",        Plain("Chase"),        640, 480, 41, 300, 128, 0x9056d16487c4cbe4ull, 0x15edfa9097b239d1ull},
        {"Chase/crowded",      Crowded("Chase"),      640, 480, 42, 300, 128, 0x13bcf0f20655f313ull, 0xe7e8cf5a11b97de7ull},
        {"Chase/lone",         Lone("Chase"),         333, 251, 43, 300, 128, 0x72b9f02be4872cc4ull, 0xe72e8145275299a0ull},
        {"Fish/plain",         Plain("Fish"),         640, 480, 51, 300, 128, 0x958d352ac68a0f8full, 0x6d765174e071dbfbull},
        {"Fish/crowded",       Crowded("Fish"),       640, 480, 52, 300, 128, 0x17a6283f49dc414full, 0xfbc9290b011a93c1ull},
        {"Fish/lone",          Lone("Fish"),          333, 251, 53, 300, 128, 0x218c9fd57bf83e40ull, 0xe1e0cd82adfd3c8ull},
        {"Billiards/plain",    Plain("Billiards"),    640, 480, 61, 300, 128, 0xb9f986f1e3d6fd13ull, 0x4e1441fffa928d7full},
        {"Billiards/crowded",  Crowded("Billiards"),  640, 480, 62, 300, 128, 0xebbbf1dcac01e659ull, 0x1298ebfd83e7d2e2ull},
        {"Billiards/lone",     Lone("Billiards"),     333, 251, 63, 300, 128, 0xa1d8dc83c8a3d7fbull, 0xa3785c3be2b6c438ull},
        {"Bound2/plain",       Plain("Bound2"),       640, 480, 71, 300, 128, 0x42a41b3a211dc5cull, 0x7d01b824c0407160ull},
        {"Bound2/crowded",     Crowded("Bound2"),     640, 480, 72, 300, 128, 0x4f4e3cfc8ed23324ull, 0x88b5ee70f02ca2f5ull},
        {"Bound2/lone",        Lone("Bound2"),        333, 251, 73, 300, 128, 0x3671f100cbcb0566ull, 0xf31b65221264cd78ull},
        {"Fish2/plain",        Plain("Fish2"),        640, 480, 81, 300, 128, 0x779d8a510cbf8b23ull, 0xe9c82c68e59dab49ull},
        {"Fish2/crowded",      Crowded("Fish2"),      640, 480, 82, 300, 128, 0xdb04e51bdf01dab1ull, 0x6837fabdf950fb00ull},
        {"Fish2/lone",         Lone("Fish2"),         333, 251, 83, 300, 128, 0x79dd903dce27b4f9ull, 0x2a18ea95e3c43a51ull},
        {"Explosion/plain",    Plain("Explosion"),    640, 480, 91, 300, 128, 0x5e3f5f2c5d07a8eeull, 0x6a4a7781db752b01ull},
        {"Explosion/crowded",  Crowded("Explosion"),  640, 480, 92, 300, 128, 0xfc61bb0dfccd3e23ull, 0x1b99810b3c5a9dd2ull},
        {"Explosion/lone",     Lone("Explosion"),     333, 251, 93, 300, 128, 0xf42dbaa1243c8807ull, 0xd4b1145f67341470ull},
        {"Standard/heaviest/erasing/copy",        Heaviest("Standard", "0", "1"), 500, 300, 101, 16, 8, 0x678a8c96cbdf2593ull, 0x26e647823f00b3a7ull},
        {"Standard/heaviest/erasing/mergenot",    Heaviest("Standard", "0", "2"), 500, 300, 102, 16, 8, 0x4bbabf13e58e591eull, 0xd5312ed2d09c8164ull},
        {"Standard/heaviest/trails/copy",         Heaviest("Standard", "1", "1"), 500, 300, 103, 16, 8, 0x3cd4d0211f203d2bull, 0xd336d07fc1c60e33ull},
        {"Standard/heaviest/trails/mergenot",     Heaviest("Standard", "1", "2"), 500, 300, 104, 16, 8, 0x5bd3e4033e32d734ull, 0x986bfd73e811c094ull},
        {"Bound/heaviest/erasing/copy",           Heaviest("Bound", "0", "1"), 500, 300, 105, 16, 8, 0xefc6760f8a28b31cull, 0x3b20ea78d54af1cull},
        {"Bound/heaviest/erasing/mergenot",       Heaviest("Bound", "0", "2"), 500, 300, 106, 16, 8, 0x50e4c9902b5cc671ull, 0x3ec4638c93f0bcull},
        {"Bound/heaviest/trails/copy",            Heaviest("Bound", "1", "1"), 500, 300, 107, 16, 8, 0xadaad6c512203af1ull, 0xd79035f5f0db0efdull},
        {"Bound/heaviest/trails/mergenot",        Heaviest("Bound", "1", "2"), 500, 300, 108, 16, 8, 0x51686ee2c642628ull, 0xfae1cc4f91aa242bull},
        {"Gravitation/heaviest/erasing/copy",     Heaviest("Gravitation", "0", "1"), 500, 300, 109, 16, 8, 0x617d520d3f832218ull, 0x82a4737f2a7719ceull},
        {"Gravitation/heaviest/erasing/mergenot", Heaviest("Gravitation", "0", "2"), 500, 300, 110, 16, 8, 0x31ae3be0615af511ull, 0x9e0be99cce55fd8aull},
        {"Gravitation/heaviest/trails/copy",      Heaviest("Gravitation", "1", "1"), 500, 300, 111, 16, 8, 0x328a114506d11a4cull, 0xbf002bdd7d44f9e7ull},
        {"Gravitation/heaviest/trails/mergenot",  Heaviest("Gravitation", "1", "2"), 500, 300, 112, 16, 8, 0xefd08771d96499bdull, 0xb7b50ce28f73115dull},
        {"Chase/heaviest/erasing/copy",           Heaviest("Chase", "0", "1"), 500, 300, 113, 16, 8, 0x92a13c3803c9433bull, 0x9d33d425f57eb98cull},
        {"Chase/heaviest/erasing/mergenot",       Heaviest("Chase", "0", "2"), 500, 300, 114, 16, 8, 0xb4cfdfb1ce3a9d9aull, 0xbc897a2e6bdfdf56ull},
        {"Chase/heaviest/trails/copy",            Heaviest("Chase", "1", "1"), 500, 300, 115, 16, 8, 0x252d07df1ae061a8ull, 0x4b01c2db1680d275ull},
        {"Chase/heaviest/trails/mergenot",        Heaviest("Chase", "1", "2"), 500, 300, 116, 16, 8, 0x1ecbf7b6779824e9ull, 0xc805eb71c85a14a9ull},
        {"Fish/heaviest/erasing/copy",            Heaviest("Fish", "0", "1"), 500, 300, 117, 16, 8, 0x8ff86bafc5db7ea5ull, 0x8f6c899e6364ce33ull},
        {"Fish/heaviest/erasing/mergenot",        Heaviest("Fish", "0", "2"), 500, 300, 118, 16, 8, 0x70d93ae74f3e2e10ull, 0xcb64a9f6137210d7ull},
        {"Fish/heaviest/trails/copy",             Heaviest("Fish", "1", "1"), 500, 300, 119, 16, 8, 0xa76e105d4a254d9aull, 0x26c533a164e71d22ull},
        {"Fish/heaviest/trails/mergenot",         Heaviest("Fish", "1", "2"), 500, 300, 120, 16, 8, 0x485aa5dc4b003c43ull, 0xa7f32285d6d36bfcull},
        {"Billiards/heaviest/erasing/copy",       Heaviest("Billiards", "0", "1"), 500, 300, 121, 16, 8, 0xb69993f5d5b1da8aull, 0xecf5d90c0e973282ull},
        {"Billiards/heaviest/erasing/mergenot",   Heaviest("Billiards", "0", "2"), 500, 300, 122, 16, 8, 0xe9e9a494a5fdbc10ull, 0xbd2689fc904e5827ull},
        {"Billiards/heaviest/trails/copy",        Heaviest("Billiards", "1", "1"), 500, 300, 123, 16, 8, 0x6e921d8001f258dull, 0x7caa14ce75882e1aull},
        {"Billiards/heaviest/trails/mergenot",    Heaviest("Billiards", "1", "2"), 500, 300, 124, 16, 8, 0x946e57805da1528full, 0xe8212be7e60c81e9ull},
        {"Bound2/heaviest/erasing/copy",          Heaviest("Bound2", "0", "1"), 500, 300, 125, 16, 8, 0x9d6b0e979f532730ull, 0xd3afa0c572923191ull},
        {"Bound2/heaviest/erasing/mergenot",      Heaviest("Bound2", "0", "2"), 500, 300, 126, 16, 8, 0xb6609ccd9b4e7e2cull, 0x4809943ef0440097ull},
        {"Bound2/heaviest/trails/copy",           Heaviest("Bound2", "1", "1"), 500, 300, 127, 16, 8, 0x7fd7a8430425b5feull, 0xa1082d42c7e2b807ull},
        {"Bound2/heaviest/trails/mergenot",       Heaviest("Bound2", "1", "2"), 500, 300, 128, 16, 8, 0x24f5cf99c1faf202ull, 0x3a43cf9d8a96a30aull},
        {"Fish2/heaviest/erasing/copy",           Heaviest("Fish2", "0", "1"), 500, 300, 129, 16, 8, 0x9009d01c9b2aab31ull, 0xa45af66c98e50dd0ull},
        {"Fish2/heaviest/erasing/mergenot",       Heaviest("Fish2", "0", "2"), 500, 300, 130, 16, 8, 0xb091d512b87700e8ull, 0xf23978769f509197ull},
        {"Fish2/heaviest/trails/copy",            Heaviest("Fish2", "1", "1"), 500, 300, 131, 16, 8, 0x3344a9eb40ed4a4dull, 0xb2ddaf0c66c00ddbull},
        {"Fish2/heaviest/trails/mergenot",        Heaviest("Fish2", "1", "2"), 500, 300, 132, 16, 8, 0x3a74e413f17e36cdull, 0x2ca178082db2b99cull},
        {"Explosion/heaviest/erasing/copy",       Heaviest("Explosion", "0", "1"), 500, 300, 133, 16, 8, 0x9ef4ac2d97096209ull, 0x46e3c893422d879bull},
        {"Explosion/heaviest/erasing/mergenot",   Heaviest("Explosion", "0", "2"), 500, 300, 134, 16, 8, 0xb2982d211fa58b0aull, 0x8071e58cc5df0dbcull},
        {"Explosion/heaviest/trails/copy",        Heaviest("Explosion", "1", "1"), 500, 300, 135, 16, 8, 0x2383d52556c162feull, 0x8f7b65095d930eadull},
        {"Explosion/heaviest/trails/mergenot",    Heaviest("Explosion", "1", "2"), 500, 300, 136, 16, 8, 0x586caae056992b7bull, 0x9ff803428a0ac15eull},
        // clang-format on
    };
    // The reference stays valid after the return because the table is static.
    return scenes;
}

// A mismatch in the pixels alone points to the drawing, since the state holds the final positions,
// colours and style. A mismatch in the state usually brings the pixels with it.
TEST(GoldenTable, EveryRuleGivesItsGoldenStateAndPixels)
{
    // The expectations do not stop the loop, so a single run reports every scene that differs,
    // with both of its new hashes.
    for (const Scene& scene : Scenes()) {
        const SceneResult r = RunScene(scene);
        // The hash is printed in hexadecimal to match the table. Leading zeros are not printed, so
        // some entries are shorter than 16 digits: the state of "Bound2/plain", 0x42a41b3a211dc5c,
        // has 15.
        EXPECT_EQ(r.state, scene.stateHash) << scene.name << " state 0x" << std::hex << r.state;
        EXPECT_EQ(r.pixels, scene.pixelHash) << scene.name << " pixels 0x" << std::hex << r.pixels;
    }
}

}  // namespace
}  // namespace pellex::test
