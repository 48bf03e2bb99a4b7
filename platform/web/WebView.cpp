#include "platform/web/WebView.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/ProcessState.h"
#include "platform/core/SharedFromThis.h"
#include "platform/net/RequestUrl.h"
#include "platform/ui/application/Application.h"
#include "platform/web/internal/EnginePageView.h"
#include "platform/web/internal/PageView.h"
#include "platform/web/internal/WebEngineHost.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

namespace platform::web {

namespace {

constexpr std::string_view blankPageAddress = "about:blank";
constexpr std::string_view scriptsNotRun = "This web view runs no scripts.";
// A text search answered longer ago than this is asked again, as a page may change by itself.
constexpr std::chrono::milliseconds textSearchLifetime{250};
// At most so many rectangles of one text are handed back.
constexpr int maximumTextRectangles = 100;

int& pagesUnderWay() {
    struct Holder {
        int count{0};
    };
    return ProcessState::current().member<Holder>().count;
}

// The client rectangles of every occurrence of the text in the page's text nodes, as JSON.
std::string textRectanglesScript(const std::string& text) {
    return "(function(t){const r=[];if(!document.body)return'[]';"
           "const w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT);let n;"
           "while((n=w.nextNode())&&r.length<" +
           std::to_string(maximumTextRectangles) +
           "){let i=n.data.indexOf(t);while(i>=0&&t.length>0){const g=document.createRange();"
           "g.setStart(n,i);g.setEnd(n,i+t.length);"
           "for(const c of "
           "g.getClientRects())if(c.width>0&&c.height>0)r.push([c.left,c.top,c.width,c.height]);"
           "i=n.data.indexOf(t,i+t.length);}}return JSON.stringify(r);})(" +
           nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ")";
}

std::vector<graphics::Rect> parseRectangles(const std::string& json) {
    std::vector<graphics::Rect> rectangles;
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (!parsed.is_array()) {
        return rectangles;
    }
    for (const auto& entry : parsed) {
        if (entry.is_array() && entry.size() == 4 &&
            std::ranges::all_of(entry, [](const auto& number) { return number.is_number(); })) {
            rectangles.push_back({entry[0].get<double>(), entry[1].get<double>(), entry[2].get<double>(),
                                  entry[3].get<double>()});
        }
    }
    return rectangles;
}

} // namespace

WebView::PageUnderWay::PageUnderWay() {
    ++pagesUnderWay();
}

WebView::PageUnderWay::PageUnderWay(const PageUnderWay&) : PageUnderWay() {}

WebView::PageUnderWay::~PageUnderWay() {
    --pagesUnderWay();
}

int WebView::pagesLoading() {
    return pagesUnderWay();
}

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
    if (enginePage_) {
        showEngineBackground();
    }
}

void WebView::showEngineBackground() {
    // The engine's software drawing adds each change of a transparent page to what was drawn
    // before, so a page that is not opaque is given the colour that shows through it: that of
    // the nearest view beneath that paints one, else none.
    graphics::Color background = graphics::colors::white;
    if (!opaque_) {
        background = {0, 0, 0, 0};
        for (const View* view = this; view != nullptr; view = view->superview().get()) {
            if (const auto& color = view->backgroundColor(); color && color->alpha >= 1) {
                background = *color;
                break;
            }
        }
    }
    enginePage_->page().setBackgroundColor(background.red, background.green, background.blue,
                                           background.alpha);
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
    if (enginePage_ && navigation_) {
        enginePage_->page().stopLoading();
    }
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
    return enginePage_ ? engineTitle_ : pageView_->page().title;
}

const std::string& WebView::text() const {
    return enginePage_ ? engineText_ : pageView_->page().body;
}

void WebView::evaluateJavaScript(std::string script, std::function<void(Result<std::string>)> completion) {
    evaluatedScripts_.push_back(script);
    if (useEngine()) {
        enginePage_->page().evaluateJavaScript(
            script, [completion = std::move(completion)](Result<std::string> value) {
                if (completion) {
                    completion(std::move(value));
                }
            });
        return;
    }
    if (completion) {
        RunLoop::main().post(
            [completion = std::move(completion)] { completion(Error{std::string(scriptsNotRun)}); });
    }
}

WebView::TextSearch WebView::findShownText(const std::string& text) {
    if (!enginePage_) {
        return {};
    }
    auto& search = textSearches_[text];
    const auto now = std::chrono::steady_clock::now();
    if (!search.inFlight &&
        (search.askedAt != pageGeneration_ || now - search.answeredTime > textSearchLifetime)) {
        search.inFlight = true;
        search.askedAt = pageGeneration_;
        enginePage_->page().evaluateJavaScript(
            textRectanglesScript(text), [weak = platform::weakFrom(*this), text,
                                         generation = pageGeneration_](Result<std::string> value) {
                const auto self = weak.lock();
                if (!self) {
                    return;
                }
                auto& answered = self->textSearches_[text];
                answered.inFlight = false;
                answered.answeredAt = generation;
                answered.answeredTime = std::chrono::steady_clock::now();
                answered.rectangles = value ? parseRectangles(*value) : std::vector<graphics::Rect>{};
            });
    }
    return {search.rectangles, search.answeredAt == pageGeneration_};
}

std::uint64_t WebView::beginNavigation(PageSource source, std::optional<std::size_t> historyIndex) {
    cancelNavigation();
    const std::uint64_t id = ++lastNavigationId_;
    navigation_ = Navigation{id, std::move(source), historyIndex, {}, false, {}};
    RunLoop::main().post([weak = platform::weakFrom(*this)] {
        if (const auto self = weak.lock()) {
            if (const auto delegate = self->navigationDelegate()) {
                delegate->didStartProvisionalNavigation(*self);
            }
        }
    });
    return id;
}

void WebView::start(PageSource source, std::optional<std::size_t> historyIndex) {
    const std::uint64_t id = beginNavigation(std::move(source), historyIndex);
    if (useEngine()) {
        startInEngine();
        return;
    }
    const auto weak = platform::weakFrom(*this);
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
    pageView_->setPage(pageTextOfHtml(source.html));
    commit(source.baseUrl ? source.baseUrl : Url::fromString(blankPageAddress));
    if (isCurrent(id)) {
        finish();
    }
}

void WebView::receive(const net::HttpResult<std::string>& result) {
    if (!result.response()) {
        fail(result.error(), true);
        return;
    }
    const std::uint64_t id = navigation_->id;
    const std::string* body = result ? &result.value() : nullptr;
    pageView_->setPage(body ? pageTextOfHtml(*body) : PageText{});
    commit(Url::fromString(result.response()->url));
    // The delegate may have started another navigation when it heard of the commit.
    if (!isCurrent(id)) {
        return;
    }
    if (!result) {
        fail(result.error(), false);
    } else {
        finish();
    }
}

void WebView::commit(std::optional<Url> url) {
    if (navigation_->historyIndex) {
        history_.moveTo(*navigation_->historyIndex, std::move(url));
    } else {
        history_.push({navigation_->source, std::move(url)});
    }
    navigation_->committed = true;
    ++pageGeneration_;
    attachParts();
    if (!enginePage_ && scrollView_->contentOffset() != graphics::Point{0, 0}) {
        scrollView_->setContentOffset({0, 0});
    }
    layOutPage();
    if (const auto delegate = navigationDelegate()) {
        delegate->didCommit(*this);
    }
}

void WebView::finish() {
    navigation_.reset();
    navigationTimeout_.reset();
    if (const auto delegate = navigationDelegate()) {
        delegate->didFinish(*this);
    }
}

void WebView::fail(const Error& error, bool provisional) {
    navigation_.reset();
    navigationTimeout_.reset();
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
    navigationTimeout_.reset();
    RunLoop::main().post([weak = platform::weakFrom(*this), committed] {
        const auto self = weak.lock();
        const auto delegate = self ? self->navigationDelegate() : nullptr;
        if (!delegate) {
            return;
        }
        const auto cancelled = net::httpError::make(net::HttpErrorKind::cancelled);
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
    useEngine();
    attachParts();
}

void WebView::layoutSubviews() {
    useEngine();
    attachParts();
    layOutPage();
}

void WebView::attachParts() {
    if (scrollView_->superview().get() != this) {
        addSubview(scrollView_);
    }
    if (enginePage_) {
        if (enginePage_->superview().get() != this) {
            addSubview(enginePage_);
        }
    } else if (pageView_->superview() != scrollView_) {
        scrollView_->addSubview(pageView_);
    }
}

void WebView::layOutPage() {
    const graphics::Size size = bounds().size;
    scrollView_->setFrame({{0, 0}, size});
    if (enginePage_) {
        showEngineBackground();
        enginePage_->setFrame({{0, 0}, size});
        enginePage_->fitPageToBounds();
        return;
    }
    const double pageHeight = pageView_->layOut(size.width);
    pageView_->setFrame({0, 0, size.width, std::max(pageHeight, size.height)});
    scrollView_->setContentSize({size.width, pageHeight});
}

bool WebView::useEngine() {
    if (!engineChosen_) {
        engineChosen_ = true;
        if (Settings::shared().value(webEngineSetting) != "text") {
            if (auto* engine = sharedWebEngine()) {
                enginePage_ = std::make_shared<EnginePageView>(*engine, platform::weakFrom(*this));
                pageView_->removeFromSuperview();
                attachParts();
                layOutPage();
            }
        }
    }
    return enginePage_ != nullptr;
}

void WebView::startInEngine() {
    EnginePage& page = enginePage_->page();
    page.setUserAgent(customUserAgent_.value_or(""));
    std::vector<EngineUserScript> scripts;
    for (const auto& script : configuration_.userContentController->userScripts()) {
        scripts.push_back({script.source, script.injectionTime == UserScriptInjectionTime::atDocumentStart,
                           script.forMainFrameOnly});
    }
    page.setUserScripts(scripts);
    const bool reloading = navigation_->historyIndex && navigation_->historyIndex == history_.currentIndex();
    const auto* request = std::get_if<net::HttpRequest>(&navigation_->source);
    if (request == nullptr) {
        const auto& html = std::get<HtmlSource>(navigation_->source);
        page.loadHtml(html.html,
                      html.baseUrl ? html.baseUrl->absoluteString() : std::string(blankPageAddress));
        return;
    }
    const std::uint64_t id = navigation_->id;
    const auto weak = platform::weakFrom(*this);
    if (!request->url) {
        RunLoop::main().post([weak, id] {
            const auto self = weak.lock();
            if (self && self->isCurrent(id)) {
                self->fail(net::httpError::make(net::HttpErrorKind::invalidUrl), true);
            }
        });
        return;
    }
    navigationTimeout_ = RunLoop::main().scheduleTimer(request->timeoutSeconds, false, [weak, id](Timer&) {
        const auto self = weak.lock();
        if (self && self->isCurrent(id)) {
            const bool committed = self->navigation_->committed;
            self->enginePage_->page().stopLoading();
            self->fail(net::httpError::make(net::HttpErrorKind::timedOut), !committed);
        }
    });
    const bool bypassingCache = request->cachePolicy == net::CachePolicy::reloadIgnoringCacheData;
    if (reloading) {
        page.reload(bypassingCache);
        return;
    }
    EngineRequest sent;
    // Addresses of other schemes go to the engine as they are, which hands them elsewhere.
    sent.url = net::composeRequestUrl(*request).value_or(request->url->absoluteString());
    for (const auto& field : request->headers) {
        sent.headers.emplace_back(field.first, field.second);
    }
    if (bypassingCache) {
        sent.headers.emplace_back("Cache-Control", "no-cache");
    }
    page.load(sent);
}

void WebView::enginePageBeganNavigation(const std::string& url) {
    const auto address = Url::fromString(url);
    beginNavigation(address ? net::HttpRequest::get(*address) : net::HttpRequest::get(url), std::nullopt);
}

void WebView::enginePageCommitted(const std::string& url) {
    if (!navigation_) {
        return;
    }
    engineText_.clear();
    commit(Url::fromString(url));
}

void WebView::enginePageFinished() {
    if (!navigation_) {
        return;
    }
    // The text as of the finish, for those that read the page as text.
    enginePage_->page().evaluateJavaScript("document.body ? document.body.innerText.trim() : ''",
                                           [weak = platform::weakFrom(*this)](Result<std::string> value) {
                                               if (const auto self = weak.lock(); self && value) {
                                                   self->engineText_ = value->substr(0, maximumBodyBytes);
                                                   ++self->pageGeneration_;
                                               }
                                           });
    finish();
}

void WebView::enginePageFailed(const Error& error, bool provisional) {
    if (navigation_) {
        fail(error, provisional && !navigation_->committed);
    }
}

void WebView::enginePageTitleChanged(const std::string& title) {
    engineTitle_ = title.substr(0, maximumTitleBytes);
    ++pageGeneration_;
}

void WebView::enginePageScrolled() {
    const EngineScrollState state = enginePage_->page().scrollState();
    const graphics::Size contentSize{state.contentWidth, state.contentHeight};
    if (scrollView_->contentSize() != contentSize) {
        scrollView_->setContentSize(contentSize);
    }
    if (scrollView_->contentOffset() != graphics::Point{state.x, state.y}) {
        ++pageGeneration_;
        scrollView_->setContentOffset({state.x, state.y});
    }
}

void WebView::enginePageOpensElsewhere(const std::string& url) {
    if (navigation_ && !navigation_->committed) {
        fail(net::httpError::make(net::HttpErrorKind::cancelled), true);
    }
    if (const auto address = Url::fromString(url)) {
        ui::Application::shared().open(*address);
    }
}

void WebView::enginePageProcessEnded() {
    consoleLine("WebView: the web page's process ended; the next load starts another");
    const Error ended{net::HttpErrorKind::networkConnectionLost, "The web page's process ended."};
    if (navigation_) {
        fail(ended, !navigation_->committed);
    } else if (const auto delegate = navigationDelegate()) {
        delegate->didFail(*this, ended);
    }
}

} // namespace platform::web
