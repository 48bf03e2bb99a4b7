/*
 * Runs a small browser whose page can be filmed and saved to the photo library. The first move
 * into a superview puts the web view inside the recorder and loads the start address; page events
 * then update the address field and spinner. A tap on the record button starts or stops the
 * recorder, which later reports its file to recordingFinished(). From there the user is asked
 * whether to keep the movie, and saveToCameraRoll() stores it. The outlets are weak, so the view
 * tree is what keeps those controls alive.
 */
#include "media/VelkScreenCaptureContentView.h"

#include "foundation/AssetImage.h"
#include "foundation/ItemSettings.h"
#include "foundation/UI.h"
#include "foundation/VelkAlertView.h"
#include "media/VelkScreenCaptureStringInterpolation.h"
#include "platform/av/PhotoLibrary.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/views/Keyboard.h"

#include <system_error>

namespace harrowmere {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using platform::av::PhotoAuthorizationStatus;
using platform::av::PhotoLibrary;

constexpr double barHeight = 50;

// Prefers the configured screen, as long as it parses as a URL; with no settings, no such key or a
// malformed value the browser's home page is used.
std::string startAddress(const JsonVars& jsonVars) {
    const auto home = platform::Settings::shared().value(browserSearchServiceSetting);
    const auto* settings = jsonVars.get();
    const auto configured = settings ? platform::jsonText(*settings, "initialLoadingScreen") : std::nullopt;
    if (configured && platform::Url::fromString(*configured)) {
        return *configured;
    }
    return home;
}

} // namespace

// The content is the layout's only object, and the owner is ignored. The subviews have to join the
// tree, since the outlets are weak and the local pointers end with the function. The setters can
// call self() because a shared pointer already owns the content.
void VelkScreenCaptureContentView::registerLayout(ui::LayoutRegistry& layouts) {
    layouts.registerNib(nibName, [](const std::shared_ptr<platform::Object>&) {
        auto content = std::make_shared<VelkScreenCaptureContentView>();
        auto bar = std::make_shared<ui::View>();
        bar->setBackgroundColor(platform::graphics::Color::fromWhite(0.94));
        auto back = std::make_shared<ui::Button>(ui::ButtonType::System);
        back->setTitle("Back", ui::controlState::Normal);
        back->addTarget(content, &VelkScreenCaptureContentView::backTapped, ui::controlEvent::TouchUpInside);
        auto field = std::make_shared<ui::TextField>();
        field->setPlaceholder("Search or type an address");
        field->setBackgroundColor(platform::graphics::colors::white);
        auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
        auto record = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        record->setAccessibilityIdentifier("Record");
        record->addTarget(content, &VelkScreenCaptureContentView::recordTapped,
                          ui::controlEvent::TouchUpInside);
        auto recorder = std::make_shared<ScreenCaptureView>();
        content->addSubview(recorder);
        content->addSubview(bar);
        bar->addSubview(back);
        bar->addSubview(field);
        bar->addSubview(spinner);
        bar->addSubview(record);
        content->navBarView = bar;
        content->backButton = back;
        content->activityIndicator = spinner;
        content->setScreenCaptureView(recorder);
        content->setBrowserTextField(field);
        content->setRecordButton(record);
        return std::vector<std::shared_ptr<platform::Object>>{content};
    });
}

// The web view exists from the start because connecting the address field already reads its URL.
VelkScreenCaptureContentView::VelkScreenCaptureContentView()
    : webView(std::make_shared<platform::web::WebView>()) {}

std::shared_ptr<VelkScreenCaptureContentView> VelkScreenCaptureContentView::self() {
    return platform::sharedFrom(*this);
}

void VelkScreenCaptureContentView::setScreenCaptureView(const std::shared_ptr<ScreenCaptureView>& view) {
    screenCaptureView_ = view;
    view->delegate = self();
}

void VelkScreenCaptureContentView::setBrowserTextField(const std::shared_ptr<ui::TextField>& field) {
    browserTextField_ = field;
    showAddress();
    field->setDelegate(self());
}

void VelkScreenCaptureContentView::setRecordButton(const std::shared_ptr<ui::Button>& button) {
    recordButton_ = button;
    button->setImage(assetImage("record"), ui::controlState::Normal);
    UI::addShadow(*button);
}

// Starts the browser once. Leaving a superview or moving to another one later must not load the
// start page again, so started_ is set on the first arrival. jsonVars has to be filled before
// that, as the start address is read here.
void VelkScreenCaptureContentView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    if (started_ || !superview()) {
        return;
    }
    started_ = true;
    webView->setNavigationDelegate(self());
    webView->scrollView()->setDelegate(self());
    if (const auto recorder = screenCaptureView()) {
        // As a subview of the recorder the page is part of what gets filmed; the bar lies outside
        // it and is not.
        recorder->addSubview(webView);
    }
    webView->load(platform::net::HttpRequest::get(startAddress(jsonVars)));
}

// At a width of 320 the back button covers 4 to 54, the field 58 to 228, the spinner 232 to 272
// and the record button 274 to 314. The field alone takes up a change in width. The recorder gets
// what lies under the bar, never less than 0 high.
void VelkScreenCaptureContentView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    if (const auto bar = navBarView.lock()) {
        bar->setFrame({0, 0, size.width, barHeight});
    }
    if (const auto back = backButton.lock()) {
        back->setFrame({4, 5, 50, 40});
    }
    if (const auto field = browserTextField()) {
        field->setFrame({58, 8, size.width - 150, 34});
    }
    if (const auto spinner = activityIndicator.lock()) {
        spinner->setFrame({size.width - 88, 5, 40, 40});
    }
    if (const auto record = recordButton()) {
        record->setFrame({size.width - 46, 5, 40, 40});
    }
    if (const auto recorder = screenCaptureView()) {
        recorder->setFrame({0, barHeight, size.width, std::max(0.0, size.height - barHeight)});
        webView->setFrame(recorder->bounds());
    }
}

void VelkScreenCaptureContentView::showAddress() {
    if (const auto field = browserTextField()) {
        const auto url = webView->url();
        field->setText(url ? url->absoluteString() : "");
    }
}

void VelkScreenCaptureContentView::didCommit(platform::web::WebView&) {
    showAddress();
    if (const auto spinner = activityIndicator.lock()) {
        spinner->startAnimating();
    }
}

void VelkScreenCaptureContentView::didFinish(platform::web::WebView&) {
    showAddress();
    if (const auto spinner = activityIndicator.lock()) {
        spinner->stopAnimating();
    }
    if (const auto listener = delegate.lock()) {
        listener->wouldLikeToPresentInterstitial();
    }
}

// With the default frameRate of 10 the timed pictures are 100 ms apart, so scrolling asks for
// extra ones in between.
void VelkScreenCaptureContentView::scrollViewDidScroll(ui::ScrollView&) {
    if (const auto recorder = screenCaptureView()) {
        recorder->setNeedsDisplay();
    }
}

void VelkScreenCaptureContentView::backTapped() {
    webView->goBack();
}

bool VelkScreenCaptureContentView::textFieldShouldBeginEditing(ui::TextField& field) {
    field.setTextColor(platform::graphics::colors::black);
    return true;
}

// Selects the whole address so that typing replaces it.
void VelkScreenCaptureContentView::textFieldDidBeginEditing(ui::TextField& field) {
    field.setSelectedRange({0, field.text().size()});
}

bool VelkScreenCaptureContentView::textFieldShouldEndEditing(ui::TextField& field) {
    field.setTextColor(platform::graphics::colors::lightGray);
    return true;
}

// Text that gives no valid URL loads nothing, but the field still gives up the keyboard.
bool VelkScreenCaptureContentView::textFieldShouldReturn(ui::TextField& field) {
    const auto address = VelkScreenCaptureStringInterpolation::webAddress(field.text());
    if (const auto url = platform::Url::fromString(address)) {
        webView->load(platform::net::HttpRequest::get(*url));
    }
    field.resignFirstResponder();
    return true;
}

// isRecording flips only at the end, past the return for a failed start, so flag and button image
// change together. After a stop the movie's outcome comes separately, through recordingFinished().
void VelkScreenCaptureContentView::recordTapped() {
    const auto recorder = screenCaptureView();
    const auto record = recordButton();
    if (!recorder || !record) {
        return;
    }
    if (isRecording) {
        recorder->stopRecording();
        record->setImage(assetImage("record"), ui::controlState::Normal);
    } else {
        // A recording that cannot begin has said why; the button stays as it is.
        if (!recorder->startRecording()) {
            return;
        }
        record->setImage(assetImage("Cancel"), ui::controlState::Normal);
    }
    isRecording = !isRecording;
}

// Checks that there is a file on disk and that the photo library can take it before offering to
// save. The error_code overload turns a failed lookup into the same alert instead of an exception.
void VelkScreenCaptureContentView::recordingFinished(std::optional<platform::Url> outputURL) {
    const auto file = outputURL ? outputURL->filePath() : std::nullopt;
    std::error_code error;
    if (!file || !fs::is_regular_file(*file, error)) {
        VelkAlertView::make("Error", "File couldn't be saved")->show();
        return;
    }
    if (!PhotoLibrary::shared().isVideoCompatibleWithSavedPhotosAlbum(*file)) {
        VelkAlertView::make("Error", "Incompatible album")->show();
        return;
    }
    // The action holds the view weakly, so an open alert does not keep it alive, and takes its own
    // copy of the path. Cancel has no action and leaves the file where it is.
    VelkAlertView::make("Video recorded successfully", "Save to camera roll?",
                        VelkAlertView::Actions{
                            {[weak = std::weak_ptr(self()), movie = *file] {
                                 if (const auto view = weak.lock()) {
                                     view->saveToCameraRoll(movie);
                                 }
                             },
                             "Yes"},
                            {{}, "Cancel"},
                        })
        ->show();
}

void VelkScreenCaptureContentView::saveToCameraRoll(const fs::path& movie) {
    // The path is copied because the save can run after this method has returned. Nothing in it
    // uses the view, which may be gone by then.
    const auto save = [movie] {
        PhotoLibrary::shared().saveVideo(movie, [](platform::Result<fs::path> saved) {
            if (saved) {
                VelkAlertView::make("Saved To Camera Roll", std::nullopt)->show();
            } else {
                VelkAlertView::make("Error", saved.error().message())->show();
            }
        });
    };
    // The status decides only whether to ask first: the save is attempted even after a refusal,
    // and a failure is shown as an alert.
    if (PhotoLibrary::shared().authorizationStatus() != PhotoAuthorizationStatus::notDetermined) {
        save();
        return;
    }
    // The album asks for access on the first write, as the platform's does.
    PhotoLibrary::shared().requestAuthorization(
        [save](PhotoAuthorizationStatus) { platform::RunLoop::main().post(save); });
}

} // namespace harrowmere
