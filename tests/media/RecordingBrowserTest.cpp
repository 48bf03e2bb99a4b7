/*
 * Checks a recorder that turns a view into a movie, and a browser screen that records its page and
 * offers the movie to the camera roll. The recorder tests put a bare view in the window and
 * collect its reports in a delegate, then read the file back with libavformat. The browser tests
 * load pages from the loopback server, and the search address points there too. A movie is
 * complete once the delegate has been told or the alert is up, so tests wait for that before they
 * open it.
 */
#include "media/RecordingBrowserViewController.h"
#include "media/ScreenCaptureView.h"
#include "media/VelkScreenCaptureStringInterpolation.h"
#include "platform/av/PhotoLibrary.h"
#include "platform/ui/controllers/AlertView.h"
#include "tests/media/MediaFixture.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace fs = std::filesystem;
using platform::av::PhotoAuthorizationStatus;
using platform::av::PhotoLibrary;

// What libavformat reads of a movie: its first video stream's codec and size, and each
// picture's time in seconds.
struct MovieFacts {
    // Stays false unless the file opens and also has a video stream, so a file of another kind
    // counts as not opened.
    bool opened = false;
    AVCodecID codec = AV_CODEC_ID_NONE;
    int width = 0;
    int height = 0;
    // Presentation times in rising order, which need not be the order in the file.
    std::vector<double> times;
};

// Reads packets without decoding them, which is enough for codec, size and times. A failure on the
// way leaves the remaining fields at their defaults.
MovieFacts readMovie(const fs::path& file) {
    MovieFacts facts;
    AVFormatContext* format = nullptr;
    // On failure libavformat frees the context itself, so this early return has nothing to close.
    // Later paths run through avformat_close_input at the end.
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) {
        return facts;
    }
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index >= 0) {
            facts.opened = true;
            const AVStream* stream = format->streams[index];
            facts.codec = stream->codecpar->codec_id;
            facts.width = stream->codecpar->width;
            facts.height = stream->codecpar->height;
            AVPacket* packet = av_packet_alloc();
            while (av_read_frame(format, packet) >= 0) {
                // Packets of other streams and packets without a presentation time don't count as
                // pictures.
                if (packet->stream_index == index && packet->pts != AV_NOPTS_VALUE) {
                    // Times are counted in units of the stream's time base: with a base of 1/1000,
                    // a value of 100 is 0.1 seconds.
                    const double seconds = static_cast<double>(packet->pts) * av_q2d(stream->time_base);
                    facts.times.push_back(seconds);
                }
                // Each read hands over a reference to the packet's data, which must be given back
                // before the packet is used again.
                av_packet_unref(packet);
            }
            av_packet_free(&packet);
            // Packets come in decoding order, which can differ from the order of display when a
            // codec reorders pictures, so the times are sorted before anyone compares them by
            // index.
            std::ranges::sort(facts.times);
        }
    }
    avformat_close_input(&format);
    return facts;
}

class FinishedRecordings final : public ScreenCaptureViewDelegate {
public:
    void recordingFinished(std::optional<platform::Url> outputURL) override { finished.push_back(outputURL); }
    // One entry for each report, with nullopt kept as it came, so a test can tell a report without
    // a file from no report.
    std::vector<std::optional<platform::Url>> finished;
};

class RecordingBrowserTest : public MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        testsupport::ScriptedAnswer page;
        page.body =
            "<html><head><title>Harbour log</title></head><body><p>Boats in, boats out.</p></body></html>";
        page.contentType = "text/html";
        server.answer("/log.html", page);
        // Searches go to the loopback server, so a typed word never leaves the machine.
        platform::Settings::shared().override(browserSearchServiceSetting, server.baseUrl());
    }

    // The recorder is put in the window and painted blue, so that there is something to draw, and
    // it reports to the fixture's delegate.
    std::shared_ptr<ScreenCaptureView> recorderInWindow(const platform::graphics::Rect& frame) {
        auto recorder = std::make_shared<ScreenCaptureView>(frame);
        recorder->setBackgroundColor(platform::graphics::colors::blue);
        recorder->delegate = recordings;
        window->addSubview(recorder);
        return recorder;
    }

    std::shared_ptr<FinishedRecordings> recordings = std::make_shared<FinishedRecordings>();
};

TEST_F(RecordingBrowserTest, ASecondOfAViewBecomesAnH264MovieOfItsCutSizeWithMillisecondTimes) {
    const auto recorder = recorderInWindow({0, 0, 375, 667});
    // Width and height are each cut down to a multiple of 16: 320 is already one, and 568 becomes
    // 35 × 16 = 560. In the same way the 375 by 667 recorder gives a movie of 368 by 656.
    EXPECT_EQ(ScreenCaptureView::recordedSize({320, 568}), (platform::graphics::Size{320, 560}));
    ASSERT_TRUE(recorder->startRecording());
    // A start during a recording is refused and must leave the running one untouched, as the
    // movie's full count of pictures shows.
    EXPECT_FALSE(recorder->startRecording());
    for (int step = 0; step < 10; ++step) {
        settle(0.1);
    }
    recorder->stopRecording();
    // The second stop finds nothing running and must not report again. The settle after the wait
    // gives a surplus report time to arrive before they are counted.
    recorder->stopRecording();
    ASSERT_TRUE(waitFor([&] { return !recordings->finished.empty(); }));
    settle();
    ASSERT_EQ(recordings->finished.size(), 1U);
    EXPECT_EQ(recordings->finished.front(), platform::Url::fileUrl(ScreenCaptureView::outputFile()));

    const auto movie = readMovie(ScreenCaptureView::outputFile());
    ASSERT_TRUE(movie.opened);
    EXPECT_EQ(movie.codec, AV_CODEC_ID_H264);
    EXPECT_EQ(movie.width, 368);
    EXPECT_EQ(movie.height, 656);
    // One picture when the recording starts and one a tenth of a second after, for a second.
    ASSERT_EQ(movie.times.size(), 11U);
    // Whole milliseconds since the start, cut down, so within one of each tenth.
    for (std::size_t index = 0; index < movie.times.size(); ++index) {
        // Cutting down can lose almost a whole millisecond, so 0.3 seconds may be stored as 0.299.
        // The last 0.0001 of the tolerance leaves room for rounding in the arithmetic.
        EXPECT_NEAR(movie.times[index], 0.1 * static_cast<double>(index), 0.0011) << index;
        EXPECT_NEAR(movie.times[index] * 1000, std::round(movie.times[index] * 1000), 1e-6) << index;
    }
    // The recorder's own picture has the cut width too, not the view's 375.
    EXPECT_EQ(recorder->currentScreen()->pixelWidth(), 368);
}

TEST_F(RecordingBrowserTest, ANewRecordingReplacesTheMovieAndAnIdleStopTellsNobody) {
    const auto recorder = recorderInWindow({0, 0, 100, 100});
    // Nothing is running yet, so this stop must add no report that would upset the counts in the
    // loop.
    recorder->stopRecording();
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(recorder->startRecording());
        settle(0.3);
        recorder->stopRecording();
        // The second run starts once the first has reported, so two movies are never written to
        // the one output file at the same time.
        ASSERT_TRUE(
            waitFor([&] { return recordings->finished.size() == static_cast<std::size_t>(run + 1); }));
    }
    EXPECT_EQ(readMovie(ScreenCaptureView::outputFile()).width, 96);
    // Both runs write to the same name, so the folder must hold that file alone, with no older
    // movie or leftover beside it.
    std::vector<std::string> documents;
    for (const auto& entry : fs::directory_iterator(ScreenCaptureView::outputFile().parent_path())) {
        documents.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(documents, std::vector<std::string>{"output.mp4"});
}

TEST_F(RecordingBrowserTest, AViewTooSmallToRecordSaysSoAndStaysIdle) {
    // A width of 15 is cut down to 0, since it is less than one step of 16, and that leaves
    // nothing to record.
    const auto recorder = recorderInWindow({0, 0, 15, 100});
    EXPECT_FALSE(recorder->startRecording());
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(alertTitle(), "Error");
    EXPECT_FALSE(fs::exists(ScreenCaptureView::outputFile()));
}

TEST_F(RecordingBrowserTest, TypedTextBecomesASearchOrAnAddress) {
    const std::string search = server.baseUrl() + "/search?q=";
    const struct {
        const char* typed;
        std::string address;
    } cases[] = {
        {"harbour", search + "harbour"},
        {"harbour tides", search + "harbour%20tides"},
        {"example.com", "https://example.com"},
        {"www.example.com/tides", "https://www.example.com/tides"},
        {"http://example.com/a b", "http://example.com/a b"},
        {"see https://example.com", "see https://example.com"},
        {"tide times.pdf", "http://tide times.pdf"},
        {"", search},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VelkScreenCaptureStringInterpolation::webAddress(c.typed), c.address) << c.typed;
    }
}

TEST_F(RecordingBrowserTest, ARecordedPageIsOfferedAndYesPutsTheMovieInTheCameraRoll) {
    PhotoLibrary::shared().setAuthorizationStatus(PhotoAuthorizationStatus::authorized);
    const auto screen = open<RecordingBrowserViewController>(
        R"({"itemId":"b","itemType":"Quor_teskWebViewRecorder","initialLoadingScreen":"{{server}}/log.html"})");
    const auto& content = screen->contentView();
    ASSERT_TRUE(waitFor([&] { return content->webView->title() == "Harbour log"; }));
    EXPECT_EQ(content->browserTextField()->text(), server.url("/log.html"));
    // Taken once the first page has loaded, so the later increase belongs to what follows.
    const int attempts = interstitialRequests();

    // The same button starts and stops the recording, and the flag between the two taps tells
    // which of them this was.
    touches().tap(*content->recordButton());
    EXPECT_TRUE(content->isRecording);
    settle(1);
    touches().tap(*content->recordButton());
    ASSERT_TRUE(waitFor([&] { return alertTitle() == "Video recorded successfully"; }));
    EXPECT_EQ(alertMessage(), "Save to camera roll?");
    answerAlert("Yes");
    ASSERT_TRUE(waitFor([&] { return alertTitle() == "Saved To Camera Roll"; }));
    // The first file saved in an empty camera roll gets number 1. Reading its codec shows that the
    // movie itself arrived there and not just an entry.
    const auto saved = PhotoLibrary::shared().cameraRoll() / "IMG_0001.mp4";
    EXPECT_EQ(readMovie(saved).codec, AV_CODEC_ID_H264);
    answerAlert("OK");

    // A typed word is searched; each finished page gives an ad its chance.
    testsupport::ScriptedAnswer results;
    results.body = "<html><head><title>Results</title></head><body>tides</body></html>";
    results.contentType = "text/html";
    // The answer has to be in place before the word is typed, because the line break at the end of
    // the text sends the search at once.
    server.answer("/search", results);
    const auto field = content->browserTextField();
    touches().tap(*field);
    platform::ui::TouchInjector::type("tides\n");
    ASSERT_TRUE(waitFor([&] { return content->webView->title() == "Results"; }));
    EXPECT_GT(interstitialRequests(), attempts);
    // Going back must return to the first page, so its title is waited for again.
    touches().tap(*content->backButton.lock());
    ASSERT_TRUE(waitFor([&] { return content->webView->title() == "Harbour log"; }));
}

TEST_F(RecordingBrowserTest, AMovieThatIsMissingOrNoMovieIsNotOffered) {
    const auto screen =
        open<RecordingBrowserViewController>(R"({"itemId":"b","itemType":"Quor_teskWebViewRecorder"})");
    // The name promises a movie but the content is plain text, so this file passes a check for
    // existence and fails on what it holds.
    std::ofstream(home() / "notes.mp4") << "not a movie";
    const struct {
        std::optional<platform::Url> file;
        const char* message;
    } cases[] = {
        {std::nullopt, "File couldn't be saved"},
        {platform::Url::fileUrl(home() / "missing.mp4"), "File couldn't be saved"},
        {platform::Url::fileUrl(home() / "notes.mp4"), "Incompatible album"},
    };
    for (const auto& c : cases) {
        // Calls the delegate method directly, as a finished recording would, so that each file can
        // be tried without recording anything.
        screen->contentView()->recordingFinished(c.file);
        EXPECT_EQ(alertTitle(), "Error");
        EXPECT_EQ(alertMessage(), c.message);
        // Closes the alert so that the next case reads its own and not this one.
        answerAlert("OK");
    }
}

} // namespace
} // namespace harrowmere::fixtures
