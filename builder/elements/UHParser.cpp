/*
 * Builds the views of a screen from its JSON element list, using one set of key names. Parsing
 * picks the list for the device and hands it to the shared creation code between the begin and
 * finish steps of a build. Each builder makes one kind of view, marks it with its visibility, lock
 * and build frame, and then adds what is particular to that kind. Names and action names stored on
 * the views are what later lets taps and actions refer to them.
 */
#include "builder/elements/UHParser.h"

#include "builder/elements/ArchivedImageFiles.h"
#include "builder/elements/DesignCanvas.h"
#include "builder/elements/ElementKeys.h"
#include "builder/elements/ElementLook.h"
#include "builder/elements/ElementViewProperties.h"
#include "builder/elements/ElementViews.h"
#include "builder/elements/FacetimeView.h"
#include "builder/elements/LiveElementBuilders.h"
#include "builder/elements/Ultimate3DObject.h"
#include "builder/elements/UltimateImageView.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/SharedFromThis.h"
#include "runtime/VelkHelper.h"
#include "runtime/VelkItem.h"

namespace harrowmere {
namespace {

const LookKeys& lookKeys() {
    // Made on first use and kept for the life of the program, so the returned reference stays
    // valid.
    static const LookKeys keys{"backgroundColor", "fontColor", "fontSize", "alpha"};
    return keys;
}

std::string lockKey() {
    return VelkHelper::isIpad() ? "lockPositionIpad" : "lockPosition";
}

// "hidden" is a JSON Boolean (a number counts, non-zero hides); a text is ignored.
void applyHidden(platform::ui::View& view, const platform::Json& element) {
    const auto* hidden = platform::jsonMember(element, "hidden");
    // Without a usable value the view's own hidden state is left alone instead of being set to
    // visible.
    if (hidden != nullptr && (hidden->is_boolean() || hidden->is_number())) {
        view.setHidden(hidden->is_boolean() ? hidden->get<bool>() : hidden->get<double>() != 0);
    }
}

// Hidden, lock and build frame, the steps every builder but the custom screen's begins with.
void markElement(platform::ui::View& view, const platform::Json& element,
                 const platform::graphics::Rect& frame) {
    applyHidden(view, element);
    // The lock is read under a device-dependent key, so an element can be locked on one kind of
    // device and free on the other.
    setUltimateLockPosition(view, elementLockFlag(element, lockKey()));
    setUltimateFrame(view, frame);
}

} // namespace

std::optional<ElementViews> UHParser::parseElements(const VelkItem& item) {
    const std::string key = VelkHelper::isIpad() ? "elementsipad" : "elements";
    const auto* list = item.jsonVars ? platform::jsonMember(*item.jsonVars, key) : nullptr;
    // Stays without a value when the list is missing or malformed, which lets the caller tell that
    // from a list that was processed.
    std::optional<ElementViews> views;
    beginBuild();
    if (list != nullptr && platform::isArrayOfObjects(*list)) {
        views = createElements(*list);
    } else if (list != nullptr) {
        platform::consoleLine("\"" + key + "\" is no list of element objects; the screen shows none");
    }
    // Reached with or without a usable list, so each beginBuild is matched by a finishBuild. Keep
    // it that way when adding an early return.
    finishBuild();
    return views;
}

std::optional<platform::graphics::Rect> UHParser::elementFrameOf(const platform::Json& element) const {
    // The keys are given as horizontal position, vertical position, width and height; the order
    // carries the meaning.
    return elementDesignFrame(element, {"left", "top", "width", "height"});
}

std::shared_ptr<platform::ui::View> UHParser::createUltimateLabel(const platform::Json& element,
                                                                  const platform::graphics::Rect& frame) {
    auto label = std::make_shared<UltimateLabel>(frame);
    markElement(*label, element, frame);
    setUltimateName(*label, elementText(element, "name"));
    // The plain text goes in first and is the starting point; the variable text and then the
    // alternate text are applied after it, so keep this order.
    label->setText(elementText(element, "text").value_or(""));
    applyLabelLook(*label, element, lookKeys());
    applyVariableText(*label, elementText(element, "elementVariableTextName"));
    if (const auto kind = elementText(element, "alternateText")) {
        applyAlternateText(label, *kind);
    }
    return label;
}

std::shared_ptr<platform::ui::View> UHParser::createUltimateButton(const platform::Json& element,
                                                                   const platform::graphics::Rect& frame) {
    auto button = std::make_shared<UltimateButton>(frame);
    markElement(*button, element, frame);
    const auto name = elementText(element, "name");
    setUltimateName(*button, name);
    button->setTitle(elementText(element, "text").value_or(""), platform::ui::controlState::Normal);
    applyButtonLook(*button, element, lookKeys());
    button->elementButtonTappedAction = elementText(element, "buttonTappedAction");
    button->elementButtonPressedAction = elementText(element, "buttonPressedAction");
    // Starts as the element's own name; a "choosePhoto" action later overwrites it with the
    // variable name it carries.
    button->imageVariableName = name;
    // An image text of a single space means no picture, the same as a missing key.
    if (const auto image = elementText(element, "image"); image && *image != " ") {
        // The picture lives in the button's coordinates, so its origin is zero: a button at (20,
        // 40) sized 100 by 50 gets a picture at (0, 0) of the same size. As a direct subview it is
        // also what UHHelper finds when an action changes the button's image or frame.
        auto picture = std::make_shared<UltimateImageView>(platform::graphics::Rect{{0, 0}, frame.size});
        picture->setTag(buttonPictureTag);
        picture->setClipsToBounds(true);
        button->addSubview(picture);
        loadElementImage(*picture, *image, image->find("gif") != std::string::npos,
                         "createUltimateButton(elementJSON:frame:)", 126);
    }
    button->replacementScaleMode = replacementScaleModeFrom(elementText(element, "imageViewScale"));
    return button;
}

std::shared_ptr<platform::ui::View> UHParser::createUltimateImageView(const platform::Json& element,
                                                                      const platform::graphics::Rect& frame) {
    auto view = std::make_shared<UltimateImageView>(frame);
    markElement(*view, element, frame);
    // The parser has to be owned by a shared pointer for this. The delegate is set before either
    // load below starts, so it is in place for whatever the load reports.
    view->delegate = platform::sharedFrom(*this);
    const auto name = elementText(element, "name");
    setUltimateName(*view, name);
    // An archived file found under the element's name takes precedence over "image". An element
    // without a name goes straight to "image".
    if (const auto archived = name ? archivedImageFileIfAny(*name) : std::nullopt) {
        view->loadImageVariableName = name;
        startCountedFileLoad(*view, *archived);
    } else if (const auto image = elementText(element, "image")) {
        loadElementImage(*view, *image, image->find(".gif") != std::string::npos,
                         "createUltimateImageView(elementJSON:frame:)", 251);
    }
    view->setBackgroundColor(elementColor(element, "backgroundColor", "clear"));
    applyAlpha(*view, element, "alpha");
    return view;
}

std::shared_ptr<platform::ui::View> UHParser::createUltimateTextField(const platform::Json& element,
                                                                      const platform::graphics::Rect& frame) {
    auto field = std::make_shared<UltimateTextField>(frame);
    markElement(*field, element, frame);
    const auto name = elementText(element, "name");
    setUltimateName(*field, name);
    field->setBorderStyle(platform::ui::TextBorderStyle::RoundedRect);
    // An empty placeholder is treated like a missing one and the field's default is kept.
    if (const auto placeholder = elementText(element, "textPlaceholder");
        placeholder && !placeholder->empty()) {
        field->setPlaceholder(*placeholder);
    }
    // What is kept here is the result of variableNameToKeep, which can differ from the element
    // name set above.
    field->variableName = variableNameToKeep(name);
    field->setBackgroundColor(elementColor(element, "backgroundColor", "clear"));
    field->inputTraits().returnKeyType = platform::ui::ReturnKeyType::Done;
    return field;
}

std::shared_ptr<platform::ui::View> UHParser::createWebView(const platform::Json& element,
                                                            const platform::graphics::Rect& frame) {
    // The shared web builder creates the view from its address first; the common marks follow
    // because they need an existing view.
    auto webView = makeWebElement(element, "dataURL", frame);
    markElement(*webView, element, frame);
    return webView;
}

std::shared_ptr<platform::ui::View> UHParser::createFaceTimeView(const platform::Json& element,
                                                                 const platform::graphics::Rect& frame) {
    // The name goes into the camera's own name field inside the shared builder; no element name is
    // set here.
    auto camera = makeCameraElement(element, "cameraPosition", "name", frame);
    markElement(*camera, element, frame);
    return camera;
}

std::shared_ptr<platform::ui::View> UHParser::create3DObject(const platform::Json& element,
                                                             const platform::graphics::Rect& frame) {
    // The scene's alpha and background are already applied by the shared builder, which leaves
    // just the common marks.
    auto scene = makeSceneElement(element, "fileName", "alpha", "backgroundColor", frame);
    markElement(*scene, element, frame);
    return scene;
}

// Ignores the frame it is handed and reads its own from the "frame" text, scaled from design
// units. Without that text it starts from an empty rectangle. Unlike the other builders it sets
// neither a lock nor a build frame.
std::shared_ptr<platform::ui::View> UHParser::createCustomScreen(const platform::Json& element,
                                                                 const platform::graphics::Rect& /*frame*/) {
    const auto text = elementText(element, "frame");
    auto view = std::make_shared<UltimateView>(
        scaledDesignFrame(text ? rectFromString(*text) : platform::graphics::Rect{}));
    applyHidden(*view, element);
    // An empty id stands for no screen to load.
    view->screenToLoad = elementText(element, "loadScreenWithItemId").value_or("");
    return view;
}

} // namespace harrowmere
