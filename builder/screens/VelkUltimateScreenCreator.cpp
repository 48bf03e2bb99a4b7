/*
 * Turns the screen's item data into element views on a scrolling canvas, wires buttons by tag and
 * ties the result to the screen's life cycle. viewDidLoad registers the observers, the first
 * layout pass builds the elements once, and addElements ends by restoring the user's decorations.
 * Disappearing stops sounds, archives the canvas if another screen is on top or a refresh is
 * running, and cancels delayed loads. Appearing again schedules the remembered button's load and
 * replays the sounds that started by themselves. App notifications archive and restore through the
 * same two methods, which share canvasArchive_ and the id from canvasId.
 */
#include "builder/screens/VelkUltimateScreenCreator.h"

#include "builder/elements/ArchivedImageFiles.h"
#include "builder/elements/ElementAddress.h"
#include "builder/elements/ElementViews.h"
#include "builder/elements/UHParser.h"
#include "builder/elements/UltimateImageView.h"
#include "builder/screens/VelkArchiver.h"
#include "foundation/AudioManager.h"
#include "foundation/ItemSettings.h"
#include "foundation/VelkNavigationController.h"
#include "foundation/ViewExtensions.h"
#include "platform/core/JsonAccess.h"
#include "platform/core/Numbers.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkHelper.h"

#include <algorithm>

namespace harrowmere {

using platform::ui::controlEvent::TouchUpInside;

VelkUltimateScreenCreator::VelkUltimateScreenCreator() = default;

std::shared_ptr<VelkUltimateScreenCreator> VelkUltimateScreenCreator::sharedScreen() {
    return platform::sharedFrom(*this);
}

std::string VelkUltimateScreenCreator::elementsKey() {
    return VelkHelper::isIpad() ? "ipadelements" : "elements";
}

bool VelkUltimateScreenCreator::hasSetting(std::string_view key) const {
    return itemHasKey(*screenData(), key);
}

platform::ui::InterfaceOrientationMask VelkUltimateScreenCreator::supportedInterfaceOrientations() const {
    // The presence of the key decides, whatever value it holds.
    return hasSetting("isLandscape") ? platform::ui::InterfaceOrientationMask::of(
                                           platform::ui::InterfaceOrientation::LandscapeRight)
                                     : platform::ui::InterfaceOrientationMask::portrait();
}

platform::ui::InterfaceOrientation
VelkUltimateScreenCreator::preferredInterfaceOrientationForPresentation() const {
    // Tests the same key as supportedInterfaceOrientations, so the preferred orientation is one
    // that the mask allows; change both together.
    return hasSetting("isLandscape") ? platform::ui::InterfaceOrientation::LandscapeRight
                                     : platform::ui::InterfaceOrientation::Portrait;
}

void VelkUltimateScreenCreator::viewDidLoad() {
    VelkViewController::viewDidLoad();
    // Registers once even if this method runs again; a second set of subscriptions would call each
    // handler twice per notification.
    if (observers_.empty()) {
        const auto observe = [&](const char* name, void (VelkUltimateScreenCreator::*handler)()) {
            observers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
                name, [weak = std::weak_ptr(sharedScreen()), handler](const platform::Notification&) {
                    if (const auto screen = weak.lock()) {
                        ((*screen).*handler)();
                    }
                }));
        };
        observe(platform::ui::Application::willResignActiveNotification,
                &VelkUltimateScreenCreator::archiveView);
        observe(platform::ui::Application::didBecomeActiveNotification,
                &VelkUltimateScreenCreator::unarchiveAndSetUp);
        observe(VelkArchiver::didArchiveImageNotification, &VelkUltimateScreenCreator::refreshScreen);
        observe(VelkNavigationController::willRefreshNotification, &VelkUltimateScreenCreator::storeCanvas);
    }
    // These need a shared pointer to the screen, which the constructor can't give because no
    // shared_ptr owns the object yet.
    setDelegate(std::static_pointer_cast<VelkViewControllerDelegate>(sharedScreen()));
    editing_->attach(sharedScreen());
    recording_->attach(sharedScreen());
}

void VelkUltimateScreenCreator::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    // Layout can run many times, but the elements are built on the first pass only. The flag is
    // set before building, so a layout pass set off by the build itself doesn't build again.
    if (elementsBuilt_) {
        return;
    }
    elementsBuilt_ = true;
    // The loading box goes in before the elements because addElements inserts the canvas below it.
    addLoadingIndicator();
    buildElements();
    addMenuBarButton();
}

void VelkUltimateScreenCreator::addLoadingIndicator() {
    if (hasSetting("removeLoadingIndicator")) {
        return;
    }
    const auto frame = view()->frame();
    // Centres the box in the view: a 320 by 480 frame puts its origin at (320 * 0.5 - 25, 480 *
    // 0.5 - 25) = (135, 215).
    activityIndicatorView_->setFrame({frame.width() * 0.5 - loadingBoxSize / 2,
                                      frame.height() * 0.5 - loadingBoxSize / 2, loadingBoxSize,
                                      loadingBoxSize});
    activityIndicatorView_->setBackgroundColor(platform::graphics::colors::darkGray);
    activityIndicatorView_->setAlpha(0.8);
    activityIndicatorView_->layer().setCornerRadius(1);
    auto inner = std::make_shared<platform::ui::View>(activityIndicatorView_->bounds());
    inner->setBackgroundColor(platform::graphics::colors::clear);
    inner->layer().setCornerRadius(1);
    auto indicator = std::make_shared<platform::ui::ActivityIndicatorView>(
        activityIndicatorView_->bounds(), platform::ui::ActivityIndicatorViewStyle::WhiteLarge);
    indicator->startAnimating();
    inner->addSubview(indicator);
    activityIndicatorView_->addSubview(inner);
    view()->addSubview(activityIndicatorView_);
}

void VelkUltimateScreenCreator::buildElements() {
    std::optional<ElementViews> built;
    const auto* value =
        screenData()->jsonVars ? platform::jsonMember(*screenData()->jsonVars, elementsKey()) : nullptr;
    const auto listener = std::static_pointer_cast<UltimateHomeScreenHelperProtocol>(sharedScreen());
    // A string under the elements key is parsed by itself; with any other value, or none, UHParser
    // gets the whole item. Both branches set the delegate before parsing, so reports made during
    // the parse reach the screen.
    if (value != nullptr && value->is_string()) {
        auto factory = std::make_shared<UltimateScreenHelper>();
        factory->delegate = listener;
        elementFactory_ = factory;
        built = factory->parseElementsString(value->get<std::string>());
    } else {
        auto parser = std::make_shared<UHParser>();
        parser->delegate = listener;
        elementFactory_ = parser;
        built = parser->parseElements(*screenData());
    }
    // A failed parse leaves elements_ empty, and addElements still runs, so the canvas is set up
    // and its decorations restored even without elements.
    if (built) {
        elements_ = std::move(*built);
    }
    liveLabels_->watch(elements_);
    addElements();
}

void VelkUltimateScreenCreator::addElements() {
    // The canvas ends where the tab bar and the banner begin: the banner takes its taps, and
    // the end of a long canvas and the drawing panel's buttons come into sight above it.
    auto canvasFrame = view()->bounds();
    canvasFrame.size.height = std::min(canvasFrame.height(), screenHeight());
    scrollView_->setFrame(canvasFrame);
    scrollView_->setDelegate(std::static_pointer_cast<platform::ui::ScrollViewDelegate>(sharedScreen()));
    double right = 0;
    double bottom = 0;
    for (const auto& element : elements_) {
        // Each element counts towards the content size, placeholders included. Frames ending at
        // (320, 100) and (300, 900) give a content size of 320 by 900.
        const auto frame = element->frame();
        right = std::max(right, frame.maxX());
        bottom = std::max(bottom, frame.maxY());
        if (auto button = std::dynamic_pointer_cast<UltimateButton>(element)) {
            setUltimateButtonProperties(button);
            scrollView_->addSubview(button);
        } else if (auto field = std::dynamic_pointer_cast<UltimateTextField>(element)) {
            field->setDelegate(std::static_pointer_cast<platform::ui::TextFieldDelegate>(editing_));
            scrollView_->addSubview(field);
        } else if (const auto* placeholder = dynamic_cast<const UltimateView*>(element.get())) {
            // The placeholder itself isn't added here; embedding_ gets it along with the canvas.
            embedding_.embed(*this, *scrollView_, *placeholder);
        } else {
            scrollView_->addSubview(element);
        }
    }
    scrollView_->setContentSize({right, bottom});
    // Below the loading box, which stays in front until the images are in.
    view()->insertSubviewBelow(scrollView_, activityIndicatorView_);
    // Restoring comes after the elements are in, so the decorations lie above them.
    unarchiveAndSetUp();
}

void VelkUltimateScreenCreator::setUltimateButtonProperties(const std::shared_ptr<UltimateButton>& button) {
    const auto screen = sharedScreen();
    switch (button->tag()) {
    case 0:
        button->addTarget(screen, &VelkUltimateScreenCreator::loadScreen, TouchUpInside);
        // A delayed button starts its wait while the screen is being built, without a tap. With
        // several such buttons each gets its own timer now, but only the last one is remembered
        // for the return to the screen.
        if (button->secondsToWait) {
            loadingButton_ = button;
            loadScreen(*button);
        }
        break;
    case 1:
        button->addTarget(screen, &VelkUltimateScreenCreator::displayImagePicker, TouchUpInside);
        break;
    case 2:
        button->addTarget(screen, &VelkUltimateScreenCreator::playSound, TouchUpInside);
        // The address is recorded as written, resolved or not; soundURLs drops the ones that give
        // no URL when the sounds are stopped.
        if (const auto address = button->title(platform::ui::controlState::Reserved)) {
            soundAddresses_.push_back(*address);
        }
        break;
    case 3:
        // This tag gets no tap action: its sound starts during the build. A URL here implies that
        // the button has a Reserved title, which both dereferences below rely on.
        if (const auto url = soundURL(*button)) {
            AudioManager::shared()->play(*url, false);
            soundAddresses_.push_back(*button->title(platform::ui::controlState::Reserved));
            replayedSoundAddresses_.push_back(*button->title(platform::ui::controlState::Reserved));
        }
        break;
    case 4:
        button->addTarget(screen, &VelkUltimateScreenCreator::openTheShareMenu, TouchUpInside);
        break;
    case 5:
        // The screen holds the button through elements_, so the action holds the screen weakly to
        // avoid an ownership cycle. The cast holds because the action is added to an
        // UltimateButton and nothing else.
        button->addAction(TouchUpInside, [weak = std::weak_ptr(screen)](platform::ui::Control& sender) {
            if (const auto live = weak.lock()) {
                live->toggleRecording(std::static_pointer_cast<UltimateButton>(sender.shared_from_this()));
            }
        });
        break;
    case 6:
        button->addTarget(screen, &VelkUltimateScreenCreator::showEditMenu, TouchUpInside);
        break;
    default:
        break;
    }
}

// The sound's address travels as the button's title for the Reserved state. No title, or an
// address that doesn't resolve, gives nullopt.
std::optional<platform::Url> VelkUltimateScreenCreator::soundURL(const UltimateButton& button) {
    const auto address = button.title(platform::ui::controlState::Reserved);
    return address ? elementAddressURL(*address) : std::nullopt;
}

// Skips addresses that don't resolve, so the result can be shorter than the input, or empty.
std::vector<platform::Url> VelkUltimateScreenCreator::soundURLs(const std::vector<std::string>& addresses) {
    std::vector<platform::Url> urls;
    for (const auto& address : addresses) {
        if (auto url = elementAddressURL(address)) {
            urls.push_back(std::move(*url));
        }
    }
    return urls;
}

// Serves taps, the build and the return to the screen alike. Tapping a delayed button therefore
// doesn't open its screen at once but starts the wait afresh.
void VelkUltimateScreenCreator::loadScreen(UltimateButton& sender) {
    if (sender.secondsToWait) {
        scheduleDelayedLoad(platform::sharedFrom(sender));
    } else {
        openScreenOf(sender);
    }
}

void VelkUltimateScreenCreator::scheduleDelayedLoad(const std::shared_ptr<UltimateButton>& button) {
    // The caller must have checked that secondsToWait is set. NaN, infinite and negative delays
    // become 0, while 3.5 stays 3.5.
    const double delay = std::isfinite(*button->secondsToWait) ? std::max(*button->secondsToWait, 0.0) : 0.0;
    // The map has one entry per button, so assigning here replaces that button's pending timer and
    // leaves the others running.
    delayedLoads_[button.get()] = platform::RunLoop::main().scheduleTimer(
        delay, false, [weak = std::weak_ptr(sharedScreen()), button](platform::Timer&) {
            const auto screen = weak.lock();
            // The first timer to fire wins for this appearance. With waits of 2 and 5 seconds, the
            // second is ignored even if the first opened nothing, until viewDidAppear clears the
            // flag.
            if (screen == nullptr || screen->loadingScreenWithTimer_) {
                return;
            }
            screen->delayedLoads_.erase(button.get());
            screen->loadingScreenWithTimer_ = true;
            screen->openScreenOf(*button);
        });
}

void VelkUltimateScreenCreator::cancelDelayedLoads() {
    // Dropping the entries is what cancels the timers.
    delayedLoads_.clear();
}

void VelkUltimateScreenCreator::openScreenOf(const UltimateButton& button) {
    const auto& itemId = button.accessibilityIdentifier();
    const auto navigation = navigationController();
    // Without an item id or a navigation controller there is nothing to open or nowhere to push
    // it, so the tap has no effect.
    if (itemId.empty() || navigation == nullptr) {
        return;
    }
    const auto model = VelkApplication::shared();
    const auto controller = model->handleTapToLoad(model->getScreenDataByItemId(itemId), nullptr, navigation);
    if (controller == nullptr) {
        return;
    }
    // A normal transition leaves the type that the new controller came with; any other type must
    // be set before the push.
    if (button.transitionType != VelkTransitionTypes::normal) {
        controller->setMutableTransitionType(button.transitionType);
    }
    navigation->pushViewController(controller, false);
}

void VelkUltimateScreenCreator::playSound(UltimateButton& sender) {
    if (const auto url = soundURL(sender)) {
        AudioManager::shared()->play(*url, std::nullopt);
    }
}

void VelkUltimateScreenCreator::displayImagePicker(UltimateButton& sender) {
    pickPhotoForButton(platform::sharedFrom(sender));
}

void VelkUltimateScreenCreator::pickPhotoForButton(const std::shared_ptr<UltimateButton>& button) {
    editing_->pickPhotoForButton(button);
}

std::vector<std::shared_ptr<platform::ui::View>> VelkUltimateScreenCreator::allEditingSubviews() const {
    return FreeFormCanvasArchive::decorations(*scrollView_);
}

// Names the canvas for both storing and restoring, so it must give the same text each time for the
// same item. Missing jsonVars, a missing key or a value that is neither string nor number gives an
// empty id.
std::string VelkUltimateScreenCreator::canvasId() const {
    std::string id;
    if (const auto* value =
            screenData()->jsonVars ? platform::jsonMember(*screenData()->jsonVars, "itemId") : nullptr) {
        if (value->is_string()) {
            id = value->get<std::string>();
        } else if (const auto number = platform::jsonNumber(*value)) {
            id = platform::numberText(*number);
        }
    }
    return id;
}

void VelkUltimateScreenCreator::archiveView() {
    // Does nothing while the canvas is already in its archive, as when the app goes to the
    // background after another screen has covered this one.
    if (canvasArchive_.isOnScreen()) {
        editing_->dismissDrawingPanelIfNecessary();
        canvasArchive_.archive(*scrollView_, canvasId());
    }
}

void VelkUltimateScreenCreator::unarchiveAndSetUp() {
    canvasArchive_.restore(*scrollView_, canvasId(), editing_);
}

void VelkUltimateScreenCreator::storeCanvas() {
    // The check matters for the second call: on a covered screen archiveView would do nothing, yet
    // unarchiveAndSetUp would still bring the canvas back.
    if (canvasArchive_.isOnScreen()) {
        archiveView();
        unarchiveAndSetUp();
    }
}

void VelkUltimateScreenCreator::interstitialDidDismissScreen() {
    VelkViewController::interstitialDidDismissScreen();
    embedding_.restoreChildren(*this);
}

void VelkUltimateScreenCreator::refreshScreen() {
    for (const auto& element : elements_) {
        reloadArchivedImage(element);
    }
}

void VelkUltimateScreenCreator::reloadArchivedImage(const std::shared_ptr<platform::ui::View>& element) {
    const auto picture = std::dynamic_pointer_cast<UltimateImageView>(element);
    // Only image elements that name a variable are reloaded. If no file is archived under that
    // name, the picture stays as it is.
    if (picture == nullptr || !picture->loadImageVariableName) {
        return;
    }
    if (const auto file = archivedImageFileIfAny(*picture->loadImageVariableName)) {
        picture->loadFile(*file, false);
    }
}

void VelkUltimateScreenCreator::viewDidAppear(bool animated) {
    VelkViewController::viewDidAppear(animated);
    // Cleared before anything is scheduled below, since a delayed load that fires while this is
    // set is ignored.
    loadingScreenWithTimer_ = false;
    // On the first appearance the build has already started the delayed loads and the immediate
    // sounds, so starting them here too would double them.
    if (!comingBackToScreen_) {
        return;
    }
    if (loadingButton_ != nullptr) {
        loadScreen(*loadingButton_);
    }
    if (!replayedSoundAddresses_.empty()) {
        AudioManager::shared()->play(soundURLs(replayedSoundAddresses_), std::nullopt, std::nullopt);
    }
}

void VelkUltimateScreenCreator::viewWillDisappear(bool animated) {
    VelkViewController::viewWillDisappear(animated);
    // Outside a navigation controller the sounds play on and the canvas isn't archived here.
    if (navigationController() == nullptr) {
        return;
    }
    AudioManager::shared()->stopSounds(soundURLs(soundAddresses_), std::nullopt);
    const auto navigation = std::dynamic_pointer_cast<VelkNavigationController>(navigationController());
    // If this screen is still on top and no refresh is running, it was hidden without being
    // covered or popped, and its canvas stays in place.
    if (navigation != nullptr &&
        (navigation->isRefreshing || navigation->topViewController() != shared_from_this())) {
        archiveView();
    }
}

void VelkUltimateScreenCreator::viewDidDisappear(bool animated) {
    VelkViewController::viewDidDisappear(animated);
    cancelDelayedLoads();
    // Stays set from here on, so each later appearance counts as a return.
    comingBackToScreen_ = true;
}

} // namespace harrowmere
