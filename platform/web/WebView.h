#pragma once

#include "platform/core/Result.h"
#include "platform/core/Url.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/View.h"
#include "platform/web/BackForwardList.h"
#include "platform/web/HtmlText.h"
#include "platform/web/NavigationDelegate.h"
#include "platform/web/WebViewConfiguration.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::web {

class PageView;

// A web view that shows a page as its title and text. Requests go through the shared HTTP
// client with their own cache policy and time-out, and the custom user agent when one is
// set. An answer of any status is a page, as a browser shows a server's error page; only a
// request that gets no answer fails before commit. Scripts are never run: user scripts and
// evaluated scripts are kept for inspection.
//
// One navigation at a time: starting one cancels the one under way, which then fails with a
// "cancelled" error (after commit too, when the delegate starts another from didCommit). The delegate hears
// of each navigation on the main run loop, never from inside the call that started it.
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

    bool canGoBack() const { return history_.indexAtOffset(-1).has_value(); }
    bool canGoForward() const { return history_.indexAtOffset(1).has_value(); }
    // Nothing without a page to go to.
    void goBack();
    void goForward();
    const BackForwardList& backForwardList() const { return history_; }

    // The current (committed) page: its address ("about:blank" for HTML without a base
    // address), title and visible text.
    std::optional<Url> url() const;
    const std::string& title() const;
    const std::string& text() const;

    // Runs nothing: the script is kept and the completion, if any, later gets a failure.
    void evaluateJavaScript(std::string script, std::function<void(Result<std::string>)> completion = {});
    const std::vector<std::string>& evaluatedScripts() const { return evaluatedScripts_; }

    void didMoveToSuperview() override;
    void layoutSubviews() override;

private:
    struct Navigation {
        std::uint64_t id = 0;
        PageSource source;
        // A page of the history shown again; none for a new page.
        std::optional<std::size_t> historyIndex;
        net::RequestHandle request;
        bool committed = false;
    };

    void start(PageSource source, std::optional<std::size_t> historyIndex);
    void showHtml();
    void receive(const net::HttpResult<std::string>& result);
    void commit(PageText page, std::optional<Url> url);
    void finish();
    void fail(const net::HttpError& error, bool provisional);
    // Cancels the navigation under way and tells the delegate it failed, before or after commit.
    void cancelNavigation();
    bool isCurrent(std::uint64_t navigationId) const {
        return navigation_ && navigation_->id == navigationId;
    }
    net::HttpRequest requestToSend(net::HttpRequest request) const;
    void attachParts();
    void layOutPage();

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
};

} // namespace platform::web
