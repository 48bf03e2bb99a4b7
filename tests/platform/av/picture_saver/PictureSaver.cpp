// One of several runs saving pictures into one home's camera roll: waits for the start (the end
// of its standard input), then saves COUNT pictures, each filled with one grey.
//   picture_saver HOME GREY COUNT
// Exits 0 when every picture was saved.
#include "platform/av/PhotoLibrary.h"
#include "platform/core/AppHome.h"
#include "platform/core/ProcessState.h"
#include "platform/core/RunLoop.h"
#include "platform/graphics/Image.h"

#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: picture_saver HOME GREY COUNT\n";
        return 2;
    }
    const platform::ProcessState state;
    platform::AppHome::shared().setRoot(argv[1]);
    const auto grey = static_cast<std::uint8_t>(std::stoi(argv[2]));
    const int count = std::stoi(argv[3]);
    const auto picture = *platform::graphics::Image::fromPremultipliedPixels(
        8, 8, std::vector<std::uint32_t>(64, platform::graphics::premultipliedPixel(grey, grey, grey, 255)));
    auto& library = platform::av::PhotoLibrary::shared();
    library.setAuthorizationStatus(platform::av::PhotoAuthorizationStatus::authorized);
    std::string ignored(std::istreambuf_iterator<char>(std::cin), {});

    int saved = 0;
    int answered = 0;
    for (int started = 0; started < count; ++started) {
        library.saveImage(picture, [&](platform::Result<std::filesystem::path> result) {
            ++answered;
            if (result) {
                ++saved;
            } else {
                std::cerr << result.error().message() << "\n";
            }
        });
    }
    platform::RunLoop::main().runUntil([&] { return answered == count; }, 30);
    return saved == count ? 0 : 1;
}
