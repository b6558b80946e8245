// Decodes an animated WebP and describes it as one JSON object: width,
// height, loop count and, for every frame, when it ends (ms) and a hash of
// its RGBA pixels. With a frame number and a file, also writes that frame's
// RGBA pixels to the file.
//
//     webp_info FILE [FRAME OUT]
#include <webp/demux.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::uint64_t Fnv1a(const std::uint8_t* bytes, std::size_t size)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ULL;
    return hash;
}

int Fail(const std::string& why)
{
    std::cerr << "webp_info: " << why << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) return Fail("usage: webp_info FILE [FRAME OUT]");
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.eof() && !in) return Fail(std::string("cannot read ") + argv[1]);
    const long dumpFrame = argc == 4 ? std::strtol(argv[2], nullptr, 10) : -1;

    WebPData data{reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return Fail("decoder options");
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) return Fail("not a WebP file");
    WebPAnimInfo info;
    if (!WebPAnimDecoderGetInfo(decoder, &info)) return Fail("no animation info");
    const std::size_t frameBytes = std::size_t{info.canvas_width} * info.canvas_height * 4;

    std::cout << "{\"width\": " << info.canvas_width << ", \"height\": " << info.canvas_height
              << ", \"loop\": " << info.loop_count << ", \"frames\": [";
    for (long n = 0; WebPAnimDecoderHasMoreFrames(decoder); ++n) {
        std::uint8_t* pixels = nullptr;
        int endMs = 0;
        if (!WebPAnimDecoderGetNext(decoder, &pixels, &endMs)) return Fail("frame " + std::to_string(n));
        std::cout << (n ? ", " : "") << "{\"end_ms\": " << endMs << ", \"hash\": \""
                  << Fnv1a(pixels, frameBytes) << "\"}";
        if (n == dumpFrame) {
            std::ofstream out(argv[3], std::ios::binary);
            out.write(reinterpret_cast<const char*>(pixels), static_cast<std::streamsize>(frameBytes));
            if (!out) return Fail(std::string("cannot write ") + argv[3]);
        }
    }
    std::cout << "]}\n";
    WebPAnimDecoderDelete(decoder);
    return 0;
}
