#include "platform/ui/controllers/ImagePickerController.h"

#include "platform/core/AppHome.h"
#include "platform/core/Ascii.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Settings.h"
#include "platform/core/SharedFromThis.h"
#include "platform/graphics/ImageCodec.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace platform::ui {

namespace {

bool isPicture(const std::filesystem::path& path) {
    const std::string extension = asciiLowercased(path.extension().string());
    constexpr std::array<std::string_view, 4> pictures{".png", ".jpg", ".jpeg", ".gif"};
    return std::ranges::find(pictures, extension) != pictures.end();
}

} // namespace

void ImagePickerControllerDelegate::didCancel(ImagePickerController& picker) {
    picker.dismiss(true);
}

std::filesystem::path ImagePickerController::pictureFolder() {
    const std::string configured = Settings::shared().value(imagePickerFolderSetting);
    return configured.empty() ? AppHome::shared().root() / "Pictures" : std::filesystem::path(configured);
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType source) {
    std::error_code error;
    return source != ImagePickerSourceType::Camera && std::filesystem::is_directory(pictureFolder(), error);
}

std::vector<std::string> ImagePickerController::availableMediaTypes(ImagePickerSourceType source) {
    if (!isSourceTypeAvailable(source)) {
        return {};
    }
    return {std::string(imageMediaType)};
}

std::vector<std::string> ImagePickerController::pictureNames() const {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(pictureFolder(), error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_regular_file(error) && isPicture(entry->path())) {
            names.push_back(entry->path().filename().string());
        }
    }
    std::ranges::sort(names);
    return names;
}

bool ImagePickerController::choose(const std::string& choice) {
    const std::filesystem::path file = pictureFolder() / choice;
    auto image = graphics::readImageFile(file);
    if (!image) {
        consoleLine("Image picker: " + choice + " could not be opened: " + image.error());
        return false;
    }
    const auto self = platform::sharedFrom(*this);
    if (const auto listener = delegate()) {
        listener->didFinishPickingMedia(*this, {std::move(image).value(), file, std::string(imageMediaType)});
    } else {
        dismiss(true);
    }
    return true;
}

void ImagePickerController::cancel() {
    const auto self = shared_from_this();
    if (const auto listener = delegate()) {
        listener->didCancel(*this);
    } else {
        dismiss(true);
    }
}

} // namespace platform::ui
