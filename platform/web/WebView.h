#pragma once

#include "platform/core/Result.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/core/Url.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/View.h"
#include "platform/web/BackForwardList.h"
#include "platform/web/HtmlText.h"
#include "platform/web/NavigationDelegate.h"
#include "platform/web/WebViewConfiguration.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::web {

class PageView;
class EnginePageView;

// Which engine shows pages: "webkit" (WebKitGTK, loaded with the first web view) or "text"
// (each page as its title and text, as when the engine is missing or cannot start).
inline constexpr Setting webEngineSetting{"web-engine", "webkit"};

// A web view. With the engine it shows the page as a browser draws it, at the view's size and
// the screen's scale: the engine loads the main request with its headers and the custom user
// agent, runs the page's scripts and the configuration's user scripts, and evaluates scripts.
// A request's time-out stops its load and fails it as timed out; a reload of a request that
// ignores the cache reloads past the engine's cache, other requests use the engine's cache as
// a browser does. A page's top-level navigations to other schemes than http, https and about
// open elsewhere (Application::open), and its windows and dialogs are not shown.
//
// Without the engine it shows a page as its title and text: requests go through the shared
// HTTP client with their own cache policy and time-out, no script runs, and user scripts and
// evaluated scripts are kept for inspection.
//
// Either way an answer of any status is a page, as a browser shows a server's error page; only
// a request that gets no answer fails before commit. One navigation at a time: starting one
// cancels the one under way, which then fails with a "cancelled" error (after commit too, when
// the delegate starts another from didCommit). The delegate hears of each navigation on the
// main run loop, never from inside the call that started it; a navigation the page starts
// itself (a link) is heard like one of the owner's.
class WebView : public ui::View {
public:
    WebView();
    explicit WebView(const graphics::Rect& frame, WebViewConfiguration configuration = {});
    ~WebView() override;

    const WebViewConfiguration& configuration() const { return configuration_; }
    std::shared_ptr<NavigationDelegate> navigationDelegate() const { return navigationDelegate_.lock(); }
    void setNavigationDelegate(std::weak_ptr<NavigationDelegate> delegate) {
        navigationDelegate_ = std::move(delegate);
    }
    const std::optional<std::string>& customUserAgent() const { return customUserAgent_; }
    // Sent as the "User-Agent" field of every later request.
    void setCustomUserAgent(std::optional<std::string> userAgent) { customUserAgent_ = std::move(userAgent); }
    // An opaque web view paints the page white; otherwise its own background shows through.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque);
    // The page scrolls inside it.
    const std::shared_ptr<ui::ScrollView>& scrollView();

    void load(net::HttpRequest request);
    void loadHTMLString(std::string html, std::optional<Url> baseUrl);
    // Shows the current page again, asking for it anew.
    void reload();
    void stopLoading();
    bool isLoading() const { return navigation_.has_value(); }
    // Navigations under way in all web views: started, neither finished nor failed.
    static int pagesLoading();

    bool canGoBack() const { return history_.indexAtOffset(-1).has_value(); }
    bool canGoForward() const { return history_.indexAtOffset(1).has_value(); }
    // Nothing without a page to go to.
    void goBack();
    void goForward();
    const BackForwardList& backForwardList() const { return history_; }

    // The current (committed) page: its address ("about:blank" for HTML without a base
    // address), title and visible text (the engine's page's as of its finish).
    std::optional<Url> url() const;
    const std::string& title() const;
    const std::string& text() const;
    // Whether the engine shows the pages, not their text.
    bool showsEngine() const { return enginePage_ != nullptr; }

    // With the engine the completion gets the script's value as text (JSON for objects, empty
    // for nothing) or the exception's message; without, nothing runs and it gets a failure.
    // Every script is kept.
    void evaluateJavaScript(std::string script, std::function<void(Result<std::string>)> completion = {});
    const std::vector<std::string>& evaluatedScripts() const { return evaluatedScripts_; }

    // Where the shown page shows `text`, as rectangles in this view's coordinates: asked of the
    // page, so the first call for a text starts the search and answers nothing; `current` says
    // whether the answer is of the page as it is now. Nothing without the engine.
    struct TextSearch {
        std::optional<std::vector<graphics::Rect>> rectangles;
        bool current = false;
    };
    TextSearch findShownText(const std::string& text);

    void didMoveToSuperview() override;
    void layoutSubviews() override;

private:
    friend class EnginePageView;
    // Counts itself while alive: the pages under way of every web view.
    struct PageUnderWay {
        PageUnderWay();
        PageUnderWay(const PageUnderWay&);
        PageUnderWay& operator=(const PageUnderWay&) { return *this; }
        ~PageUnderWay();
    };
    struct Navigation {
        std::uint64_t id = 0;
        PageSource source;
        // A page of the history shown again; none for a new page.
        std::optional<std::size_t> historyIndex;
        net::RequestHandle request;
        bool committed = false;
        PageUnderWay underWay;
    };

    // Cancels the navigation under way, starts another and tells the delegate; its id.
    std::uint64_t beginNavigation(PageSource source, std::optional<std::size_t> historyIndex);
    void start(PageSource source, std::optional<std::size_t> historyIndex);
    void showHtml();
    void receive(const net::HttpResult<std::string>& result);
    void commit(std::optional<Url> url);
    void finish();
    void fail(const Error& error, bool provisional);
    // Cancels the navigation under way and tells the delegate it failed, before or after commit.
    void cancelNavigation();
    bool isCurrent(std::uint64_t navigationId) const {
        return navigation_ && navigation_->id == navigationId;
    }
    net::HttpRequest requestToSend(net::HttpRequest request) const;
    void attachParts();
    void layOutPage();

    // The engine's side: the page made on first use, each navigation handed to it, and what
    // its page tells.
    bool useEngine();
    void showEngineBackground();
    void startInEngine();
    void enginePageBeganNavigation(const std::string& url);
    void enginePageCommitted(const std::string& url);
    void enginePageFinished();
    void enginePageFailed(const Error& error, bool provisional);
    void enginePageTitleChanged(const std::string& title);
    void enginePageScrolled();
    void enginePageOpensElsewhere(const std::string& url);
    void enginePageProcessEnded();

    WebViewConfiguration configuration_;
    std::weak_ptr<NavigationDelegate> navigationDelegate_;
    std::optional<std::string> customUserAgent_;
    bool opaque_ = true;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<PageView> pageView_;
    BackForwardList history_;
    std::optional<Navigation> navigation_;
    std::uint64_t lastNavigationId_ = 0;
    std::vector<std::string> evaluatedScripts_;

    // Set when the engine shows the pages.
    std::shared_ptr<EnginePageView> enginePage_;
    bool engineChosen_ = false;
    ScheduledTimer navigationTimeout_;
    std::string engineTitle_;
    std::string engineText_;
    struct TextSearchState {
        std::optional<std::vector<graphics::Rect>> rectangles;
        std::uint64_t askedAt = 0;
        std::uint64_t answeredAt = 0;
        std::chrono::steady_clock::time_point answeredTime;
        bool inFlight = false;
    };
    std::map<std::string, TextSearchState> textSearches_;
    // Moves whenever the page may show something else.
    std::uint64_t pageGeneration_ = 1;
};

} // namespace platform::web
