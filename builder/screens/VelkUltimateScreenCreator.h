#pragma once

#include "builder/elements/ElementProtocols.h"
#include "builder/elements/FreeFormScreenActions.h"
#include "builder/elements/UltimateScreenHelper.h"
#include "foundation/FreeFormScreen.h"
#include "foundation/VelkViewController.h"
#include "platform/av/RecordingPreviewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PropertyList.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/controllers/ImagePickerController.h"
#include "platform/ui/controllers/PopoverPresentation.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/TextField.h"
#include "platform/ui/views/TextView.h"
#include "runtime/VelkLocationManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace harrowmere {

class RotatingImage;
class UltimateButton;
class UltimateHomeScreenDrawingViewController;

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
                                  public VelkLocationProtocol,
                                  public VelkViewControllerDelegate,
                                  public platform::ui::TextFieldDelegate,
                                  public platform::ui::ImagePickerControllerDelegate,
                                  public platform::ui::ScrollViewDelegate,
                                  public platform::ui::TextViewDelegate,
                                  public platform::av::RecordingPreviewControllerDelegate {
public:
    static constexpr const char* className = "Velk_ultimatScreenCreator";
    // The loading box's side.
    static constexpr double loadingBoxSize = 50;

    VelkUltimateScreenCreator();

    // The element views the factory built, in its order.
    ElementViews elements;
    const std::shared_ptr<platform::ui::ScrollView> scrollView = std::make_shared<platform::ui::ScrollView>();
    const std::shared_ptr<platform::ui::ImagePickerController> imagePicker =
        std::make_shared<platform::ui::ImagePickerController>();
    // The button that receives the next picked photo.
    std::shared_ptr<UltimateButton> clickedButton;
    // The last delayed screen-opening button; its load is scheduled again on each return.
    std::shared_ptr<UltimateButton> loadingButton;
    bool comingBackToScreen = false;
    const std::shared_ptr<platform::ui::View> activityIndicatorView = std::make_shared<platform::ui::View>();
    // The embedded screens, in the order they were embedded; video children are not listed.
    std::vector<std::shared_ptr<platform::ui::ViewController>> childViewContrs;
    // Sound addresses of the sound buttons, stopped when the screen goes away; those of the
    // buttons that play at once play again on each return.
    std::vector<std::string> audioFilesToDownload;
    std::vector<std::string> continuesAudioFiles;
    // The picture that "Add Image" prepared for the next picked photo.
    std::shared_ptr<RotatingImage> imageViewToAdd;
    // The favourites button that the "Perform Action" menu found in the bar.
    std::shared_ptr<platform::ui::BarButtonItem> favoriteBttn;
    // The drawing panel of the last "Add Drawing".
    std::shared_ptr<UltimateHomeScreenDrawingViewController> drawingVC;
    bool drawingEnabled() const;

    // "ipadelements" on tablets, else "elements".
    static std::string elementsKey();

    platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;
    platform::ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    virtual void buildElements();
    void addElements(const ElementViews& views);
    virtual void addLoadingIndicator();
    virtual void setUltimateButtonProperties(const std::shared_ptr<UltimateButton>& button);
    // Shows the screen a placeholder names in its rectangle, as a child screen, or plays the
    // video of a video-call item there. An id that names an action embeds nothing and runs
    // nothing. The application's current screen stays this one.
    virtual void addViewController(const std::shared_ptr<platform::ui::View>& screenView);
    // After a full-screen ad, a screen left without child controllers takes its embedded
    // screens back, in their order.
    void interstitialDidDismissScreen() override;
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
    // The "Perform Action" and "Edit" sheets (popovers at the top-right corner on tablets).
    void openMenu() override;
    void showEditMenu() override;
    void shareScreen();
    void pickPhotoForButton(const std::shared_ptr<UltimateButton>& button) override;
    // Edit mode.
    void addTextBox();
    void addImage();
    void addDrawing();
    void deleteCanvasItems();
    void dismissDrawingPanelIfNecessary();
    // Recording: asks before it starts; stopping offers to discard or view the movie.
    void toggleRecording(const std::shared_ptr<UltimateButton>& sender) override;
    void startScreenRecording();
    void stopRecording();
    void showRecordingPreviewChoice(const std::shared_ptr<platform::av::RecordingPreviewController>& preview);

    // The user's text boxes, pictures and drawings on the canvas, back to front.
    std::vector<std::shared_ptr<platform::ui::View>> allEditingSubviews() const;
    static bool isEditingView(const platform::ui::View& view);
    // "kUltimateHomeScreenArchiveKey: " and the item's "itemId".
    std::string archiveKeyForView() const;
    // The text of the item's "itemId", which names the canvas.
    std::string canvasId() const;
    // Moves the canvas into its archive in the standard user defaults, and back. The two
    // alternate: a canvas already archived is not archived again (a covered screen would store
    // its empty canvas), nor restored twice. A canvas left as it was restored is not written
    // back: another window may have stored a newer one meanwhile.
    void archiveView();
    void unarchiveAndSetUp() override;
    // Stores the canvas shown, which stays: a refresh drops screens that never disappear (the
    // top of another tab's stack) and the screens it builds read the store.
    void storeCanvas();

    // The element factory's reports.
    void allImagesDownloaded() override;
    void labelWithLocation(UltimateLabel& label) override;
    // From the one-hour weather cache while it is fresh (a cache without a stored date is
    // not), else from a forecast at the device's location.
    void labelsWithWeather(const std::vector<std::shared_ptr<UltimateLabel>>& labels) override;
    // Location access granted: every live label is filled again; refused: a console line.
    void locationStatusChanged(bool hasLocation, platform::kits::AuthorizationStatus status) override;

    // Text fields: the text is stored under the field's variable name as it will be after
    // each edit, in the standard user defaults and the app-group suite; Return copies it to
    // the labels bound to the same name.
    bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field, platform::ui::TextRange range,
                                           const std::string& replacement) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;

    // The photo goes onto the waiting button and, when the button names an image variable,
    // into the archive. A cancelled pick leaves no button waiting.
    void didFinishPickingMedia(platform::ui::ImagePickerController& picker,
                               const platform::ui::PickedMedia& media) override;
    void didCancel(platform::ui::ImagePickerController& picker) override;

    // Locked elements keep their place on screen.
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;

    // A text box never narrows while typing, and fits its text's height.
    void textViewDidChange(platform::ui::TextView& box) override;

    // The recording's preview: saved to the camera roll, "Saved To Camera Roll" says so, and its
    // "OK" discards the recorder's copy.
    void previewControllerDidFinish(platform::av::RecordingPreviewController& preview) override;
    void previewControllerDidFinishWithActivityTypes(platform::av::RecordingPreviewController& preview,
                                                     const std::set<std::string>& activityTypes) override;

protected:
    std::shared_ptr<VelkUltimateScreenCreator> sharedScreen();
    // Whether the item has the key at all, whatever its value.
    bool hasSetting(std::string_view key) const;

private:
    // Gives a full-screen ad its chance, with nothing to run after it.
    void giveInterstitialChance();
    // On tablets, the clear corner view that the sheets point at.
    std::shared_ptr<platform::ui::View> placeAnchor();
    void presentSheet(const std::shared_ptr<platform::ui::ViewController>& sheet,
                      platform::ui::PopoverPresentation& popover, bool anchorStays);
    void addVideoChild(const VelkItem& item, const platform::graphics::Rect& frame);
    void scheduleDelayedLoad(const std::shared_ptr<UltimateButton>& button);
    void cancelDelayedLoads();
    void openScreenOf(const UltimateButton& button);
    static std::optional<platform::Url> soundURL(const UltimateButton& button);
    static std::vector<platform::Url> soundURLs(const std::vector<std::string>& addresses);

    // Kept for the screen's life, so that image reports after the build still arrive.
    std::shared_ptr<UltimateScreenHelper> elementFactory_;
    bool elementsBuilt_ = false;
    // A delayed load has run during this appearance.
    bool loadingScreenWithTimer_ = false;
    std::map<const UltimateButton*, platform::ScheduledTimer> delayedLoads_;
    std::vector<platform::ObserverSubscription> observers_;
    bool canvasOnScreen_ = false;
    // The canvas's archive as it was restored.
    platform::Data restoredArchive_;
    // The stored archive holds what could not be restored and no copy of it could be set
    // aside: it is not replaced.
    bool keepStoredArchive_ = false;
};

} // namespace harrowmere
