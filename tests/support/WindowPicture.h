#pragma once

#include "platform/graphics/ImageCodec.h"
#include "platform/ui/rendering/Renderer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace testsupport {

// The view as a person sees it, at one pixel per point, also written as `fileName` into the
// test's working folder for a look. A view that cannot be rendered fails the test and gives
// a single transparent pixel.
inline platform::graphics::Image pictureOf(const platform::ui::View& view, const std::string& fileName) {
    auto image = platform::ui::Renderer::render(view, 1);
    EXPECT_TRUE(image.has_value());
    if (!image) {
        return *platform::graphics::Image::fromPremultipliedPixels(1, 1, {0});
    }
    if (const auto png = platform::graphics::encodePng(*image)) {
        std::ofstream(std::filesystem::current_path() / fileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    }
    return *image;
}

} // namespace testsupport
