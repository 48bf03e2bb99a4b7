/*
 * Runs the WebView with its real browser engine: pages come from a loopback server or from
 * strings, are drawn into images, and get taps, drags and keys as a user would give them. The
 * engine answers in its own time, so the tests poll with `waitFor` for a title, a pixel or a
 * script's result and do not read it once. Positions are in view points, while `at` converts them
 * to pixels of the picture drawn at scale 2. The later tests cover pages that misbehave, where the
 * web view has to report a failure and the main loop has to keep running.
 */
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/web/WebView.h"
#include "tests/platform/web/RecordingDelegate.h"
#include "tests/support/FreshHomeTest.h"
#include "tests/support/LoopbackServer.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform::web {
namespace {

using graphics::Color;
using graphics::Rect;
using net::HttpRequest;
using testsupport::ScriptedAnswer;

using testing::RecordingDelegate;

// A solid picture as PNG bytes.
std::string pngOf(Color color, int width, int height) {
    auto canvas = graphics::Canvas::create({double(width), double(height)}, 1, true);
    canvas->fillRect({0, 0, double(width), double(height)}, color);
    const auto bytes = graphics::encodePng(canvas->makeImage());
    // Building the string from a range keeps the zero bytes that PNG data contains; a C string
    // would end at the first one.
    return {bytes->begin(), bytes->end()};
}

// Kills this process's web content processes, as a crash would; how many there were.
int killWebProcesses() {
    // One pass over /proc notes every process's parent and name. The second pass needs the
    // complete table, since an ancestor may be listed after its descendant.
    std::map<pid_t, pid_t> parents;
    std::map<pid_t, std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only the directories with purely numeric names are processes; entries such as "self" or
        // "meminfo" are passed over.
        if (!std::ranges::all_of(name, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const auto open = line.find('(');
        // The name stands in parentheses and may itself contain spaces or parentheses, so its end
        // is the last closing one in the line.
        const auto close = line.rfind(')');
        // A process can end between the listing and the read. The line is then empty and the entry
        // is skipped.
        if (open == std::string::npos || close == std::string::npos) {
            continue;
        }
        // Skips the closing parenthesis and the space after it. What follows is the state letter
        // and then the parent's id.
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        const pid_t pid = std::stoi(name);
        parents[pid] = parent;
        names[pid] = line.substr(open + 1, close - open - 1);
    }
    int killed = 0;
    for (const auto& [pid, name] : names) {
        bool ours = false;
        // Climbs from parent to parent, so that descendants at any depth are found and not just
        // direct children. A parent missing from the table reads as 0, which ends the climb just
        // as reaching process 1 does.
        for (pid_t ancestor = parents[pid]; ancestor > 1 && !ours; ancestor = parents[ancestor]) {
            ours = ancestor == ::getpid();
        }
        // Linux keeps only 15 characters of a process name, so the name is cut before its final s.
        // The descent check keeps web processes of other programs alive.
        if (ours && name.starts_with("WebKitWebProces")) {
            killed += ::kill(pid, SIGKILL) == 0 ? 1 : 0;
        }
    }
    return killed;
}

// Compares colours with a tolerance of 0.1 in each channel, since drawing and scaling shift values
// slightly: 0.95 passes for 1, 0.85 does not. Alpha is ignored.
bool near(Color a, Color b) {
    const auto close = [](double x, double y) { return std::abs(x - y) < 0.1; };
    return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue);
}

// Pages drawn by the engine, at the screen's scale, in a root view as a screen would hold them.
class WebEngineTest : public testsupport::FreshHomeTest {
protected:
    static constexpr double width = 320;
    static constexpr double height = 400;

    void SetUp() override {
        FreshHomeTest::SetUp();
        root->addSubview(webView);
        webView->setNavigationDelegate(delegate);
        root->layoutIfNeeded();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to check
        // the engine's behaviour without an engine.
        ASSERT_TRUE(webView->showsEngine()) << "the engine did not start";
    }

    // Until nothing is under way and every report is in.
    void settle() {
        ASSERT_TRUE(waitFor([this] { return !webView->isLoading(); }));
        // Runs the loop for a fixed 0.05 seconds more, as reports may still arrive after the
        // loading flag has dropped.
        RunLoop::main().runUntil([] { return false; }, 0.05);
    }

    // The page as the screen shows it, at scale 2, once `ready` holds of it.
    graphics::Image drawnWhen(const std::function<bool(const graphics::Image&)>& ready) {
        std::optional<graphics::Image> image;
        // Lays out and draws afresh on each try, as the engine may deliver its picture after the
        // load has finished. The outcome of the wait is not reported: on a timeout the last
        // picture is returned, which is why callers check their pixels again.
        waitFor([&] {
            root->layoutIfNeeded();
            image = ui::Renderer::render(*root, 2);
            return image && ready(*image);
        });
        return *image;
    }

    // Takes a position in view points: (50, 85) reads the pixel (100, 170) of the picture at scale
    // 2.
    Color at(const graphics::Image& image, double x, double y) {
        return image.pixelColor(static_cast<int>(x * 2), static_cast<int>(y * 2));
    }

    // Runs a script in the page and waits for its result as text. An error, or no answer in time,
    // comes back as a string beginning with "failed: ", so a comparison with the expected value
    // fails and shows the reason.
    std::string evaluate(const std::string& script) {
        std::optional<Result<std::string>> answer;
        webView->evaluateJavaScript(script, [&](Result<std::string> result) { answer = std::move(result); });
        EXPECT_TRUE(waitFor([&] { return answer.has_value(); }));
        if (!answer || !*answer) {
            return "failed: " + (answer ? answer->error().message() : std::string("no answer"));
        }
        return answer->value();
    }

    testsupport::LoopbackServer server;
    std::shared_ptr<ui::View> root = std::make_shared<ui::View>(Rect{0, 0, width, height});
    std::shared_ptr<WebView> webView = std::make_shared<WebView>(Rect{0, 0, width, height});
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(WebEngineTest, ShowsAStyledPageWithItsPictureAndScriptsAndFollowsATappedLink) {
    server.answer("/style.css", {200,
                                 {},
                                 "body{margin:0;background:rgb(0,0,255)} h1{color:rgb(255,0,0);"
                                 "font-size:48px;margin:0;height:60px}",
                                 "text/css"});
    server.answer("/picture.png", {200, {}, pngOf(graphics::colors::green, 10, 10), "image/png"});
    // Fixed heights and a zero margin make the positions below predictable: the heading covers 0
    // to 60 points, the picture 60 to 110, the script's block 110 to 150 and the link 150 to 210.
    // The block added by the user script follows from 210 to 240. The samples at 30, 85, 130, 185
    // and 225 each fall inside one of these.
    server.answer("/page.html",
                  {200,
                   {},
                   "<html><head><title>Harbour page</title><link rel=stylesheet href=style.css></head><body>"
                   "<h1>HHHHHHHH</h1><img src=picture.png style='display:block;width:100px;height:50px'>"
                   "<div id=changed style='height:40px;background:rgb(255,255,255)'></div>"
                   "<a href=next.html style='display:block;height:60px;background:rgb(255,255,0)'>next</a>"
                   "<script>document.getElementById('changed').style.background='rgb(0,0,0)'</script>"
                   "</body></html>",
                   "text/html"});
    server.answer("/next.html", {200, {}, "<title>Next</title><p>The next page</p>", "text/html"});
    // Added after the web view was built but before the load, so the script has to reach a web
    // view that already exists.
    webView->configuration().userContentController->addUserScript(
        {"document.body.insertAdjacentHTML('beforeend', \"<div id=user style='height:30px;"
         "background:rgb(255,0,255)'></div>\")",
         UserScriptInjectionTime::atDocumentEnd, true});
    webView->setCustomUserAgent("HarbourAgent/1.0");

    webView->load(HttpRequest::get(server.url("/page.html")));
    settle();

    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "commit " + server.url("/page.html"),
                                                          "finish " + server.url("/page.html")}));
    const auto page = drawnWhen([&](const graphics::Image& image) {
        return near(at(image, 50, 85), graphics::colors::green) &&
               near(at(image, 200, 130), Color{0, 0, 0, 1});
    });
    EXPECT_TRUE(near(at(page, 300, 85), Color{0, 0, 1, 1})) << "the style sheet's background";
    // The red belongs to the letters and not to the heading's box, so this point to their right
    // must not be red.
    EXPECT_FALSE(near(at(page, 300, 30), Color{1, 0, 0, 1}));
    int red = 0;
    // Walks along one line through the middle of the heading and counts the points that hit a
    // letter, so the check does not depend on the font's exact shapes.
    for (double x = 0; x < 300; x += 1) {
        red += near(at(page, x, 30), Color{1, 0, 0, 1}) ? 1 : 0;
    }
    EXPECT_GT(red, 20) << "the heading in the style sheet's colour";
    EXPECT_TRUE(near(at(page, 50, 85), graphics::colors::green)) << "the picture";
    EXPECT_TRUE(near(at(page, 200, 130), Color{0, 0, 0, 1})) << "the page's script changed the block";
    EXPECT_TRUE(near(at(page, 200, 185), Color{1, 1, 0, 1})) << "the link";
    const auto withUserScript = drawnWhen([&](const graphics::Image& image) {
        return near(at(image, 200, 225), Color{1, 0, 1, 1});
    });
    EXPECT_TRUE(near(at(withUserScript, 200, 225), Color{1, 0, 1, 1})) << "the user script's block";

    EXPECT_TRUE(waitFor([&] { return webView->title() == "Harbour page"; }));
    EXPECT_EQ(evaluate("document.title"), "Harbour page");
    EXPECT_EQ(evaluate("1 + 2"), "3");
    // Strings come back bare, objects and arrays as JSON, and undefined as an empty string.
    EXPECT_EQ(evaluate("({a: [1, 'b']})"), "{\"a\":[1,\"b\"]}");
    EXPECT_EQ(evaluate("undefined"), "");
    EXPECT_NE(evaluate("throw new Error('broken')").find("broken"), std::string::npos);

    delegate->events.clear();
    ui::TouchInjector(root).tap({100, 180});
    // Right after the tap the navigation may not have begun, and `settle` alone would return at
    // once. The events were cleared before the tap, so three of them can only come from the new
    // page.
    ASSERT_TRUE(waitFor([&] { return delegate->events.size() >= 3; }));
    settle();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "commit " + server.url("/next.html"),
                                                          "finish " + server.url("/next.html")}));
    EXPECT_TRUE(webView->canGoBack());
    EXPECT_TRUE(waitFor([&] { return webView->title() == "Next"; }));
    EXPECT_TRUE(waitFor([&] { return webView->text() == "The next page"; })) << "[" << webView->text() << "]";

    const auto requests = server.requests();
    // The page, its style sheet, its picture and the next page make four. The loop then shows that
    // the custom agent goes with the page's own resources too and not just with the addresses
    // given to `load`.
    ASSERT_GE(requests.size(), 4U);
    for (const auto& request : requests) {
        EXPECT_EQ(request.header("User-Agent").value_or(""), "HarbourAgent/1.0") << request.path;
    }
}

TEST_F(WebEngineTest, AnUnreachablePageFailsAndAMissingOneIsAPage) {
    std::string closed;
    {
        testsupport::LoopbackServer gone;
        // Only the address is kept. The server ends with this block, so the connection is refused.
        closed = gone.url("/");
    }
    webView->load(HttpRequest::get(closed));
    settle();
    ASSERT_EQ(delegate->events, (std::vector<std::string>{"start", "failProvisional"}));
    EXPECT_EQ(delegate->errors.front().codeAs<net::HttpErrorKind>(), net::HttpErrorKind::cannotConnectToHost);

    delegate->events.clear();
    server.answer("/missing", {404, {}, "<title>Not here</title><p>No such page</p>", "text/html"});
    webView->load(HttpRequest::get(server.url("/missing")));
    settle();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "commit " + server.url("/missing"),
                                                          "finish " + server.url("/missing")}));
    EXPECT_TRUE(waitFor([&] { return webView->title() == "Not here"; }));
}

TEST_F(WebEngineTest, AnAnswerTheEngineCannotShowFails) {
    server.answer("/data", {200, {}, std::string(1000, 'x'), "application/octet-stream"});
    webView->load(HttpRequest::get(server.url("/data")));
    settle();
    // Exactly two events means that no commit was told between the start and the failure. Either
    // kind of failure report is accepted.
    ASSERT_EQ(delegate->events.size(), 2U);
    EXPECT_EQ(delegate->events.front(), "start");
    EXPECT_TRUE(delegate->events.back() == "failProvisional" || delegate->events.back() == "fail");
}

TEST_F(WebEngineTest, AnHtmlStringLoadsItsRelativePictureFromItsBaseAddress) {
    // The base address ends in index.html, so the relative name resolves to /folder/picture.png.
    // The 4 by 4 picture is stretched to 200 by 200 points, which puts the sample at (100, 100) in
    // its middle.
    server.answer("/folder/picture.png", {200, {}, pngOf(graphics::colors::green, 4, 4), "image/png"});
    webView->loadHTMLString("<body style='margin:0'><img src=picture.png style='width:200px;height:200px'>",
                            Url::fromString(server.url("/folder/index.html")));
    settle();
    const auto page = drawnWhen(
        [&](const graphics::Image& image) { return near(at(image, 100, 100), graphics::colors::green); });
    EXPECT_TRUE(near(at(page, 100, 100), graphics::colors::green));
    EXPECT_EQ(webView->url()->absoluteString(), server.url("/folder/index.html"));
}

TEST_F(WebEngineTest, APageThatIsNotOpaqueShowsWhatLiesBelowAndNothingOfThePageBefore) {
    root->setBackgroundColor(graphics::colors::red);
    webView->setOpaque(false);
    webView->loadHTMLString("<div style='position:absolute;left:0;top:0;width:200px;height:200px;"
                            "background:rgb(0,0,0)'></div>",
                            std::nullopt);
    settle();
    // Waits for the black block to be drawn before loading the next page. Otherwise its absence
    // later would prove nothing, as it might never have been shown.
    drawnWhen([&](const graphics::Image& image) { return near(at(image, 150, 150), Color{0, 0, 0, 1}); });
    webView->loadHTMLString("<p style='margin:0'>x</p>", std::nullopt);
    settle();
    const auto after = drawnWhen(
        [&](const graphics::Image& image) { return near(at(image, 150, 150), graphics::colors::red); });
    EXPECT_TRUE(near(at(after, 150, 150), graphics::colors::red)) << "the first page's block is gone";
    EXPECT_TRUE(near(at(after, 300, 380), graphics::colors::red)) << "the view beneath shows through";
}

TEST_F(WebEngineTest, TypedKeysReachTheFocusedField) {
    webView->loadHTMLString("<body style='margin:0'><input id=field style='width:300px;height:60px'>",
                            std::nullopt);
    settle();
    ui::TouchInjector(root).tap({100, 30});
    // Keys are sent without naming a target, so typing must wait until the tap has given the field
    // the focus.
    ASSERT_TRUE(waitFor([&] { return evaluate("document.activeElement.id") == "field"; }));
    ASSERT_TRUE(ui::TouchInjector::type("Boats 42"));
    EXPECT_TRUE(waitFor([&] { return evaluate("document.getElementById('field').value") == "Boats 42"; }));
}

TEST_F(WebEngineTest, ADragScrollsThePageAndTheScrollViewFollows) {
    webView->loadHTMLString("<body style='margin:0'><div style='height:3000px;background:linear-gradient("
                            "red,blue)'></div>",
                            std::nullopt);
    settle();
    // The finger moves up by 150 points in 0.2 seconds, which moves the page down its 3000 pixel
    // height.
    ui::TouchInjector(root).pan({{160, 300}, {160, 250}, {160, 200}, {160, 150}}, 0.2);
    EXPECT_TRUE(waitFor([&] { return evaluate("String(window.scrollY)") != "0"; }));
    // The page's own scroll position and the scroll view's offset are awaited separately, as the
    // second follows the first.
    EXPECT_TRUE(waitFor([&] { return webView->scrollView()->contentOffset().y > 0; }));
    EXPECT_GT(webView->scrollView()->contentSize().height, 2000);
}

TEST_F(WebEngineTest, FindsWhereThePageShowsAText) {
    webView->loadHTMLString("<body style='margin:0'><p style='margin:0;font-size:20px'>Boats come in</p>",
                            std::nullopt);
    settle();
    WebView::TextSearch search;
    ASSERT_TRUE(waitFor([&] {
        // Polls, since the first call may have no result yet. Absent rectangles mean that the
        // answer is not known; an empty list means that the text was looked for and not found,
        // which the second search below relies on.
        search = webView->findShownText("come");
        return search.current && search.rectangles && !search.rectangles->empty();
    }));
    const Rect found = search.rectangles->front();
    // "Boats " stands before the word, so the match starts away from the left edge. It lies on the
    // first line, near the top, and is about as tall as the 20 pixel font.
    EXPECT_GT(found.origin.x, 10);
    EXPECT_LT(found.origin.y, 10);
    EXPECT_GT(found.size.height, 10);
    ASSERT_TRUE(waitFor([&] {
        search = webView->findShownText("nowhere");
        return search.current && search.rectangles;
    }));
    EXPECT_TRUE(search.rectangles->empty());
}

// Pages that misbehave: the program keeps running, the web view says so once, nothing hangs.
TEST_F(WebEngineTest, APageThatNeverAnswersTimesOut) {
    // The last value delays the answer by 30 seconds, far beyond the request's limit of 0.5.
    server.answer("/slow", {200, {}, "late", "text/html", 30});
    auto request = HttpRequest::get(server.url("/slow"));
    request.timeoutSeconds = 0.5;
    webView->load(request);
    settle();
    ASSERT_EQ(delegate->events, (std::vector<std::string>{"start", "failProvisional"}));
    EXPECT_EQ(delegate->errors.front().codeAs<net::HttpErrorKind>(), net::HttpErrorKind::timedOut);
}

TEST_F(WebEngineTest, DialogsAndWindowsAreRefusedWithOneLineEach) {
    ConsoleCapture console;
    // The script asks for 41 dialogs and 20 windows, yet one console line of each kind is
    // expected. Its last statement sets the title, so "no" shows both that the confirmation was
    // refused and that the script ran to its end.
    webView->loadHTMLString("<script>for (let i = 0; i < 20; ++i) { alert(i); confirm('sure?');"
                            " window.open('http://127.0.0.1:1/'); }"
                            "document.title = confirm('again?') ? 'yes' : 'no'</script>",
                            std::nullopt);
    settle();
    EXPECT_TRUE(waitFor([&] { return webView->title() == "no"; }));
    const auto lines = console.lines();
    EXPECT_EQ(std::ranges::count_if(lines, [](const auto& line) { return line.find("dialog") != line.npos; }),
              1);
    EXPECT_EQ(std::ranges::count_if(lines, [](const auto& line) { return line.find("window") != line.npos; }),
              1);
}

TEST_F(WebEngineTest, AnHttpPageCannotReadLocalFiles) {
    // Both outcomes set a title, so a read that succeeds can be told from a script that never ran.
    server.answer("/reader.html",
                  {200,
                   {},
                   "<script>fetch('file:///etc/hostname').then(r => r.text()).then("
                   "() => document.title = 'read', () => document.title = 'refused')</script>",
                   "text/html"});
    webView->load(HttpRequest::get(server.url("/reader.html")));
    settle();
    EXPECT_TRUE(waitFor([&] { return webView->title() == "refused"; })) << webView->title();
}

TEST_F(WebEngineTest, AnotherSchemeOpensElsewhere) {
    webView->loadHTMLString("<a id=away href='mailto:harbour@example.com'>mail</a>", std::nullopt);
    settle();
    evaluate("document.getElementById('away').click()");
    EXPECT_TRUE(waitFor([] {
        // The address is looked for among the application's open requests, as a link of another
        // scheme is handed over and not loaded in the web view.
        const auto& requests = ui::Application::shared().openRequests();
        return !requests.empty() && requests.back().url.absoluteString() == "mailto:harbour@example.com";
    }));
}

TEST_F(WebEngineTest, AnEndedWebProcessFailsItsPageAndTheNextLoadWorks) {
    ConsoleCapture console;
    webView->loadHTMLString("<title>First</title>", std::nullopt);
    settle();
    delegate->events.clear();
    // At least one process must really have been killed, or the wait below would have nothing to
    // wait for.
    ASSERT_GE(killWebProcesses(), 1);
    EXPECT_TRUE(waitFor([&] { return !delegate->events.empty(); }));
    // The page had already finished, so the loss is told as a single "fail", without a new start
    // before it.
    EXPECT_EQ(delegate->events, std::vector<std::string>{"fail"});
    EXPECT_TRUE(console.contains("process ended"));

    delegate->events.clear();
    webView->loadHTMLString("<title>Again</title>", std::nullopt);
    settle();
    EXPECT_EQ(delegate->events.back(), "finish about:blank");
    EXPECT_TRUE(waitFor([&] { return webView->title() == "Again"; }));
}

TEST_F(WebEngineTest, AScriptThatNeverEndsTimesOutWithoutHangingTheProgram) {
    server.answer("/loop", {200, {}, "<p>busy</p><script>for(;;){}</script>", "text/html"});
    auto request = HttpRequest::get(server.url("/loop"));
    // The script never gives control back, so only this one second limit can end the load.
    request.timeoutSeconds = 1;
    webView->load(request);
    settle();
    ASSERT_FALSE(delegate->events.empty());
    // Whether the page commits before the limit strikes is left open, so both kinds of failure are
    // accepted; the error itself must be a timeout.
    EXPECT_TRUE(delegate->events.back() == "fail" || delegate->events.back() == "failProvisional");
    EXPECT_EQ(delegate->errors.back().codeAs<net::HttpErrorKind>(), net::HttpErrorKind::timedOut);
    // The main loop still runs.
    bool ran = false;
    // A posted task runs only if the main loop still turns, which a page stuck in its script must
    // not prevent.
    RunLoop::main().post([&] { ran = true; });
    EXPECT_TRUE(waitFor([&] { return ran; }));
}

} // namespace
} // namespace platform::web
