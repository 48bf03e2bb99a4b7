// The first key set's builders; every key is read with legacyKey (the tablet suffix) except
// the action-group names.
#include "builder/elements/ArchivedImageFiles.h"
#include "builder/elements/ElementKeys.h"
#include "builder/elements/ElementLook.h"
#include "builder/elements/ElementViewProperties.h"
#include "builder/elements/ElementViews.h"
#include "builder/elements/FacetimeView.h"
#include "builder/elements/LiveElementBuilders.h"
#include "builder/elements/Ultimate3DObject.h"
#include "builder/elements/UltimateImageView.h"
#include "builder/elements/UltimateScreenHelper.h"
#include "platform/core/ProcessState.h"
#include "platform/core/SharedFromThis.h"

#include <map>

namespace harrowmere {
namespace {

// Once per run: the keys follow the device's idiom.
const LookKeys& legacyLookKeys() {
    // The local type sets this group of keys apart from other members of the process state. Its
    // initialisers run when the object is made, so the key names are not worked out again for each
    // element.
    struct Keys {
        LookKeys keys{legacyKey("elementBackgroundColor"), legacyKey("elementFontColor"),
                      legacyKey("elementFontSize"), legacyKey("elementAlpha")};
    };
    return platform::ProcessState::current().member<Keys>().keys;
}

// Lock, build frame and, unless the builder keeps the name elsewhere, the element's name.
void markElement(platform::ui::View& view, const platform::Json& element,
                 const platform::graphics::Rect& frame, bool named) {
    setUltimateLockPosition(view, elementLockFlag(element, legacyKey("lockPosition")));
    setUltimateFrame(view, frame);
    // Image, web and camera elements pass false: the image builder fills the view's own name
    // field, and the camera maker is handed the name key itself.
    if (named) {
        setUltimateName(view, elementText(element, legacyKey("name")));
    }
}

// Gives 0 both for a missing action and for one not in the table. The match is exact, so "postFB"
// gives 3 but "postfb" gives 0. createUltimateButton() tests for 2 and 3 by number, so the table
// and that test must change together.
int buttonTag(const std::optional<std::string>& action) {
    static const std::map<std::string, int, std::less<>> tags{{"choosePhoto", 1},  {"postTW", 2},
                                                              {"postFB", 3},       {"shareMenu", 4},
                                                              {"recordScreen", 5}, {"startDrawing", 6}};
    const auto found = action ? tags.find(*action) : tags.end();
    return found == tags.end() ? 0 : found->second;
}

} // namespace

std::shared_ptr<platform::ui::View>
UltimateScreenHelper::createUltimateLabel(const platform::Json& element,
                                          const platform::graphics::Rect& frame) {
    auto label = std::make_shared<UltimateLabel>(frame);
    markElement(*label, element, frame, true);
    // The later text wins: a stored variable text replaces this one, and an alternate kind then
    // clears whatever is there. Moving this line down would overwrite the live value.
    label->setText(elementText(element, legacyKey("elementText")).value_or(""));
    applyLabelLook(*label, element, legacyLookKeys());
    applyVariableText(*label, elementText(element, legacyKey("elementVariableTextName")));
    if (const auto kind = elementText(element, legacyKey("elementAlternateText"))) {
        applyAlternateText(label, *kind);
    }
    return label;
}

std::shared_ptr<platform::ui::View>
UltimateScreenHelper::createUltimateButton(const platform::Json& element,
                                           const platform::graphics::Rect& frame) {
    using platform::ui::controlState::Normal;
    using platform::ui::controlState::Reserved;
    auto button = std::make_shared<UltimateButton>(frame);
    markElement(*button, element, frame, true);
    button->setTitle(elementText(element, legacyKey("elementText")).value_or(""), Normal);
    // The id of the screen travels in the accessibility identifier, so giving the button another
    // identifier would lose it.
    button->setAccessibilityIdentifier(elementText(element, legacyKey("elementButtonScreenId")).value_or(""));
    applyButtonLook(*button, element, legacyLookKeys());
    button->setTag(buttonTag(elementText(element, legacyKey("elementButtonAction"))));
    // Tags 2 and 3 are postTW and postFB, so this has to follow setTag(). The element's name is
    // kept as the title of the Reserved state, which leaves the Normal title as it is; without the
    // key no such title is set.
    if ((button->tag() == 2 || button->tag() == 3) &&
        platform::jsonMember(element, legacyKey("elementName"))) {
        button->setTitle(elementText(element, legacyKey("elementName")), Reserved);
    }
    button->secondsToWait = elementNumber(element, legacyKey("delayLoadScreenTime"));
    // Without a type the button keeps the transition it was made with, while a type that is not
    // recognised becomes normal.
    if (const auto transition = elementText(element, legacyKey("elementButtonTransitionType"))) {
        button->transitionType =
            velkTransitionTypeFromRawValue(*transition).value_or(VelkTransitionTypes::normal);
    }
    button->elementButtonTappedAction = elementText(element, "buttonTappedAction");
    button->elementButtonPressedAction = elementText(element, "buttonPressedAction");
    button->imageVariableName = elementText(element, legacyKey("elementImageVariableName"));
    // A single space counts as no picture: no subview is added and no load is counted.
    if (const auto image = elementText(element, legacyKey("elementImage")); image && *image != " ") {
        // A subview's frame is in the button's own coordinates, hence the zero origin: a button at
        // 20,40 sized 100 by 50 gets a picture at 0,0 sized 100 by 50.
        auto picture = std::make_shared<UltimateImageView>(platform::graphics::Rect{{0, 0}, frame.size});
        picture->setTag(buttonPictureTag);
        picture->setClipsToBounds(true);
        // The button now shares ownership of the picture, which would otherwise lose its last
        // lasting owner at the end of this block while the load is still running.
        button->addSubview(picture);
        // Has to be set before the load, because loadReported() reads the loop count when it
        // starts.
        picture->loopCount = elementLoopCount(element, legacyKey("gifLoopCount"));
        // Here "gif" anywhere in the address sets the flag, while image elements look for ".gif".
        // The flag only governs the loop count and the console line; the view itself goes by the
        // extension, so "gifts/a.png" sets the flag yet loads as a still picture.
        loadElementImage(*picture, *image, image->find("gif") != std::string::npos,
                         "createUltimateButton(elementJSON:frame:)", 265);
    }
    button->replacementScaleMode =
        replacementScaleModeFrom(elementText(element, legacyKey("imageViewScale")));
    return button;
}

std::shared_ptr<platform::ui::View>
UltimateScreenHelper::createUltimateImageView(const platform::Json& element,
                                              const platform::graphics::Rect& frame) {
    auto view = std::make_shared<UltimateImageView>(frame);
    view->delegate = platform::sharedFrom(*this);
    markElement(*view, element, frame, false);
    view->name = elementText(element, legacyKey("name")).value_or("");
    view->loopCount = elementLoopCount(element, legacyKey("gifLoopCount"));
    const auto variable = elementText(element, legacyKey("elementUseVariableImageName"));
    // An archived picture wins. The element's address is used only when no variable is named or no
    // file is archived under it, so at most one load is started and counted for the view.
    if (const auto archived = variable ? archivedImageFileIfAny(*variable) : std::nullopt) {
        view->loadImageVariableName = variable;
        startCountedFileLoad(*view, *archived);
    } else if (const auto image = elementText(element, legacyKey("elementImage"))) {
        loadElementImage(*view, *image, image->find(".gif") != std::string::npos,
                         "createUltimateImageView(elementJSON:frame:)", 251);
    }
    // Applied whichever way the picture comes, and also when there is none, so an element without
    // an image can still show as a coloured area.
    view->setBackgroundColor(elementColor(element, legacyKey("elementBackgroundColor"), "clear"));
    applyAlpha(*view, element, legacyKey("elementAlpha"));
    return view;
}

std::shared_ptr<platform::ui::View>
UltimateScreenHelper::createUltimateTextField(const platform::Json& element,
                                              const platform::graphics::Rect& frame) {
    auto field = std::make_shared<UltimateTextField>(frame);
    markElement(*field, element, frame, true);
    field->setBorderStyle(platform::ui::TextBorderStyle::RoundedRect);
    // An empty placeholder is treated like a missing one, and the field is left as it was made.
    if (const auto placeholder = elementText(element, legacyKey("elementTextPlaceholder"));
        placeholder && !placeholder->empty()) {
        field->setPlaceholder(*placeholder);
    }
    // This is the same filter that applyVariableText() uses, so a name refused for the field is
    // refused for labels too. The field is still built, just without a variable name.
    field->variableName = variableNameToKeep(elementText(element, legacyKey("elementTextVariableName")));
    field->setBackgroundColor(elementColor(element, legacyKey("elementBackgroundColor"), "clear"));
    field->inputTraits().returnKeyType = platform::ui::ReturnKeyType::Done;
    return field;
}

std::shared_ptr<platform::ui::View>
UltimateScreenHelper::createWebView(const platform::Json& element, const platform::graphics::Rect& frame) {
    // The key is resolved here and handed over, so the tablet suffix applies to it as to the keys
    // read directly. The maker must return a view, since the next line dereferences it.
    auto webView = makeWebElement(element, legacyKey("dataURL"), frame);
    markElement(*webView, element, frame, false);
    return webView;
}

std::shared_ptr<platform::ui::View>
UltimateScreenHelper::createFaceTimeView(const platform::Json& element,
                                         const platform::graphics::Rect& frame) {
    auto camera = makeCameraElement(element, legacyKey("cameraPosition"), legacyKey("name"), frame);
    markElement(*camera, element, frame, false);
    return camera;
}

std::shared_ptr<platform::ui::View>
UltimateScreenHelper::create3DObject(const platform::Json& element, const platform::graphics::Rect& frame) {
    auto scene = makeSceneElement(element, legacyKey("fileName"), legacyKey("elementAlpha"),
                                  legacyKey("elementBackgroundColor"), frame);
    // Unlike the camera maker, makeSceneElement() is given no name key, so the name is set here.
    markElement(*scene, element, frame, true);
    return scene;
}

} // namespace harrowmere
