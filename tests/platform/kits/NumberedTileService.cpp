#include "tests/platform/kits/NumberedTileService.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageCodec.h"

namespace testsupport {

using platform::graphics::Color;

Color NumberedTileService::tileColor(int zoom, int x, int y) {
    const auto component = [](int value) { return (40 + value % 180) / 255.0; };
    return {component(x * 47 + y * 13 + zoom * 29), component(y * 61 + x * 7 + zoom * 3),
            component(zoom * 40 + x * 5), 1};
}

std::string NumberedTileService::path(int zoom, int x, int y) {
    return "/tiles/" + std::to_string(zoom) + "/" + std::to_string(x) + "/" + std::to_string(y) + ".png";
}

void NumberedTileService::serveZoom(int zoom) {
    const int across = 1 << zoom;
    for (int x = 0; x < across; ++x) {
        for (int y = 0; y < across; ++y) {
            auto canvas = platform::graphics::Canvas::create({256, 256}, 1, true);
            canvas->fillRect({0, 0, 256, 256}, tileColor(zoom, x, y));
            const auto png = platform::graphics::encodePng(std::move(*canvas).takeImage());
            server.answer(path(zoom, x, y), {200,
                                             {{"Cache-Control", "max-age=86400"},
                                              {"ETag", "\"" + std::to_string(zoom) + "-" + std::to_string(x) +
                                                           "-" + std::to_string(y) + "\""}},
                                             std::string(png->begin(), png->end()),
                                             "image/png"});
        }
    }
}

} // namespace testsupport
