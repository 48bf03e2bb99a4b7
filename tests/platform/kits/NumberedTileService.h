#pragma once

#include "platform/graphics/Color.h"
#include "tests/support/LoopbackServer.h"

#include <string>

namespace testsupport {

// A tile service on loopback whose tiles are numbered by their colour: each tile of
// "/tiles/{z}/{x}/{y}.png" is filled with tileColor(z, x, y), and answers with a day's cache
// lifetime and a validator, as map services do.
class NumberedTileService {
public:
    static platform::graphics::Color tileColor(int zoom, int x, int y);

    // Every tile of the zoom.
    void serveZoom(int zoom);
    // The template to name as the tile service.
    std::string tileTemplate() const { return server.url("/tiles/{z}/{x}/{y}.png"); }
    static std::string path(int zoom, int x, int y);

    LoopbackServer server;
};

} // namespace testsupport
