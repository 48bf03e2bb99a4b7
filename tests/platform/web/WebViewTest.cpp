/*
 * Drives a WebView through whole navigations against a scripted loopback server and compares the
 * reports its delegate gets, the page's title and text, the history and the drawn pixels. A
 * typical test scripts an answer, starts a load, lets `settle` run the main loop and then reads
 * the recorder and the web view. Reports come from the run loop and not from inside the call that
 * starts a load, so expectations on them must follow a run of the loop. Tests that look at a
 * second navigation clear the recorded events first.
 */
#include "platform/web/WebView.h"

#include "platform/core/RunLoop.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/rendering/Renderer.h"
#include "tests/platform/web/RecordingDelegate.h"
#include "tests/support/FreshHomeTest.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace platform::web {
namespace {

using graphics::Rect;
using net::HttpRequest;
using testsupport::ScriptedAnswer;

using testing::RecordingDelegate;

class WebViewTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        FreshHomeTest::SetUp();
        webView->setNavigationDelegate(delegate);
    }

    // Runs the main loop until the web view has nothing under way and every report is in.
    void settle() {
        // The 10 seconds only bound a load that hangs. A fatal failure here leaves this helper
        // alone, and the calling test goes on with its next line.
        ASSERT_TRUE(RunLoop::main().runUntil([this] { return !webView->isLoading(); }, 10));
        // The loading flag can drop while reports are still queued; without this pass a test could
        // miss the last of them.
        RunLoop::main().runPending();
    }

    void loadAndSettle(const std::string& path) {
        webView->load(HttpRequest::get(server.url(path)));
        settle();
    }

    void answerPage(const std::string& path, const std::string& html, int status = 200) {
        ScriptedAnswer answer;
        answer.status = status;
        answer.body = html;
        answer.contentType = "text/html; charset=utf-8";
        server.answer(path, answer);
    }

    // Declared first and so destroyed last: the server outlives the web view that may still be
    // talking to it.
    testsupport::LoopbackServer server;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<WebView> webView = std::make_shared<WebView>(Rect{0, 0, 200, 150});
};

TEST_F(WebViewTest, ALoadStartsCommitsAndFinishesInOrderOnTheRunLoop) {
    answerPage("/page", "<title>Welcome</title><p>Hello there</p>");
    // The pair of checks after this line pins the split between state and reports: the web view
    // counts as loading at once, while even "start" waits for the run loop.
    webView->load(HttpRequest::get(server.url("/page")));
    EXPECT_TRUE(webView->isLoading());
    EXPECT_TRUE(delegate->events.empty()) << "nothing is told from inside load";
    settle();
    const std::string address = server.url("/page");
    EXPECT_EQ(delegate->events,
              (std::vector<std::string>{"start", "commit " + address, "finish " + address}));
    EXPECT_FALSE(webView->isLoading());
    EXPECT_EQ(webView->title(), "Welcome");
    EXPECT_EQ(webView->text(), "Hello there");
}

// An HTTP error status is still an answer with a page, so it must end in a finish and not in a
// failure.
TEST_F(WebViewTest, AServersErrorPageIsShownAsAPage) {
    answerPage("/missing", "<title>Not Found</title>Nothing here", 404);
    loadAndSettle("/missing");
    EXPECT_EQ(delegate->events.back(), "finish " + server.url("/missing"));
    EXPECT_EQ(webView->title(), "Not Found");
}

TEST_F(WebViewTest, NoAnswerFailsBeforeCommitAndKeepsThePageShown) {
    answerPage("/page", "<title>First</title>");
    loadAndSettle("/page");
    delegate->events.clear();

    std::string refused;
    {
        // The server lives only for this block. Once it is gone its address still parses but has
        // nothing listening, which gives a refused connection without relying on a fixed port.
        testsupport::LoopbackServer stopped;
        refused = stopped.url("/gone");
    }
    webView->load(HttpRequest::get(refused));
    settle();

    ScriptedAnswer slow;
    slow.delaySeconds = 5;
    server.answer("/slow", slow);
    HttpRequest request = HttpRequest::get(server.url("/slow"));
    // The request gives up after 0.3 seconds, well before the 5 seconds the server waits, so the
    // timeout decides the outcome.
    request.timeoutSeconds = 0.3;
    webView->load(request);
    settle();

    // A malformed address is not rejected by `load` itself: it goes through the same start and
    // failure reports as a network error.
    webView->load(HttpRequest::get("not a url"));
    settle();

    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "failProvisional", "start",
                                                          "failProvisional", "start", "failProvisional"}));
    ASSERT_EQ(delegate->errors.size(), 3u);
    EXPECT_EQ(delegate->errors[0].codeAs<net::HttpErrorKind>(), net::HttpErrorKind::cannotConnectToHost);
    EXPECT_EQ(delegate->errors[1].codeAs<net::HttpErrorKind>(), net::HttpErrorKind::timedOut);
    EXPECT_EQ(delegate->errors[2].codeAs<net::HttpErrorKind>(), net::HttpErrorKind::invalidUrl);
    // None of the three loads committed, so the address and title are still those of the page
    // loaded first.
    EXPECT_EQ(webView->url()->absoluteString(), server.url("/page"));
    EXPECT_EQ(webView->title(), "First");
}

TEST_F(WebViewTest, AnAnswerCutShortCommitsThenFails) {
    ScriptedAnswer cut;
    cut.body = std::string(100000, 'x');
    cut.contentType = "text/html";
    // Far less than the 100000 bytes of the body, so the connection drops after the page has
    // committed. That is why the failure is told as "fail" and not as "failProvisional".
    cut.dropConnectionAfterBytes = 100;
    server.answer("/cut", cut);
    loadAndSettle("/cut");
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "commit " + server.url("/cut"), "fail"}));
    ASSERT_EQ(delegate->errors.size(), 1u);
    EXPECT_FALSE(delegate->errors[0].message().empty());
}

TEST_F(WebViewTest, HtmlTextIsShownAtItsBaseAddressOrAsABlankPage) {
    webView->loadHTMLString("<html><title>Menu</title><body><p>Soup</p><p>Bread</p></body></html>",
                            std::nullopt);
    EXPECT_TRUE(webView->isLoading());
    settle();
    EXPECT_EQ(delegate->events,
              (std::vector<std::string>{"start", "commit about:blank", "finish about:blank"}));
    EXPECT_EQ(webView->title(), "Menu");
    EXPECT_EQ(webView->text(), "Soup\nBread");

    webView->loadHTMLString("<p>Based</p>", Url::fromString("https://example.org/menu/"));
    settle();
    EXPECT_EQ(webView->url()->absoluteString(), "https://example.org/menu/");
    // A page without a title clears the one before it; "Menu" must not linger.
    EXPECT_EQ(webView->title(), "");
    EXPECT_EQ(server.requestCount(), 0u) << "nothing is fetched for HTML text";
}

TEST_F(WebViewTest, ANewNavigationOrStopLoadingCancelsTheOneUnderWay) {
    ScriptedAnswer slow;
    slow.body = "<title>Late</title>";
    slow.delaySeconds = 0.3;
    server.answer("/slow", slow);

    webView->load(HttpRequest::get(server.url("/slow")));
    // Replaces the slow load before the run loop has turned once. The first load still gets its
    // full pair of reports, a start and a failure, ahead of the reports of the second.
    webView->loadHTMLString("<title>Now</title>", std::nullopt);
    settle();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "failProvisional", "start",
                                                          "commit about:blank", "finish about:blank"}));
    EXPECT_EQ(delegate->errors.at(0).codeAs<net::HttpErrorKind>(), net::HttpErrorKind::cancelled);

    delegate->events.clear();
    webView->load(HttpRequest::get(server.url("/slow")));
    webView->stopLoading();
    EXPECT_FALSE(webView->isLoading());
    // The condition never holds, so the loop runs for the whole 0.6 seconds. That is longer than
    // the server's 0.3 second delay, which gives a late answer the chance to show up wrongly.
    RunLoop::main().runUntil([] { return false; }, 0.6);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "failProvisional"}));
    EXPECT_EQ(webView->title(), "Now") << "the late answer is never shown";
}

TEST_F(WebViewTest, AWebViewGoneWhileLoadingHearsNothingMore) {
    ScriptedAnswer slow;
    slow.delaySeconds = 0.2;
    server.answer("/slow", slow);
    webView->load(HttpRequest::get(server.url("/slow")));
    // Drops the fixture's reference while the request is under way. The delegate is held
    // separately and can still be read afterwards. Even the start report, due on the next turn of
    // the loop, must not arrive.
    webView.reset();
    RunLoop::main().runUntil([] { return false; }, 0.4);
    EXPECT_TRUE(delegate->events.empty());
}

TEST_F(WebViewTest, HistoryGoesBackAndForwardAskingForThePagesAgain) {
    for (const char* name : {"one", "two", "three"}) {
        answerPage(std::string("/") + name, std::string("<title>") + name + "</title>");
    }
    EXPECT_FALSE(webView->canGoBack());
    webView->goBack();
    EXPECT_FALSE(webView->isLoading()) << "nothing to go back to";

    loadAndSettle("/one");
    loadAndSettle("/two");
    EXPECT_TRUE(webView->canGoBack());
    EXPECT_FALSE(webView->canGoForward());

    webView->goBack();
    settle();
    EXPECT_EQ(webView->title(), "one");
    EXPECT_EQ(webView->url()->absoluteString(), server.url("/one"));
    EXPECT_FALSE(webView->canGoBack());
    EXPECT_TRUE(webView->canGoForward());
    // Two loads and one step back make three requests: going back fetches the page again.
    EXPECT_EQ(server.requestCount(), 3u);

    webView->goForward();
    settle();
    EXPECT_EQ(webView->title(), "two");

    webView->goBack();
    settle();
    // At this point the history is one and two, with one shown. Loading three replaces two, which
    // leaves one and three, hence the size of 2 below.
    loadAndSettle("/three");
    EXPECT_FALSE(webView->canGoForward()) << "a new page drops the pages ahead";
    EXPECT_EQ(webView->backForwardList().size(), 2u);

    webView->reload();
    settle();
    EXPECT_EQ(webView->title(), "three");
    EXPECT_EQ(webView->backForwardList().size(), 2u) << "a reload adds no page";
    EXPECT_TRUE(webView->canGoBack());
}

TEST_F(WebViewTest, TheCustomUserAgentGoesWithEveryRequest) {
    answerPage("/page", "<p>x</p>");
    const std::string agent = "Mozilla/5.0 (Test) Example/1.0";
    webView->setCustomUserAgent(agent);
    loadAndSettle("/page");
    webView->reload();
    settle();
    const auto requests = server.requests();
    // One request for the load and one for the reload. The count is checked first, as an empty
    // list would pass the loop below without testing anything.
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.header("User-Agent"), agent);
    }
}

TEST_F(WebViewTest, TheRequestsCachePolicyDecidesWhetherTheNetworkIsAsked) {
    ScriptedAnswer cacheable;
    cacheable.body = "<p>cached</p>";
    cacheable.contentType = "text/html";
    // The answer stays fresh for 600 seconds, so the second load falls well inside its lifetime
    // and needs no request.
    cacheable.headers = {{"Cache-Control", "max-age=600"}};
    server.answer("/cacheable", cacheable);

    loadAndSettle("/cacheable");
    loadAndSettle("/cacheable");
    EXPECT_EQ(server.requestCount(), 1u) << "the fresh stored answer is used";

    HttpRequest ignoringCache = HttpRequest::get(server.url("/cacheable"));
    // Forces a request although the stored answer is still fresh, which takes the count from 1 to
    // 2.
    ignoringCache.cachePolicy = net::CachePolicy::reloadIgnoringCacheData;
    webView->load(ignoringCache);
    settle();
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(webView->text(), "cached");
}

TEST_F(WebViewTest, ScriptsAreKeptAndNeverRun) {
    WebViewConfiguration configuration;
    configuration.userContentController->addUserScript(
        {"document.body.innerHTML = 'changed';", UserScriptInjectionTime::atDocumentEnd, true});
    const auto scripted = std::make_shared<WebView>(Rect{0, 0, 100, 100}, configuration);
    scripted->loadHTMLString("<script>document.write('written')</script><p>as sent</p>", std::nullopt);

    // Stays empty until the callback runs, so the checks below can tell a callback that never came
    // from one that came with an error.
    std::optional<Result<std::string>> answer;
    scripted->evaluateJavaScript("1 + 1",
                                 [&answer](Result<std::string> result) { answer = std::move(result); });
    // `settle` watches the fixture's own web view and not this one, so the loop is run directly. A
    // single pass must deliver both the page and the script's answer.
    RunLoop::main().runPending();

    EXPECT_EQ(scripted->text(), "as sent");
    ASSERT_EQ(scripted->configuration().userContentController->userScripts().size(), 1u);
    EXPECT_EQ(scripted->configuration().userContentController->userScripts()[0].source,
              "document.body.innerHTML = 'changed';");
    EXPECT_EQ(scripted->evaluatedScripts(), (std::vector<std::string>{"1 + 1"}));
    ASSERT_TRUE(answer.has_value());
    // The script is recorded in `evaluatedScripts` but gets an error for an answer, so a caller
    // waiting on the result is still told.
    EXPECT_FALSE(answer->ok());
}

TEST_F(WebViewTest, ADelegateMayStartAnotherNavigationWhenItHearsOfACommit) {
    class Redirecting final : public RecordingDelegate {
    public:
        void didCommit(WebView& webView) override {
            RecordingDelegate::didCommit(webView);
            // The base class has just recorded the commit, so the count is 2 on the first page
            // only. By the second commit five events are recorded, and this keeps the delegate
            // from starting navigations without end.
            if (events.size() == 2) {
                webView.loadHTMLString("<title>Second</title>", std::nullopt);
            }
        }
    };
    const auto redirecting = std::make_shared<Redirecting>();
    webView->setNavigationDelegate(redirecting);
    webView->loadHTMLString("<title>First</title>", Url::fromString("https://example.org/"));
    settle();
    // The first page had already committed when it was replaced, so its cancellation is told as
    // "fail", before the second page's start.
    EXPECT_EQ(redirecting->events,
              (std::vector<std::string>{"start", "commit https://example.org/", "fail", "start",
                                        "commit about:blank", "finish about:blank"}))
        << "the first page never finishes: the second replaced it";
    EXPECT_EQ(redirecting->errors.at(0).codeAs<net::HttpErrorKind>(), net::HttpErrorKind::cancelled);
    EXPECT_EQ(webView->title(), "Second");
}

// Pixels darker than mid-grey: text ink on a light page.
int inkPixels(const graphics::Image& image, const Rect& area) {
    int count = 0;
    // The far edges are excluded: an area of {0, 40, 200, 110} covers rows 40 to 149 and columns 0
    // to 199.
    for (int y = static_cast<int>(area.minY()); y < static_cast<int>(area.maxY()); ++y) {
        for (int x = static_cast<int>(area.minX()); x < static_cast<int>(area.maxX()); ++x) {
            const graphics::Color color = image.pixelColor(x, y);
            // All three channels must be dark, so the red root view does not count as ink. The
            // alpha test leaves out clear pixels, whose channels may be zero as well.
            if (color.alpha > 0.5 && color.red < 0.5 && color.green < 0.5 && color.blue < 0.5) {
                ++count;
            }
        }
    }
    return count;
}

TEST_F(WebViewTest, RendersTheTitleAndTextOnAWhitePageThatScrolls) {
    const auto root = std::make_shared<ui::View>(Rect{0, 0, 200, 150});
    // Red shows wherever the web view leaves a pixel uncovered, which lets the checks tell a white
    // page from a missing one.
    root->setBackgroundColor(graphics::colors::red);
    root->addSubview(webView);
    std::string html = "<title>Big Title</title>";
    for (int i = 0; i < 40; ++i) {
        html += "<p>Line of text</p>";
    }
    webView->loadHTMLString(html, std::nullopt);
    settle();
    root->layoutIfNeeded();

    // At scale 1 one point is one pixel, so the areas and positions below can be given in view
    // coordinates.
    const auto image = ui::Renderer::render(*root, 1);
    ASSERT_TRUE(image.has_value());
    EXPECT_GT(inkPixels(*image, {0, 0, 200, 40}), 20) << "the title's ink at the top";
    EXPECT_GT(inkPixels(*image, {0, 40, 200, 110}), 20) << "the text's ink below";
    EXPECT_EQ(image->pixelColor(197, 147), graphics::colors::white) << "the page is white, not the red below";
    EXPECT_GT(webView->scrollView()->contentSize().height, 150) << "a long page scrolls";

    // Scrolls to the very end. The forty paragraphs make the page taller than the view's 150
    // points, so this offset is above zero.
    webView->scrollView()->setContentOffset({0, webView->scrollView()->maximumContentOffset().y});
    const auto scrolled = ui::Renderer::render(*root, 1);
    ASSERT_TRUE(scrolled.has_value());
    // Counts the differing pixels among the top 30 rows, 6000 in all. Comparing with the first
    // picture avoids assuming which text now stands there.
    int changed = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 200; ++x) {
            changed += scrolled->pixelColor(x, y) != image->pixelColor(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 20) << "the title has scrolled away";
    EXPECT_GT(inkPixels(*scrolled, {0, 0, 200, 150}), 20) << "the last lines show";

    webView->setOpaque(false);
    webView->loadHTMLString("<p>x</p>", std::nullopt);
    settle();
    const auto transparent = ui::Renderer::render(*root, 1);
    ASSERT_TRUE(transparent.has_value());
    // This point lies well away from the single short word, so it shows the page's background:
    // white before, now the red of the root view.
    EXPECT_EQ(transparent->pixelColor(150, 100), graphics::colors::red)
        << "a web view that is not opaque shows what lies below";
}

} // namespace
} // namespace platform::web
