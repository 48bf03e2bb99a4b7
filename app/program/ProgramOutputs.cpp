#include "app/program/ProgramOutputs.h"

#include "app/program/PlaybackDump.h"
#include "app/program/TreeDump.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/rendering/Renderer.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <span>

namespace harrowmere::program {
namespace {

platform::Result<void> writeFile(const std::string& file, std::span<const char> contents) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    stream.close();
    if (!stream) {
        return platform::Error{"cannot write " + file};
    }
    return {};
}

} // namespace

platform::Result<void> writeSnapshot(const platform::ui::Window& window, const std::string& file) {
    const auto picture = platform::ui::Renderer::render(window, platform::ui::Screen::main().scale());
    if (!picture) {
        return platform::Error{"the window cannot be drawn"};
    }
    const auto png = platform::graphics::encodePng(*picture);
    if (!png) {
        return platform::Error{"the picture cannot be encoded"};
    }
    return writeFile(file, std::span(reinterpret_cast<const char*>(png->data()), png->size()));
}

platform::Result<void> writeDump(platform::ui::Window& window, const std::string& file) {
    const std::string text = dumpTree(window) + dumpPlayback();
    if (file == "-") {
        std::cout << text << std::flush;
        return {};
    }
    return writeFile(file, text);
}

} // namespace harrowmere::program
