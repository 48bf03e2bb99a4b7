/*
 * Runs named groups of JSON actions for a screen. A group is looked up in the screen's data and
 * its actions run in order, each sent by its keys to an element change, a variable change or an
 * application-wide action. Changing a variable evaluates the rules that mention it, and a rule
 * that holds runs its own group through the same entry point, so the engine is recursive. The
 * pressed button and the rule depth are the state shared across that recursion. Actions with
 * missing or unusable values are skipped, and the rest of the group goes on.
 */
#include "builder/elements/UHHelper.h"

#include "builder/elements/DesignCanvas.h"
#include "builder/elements/ElementAddress.h"
#include "builder/elements/ElementViewProperties.h"
#include "builder/elements/ElementViews.h"
#include "builder/elements/FreeFormScreenActions.h"
#include "builder/elements/RuleConditions.h"
#include "builder/elements/UltimateImageView.h"
#include "foundation/AudioManager.h"
#include "foundation/ImageViewLoading.h"
#include "foundation/VelkViewController.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Numbers.h"
#include "platform/ui/controllers/NavigationController.h"
#include "runtime/VelkApplication.h"

#include <cmath>

namespace harrowmere {
namespace {

FreeFormScreenActions* frontFreeFormScreen() {
    // The cast gives null both when there is no current screen and when it is of another kind. The
    // pointer does not own the screen, so use it at once and do not store it.
    return dynamic_cast<FreeFormScreenActions*>(VelkApplication::shared()->currentScreen.get());
}

// A variable's value as a number: a JSON number as it is, a Boolean as 1 or 0, a number text.
std::optional<double> globalVariableNumber(std::string_view name) {
    const auto* entry = platform::jsonObject(VelkApplication::shared()->globalVariables, name);
    const auto* value = entry != nullptr ? platform::jsonMember(*entry, "value") : nullptr;
    if (value == nullptr) {
        return std::nullopt;
    }
    // Booleans are tried before numbers and texts, so a stored true gives 1.
    if (const auto boolean = platform::jsonBoolean(*value)) {
        return *boolean ? 1 : 0;
    }
    if (const auto number = platform::jsonNumber(*value)) {
        return number;
    }
    const auto text = platform::jsonText(*value);
    return text ? platform::decimalNumber(*text) : std::nullopt;
}

} // namespace

UHHelper::UHHelper(std::shared_ptr<VelkItem> screenData, ElementViews elements)
    : screenData(std::move(screenData)), elements(std::move(elements)) {}

// The button replaces the previous one even when no group of that name exists. It may be null;
// actions that need a button then do nothing.
void UHHelper::performActionGroup(std::string_view name, std::shared_ptr<UltimateButton> button) {
    if (screenData == nullptr || screenData->jsonVars == nullptr) {
        return;
    }
    pressedButton = std::move(button);
    // The group points into the screen's JSON, which therefore has to stay unchanged while the
    // actions run.
    if (const auto* group = actionGroupNamed(name)) {
        performActions(*group);
    }
}

// Dereferences the screen data unchecked and relies on performActionGroup having tested it. A
// group that is not an array of objects counts as absent.
const platform::Json* UHHelper::actionGroupNamed(std::string_view name) const {
    const auto* groups = platform::jsonObject(*screenData->jsonVars, "actionGroups");
    const auto* group = groups != nullptr ? platform::jsonArray(*groups, name) : nullptr;
    return group != nullptr && platform::isArrayOfObjects(*group) ? group : nullptr;
}

// The keys have a precedence: "var" before "actionType", and with "var", "property" before
// "globalType". An action with a "var" but neither of the latter two does nothing, even if it also
// has an "actionType". A later action sees the effects of earlier ones, including those of rules
// they set off.
void UHHelper::performActions(const platform::Json& actions) {
    for (const auto& action : actions) {
        if (const auto name = platform::jsonText(action, "var")) {
            if (const auto property = platform::jsonText(action, "property")) {
                changeElementProperty(*name, *property, action);
            } else if (const auto type = platform::jsonText(action, "globalType")) {
                setGlobalVariable(*name, *type, action);
            }
        } else if (const auto actionType = platform::jsonText(action, "actionType")) {
            performActionType(*actionType, action);
        }
    }
}

void UHHelper::performActionType(const std::string& actionType, const platform::Json& action) {
    // Loading a screen and playing a sound come before the lookup below because they also work
    // when the current screen is not a free-form one.
    if (actionType == "loadScreen") {
        loadScreenAction(action);
        return;
    }
    if (actionType == "playSound") {
        playSoundAction(action);
        return;
    }
    // Looked up again for each action, so it is the screen in front at that moment.
    auto* screen = frontFreeFormScreen();
    if (screen == nullptr) {
        return;
    }
    if (actionType == "shareMenu") {
        screen->openMenu();
    } else if (actionType == "startDrawing") {
        screen->showEditMenu();
    } else if (actionType == "toggleRecording" && pressedButton != nullptr) {
        screen->toggleRecording(pressedButton);
    } else if (actionType == "choosePhoto" && pressedButton != nullptr) {
        // Set before the picker is asked for, so the button already carries the variable name when
        // it is handed over. Without the key the name is emptied, which also clears an earlier
        // one.
        pressedButton->imageVariableName = platform::jsonText(action, "imageVariableName").value_or("");
        screen->pickPhotoForButton(pressedButton);
    }
}

void UHHelper::changeElementProperty(const std::string& name, const std::string& property,
                                     const platform::Json& action) {
    // The first element in build order wins; further elements with the same name are not changed.
    const auto found =
        std::ranges::find_if(elements, [&name](const auto& view) { return ultimateName(*view) == name; });
    if (found == elements.end()) {
        return;
    }
    const auto& element = *found;
    if (property == "top" || property == "left" || property == "width" || property == "height") {
        changeElementFrame(*element, property, action);
    } else if (property == "elementImage") {
        changeElementImage(element, action);
    } else if (property == "textValue") {
        changeElementText(*element, action);
    }
}

// Replaces one part of the frame and keeps the other three. The value is in design units: a
// "width" of "100" at a horizontal scale of 1.5 becomes 150 points, while "top" and "height" use
// the vertical scale.
void UHHelper::changeElementFrame(platform::ui::View& element, const std::string& property,
                                  const platform::Json& action) {
    const auto setTo = platform::jsonText(action, "setTo");
    const auto designValue = setTo ? platform::decimalNumber(*setTo) : std::nullopt;
    if (!designValue) {
        return;
    }
    const bool across = property == "left" || property == "width";
    const double points =
        *designValue * (across ? DesignCanvas::horizontalScale() : DesignCanvas::verticalScale());
    // A huge value can overflow to infinity; the element then keeps its frame.
    if (!std::isfinite(points)) {
        return;
    }
    auto frame = element.frame();
    if (property == "left") {
        frame.origin.x = points;
    } else if (property == "top") {
        frame.origin.y = points;
    } else if (property == "width") {
        frame.size.width = points;
    } else {
        frame.size.height = points;
    }
    element.setFrame(frame);
    // Direct subviews are stretched to fill the element, so a button's picture follows its size.
    // This comes after setFrame because the bounds depend on the new size.
    for (const auto& subview : element.subviews()) {
        subview->setFrame(element.bounds());
    }
}

// For a button the image goes to its direct image subviews, otherwise to the element itself if it
// is an image view. With neither, the target list stays empty and nothing is loaded.
void UHHelper::changeElementImage(const std::shared_ptr<platform::ui::View>& element,
                                  const platform::Json& action) {
    const auto setTo = platform::jsonText(action, "setTo");
    const auto url = setTo ? elementAddressURL(*setTo) : std::nullopt;
    if (!url) {
        return;
    }
    std::vector<std::shared_ptr<UltimateImageView>> targets;
    if (std::dynamic_pointer_cast<UltimateButton>(element) != nullptr) {
        for (const auto& subview : element->subviews()) {
            if (auto picture = std::dynamic_pointer_cast<UltimateImageView>(subview)) {
                targets.push_back(std::move(picture));
            }
        }
    } else if (auto picture = std::dynamic_pointer_cast<UltimateImageView>(element)) {
        targets.push_back(std::move(picture));
    }
    for (const auto& target : targets) {
        velk_setImageAsync(target, *url);
    }
}

void UHHelper::changeElementText(platform::ui::View& element, const platform::Json& action) {
    auto* label = dynamic_cast<UltimateLabel*>(&element);
    // A fixed text takes precedence: with "setTo" present, "setToGlobalVariable" is not looked at.
    if (const auto setTo = platform::jsonText(action, "setTo")) {
        if (label != nullptr) {
            label->setText(*setTo);
        }
        return;
    }
    const auto variable = platform::jsonText(action, "setToGlobalVariable");
    if (!variable || label == nullptr) {
        return;
    }
    // The variable has to be readable as a number: a Boolean true is shown as the number 1, and a
    // text such as "hello" leaves the label as it was.
    if (const auto number = globalVariableNumber(*variable)) {
        label->setText(platform::numberText(*number));
    }
}

void UHHelper::loadScreenAction(const platform::Json& action) {
    const auto model = VelkApplication::shared();
    const auto screen = model->currentScreen;
    const auto navigation = screen != nullptr ? screen->navigationController() : nullptr;
    const auto itemId = platform::jsonText(action, "setTo");
    // Pushing needs both a navigation controller around the current screen and an item id; without
    // either the action ends before any controller is made.
    if (navigation == nullptr || !itemId) {
        return;
    }
    const auto transitionText = platform::jsonText(action, "transitionType");
    const auto transition = transitionText ? velkTransitionTypeFromRawValue(*transitionText) : std::nullopt;
    const auto controller =
        model->handleTapToLoad(model->getScreenDataByItemId(*itemId), nullptr, navigation);
    if (controller == nullptr) {
        return;
    }
    // An absent or unknown transition falls back to normal. It is set before the push so that it
    // is in place when the transition begins.
    controller->setMutableTransitionType(transition.value_or(VelkTransitionTypes::normal));
    navigation->pushViewController(controller, true);
}

void UHHelper::playSoundAction(const platform::Json& action) {
    const auto setTo = platform::jsonText(action, "setTo");
    // A missing address and one that gives no URL both end here without a sound.
    if (const auto url = setTo ? elementAddressURL(*setTo) : std::nullopt) {
        AudioManager::shared()->play(*url, std::nullopt);
    }
}

void UHHelper::setGlobalVariable(const std::string& name, const std::string& type,
                                 const platform::Json& action) {
    auto& variables = VelkApplication::shared()->globalVariables;
    const auto entry = variables.find(name);
    // Actions change existing variables and do not create new ones; an unknown name also sets off
    // no rules.
    if (entry == variables.end() || !entry->is_object()) {
        return;
    }
    if (type == "boolean" || type == "string") {
        const auto setTo = platform::jsonText(action, "setTo");
        if (!setTo) {
            return;
        }
        (*entry)["value"] = *setTo;
    } else if (type == "double") {
        // For a "double", "setTo" is an amount to add, not the new value: with the variable at
        // "10", a "setTo" of "-3" stores 7 as a text. Both sides have to be numbers, or the
        // variable stays unchanged.
        const auto setTo = platform::jsonText(action, "setTo");
        const auto amount = setTo ? platform::decimalNumber(*setTo) : std::nullopt;
        const auto current = globalVariableText(name);
        const auto value = current ? platform::decimalNumber(*current) : std::nullopt;
        if (!amount || !value) {
            return;
        }
        (*entry)["value"] = platform::numberText(*value + *amount);
    } else {
        return;
    }
    // Runs after the write because the conditions read the variable back from the shared store. It
    // also runs when the new value equals the old one.
    evaluateRules(name);
}

void UHHelper::evaluateRules(const std::string& name) {
    const auto* rules = platform::jsonArray(*screenData->jsonVars, "rules");
    if (rules == nullptr || !platform::isArrayOfObjects(*rules)) {
        return;
    }
    const auto namesVariable = [&name](const platform::Json& rule, std::string_view listKey) {
        const auto* list = platform::jsonArray(rule, listKey);
        if (list == nullptr || !platform::isArrayOfObjects(*list)) {
            return false;
        }
        return std::ranges::any_of(
            *list, [&name](const auto& condition) { return platform::jsonText(condition, "var") == name; });
    };
    // A rule naming the variable in both lists is still evaluated once. Rules run in order against
    // live values, so a group run by one rule can change the outcome of the next.
    for (const auto& rule : *rules) {
        if (namesVariable(rule, "and") || namesVariable(rule, "or")) {
            evaluateRule(rule);
        }
    }
}

void UHHelper::evaluateRule(const platform::Json& rule) {
    // A usable "and" list decides alone; "or" is considered when "and" is absent or is not an
    // array of objects.
    if (const auto* conditions = platform::jsonArray(rule, "and");
        conditions != nullptr && platform::isArrayOfObjects(*conditions)) {
        if (allConditionsHold(*conditions)) {
            runRuleGroup(rule);
        }
        return;
    }
    if (const auto* conditions = platform::jsonArray(rule, "or");
        conditions != nullptr && platform::isArrayOfObjects(*conditions) && anyConditionHolds(*conditions)) {
        runRuleGroup(rule);
    }
}

void UHHelper::runRuleGroup(const platform::Json& rule) {
    const auto group = platform::jsonText(rule, "actionGroup");
    if (!group) {
        return;
    }
    // Stops rules that feed themselves. If a tap sets x to 1 and a rule for x > 0 adds 1 to x, the
    // group runs at depths 0 to 15, x reaches 17, and the next run is refused with a console line.
    if (ruleDepth_ >= maximumRuleDepth) {
        platform::consoleLine("Rule group \"" + *group + "\" not run: rules set off rules more than " +
                              std::to_string(maximumRuleDepth) + " levels deep");
        return;
    }
    ++ruleDepth_;
    // The group that changed the variable keeps its button once the rule's group is done.
    auto callerButton = pressedButton;
    // A rule has no button of its own, so recording and photo actions in its group are skipped.
    performActionGroup(*group, nullptr);
    pressedButton = std::move(callerButton);
    --ruleDepth_;
}

} // namespace harrowmere
