#pragma once
#include <cstdint>
#include <string>

struct WebPAnimEncoder;

namespace pellex::sim {

// Milliseconds from the start of a run to the given tick at the saver's pace
// of 64 ticks a second, rounded half to even. Frame times come from this
// running total, so that rounding never accumulates over a long animation.
std::int64_t TickToMilliseconds(std::int64_t tick);

// A lossless animated WebP that loops forever, built frame by frame.
class WebPAnimation {
public:
    // The format's largest width and height.
    static constexpr int kMaxSide = 16383;
    // The longest animation in ticks: frame times are ints of milliseconds.
    static constexpr std::int64_t kMaxTicks = 137438953;

    // Throws std::runtime_error when the encoder cannot be set up.
    WebPAnimation(int width, int height);
    ~WebPAnimation();
    WebPAnimation(const WebPAnimation&) = delete;
    WebPAnimation& operator=(const WebPAnimation&) = delete;

    // Adds a picture of width x height pixels 0xFFRRGGBB, shown from the
    // given tick on.
    void AddFrame(const std::uint32_t* pixels, std::int64_t tick);
    // The finished file; the last frame is shown until endTick.
    std::string Finish(std::int64_t endTick);

private:
    int width_;
    int height_;
    WebPAnimEncoder* encoder_;
};

}  // namespace pellex::sim
