/*
 * Declares the recording browser's view and the interface through which it tells its host about
 * loaded pages. The view is itself the delegate of the web view, its scroll view, the address
 * field and the recorder, so their events all come back to one object. Its controls are weak
 * outlets connected by the layout, while the web view is owned directly.
 */
#pragma once

#include "media/ScreenCaptureView.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/TextField.h"
#include "platform/web/NavigationDelegate.h"
#include "platform/web/WebView.h"
#include "runtime/VelkItem.h"

#include <memory>

namespace platform::ui {
class LayoutRegistry;
}

namespace harrowmere {

// Told each time a page finishes loading, as the moment to present an interstitial.
class VelkScreenCaptureChildViewDelegate {
public:
    virtual void wouldLikeToPresentInterstitial() = 0;

protected:
    // Protected and not virtual: an implementer cannot be deleted through this interface.
    ~VelkScreenCaptureChildViewDelegate() = default;
};

// The recording browser: an address field, back and record buttons, and a web page filmed by
// the screen recorder it lies in. A finished recording is offered for the camera roll.
class VelkScreenCaptureContentView : public platform::ui::View,
                                     public platform::web::NavigationDelegate,
                                     public platform::ui::ScrollViewDelegate,
                                     public platform::ui::TextFieldDelegate,
                                     public ScreenCaptureViewDelegate {
public:
    static constexpr const char* nibName = "VelkScreenCapture";
    static void registerLayout(platform::ui::LayoutRegistry& layouts);

    VelkScreenCaptureContentView();

    // Read when the view first gets a superview; a later change has no effect on the start page.
    JsonVars jsonVars;
    // The record button's own flag, flipped by recordTapped() when a start or stop went through.
    bool isRecording = false;
    // Owned here because it joins the view tree only when this view first gets a superview.
    std::shared_ptr<platform::web::WebView> webView;
    std::weak_ptr<VelkScreenCaptureChildViewDelegate> delegate;

    // Outlets; connecting one does what the layout's connection does.
    std::shared_ptr<ScreenCaptureView> screenCaptureView() const { return screenCaptureView_.lock(); }
    // This setter and setBrowserTextField() call self(), so a shared pointer must own the view
    // first. The argument must not be null.
    void setScreenCaptureView(const std::shared_ptr<ScreenCaptureView>& view);
    std::weak_ptr<platform::ui::Button> backButton;
    std::weak_ptr<platform::ui::View> navBarView;
    std::weak_ptr<platform::ui::ActivityIndicatorView> activityIndicator;
    std::shared_ptr<platform::ui::TextField> browserTextField() const { return browserTextField_.lock(); }
    void setBrowserTextField(const std::shared_ptr<platform::ui::TextField>& field);
    std::shared_ptr<platform::ui::Button> recordButton() const { return recordButton_.lock(); }
    void setRecordButton(const std::shared_ptr<platform::ui::Button>& button);

    void recordTapped();
    void backTapped();

    void didMoveToSuperview() override;
    void layoutSubviews() override;

    void didCommit(platform::web::WebView& webView) override;
    void didFinish(platform::web::WebView& webView) override;
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;
    bool textFieldShouldBeginEditing(platform::ui::TextField& field) override;
    void textFieldDidBeginEditing(platform::ui::TextField& field) override;
    bool textFieldShouldEndEditing(platform::ui::TextField& field) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;
    void recordingFinished(std::optional<platform::Url> outputURL) override;

private:
    std::shared_ptr<VelkScreenCaptureContentView> self();
    void showAddress();
    void saveToCameraRoll(const std::filesystem::path& movie);

    std::weak_ptr<ScreenCaptureView> screenCaptureView_;
    std::weak_ptr<platform::ui::TextField> browserTextField_;
    std::weak_ptr<platform::ui::Button> recordButton_;
    // Set at the first superview and never reset, so the start page loads once per view.
    bool started_ = false;
};

} // namespace harrowmere
