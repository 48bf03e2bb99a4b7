#pragma once

#include <memory>
#include <vector>

namespace harrowmere {

class UltimateLabel;

// An element image view tells the factory that built it that its image load has ended.
class UltimateImageProtocol {
public:
    virtual void imageDidFinishLoading() = 0;

protected:
    ~UltimateImageProtocol() = default;
};

// What an element factory tells the free-form screen that it builds for. Held weakly.
class UltimateHomeScreenHelperProtocol {
public:
    // Every image load the factory started has ended, or it started none.
    virtual void allImagesDownloaded() = 0;
    // A label that shows a live location value was built.
    virtual void labelWithLocation(UltimateLabel& label) = 0;
    // The screen's weather labels, once after all elements are built.
    virtual void labelsWithWeather(const std::vector<std::shared_ptr<UltimateLabel>>& labels) = 0;

protected:
    ~UltimateHomeScreenHelperProtocol() = default;
};

} // namespace harrowmere
