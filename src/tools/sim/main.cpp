// pellexsaver-sim: runs the saver engine headless and deterministically, for
// preview pictures, replays from a seed, and tests from outside.
#include <QBuffer>
#include <QByteArray>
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
#include "tools/sim/OutputFile.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/StateLoader.h"
#include "tools/sim/Trace.h"
#include "tools/sim/WebPAnimation.h"

namespace pellex::sim {
namespace {

// These codes are promised in the text of --help.
constexpr int kExitSettingError = 1;
constexpr int kExitUsage = 2;

std::string ReadWholeFile(const std::string& option, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Inserting an empty buffer sets the stream's fail bit, so an empty file is also reported as
    // unreadable.
    if (!in || !(text << in.rdbuf())) throw UsageError(option + ": cannot read " + QuotedForMessage(path, std::string::npos));
    return text.str();
}

void FillStore(const SimOptions& o, MemoryStore& store)
{
    if (o.storeFile) {
        // Unlike the saver's own file, a store named here must exist.
        std::error_code ec;
        // With the error code argument a failed lookup yields false instead of throwing, so a
        // missing file, a directory and a pipe all end in this message.
        if (!std::filesystem::is_regular_file(*o.storeFile, ec)) {
            throw UsageError("--store: cannot read " + QuotedForMessage(*o.storeFile, std::string::npos));
        }
        try {
            const IniFileStore file(*o.storeFile);
            for (const auto& [key, text] : file.Entries()) store.Set(key, text);
        } catch (const StoreError& e) {
            throw UsageError(std::string("--store: ") + e.what());
        }
    }
    // Comes after the file, so that --set has the last word on a key.
    for (const auto& [key, text] : o.sets) store.Set(key, text);
}

// Outputs that are the same file would overwrite each other; say so before
// anything runs.
void CheckOutputs(const SimOptions& o)
{
    std::vector<std::pair<std::string, std::string>> outputs;  // option, file
    // The real device path lets SameOutput follow standard output to where it is redirected, so
    // "--trace - --png a.png > a.png" is caught. The trace comes first in the list, so the file
    // named in the message below is a later one and not this substitute path.
    if (o.traceFile) outputs.emplace_back("--trace", *o.traceFile == "-" ? "/dev/stdout" : *o.traceFile);
    if (o.pngFile) outputs.emplace_back("--png", *o.pngFile);
    if (o.animationFile) outputs.emplace_back("--animation", *o.animationFile);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            if (SameOutput(outputs[i].second, outputs[j].second)) {
                throw UsageError(outputs[j].first + ": " + QuotedForMessage(outputs[j].second, std::string::npos) +
                                 " is the same file as " +
                                 outputs[i].first);
            }
        }
    }
    if (!o.animationFile) return;
    if (o.screenW > WebPAnimation::kMaxSide || o.screenH > WebPAnimation::kMaxSide) {
        throw UsageError("--animation: the screen is larger than " + std::to_string(WebPAnimation::kMaxSide) +
                         " pixels on a side, which WebP cannot hold");
    }
    // The left side is the tick of the last frame, which is shown for another frameEvery ticks: 5
    // ticks with a frame every 2 put it at 4 and end it at 6. That end must not pass kMaxTicks.
    // Subtracting on the right, rather than adding on the left, avoids overflow when both numbers
    // are huge.
    if (o.ticks / o.frameEvery * o.frameEvery > WebPAnimation::kMaxTicks - o.frameEvery) {
        throw UsageError("--animation: a run of more than " + std::to_string(WebPAnimation::kMaxTicks) +
                         " ticks is too long for WebP");
    }
}

std::string EncodePng(const RasterSurface& raster)
{
    // The image borrows the raster's memory, four bytes to a pixel, and copies nothing, so the
    // raster has to outlive it.
    const QImage image(reinterpret_cast<const uchar*>(raster.Pixels()), raster.Width(), raster.Height(),
                       raster.Width() * 4, QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        throw std::runtime_error("the PNG encoder failed");
    }
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Runs a step of encoding a file; an encoder's failure is that file's failure.
template <typename Encode>
auto Encoding(OutputFile& file, Encode encode)
{
    try {
        return encode();
    } catch (const std::runtime_error& e) {
        // Fail does not return, so no value is needed on this path.
        file.Fail(e.what());
    }
}

// The bytes are complete before this is called, so a failed encoding has written nothing to the
// file.
void WritePicture(OutputFile& file, const std::string& bytes)
{
    file.Write(bytes.data(), bytes.size());
    file.Commit();
}

// Runs the simulation in a fixed order: check the outputs, read the inputs, start the animation,
// open the outputs, step through the ticks, then commit the files. Whatever can be refused early
// is refused before the long loop.
int Run(const SimOptions& o)
{
    CheckOutputs(o);
    MemoryStore store;
    FillStore(o, store);
    JsonValue loadState;
    // Parsed before the start-up so that bad JSON fails early, but applied only after it, because
    // Start sets up the state.
    if (o.loadStateFile) {
        try {
            loadState = ParseJson(ReadWholeFile("--load-state", *o.loadStateFile));
        } catch (const JsonError& e) {
            throw UsageError("--load-state: " + QuotedForMessage(*o.loadStateFile, std::string::npos) +
                             " is not valid JSON: " + e.what());
        }
    }
    RasterSurface raster(o.screenW, o.screenH);
    RecordingSurface recorder(raster);
    // The recorder sits between the driver and the raster only with --ops. The cast gives both
    // branches a common type.
    Surface& surface = o.ops ? static_cast<Surface&>(recorder) : raster;
    AnimationDriver animation(surface, std::make_unique<Mt19937Random>(o.seed ? *o.seed : Mt19937Random::ClockSeed()),
                              o.periodicEvery);
    SettingsStore settings(store);

    animation.Start(LoadSettings(settings), o.screenW, o.screenH);
    // A reference, so it shows the loaded fields and each later tick without being fetched again.
    const SaverState& state = animation.State();
    if (o.loadStateFile) {
        ApplyLoadState(loadState, animation.State());
        // Goes to the raster directly, so this clearing does not appear among the recorded
        // operations.
        raster.Clear(state.Style.BackColor);  // a loaded background shows from the start
    }
    // Drops what the start-up drew, so that it is not counted as part of a tick.
    recorder.TakeOps();

    // Opened once the start-up has succeeded, and all before the run, so
    // that an unwritable path is reported at once rather than after it.
    std::unique_ptr<OutputFile> trace, png, webpFile;
    if (o.traceFile) trace = std::make_unique<OutputFile>("--trace", *o.traceFile, true);
    if (o.pngFile) png = std::make_unique<OutputFile>("--png", *o.pngFile, false);
    std::unique_ptr<WebPAnimation> webp;
    if (o.animationFile) {
        webpFile = std::make_unique<OutputFile>("--animation", *o.animationFile, false);
        webp = Encoding(*webpFile, [&] { return std::make_unique<WebPAnimation>(o.screenW, o.screenH); });
    }
    const auto addFrame = [&](std::int64_t tick) {
        Encoding(*webpFile, [&] { webp->AddFrame(raster.Pixels(), tick); });
    };

    // Taken once and used for all lines: it points at the recorder's own list, which is emptied
    // after each tick.
    const auto* ops = o.ops ? &recorder.Ops() : nullptr;
    if (trace) WriteTraceLine(trace->Stream(), 0, state, &store.Values(), ops);
    if (webp) addFrame(0);
    std::int64_t lastFrame = 0;
    for (std::int64_t t = 1; t <= o.ticks; ++t) {
        animation.RunStep();
        if (trace) {
            WriteTraceLine(trace->Stream(), t, state, nullptr, ops);
            trace->Check();
        }
        // Together with frame 0, a run of 5 ticks with a frame every 2 has frames at 0, 2 and 4;
        // tick 5 appears in the trace and the PNG but not in the animation.
        if (webp && t % o.frameEvery == 0) {
            addFrame(t);
            lastFrame = t;
        }
        // Must follow the trace line, which still reads this tick's operations.
        recorder.TakeOps();
    }
    // The files are put in place one after another, so if the PNG fails, the trace is already
    // there.
    if (trace) trace->Commit();
    if (png) WritePicture(*png, Encoding(*png, [&] { return EncodePng(raster); }));
    if (webp) {
        // Gives the last frame the same length as the others. With no ticks at all, the single
        // frame lasts from 0 to tick 2 by default, 31 ms.
        const auto finish = [&] { return webp->Finish(lastFrame + o.frameEvery); };
        WritePicture(*webpFile, Encoding(*webpFile, finish));
    }
    return 0;
}

}  // namespace
}  // namespace pellex::sim

int main(int argc, char** argv)
{
    using namespace pellex::sim;
    // Has to come before the first output on the standard streams to have a defined effect.
    std::ios::sync_with_stdio(false);
    try {
        const SimOptions options = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::cout << kSimUsage << std::flush;
            // Tested after the flush, because a full disk or a closed pipe may show only then.
            if (!std::cout) throw UsageError("--help: cannot write standard output");
            return 0;
        }
        // The exceptions are sorted by what the user has to correct. UsageError and LoadStateError
        // derive from std::runtime_error, so their handlers must stand before the one for
        // std::exception, or they would end with status 1 instead of 2.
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
