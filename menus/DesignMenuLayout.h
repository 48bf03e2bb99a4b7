#pragma once

#include "platform/core/Url.h"
#include "runtime/VelkItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace harrowmere {

// The design canvas of a designed menu: the size word of its per-device keys and the canvas
// that its numbers are authored on.
struct DesignCanvas {
    std::string size;
    double widthAdder = 0;
    double heightAdder = 0;

    static DesignCanvas forDevice(bool isIpad);
};

// A designed menu's layout, read once from its screen item. Numbers are design units unless
// noted; fields that nothing displays are kept as the configuration gave them.
struct DesignMenuLayout {
    std::optional<std::string> bgImgIphoneURL;
    std::optional<std::string> bgImgIpadURL;
    std::optional<std::int64_t> iconLPos, iconTPos, iconHeight, iconWidth;
    std::optional<std::int64_t> iconLPosIpad, iconTPosIpad, iconHeightIpad, iconWidthIpad;
    std::optional<platform::Url> iconURL;
    std::optional<std::string> headerImageIphone;
    std::optional<std::string> headerImageIpad;
    // Already in points.
    std::optional<double> headerImageHeight, headerImageWidth;
    std::optional<double> headerImageHeightIpad, headerImageWidthIpad;
    std::optional<double> rowHeight;
    std::optional<std::int64_t> titleLPos, titleTPos, titleHeight, titleWidth;
    // Points, never scaled.
    std::optional<std::int64_t> titleFontSize;
    std::optional<std::string> titleFontFamily;
    std::optional<std::int64_t> introLPos, introTPos, introHeight, introWidth;
    std::optional<std::int64_t> introFontSize;
    std::optional<std::string> introFontFamily;
    std::optional<std::string> imageFileName;
    std::optional<std::int64_t> cellBackgroundLPos, cellBackgroundTopPos, cellBackgroundHeight,
        cellBackgroundWidth;
};

// Reads the layout keys of `menu`'s own JSON. `viewWidth` gives the default label widths (in
// points, then used as design units like every width); `usableHeight` and `screenWidth` scale
// the header image size, the only numbers scaled when read.
DesignMenuLayout readDesignMenuLayout(const VelkItem& menu, const DesignCanvas& canvas, double viewWidth,
                                      double usableHeight, double screenWidth);

} // namespace harrowmere
