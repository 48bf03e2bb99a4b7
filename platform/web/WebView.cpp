#include "platform/web/WebView.h"

#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/web/internal/PageView.h"

#include <algorithm>

namespace platform::web {

namespace {

constexpr std::string_view blankPageAddress = "about:blank";
constexpr std::string_view scriptsNotRun = "This web view runs no scripts.";

} // namespace

WebView::WebView() : WebView(graphics::Rect{0, 0, 0, 0}) {}

WebView::WebView(const graphics::Rect& frame, WebViewConfiguration configuration)
    : View(frame), configuration_(std::move(configuration)), scrollView_(std::make_shared<ui::ScrollView>()),
      pageView_(std::make_shared<PageView>()) {}

WebView::~WebView() {
    if (navigation_) {
        navigation_->request.cancel();
    }
}

void WebView::setOpaque(bool opaque) {
    opaque_ = opaque;
    pageView_->setPaintsBackground(opaque);
}

const std::shared_ptr<ui::ScrollView>& WebView::scrollView() {
    attachParts();
    return scrollView_;
}

void WebView::load(net::HttpRequest request) {
    start(std::move(request), std::nullopt);
}

void WebView::loadHTMLString(std::string html, std::optional<Url> baseUrl) {
    start(HtmlSource{std::move(html), std::move(baseUrl)}, std::nullopt);
}

void WebView::reload() {
    if (const auto index = history_.currentIndex()) {
        start(history_.item(*index).source, index);
    }
}

void WebView::stopLoading() {
    cancelNavigation();
}

void WebView::goBack() {
    if (const auto index = history_.indexAtOffset(-1)) {
        start(history_.item(*index).source, index);
    }
}

void WebView::goForward() {
    if (const auto index = history_.indexAtOffset(1)) {
        start(history_.item(*index).source, index);
    }
}

std::optional<Url> WebView::url() const {
    const BackForwardItem* current = history_.currentItem();
    return current ? current->url : std::nullopt;
}

const std::string& WebView::title() const {
    return pageView_->page().title;
}

const std::string& WebView::text() const {
    return pageView_->page().body;
}

void WebView::evaluateJavaScript(std::string script, std::function<void(Result<std::string>)> completion) {
    evaluatedScripts_.push_back(std::move(script));
    if (completion) {
        RunLoop::main().post(
            [completion = std::move(completion)] { completion(Failure{std::string(scriptsNotRun)}); });
    }
}

void WebView::start(PageSource source, std::optional<std::size_t> historyIndex) {
    cancelNavigation();
    const std::uint64_t id = ++lastNavigationId_;
    navigation_ = Navigation{id, std::move(source), historyIndex, {}};
    const auto weak = platform::weakFrom(*this);
    RunLoop::main().post([weak] {
        if (const auto self = weak.lock()) {
            if (const auto delegate = self->navigationDelegate()) {
                delegate->didStartProvisionalNavigation(*self);
            }
        }
    });

    if (const auto* request = std::get_if<net::HttpRequest>(&navigation_->source)) {
        navigation_->request = net::HttpClient::shared().requestText(
            requestToSend(*request), [weak, id](net::HttpResult<std::string> result) {
                const auto self = weak.lock();
                if (self && self->isCurrent(id)) {
                    self->receive(result);
                }
            });
    } else {
        RunLoop::main().post([weak, id] {
            const auto self = weak.lock();
            if (self && self->isCurrent(id)) {
                self->showHtml();
            }
        });
    }
}

void WebView::showHtml() {
    const std::uint64_t id = navigation_->id;
    const auto& source = std::get<HtmlSource>(navigation_->source);
    commit(pageTextOfHtml(source.html), source.baseUrl ? source.baseUrl : Url::fromString(blankPageAddress));
    if (isCurrent(id)) {
        finish();
    }
}

void WebView::receive(const net::HttpResult<std::string>& result) {
    if (!result.response()) {
        fail(*result.error(), true);
        return;
    }
    const std::uint64_t id = navigation_->id;
    const std::string* body = result.value();
    commit(body ? pageTextOfHtml(*body) : PageText{}, Url::fromString(result.response()->url));
    // The delegate may have started another navigation when it heard of the commit.
    if (!isCurrent(id)) {
        return;
    }
    if (result.error()) {
        fail(*result.error(), false);
    } else {
        finish();
    }
}

void WebView::commit(PageText page, std::optional<Url> url) {
    if (navigation_->historyIndex) {
        history_.moveTo(*navigation_->historyIndex, std::move(url));
    } else {
        history_.push({navigation_->source, std::move(url)});
    }
    navigation_->committed = true;
    attachParts();
    pageView_->setPage(std::move(page));
    if (scrollView_->contentOffset() != graphics::Point{0, 0}) {
        scrollView_->setContentOffset({0, 0});
    }
    layOutPage();
    if (const auto delegate = navigationDelegate()) {
        delegate->didCommit(*this);
    }
}

void WebView::finish() {
    navigation_.reset();
    if (const auto delegate = navigationDelegate()) {
        delegate->didFinish(*this);
    }
}

void WebView::fail(const net::HttpError& error, bool provisional) {
    navigation_.reset();
    const auto delegate = navigationDelegate();
    if (!delegate) {
        return;
    }
    if (provisional) {
        delegate->didFailProvisionalNavigation(*this, error);
    } else {
        delegate->didFail(*this, error);
    }
}

void WebView::cancelNavigation() {
    if (!navigation_) {
        return;
    }
    const bool committed = navigation_->committed;
    navigation_->request.cancel();
    navigation_.reset();
    RunLoop::main().post([weak = platform::weakFrom(*this), committed] {
        const auto self = weak.lock();
        const auto delegate = self ? self->navigationDelegate() : nullptr;
        if (!delegate) {
            return;
        }
        const auto cancelled = net::HttpError::make(net::HttpErrorKind::cancelled);
        if (committed) {
            delegate->didFail(*self, cancelled);
        } else {
            delegate->didFailProvisionalNavigation(*self, cancelled);
        }
    });
}

net::HttpRequest WebView::requestToSend(net::HttpRequest request) const {
    if (customUserAgent_) {
        request.headers.set("User-Agent", *customUserAgent_);
    }
    return request;
}

void WebView::didMoveToSuperview() {
    attachParts();
}

void WebView::layoutSubviews() {
    attachParts();
    layOutPage();
}

void WebView::attachParts() {
    if (scrollView_->superview().get() != this) {
        addSubview(scrollView_);
    }
    if (pageView_->superview() != scrollView_) {
        scrollView_->addSubview(pageView_);
    }
}

void WebView::layOutPage() {
    const graphics::Size size = bounds().size;
    scrollView_->setFrame({{0, 0}, size});
    const double pageHeight = pageView_->layOut(size.width);
    pageView_->setFrame({0, 0, size.width, std::max(pageHeight, size.height)});
    scrollView_->setContentSize({size.width, pageHeight});
}

} // namespace platform::web
