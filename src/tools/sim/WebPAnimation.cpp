/*
 * Feeds pictures to libwebp's animation encoder and returns the assembled file as a string. The
 * encoder is created in the constructor and deleted in the destructor; in between come the
 * AddFrame calls with rising ticks and then one Finish. Ticks are turned into milliseconds at each
 * call, and a failed library call throws std::runtime_error.
 */
#include "tools/sim/WebPAnimation.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <stdexcept>

namespace pellex::sim {

namespace {

// Effort of the lossless coder, 0..9: small files at a moderate encoding time.
constexpr int kLosslessLevel = 5;

// A null encoder is allowed, for failures with no encoder to ask for a reason.
[[noreturn]] void EncoderFailed(WebPAnimEncoder* encoder)
{
    const char* why = encoder ? WebPAnimEncoderGetError(encoder) : nullptr;
    throw std::runtime_error(std::string("the WebP encoder failed") + (why && *why ? std::string(": ") + why : ""));
}

}  // namespace

std::int64_t TickToMilliseconds(std::int64_t tick)
{
    // One tick is 125/8 ms.
    const std::int64_t eighths = tick * 125;
    std::int64_t ms = eighths / 8;
    // Tick 1 is 125 eighths, 15 rest 5, so 16 ms. Ticks 4 and 12 are exact halves: 62.5 goes to
    // the even 62, 187.5 to 188.
    const std::int64_t rest = eighths % 8;
    if (rest > 4 || (rest == 4 && ms % 2 != 0)) ++ms;
    return ms;
}

WebPAnimation::WebPAnimation(int width, int height) : width_(width), height_(height)
{
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) EncoderFailed(nullptr);
    options.anim_params.loop_count = 0;  // forever
    options.anim_params.bgcolor = 0xFF000000;
    encoder_ = WebPAnimEncoderNew(width, height, &options);
    if (!encoder_) EncoderFailed(nullptr);
}

WebPAnimation::~WebPAnimation()
{
    WebPAnimEncoderDelete(encoder_);
}

void WebPAnimation::AddFrame(const std::uint32_t* pixels, std::int64_t tick)
{
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, kLosslessLevel) ||
        !WebPPictureInit(&picture)) {
        EncoderFailed(nullptr);
    }
    picture.use_argb = 1;
    picture.width = width_;
    picture.height = height_;
    // The pixels are already in the encoder's own ARGB layout: no copy.
    picture.argb = const_cast<std::uint32_t*>(pixels);
    // The stride counts pixels, not bytes. The pixels stay the caller's, so the picture is not
    // freed.
    picture.argb_stride = width_;
    if (!WebPAnimEncoderAdd(encoder_, &picture, static_cast<int>(TickToMilliseconds(tick)), &config)) {
        EncoderFailed(encoder_);
    }
}

std::string WebPAnimation::Finish(std::int64_t endTick)
{
    // A null picture marks the end, and its time fixes how long the last frame lasts.
    if (!WebPAnimEncoderAdd(encoder_, nullptr, static_cast<int>(TickToMilliseconds(endTick)), nullptr)) {
        EncoderFailed(encoder_);
    }
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder_, &data)) EncoderFailed(encoder_);
    std::string file(reinterpret_cast<const char*>(data.bytes), data.size);
    // The assembled bytes belong to the caller of the library and are released once copied.
    WebPDataClear(&data);
    return file;
}

}  // namespace pellex::sim
