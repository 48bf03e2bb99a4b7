#include "menus/DesignMenuLayout.h"

#include "foundation/ItemSettings.h"
#include "foundation/QueryExtensions.h"
#include "platform/core/Numbers.h"

#include <cmath>
#include <limits>

namespace harrowmere {

namespace {

// The keys of one menu on one device: a base name plus the size word and "Device".
class LayoutKeys {
public:
    LayoutKeys(const VelkItem& menu, std::string_view size) : menu_(menu), size_(size) {}

    std::optional<std::string> fixedText(std::string_view key) const { return itemText(menu_, key); }
    std::optional<std::string> text(std::string_view base) const { return fixedText(deviceKey(base)); }

    std::optional<std::int64_t> whole(std::string_view base) const {
        const auto value = text(base);
        return value ? platform::wholeNumber(*value) : std::nullopt;
    }
    // The number plus `adder`; a sum past the 64-bit range counts as no number.
    std::int64_t wholePlus(std::string_view base, std::int64_t adder) const {
        const auto value = whole(base);
        if (!value || (adder > 0 && *value > std::numeric_limits<std::int64_t>::max() - adder)) {
            return adder;
        }
        return *value + adder;
    }
    std::optional<double> floating(std::string_view base) const {
        const auto value = text(base);
        return value ? platform::decimalNumber(*value) : std::nullopt;
    }

private:
    std::string deviceKey(std::string_view base) const {
        return std::string(base) + std::string(size_) + "Device";
    }

    const VelkItem& menu_;
    std::string_view size_;
};

} // namespace

DesignCanvas DesignCanvas::forDevice(bool isIpad) {
    return isIpad ? DesignCanvas{"Large", 768, 1024} : DesignCanvas{"Small", 320, 560};
}

DesignMenuLayout readDesignMenuLayout(const VelkItem& menu, const DesignCanvas& canvas, double viewWidth,
                                      double usableHeight, double screenWidth) {
    const LayoutKeys keys(menu, canvas.size);
    // The default label widths are design units, scaled like every other horizontal number, so
    // they are the view's width in design units less the left margin: the labels end at the row's
    // right edge instead of past it.
    const auto width = static_cast<std::int64_t>(
        std::trunc(screenWidth > 0 ? viewWidth * canvas.widthAdder / screenWidth : viewWidth));
    DesignMenuLayout layout;
    layout.bgImgIphoneURL = keys.fixedText("bgImgIphoneURL");
    layout.bgImgIpadURL = keys.fixedText("bgImgIpadURL");
    layout.headerImageIphone = keys.text("headerImageURL");
    layout.headerImageIpad = keys.fixedText("headerImageURLLargeDevice");
    if (const auto icon = keys.fixedText("iconURL")) {
        if (const auto encoded = queryEncoded(*icon)) {
            layout.iconURL = platform::Url::fromString(*encoded);
        }
    }
    layout.iconLPos = keys.whole("listIconLeft").value_or(0);
    layout.iconTPos = keys.whole("listIconTop").value_or(0);
    layout.iconHeight = keys.whole("listIconHeight").value_or(0);
    layout.iconWidth = keys.whole("listIconWidth").value_or(0);
    const auto headerHeight = keys.floating("headerImageHeight");
    layout.headerImageHeight = headerHeight ? *headerHeight * usableHeight / canvas.heightAdder : 0;
    const auto headerWidth = keys.floating("headerImageWidth");
    layout.headerImageWidth = headerWidth ? *headerWidth * screenWidth / canvas.widthAdder : 150;
    layout.rowHeight = keys.floating("listRowHeight").value_or(70);
    layout.titleLPos = keys.wholePlus("listTitleLeft", 15);
    layout.titleTPos = keys.whole("listTitleTop").value_or(0);
    layout.titleHeight = keys.wholePlus("listTitleHeight", 50);
    layout.titleWidth = keys.whole("listTitleWidth").value_or(width - *layout.titleLPos);
    layout.titleFontSize = keys.whole("listTitleFontSize").value_or(16);
    layout.titleFontFamily = keys.text("listTitleFontFamily");
    layout.introLPos = keys.wholePlus("listDescriptionLeft", 15);
    layout.introTPos = keys.whole("listDescriptionTop").value_or(30);
    layout.introHeight = keys.wholePlus("listDescriptionHeight", 20);
    layout.introWidth = keys.whole("listDescriptionWidth").value_or(width - *layout.introLPos);
    layout.introFontSize = keys.whole("listDescriptionFontSize").value_or(12);
    layout.introFontFamily = keys.text("listDescriptionFontFamily");
    layout.imageFileName = keys.text("cellBackground");
    layout.cellBackgroundLPos = keys.whole("listCBGLeft").value_or(0);
    layout.cellBackgroundTopPos = keys.whole("listCBGTop").value_or(0);
    layout.cellBackgroundHeight = keys.whole("listCBGHeight").value_or(10);
    layout.cellBackgroundWidth = keys.whole("listCBGWidth").value_or(10);
    return layout;
}

} // namespace harrowmere
