#pragma once

#include "builder/elements/ElementProtocols.h"
#include "builder/elements/FreeFormScreenActions.h"
#include "builder/elements/UltimateScreenHelper.h"
#include "builder/screens/FreeFormCanvasArchive.h"
#include "builder/screens/FreeFormEditing.h"
#include "builder/screens/FreeFormEmbedding.h"
#include "builder/screens/FreeFormLiveLabels.h"
#include "builder/screens/FreeFormRecording.h"
#include "foundation/FreeFormScreen.h"
#include "foundation/VelkViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PropertyList.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/controllers/PopoverPresentation.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/ScrollView.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace harrowmere {

class UltimateButton;

// The free-form screen (item type "Velk_ultimatScreenCreator"): the element views that its
// item describes, in either key set, on a scrolling canvas. Buttons act by their tags: open a
// screen (at once, or by themselves after a delay), pick a photo, play a sound on tap or at
// once, share a picture of the screen, record, edit.
//
// Delayed screen loads run only while the screen is shown: leaving cancels them and coming
// back schedules the delayed button's load again; a new tap replaces a button's pending load.
class VelkUltimateScreenCreator : public VelkViewController,
                                  public FreeFormScreen,
                                  public FreeFormScreenActions,
                                  public UltimateHomeScreenHelperProtocol,
                                  public VelkViewControllerDelegate,
                                  public platform::ui::ScrollViewDelegate {
public:
    static constexpr const char* className = "Velk_ultimatScreenCreator";
    // The loading box's side.
    static constexpr double loadingBoxSize = 50;

    VelkUltimateScreenCreator();

    // The element views the factory built, in its order.
    const ElementViews& elements() const { return elements_; }
    // The canvas: the elements, then the user's decorations and the embedded screens.
    const std::shared_ptr<platform::ui::ScrollView>& scrollView() const { return scrollView_; }
    // The loading box, in front until every element's picture is in.
    const std::shared_ptr<platform::ui::View>& activityIndicatorView() const {
        return activityIndicatorView_;
    }
    // The text fields, photos and edit mode.
    const FreeFormEditing& editing() const { return *editing_; }

    platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;
    platform::ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The screens embedded in placeholders, in the order they were embedded; video children
    // are not listed.
    const std::vector<std::shared_ptr<platform::ui::ViewController>>& embeddedScreens() const {
        return embedding_.screens();
    }
    // After a full-screen ad, a screen left without child controllers takes its embedded
    // screens back, in their order.
    void interstitialDidDismissScreen() override;
    // The "Perform Action" and "Edit" sheets (popovers at the top-right corner on tablets).
    void openMenu() override;
    void showEditMenu() override;
    void pickPhotoForButton(const std::shared_ptr<UltimateButton>& button) override;
    // Gives a full-screen ad its chance, with nothing to run after it.
    void giveInterstitialChance();
    // Recording: asks before it starts; stopping offers to discard or view the movie.
    void toggleRecording(const std::shared_ptr<UltimateButton>& sender) override;

    // The user's text boxes, pictures and drawings on the canvas, back to front.
    std::vector<std::shared_ptr<platform::ui::View>> allEditingSubviews() const;
    // Moves the canvas into its archive in the standard user defaults, and back (ending drawing
    // mode first: the restored sheet is another object, which the panel could not draw on).
    void archiveView();
    void unarchiveAndSetUp() override;

    // The element factory's reports; the live labels go to the screen's live labels.
    void allImagesDownloaded() override;
    void labelWithLocation(UltimateLabel& label) override;
    void labelsWithWeather(const std::vector<std::shared_ptr<UltimateLabel>>& labels) override;

    // Locked elements keep their place on screen.
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;

protected:
    // Buttons act by their tags; a subclass may give them other actions.
    virtual void setUltimateButtonProperties(const std::shared_ptr<UltimateButton>& button);
    std::shared_ptr<VelkUltimateScreenCreator> sharedScreen();
    // Whether the item has the key at all, whatever its value.
    bool hasSetting(std::string_view key) const;

private:
    // "ipadelements" on tablets, else "elements".
    static std::string elementsKey();
    // The text of the item's "itemId", which names the canvas.
    std::string canvasId() const;
    // Stores the canvas shown, which stays: a refresh drops screens that never disappear (the
    // top of another tab's stack) and the screens it builds read the store.
    void storeCanvas();
    // Shows again the archived pictures of image elements after a new one was archived.
    void refreshScreen();
    void reloadArchivedImage(const std::shared_ptr<platform::ui::View>& element);

    // Button actions.
    void loadScreen(UltimateButton& sender);
    void playSound(UltimateButton& sender);
    void displayImagePicker(UltimateButton& sender);
    void openTheShareMenu(UltimateButton& sender);

    // The right bar button: the favourites button opening "Perform Action" when favourites or
    // sharing are on, else the Add button opening "Edit" on an editable screen, else none.
    void addMenuBarButton();
    void configureRightBarButton(bool favoriteOn, bool shareOn, bool editScreen);
    void shareScreen();
    void addLoadingIndicator();
    void buildElements();
    void addElements();
    void deleteCanvasItems();
    // On tablets, the clear corner view that the sheets point at.
    std::shared_ptr<platform::ui::View> placeAnchor();
    void presentSheet(const std::shared_ptr<platform::ui::ViewController>& sheet,
                      platform::ui::PopoverPresentation& popover, bool anchorStays);
    void scheduleDelayedLoad(const std::shared_ptr<UltimateButton>& button);
    void cancelDelayedLoads();
    void openScreenOf(const UltimateButton& button);
    static std::optional<platform::Url> soundURL(const UltimateButton& button);
    static std::vector<platform::Url> soundURLs(const std::vector<std::string>& addresses);

    ElementViews elements_;
    const std::shared_ptr<platform::ui::ScrollView> scrollView_ =
        std::make_shared<platform::ui::ScrollView>();
    const std::shared_ptr<platform::ui::View> activityIndicatorView_ = std::make_shared<platform::ui::View>();
    // The last delayed screen-opening button; its load is scheduled again on each return.
    std::shared_ptr<UltimateButton> loadingButton_;
    bool comingBackToScreen_ = false;
    // Sound addresses of the sound buttons, stopped when the screen goes away; those of the
    // buttons that play at once play again on each return.
    std::vector<std::string> soundAddresses_;
    std::vector<std::string> replayedSoundAddresses_;
    // The favourites button that the "Perform Action" menu found in the bar.
    std::shared_ptr<platform::ui::BarButtonItem> favoritesButton_;
    // Kept for the screen's life, so that image reports after the build still arrive.
    std::shared_ptr<UltimateScreenHelper> elementFactory_;
    const std::shared_ptr<FreeFormEditing> editing_ = std::make_shared<FreeFormEditing>();
    FreeFormCanvasArchive canvasArchive_;
    FreeFormEmbedding embedding_;
    const std::shared_ptr<FreeFormLiveLabels> liveLabels_ = std::make_shared<FreeFormLiveLabels>();
    const std::shared_ptr<FreeFormRecording> recording_ = std::make_shared<FreeFormRecording>();
    bool elementsBuilt_ = false;
    // A delayed load has run during this appearance.
    bool loadingScreenWithTimer_ = false;
    std::map<const UltimateButton*, platform::ScheduledTimer> delayedLoads_;
    std::vector<platform::ObserverSubscription> observers_;
};

} // namespace harrowmere
