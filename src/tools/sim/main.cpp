// pellexsaver-sim: runs the saver engine headless and deterministically, for
// preview pictures, replays from a seed, and tests from outside.
#include <QImage>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "settings/IniFileStore.h"
#include "settings/MemoryStore.h"
#include "engine/Mt19937Random.h"
#include "render/RasterSurface.h"
#include "render/RecordingSurface.h"
#include "engine/AnimationDriver.h"
#include "settings/Conversions.h"
#include "settings/Settings.h"
#include "tools/sim/Json.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/StateLoader.h"
#include "tools/sim/Trace.h"

namespace pellex::sim {
namespace {

constexpr int kExitSettingError = 1;
constexpr int kExitUsage = 2;

std::string ReadWholeFile(const std::string& option, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) throw UsageError(option + ": cannot read \"" + path + "\"");
    return text.str();
}

void FillStore(const SimOptions& o, MemoryStore& store)
{
    if (o.storeFile) {
        // Unlike the saver's own file, a store named here must exist.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*o.storeFile, ec)) {
            throw UsageError("--store: cannot read \"" + *o.storeFile + "\"");
        }
        try {
            const IniFileStore file(*o.storeFile);
            for (const auto& [key, text] : file.Entries()) store.Set(key, text);
        } catch (const StoreError& e) {
            throw UsageError(std::string("--store: ") + e.what());
        }
    }
    for (const auto& [key, text] : o.sets) store.Set(key, text);
}

void WritePng(const std::string& path, const RasterSurface& raster)
{
    const QImage image(reinterpret_cast<const uchar*>(raster.Pixels()), raster.Width(), raster.Height(),
                       raster.Width() * 4, QImage::Format_RGB32);
    if (!image.save(QString::fromStdString(path), "PNG")) throw UsageError("--png: cannot write \"" + path + "\"");
}

int Run(const SimOptions& o)
{
    MemoryStore store;
    FillStore(o, store);
    JsonValue loadState;
    if (o.loadStateFile) {
        try {
            loadState = ParseJson(ReadWholeFile("--load-state", *o.loadStateFile));
        } catch (const JsonError& e) {
            throw UsageError("--load-state: \"" + *o.loadStateFile + "\" is not valid JSON: " + e.what());
        }
    }
    RasterSurface raster(o.screenW, o.screenH);
    RecordingSurface recorder(raster);
    Surface& surface = o.ops ? static_cast<Surface&>(recorder) : raster;
    AnimationDriver animation(surface, std::make_unique<Mt19937Random>(o.seed ? *o.seed : Mt19937Random::ClockSeed()),
                              o.periodicEvery);
    SettingsStore settings(store);

    animation.Start(LoadSettings(settings), o.screenW, o.screenH);
    const SaverState& state = animation.State();
    if (o.loadStateFile) {
        ApplyLoadState(loadState, animation.State());
        raster.Clear(state.Style.BackColor);  // a loaded background shows from the start
    }
    recorder.TakeOps();

    // Opened only now, so that a run that fails to start leaves an existing
    // trace file as it was.
    std::ofstream traceFile;
    std::ostream* trace = nullptr;
    if (o.traceFile) {
        if (*o.traceFile == "-") {
            trace = &std::cout;
        } else {
            traceFile.open(*o.traceFile, std::ios::binary | std::ios::trunc);
            if (!traceFile) throw UsageError("--trace: cannot write \"" + *o.traceFile + "\"");
            trace = &traceFile;
        }
    }

    const auto* ops = o.ops ? &recorder.Ops() : nullptr;
    if (trace) WriteTraceLine(*trace, 0, state, &store.Values(), ops);
    for (std::int64_t t = 1; t <= o.ticks; ++t) {
        animation.RunStep();
        if (trace) WriteTraceLine(*trace, t, state, nullptr, ops);
        recorder.TakeOps();
    }
    if (trace) {
        trace->flush();
        if (!*trace) throw UsageError("--trace: writing the trace failed");
    }
    if (o.pngFile) WritePng(*o.pngFile, raster);
    return 0;
}

}  // namespace
}  // namespace pellex::sim

int main(int argc, char** argv)
{
    using namespace pellex::sim;
    std::ios::sync_with_stdio(false);
    try {
        const SimOptions options = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
        return Run(options);
    } catch (const UsageError& e) {
        std::cerr << "pellexsaver-sim: " << e.what() << '\n';
        return kExitUsage;
    } catch (const LoadStateError& e) {
        std::cerr << "pellexsaver-sim: " << e.what() << '\n';
        return kExitUsage;
    } catch (const pellex::SettingConversionError& e) {
        std::cerr << e.what() << '\n';
        return kExitSettingError;
    } catch (const std::exception& e) {
        std::cerr << "pellexsaver-sim: " << e.what() << '\n';
        return kExitSettingError;
    }
}
