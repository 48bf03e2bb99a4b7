#pragma once

#include "builder/elements/ElementProtocols.h"
#include "platform/core/JsonAccess.h"
#include "platform/graphics/Geometry.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Url;
}
namespace platform::ui {
class View;
}

namespace harrowmere {

class UltimateImageView;
class UltimateLabel;

using ElementViews = std::vector<std::shared_ptr<platform::ui::View>>;

// The element factory of free-form screens whose elements come as one escaped text in the
// first key set ("elementText", "elementWidth"…). The second key set's parser derives from
// it and replaces the element loop and the builders.
//
// It counts the image loads its builders start; once the build has ended and every one of
// them has reported (loaded or failed), or when none was started, the delegate hears
// allImagesDownloaded, once. The screen keeps its factory for its own lifetime, so that late
// reports always arrive.
class UltimateScreenHelper : public UltimateImageProtocol,
                             public std::enable_shared_from_this<UltimateScreenHelper> {
public:
    UltimateScreenHelper() = default;
    virtual ~UltimateScreenHelper() = default;
    UltimateScreenHelper(const UltimateScreenHelper&) = delete;
    UltimateScreenHelper& operator=(const UltimateScreenHelper&) = delete;

    // The weather labels built so far, in build order.
    std::vector<std::shared_ptr<UltimateLabel>> weatherLabels;
    std::weak_ptr<UltimateHomeScreenHelperProtocol> delegate;

    // The first key set's entry: nothing for an empty text or one whose JSON is no list of
    // objects; otherwise the views, in list order. Text that is no JSON gives no views.
    std::optional<ElementViews> parseElementsString(std::string_view text);
    // The unescaped text's element list: nothing when it is JSON but no list of objects, an
    // empty list (after a console line) when it is no JSON.
    static std::optional<platform::Json> elementsFromJSONString(std::string_view text);

    void imageDidFinishLoading() override;

    // One view per element of a known kind whose frame can be read, in list order.
    ElementViews createElements(const platform::Json& elements);

    virtual std::shared_ptr<platform::ui::View> createUltimateLabel(const platform::Json& element,
                                                                    const platform::graphics::Rect& frame);
    virtual std::shared_ptr<platform::ui::View> createUltimateButton(const platform::Json& element,
                                                                     const platform::graphics::Rect& frame);
    virtual std::shared_ptr<platform::ui::View>
    createUltimateImageView(const platform::Json& element, const platform::graphics::Rect& frame);
    virtual std::shared_ptr<platform::ui::View>
    createUltimateTextField(const platform::Json& element, const platform::graphics::Rect& frame);
    virtual std::shared_ptr<platform::ui::View> createWebView(const platform::Json& element,
                                                              const platform::graphics::Rect& frame);
    virtual std::shared_ptr<platform::ui::View> createFaceTimeView(const platform::Json& element,
                                                                   const platform::graphics::Rect& frame);
    virtual std::shared_ptr<platform::ui::View> create3DObject(const platform::Json& element,
                                                               const platform::graphics::Rect& frame);
    virtual std::shared_ptr<platform::ui::View> createCustomScreen(const platform::Json& element,
                                                                   const platform::graphics::Rect& frame);

protected:
    // The frame an element is built with, or nothing when it cannot be read.
    virtual std::optional<platform::graphics::Rect> elementFrameOf(const platform::Json& element) const;
    // The builder of a kind, or nothing for a kind no builder makes.
    std::shared_ptr<platform::ui::View> buildElement(std::string_view itemType, const platform::Json& element,
                                                     const platform::graphics::Rect& frame);
    void beginBuild() { building_ = true; }
    // Ends a build: tells the weather labels, and allImagesDownloaded when nothing is loading.
    void finishBuild();
    // Starts a counted load of a configured address on the view; an address that makes no
    // URL loads nothing (a GIF's is reported on the console by the builder named).
    void loadElementImage(UltimateImageView& view, std::string_view address, bool gif,
                          std::string_view builderName, int line);
    void startCountedLoad(UltimateImageView& view, const platform::Url& url, bool gif);
    void startCountedFileLoad(UltimateImageView& view, const std::filesystem::path& file);
    // "elementAlternateText" and its second-key-set twin: a live value instead of the text.
    void applyAlternateText(const std::shared_ptr<UltimateLabel>& label, const std::string& kind);
    // The text stored under the label's variable name in the standard user defaults.
    static void applyVariableText(UltimateLabel& label, const std::optional<std::string>& variableName);
    // The name a text field keeps its text under, and its labels show: none, after a console
    // line, for a name the program stores under itself, so that typing cannot replace it.
    static std::optional<std::string> variableNameToKeep(std::optional<std::string> name);

private:
    void tellAllImagesDownloadedWhenDone();

    // The image loads still under way.
    int numberOfImagesAndGifs_ = 0;
    bool building_ = false;
    bool toldAllImagesDownloaded_ = false;
};

} // namespace harrowmere
