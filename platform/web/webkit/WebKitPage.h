#pragma once

#include "platform/web/WebEngineModule.h"

#include <webkit2/webkit2.h>

namespace platform::web {

// A WebKitGTK web view in an off-screen window of its own, drawn on request.
class WebKitPage final : public EnginePage {
public:
    WebKitPage(WebKitWebContext* context, EnginePageEvents& events);
    ~WebKitPage() override;
    WebKitPage(const WebKitPage&) = delete;
    WebKitPage& operator=(const WebKitPage&) = delete;

    void load(const EngineRequest& request) override;
    void loadHtml(const std::string& html, const std::string& baseUrl) override;
    void reload(bool bypassingCache) override;
    void stopLoading() override;

    void setUserAgent(const std::string& userAgent) override;
    void setUserScripts(const std::vector<EngineUserScript>& scripts) override;
    void evaluateJavaScript(const std::string& script,
                            std::function<void(Result<std::string>)> completion) override;
    void setBackgroundColor(double red, double green, double blue, double alpha) override;

    void resize(int width, int height, double scale) override;
    std::optional<EnginePixels> draw() override;
    EngineScrollState scrollState() const override { return scrollState_; }

    void click(double x, double y) override;
    void scrollBy(double x, double y, double dx, double dy) override;
    void typeText(const std::string& text) override;
    void pressKey(Key key) override;

private:
    static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static gboolean onLoadFailed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri, GError* error,
                                 gpointer self);
    static void onTitleChanged(GObject* view, GParamSpec* property, gpointer self);
    static gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static GtkWidget* onCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer self);
    static gboolean onScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer self);
    static void onWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                       gpointer self);
    static gboolean onDamage(GtkWidget* window, GdkEvent* event, gpointer self);

    void beginOwnLoad();
    // Once per page: a line for each kind of thing a page asked for and did not get.
    void noteRefused(const std::string& what);
    void sendButton(GdkEventType type, double x, double y);
    // Sends the event to the view as the pointer's, and frees it.
    void sendPointerEvent(GdkEvent* event, GdkWindow* window);
    void sendKey(guint keyval, const std::string& text);
    void focusPage();
    void refreshScrollState();

    EnginePageEvents& events_;
    WebKitUserContentManager* userContent_ = nullptr;
    WebKitWebView* view_ = nullptr;
    GtkWidget* window_ = nullptr;
    GCancellable* cancellable_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1;
    // Set by a load of ours until the engine starts it, so that a navigation the engine starts
    // otherwise is known as the page's own.
    bool ownLoadPending_ = false;
    bool htmlLoadPending_ = false;
    // A navigation this page turned away to open elsewhere, whose interrupted load is no failure.
    bool handedElsewhere_ = false;
    bool focused_ = false;
    std::vector<std::string> refusedOnThisPage_;
    EngineScrollState scrollState_;
    bool scrollRefreshInFlight_ = false;
    // Scroll state answers that arrive after the page is gone find this flag false.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace platform::web
