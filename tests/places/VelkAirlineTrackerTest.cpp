/*
 * Tests the flight lookup screen from typed number to shown result, with the local server in place
 * of the flight service. A lookup sets the number and taps a day button, which sends one request
 * or raises an alert at once; the answer then becomes a results panel or another alert. The
 * fixture opens the screen during set-up and keeps its content view in panel, through which the
 * tests act and read. Answers carry no-store, so that asking for the same flight again reaches the
 * server and the request counts hold.
 */
#include "places/VelkAirlineTracker.h"

#include "platform/core/Settings.h"
#include "tests/places/PlacesFixture.h"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace ui = platform::ui;

constexpr const char* flightPath = "/flightstatus/1.0/rest/flight";

// The departure gate is text and the arrival gate a number, so one answer covers both kinds.
constexpr const char* flightAnswer = R"({"printableStatus":"Landed","airlineName":"Harrow Air",
    "originAirport":{"name":"Heathrow","gate":"B32","terminal":"5"},
    "destinationAirport":{"name":"JFK","gate":7},
    "departureDates":{"estimatedGateTime":"2026-12-26T09:05"},
    "arrivalDates":{"estimatedGateTime":"2026-12-26T12:10"}})";

class FlightStatusTest : public PlacesFixture {
protected:
    void SetUp() override {
        PlacesFixture::SetUp();
        // Must come before the screen is opened a few lines down, so that no lookup can use
        // another address.
        platform::Settings::shared().override(flightsServiceSetting, server.baseUrl());
        setScreens(R"([{"itemId":"flight","itemType":"Quor_teskairlineViewer","itemNickname":"Flights",
                        "airlinePrefix":"AF"}])");
        screen = show<VelkAirlineTracker>("flight");
        panel = screen->contentView();
    }
    // Types the number and taps the day button with that tag.
    void lookUp(const std::string& number, int tag = 0) {
        panel->textField->setText(number);
        // Found by tag and not by position, since the tag is what selects the day.
        const auto button =
            std::ranges::find_if(panel->dayButtons, [tag](const auto& day) { return day->tag() == tag; });
        if (button != panel->dayButtons.end()) {
            touches().tap(**button);
        } else {
            // A button of another tag, as a layout of another design might have.
            ui::Button other;
            // A bare button with the tag set is enough to reach the handler for tags that the
            // layout does not offer.
            other.setTag(tag);
            panel->dateTimeTapped(other);
        }
        settle(0.1);
    }
    // The last subview is the newest, so while one panel replaces another the incoming one is
    // returned. Null means that the container is empty or that its last view is of another type.
    std::shared_ptr<VelkAirlineTrackerResultsView> results() const {
        const auto& shown = panel->containerSubview->subviews();
        return shown.empty() ? nullptr
                             : std::dynamic_pointer_cast<VelkAirlineTrackerResultsView>(shown.back());
    }
    // Takes an offset in days, -1 being yesterday, and gives the local date in the form
    // 2026-12-26: ten characters, which with the terminator fill the array of 11.
    static std::string today(int days) {
        const std::time_t seconds =
            std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() + std::chrono::days(days));
        char text[11];
        std::strftime(text, sizeof text, "%F", std::localtime(&seconds));
        return text;
    }

    std::shared_ptr<VelkAirlineTracker> screen;
    std::shared_ptr<VelkAirlineTrackerContentView> panel;
};

TEST_F(FlightStatusTest, TheRequestCarriesThePrefixedNumberAndTheDaySorted) {
    server.answer(
        flightPath,
        {.headers = {{"Cache-Control", "no-store"}}, .body = flightAnswer, .contentType = "text/html"});
    struct Case {
        int tag;
        int days;
    };
    // Tags -1, 0 and 1 stand for yesterday, today and tomorrow; any other tag, such as 7, falls
    // back to today.
    for (const auto& [tag, days] : {Case{-1, -1}, Case{0, 0}, Case{1, 1}, Case{7, 0}}) {
        // Counted before the lookup, as the request may already arrive during its short wait.
        const auto before = server.requestCount();
        lookUp("1234", tag);
        ASSERT_TRUE(waitFor([&] { return server.requestCount() > before; })) << tag;
        EXPECT_EQ(server.requests().back().path, flightPath);
        EXPECT_EQ(server.requests().back().query,
                  "departureDate=" + today(days) + "&flightNumber=AF1234&platform=ios");
    }
}

TEST_F(FlightStatusTest, FlightNumbersOfTwoToThirtyFiveCharactersAreLookedUp) {
    server.answer(flightPath, {.headers = {{"Cache-Control", "no-store"}}, .body = flightAnswer});
    struct Case {
        std::string number;
        bool sent;
    };
    // Neither bytes nor UTF-16 units are counted: the escaped bytes form one four-byte UTF-8
    // character and are turned away, and one digit more makes two characters and passes. The
    // airline prefix does not count either, as "1" is refused. The literal is split because a hex
    // escape swallows every hex digit that follows it, the 1 included.
    for (const auto& [number, sent] :
         {Case{"1", false}, Case{"", false}, Case{"12", true}, Case{std::string(35, '9'), true},
          Case{std::string(36, '9'), false}, Case{"\xF0\x9F\x9B\xAB", false},
          Case{"\xF0\x9F\x9B\xAB"
               "1",
               true}}) {
        const auto before = server.requestCount();
        lookUp(number);
        if (sent) {
            // Also waits for the indicator to stop, so no lookup is still open when the next round
            // takes its count.
            EXPECT_TRUE(waitFor([&] {
                return server.requestCount() > before && !panel->activityIndicator->isAnimating();
            })) << number;
            EXPECT_EQ(alertTitle(), "");
        } else {
            EXPECT_EQ(alertTitle(), "Invalid Flight Number.") << number;
            EXPECT_FALSE(panel->activityIndicator->isAnimating());
            answerAlert("OK");
        }
    }
}

TEST_F(FlightStatusTest, AFlightFillsTheResultsPanelAndAnotherAnswerReplacesIt) {
    server.answer(flightPath, {.headers = {{"Cache-Control", "no-store"}}, .body = flightAnswer});
    lookUp("1234");
    ASSERT_TRUE(waitFor([&] { return results() != nullptr; }));
    settle();
    const auto shown = results();
    EXPECT_EQ(shown->flightStatus->text(), "Landed");
    EXPECT_EQ(shown->terminal->text(), "5");
    EXPECT_EQ(shown->gateNumberDeparture->text(), "B32");
    EXPECT_EQ(shown->gateNumberArrival->text(), "") << "a gate given as a number is not shown";
    EXPECT_EQ(shown->departureTime->text(), "2026-12-26T09:05");
    EXPECT_EQ(shown->estimatedArrivalTime->text(), "2026-12-26T12:10");
    EXPECT_FALSE(panel->activityIndicator->isAnimating());
    render("flight-results.png");

    // The same flight again must build a new panel. Holding the first one in shown keeps its
    // address from being reused, so comparing the pointers is reliable.
    lookUp("1234");
    ASSERT_TRUE(waitFor([&] { return results() != shown; }));
    settle();
    EXPECT_EQ(panel->containerSubview->subviews().size(), 1U);
    touches().tap(*results()->exitButton);
    settle();
    EXPECT_TRUE(panel->containerSubview->subviews().empty());
    // Closing the results leaves the typed number in place for another lookup.
    EXPECT_EQ(panel->textField->text(), "1234");
}

TEST_F(FlightStatusTest, AnswersThatNameNoFlightAreNotFound) {
    // The four bodies are an object without fields, a list, text that is no JSON and an object
    // with only an error. All end in the same alert.
    for (const std::string body : {"{}", "[]", "not json", R"({"error":"unknown flight"})"}) {
        server.answer(flightPath, {.status = 404, .headers = {{"Cache-Control", "no-store"}}, .body = body});
        lookUp("1234");
        ASSERT_TRUE(waitFor([&] { return alertTitle() == "Flight not found!"; })) << body;
        EXPECT_EQ(results(), nullptr);
        EXPECT_FALSE(panel->activityIndicator->isAnimating());
        // Closed before the next round, whose wait would otherwise be met by this alert's title.
        answerAlert("OK");
    }
}

} // namespace
} // namespace harrowmere::fixtures
