#pragma once

#include "builder/elements/UltimateScreenHelper.h"
#include "platform/core/JsonAccess.h"

#include <memory>
#include <string>
#include <string_view>

namespace harrowmere {

class UltimateButton;
class VelkItem;

// The action engine of an action-driven home screen: runs the named groups of actions under
// the item's "actionGroups" that taps, long presses, timers and rules name. An action moves,
// resizes, re-images or relabels an element found by its name, sets a global variable (which
// runs the screen's "rules"), or opens a screen, plays a sound, or asks the free-form screen
// in front for its menus, recording or photo picker. Main thread only.
class UHHelper {
public:
    // Rule groups that set off rule groups are run this many levels deep at most.
    static constexpr int maximumRuleDepth = 16;

    UHHelper(std::shared_ptr<VelkItem> screenData, ElementViews elements);
    virtual ~UHHelper() = default;

    virtual void performActionGroup(std::string_view name, std::shared_ptr<UltimateButton> button);

    const std::shared_ptr<VelkItem> screenData;
    // As built; views added later are not found by name.
    const ElementViews elements;
    // The button of the group being run.
    std::shared_ptr<UltimateButton> pressedButton;

private:
    const platform::Json* actionGroupNamed(std::string_view name) const;
    void performActions(const platform::Json& actions);
    void performActionType(const std::string& actionType, const platform::Json& action);
    void changeElementProperty(const std::string& name, const std::string& property,
                               const platform::Json& action);
    static void changeElementFrame(platform::ui::View& element, const std::string& property,
                                   const platform::Json& action);
    static void changeElementImage(const std::shared_ptr<platform::ui::View>& element,
                                   const platform::Json& action);
    static void changeElementText(platform::ui::View& element, const platform::Json& action);
    static void loadScreenAction(const platform::Json& action);
    static void playSoundAction(const platform::Json& action);

    // Rules and global variables.
    void setGlobalVariable(const std::string& name, const std::string& type, const platform::Json& action);
    void evaluateRules(const std::string& name);
    void evaluateRule(const platform::Json& rule);
    void runRuleGroup(const platform::Json& rule);

    int ruleDepth_ = 0;
};

} // namespace harrowmere
