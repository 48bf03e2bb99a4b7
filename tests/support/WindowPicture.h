#pragma once

#include "platform/graphics/ImageCodec.h"
#include "platform/ui/rendering/Renderer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

namespace testsupport {

// Writes a picture that a test took as `fileName` into the build's folder of test pictures, for a
// person to look at, whatever folder the test runs from.
inline void writeTestPicture(const platform::graphics::Image& image, const std::string& fileName) {
    const std::filesystem::path folder = HARROWMERE_TEST_PICTURES;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (const auto png = platform::graphics::encodePng(image)) {
        std::ofstream(folder / fileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    }
}

// The view as a person sees it, at one pixel per point, also written as a test picture. A view
// that cannot be rendered fails the test and gives a single transparent pixel.
inline platform::graphics::Image pictureOf(const platform::ui::View& view, const std::string& fileName) {
    auto image = platform::ui::Renderer::render(view, 1);
    EXPECT_TRUE(image.has_value());
    if (!image) {
        return *platform::graphics::Image::fromPremultipliedPixels(1, 1, {0});
    }
    writeTestPicture(*image, fileName);
    return *image;
}

} // namespace testsupport
