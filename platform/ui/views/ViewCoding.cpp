// The keyed archiving of a view's own state.
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/internal/ArchivedColor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::ui {
namespace {

// Geometry is written within what decoding accepts, so that every archive written reads back:
// a view larger than that (a canvas around an element millions of points wide) comes back at
// the largest size an archive holds.
double archivable(double value) {
    return std::isfinite(value)
               ? std::clamp(value, -View::kMaxArchivedCoordinate, View::kMaxArchivedCoordinate)
               : 0;
}

std::vector<double> archivable(std::initializer_list<double> values) {
    std::vector<double> written;
    written.reserve(values.size());
    for (const double value : values) {
        written.push_back(archivable(value));
    }
    return written;
}

bool usable(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double value) {
        return std::isfinite(value) && std::abs(value) <= View::kMaxArchivedCoordinate;
    });
}

// A group that is present must be whole and usable; an absent one keeps the default.
std::optional<std::vector<double>> geometry(KeyedUnarchiver& unarchiver, std::string_view key,
                                            std::size_t count) {
    if (!unarchiver.containsValue(key)) {
        return std::nullopt;
    }
    auto values = unarchiver.decodeDoubles(key, count);
    if (!values || !usable(*values)) {
        unarchiver.fail("An archived view has unusable geometry.");
        return std::nullopt;
    }
    return values;
}

} // namespace

void View::encode(KeyedArchiver& archiver) const {
    archiver.encodeDoubles("UIBounds", archivable({bounds_.origin.x, bounds_.origin.y, bounds_.size.width,
                                                   bounds_.size.height}));
    archiver.encodeDoubles("UICenter", archivable({center_.x, center_.y}));
    archiver.encodeDoubles("UITransform", archivable({transform_.a, transform_.b, transform_.c, transform_.d,
                                                      transform_.tx, transform_.ty}));
    if (const auto& background = backgroundColor()) {
        encodeColor(archiver, "UIBackgroundColor", *background);
    }
    archiver.encodeDouble("UIAlpha", alpha());
    archiver.encodeBool("UIHidden", isHidden());
    archiver.encodeBool("UIClipsToBounds", clipsToBounds());
    archiver.encodeInteger("UIContentMode", static_cast<std::int64_t>(contentMode()));
    archiver.encodeInteger("UITag", tag_);
    archiver.encodeBool("UIUserInteractionEnabled", userInteractionEnabled_);
    if (!accessibilityIdentifier_.empty()) {
        archiver.encodeString("UIAccessibilityIdentifier", accessibilityIdentifier_);
    }
    archiver.encodeDouble("UICornerRadius", layer_->cornerRadius());
    archiver.encodeDouble("UIBorderWidth", layer_->borderWidth());
    encodeColor(archiver, "UIBorderColor", layer_->borderColor());
    std::vector<const KeyedCoding*> children;
    children.reserve(subviews_.size());
    for (const auto& subview : subviews_) {
        children.push_back(subview.get());
    }
    archiver.encodeObjects("UISubviews", children);
}

void View::decode(KeyedUnarchiver& unarchiver) {
    if (const auto values = geometry(unarchiver, "UIBounds", 4)) {
        setBounds({(*values)[0], (*values)[1], (*values)[2], (*values)[3]});
    }
    if (const auto values = geometry(unarchiver, "UICenter", 2)) {
        setCenter({(*values)[0], (*values)[1]});
    }
    if (const auto values = geometry(unarchiver, "UITransform", 6)) {
        setTransform({(*values)[0], (*values)[1], (*values)[2], (*values)[3], (*values)[4], (*values)[5]});
    }
    if (const auto background = decodeColor(unarchiver, "UIBackgroundColor")) {
        setBackgroundColor(background);
    }
    if (const auto opacity = unarchiver.decodeDouble("UIAlpha"); opacity && std::isfinite(*opacity)) {
        setAlpha(std::clamp(*opacity, 0.0, 1.0));
    }
    if (const auto hidden = unarchiver.decodeBool("UIHidden")) {
        setHidden(*hidden);
    }
    if (const auto clips = unarchiver.decodeBool("UIClipsToBounds")) {
        setClipsToBounds(*clips);
    }
    if (const auto mode = unarchiver.decodeInteger("UIContentMode");
        mode && *mode >= 0 && *mode <= static_cast<std::int64_t>(ContentMode::bottomRight)) {
        setContentMode(static_cast<ContentMode>(*mode));
    }
    if (const auto tag = unarchiver.decodeInteger("UITag");
        tag && *tag >= std::numeric_limits<int>::min() && *tag <= std::numeric_limits<int>::max()) {
        setTag(static_cast<int>(*tag));
    }
    if (const auto interaction = unarchiver.decodeBool("UIUserInteractionEnabled")) {
        setUserInteractionEnabled(*interaction);
    }
    if (auto identifier = unarchiver.decodeString("UIAccessibilityIdentifier")) {
        setAccessibilityIdentifier(std::move(*identifier));
    }
    if (const auto radius = unarchiver.decodeDouble("UICornerRadius"); radius && std::isfinite(*radius)) {
        layer_->setCornerRadius(std::clamp(*radius, 0.0, kMaxArchivedCoordinate));
    }
    if (const auto width = unarchiver.decodeDouble("UIBorderWidth"); width && std::isfinite(*width)) {
        layer_->setBorderWidth(std::clamp(*width, 0.0, kMaxArchivedCoordinate));
    }
    if (const auto border = decodeColor(unarchiver, "UIBorderColor")) {
        layer_->setBorderColor(*border);
    }
    decodeSubviews(unarchiver);
}

void View::decodeSubviews(KeyedUnarchiver& unarchiver) {
    for (const auto& child : unarchiver.decodeObjects("UISubviews")) {
        auto subview = std::dynamic_pointer_cast<View>(child);
        if (subview == nullptr) {
            unarchiver.fail("An archived subview is not a view.");
            return;
        }
        addSubview(subview);
    }
}

} // namespace platform::ui
