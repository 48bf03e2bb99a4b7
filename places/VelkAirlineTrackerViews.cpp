/*
 * Builds two panels in code and runs a flight lookup between them. In the entry panel a day button
 * leads to dateTimeTapped, which checks the typed number, sends a request and passes an answer
 * that describes a flight to presentResultsView. That makes a results panel, hands it the JSON and
 * adds it to the container, at which moment the results panel fills its own labels. Other answers
 * end in an alert. Both layouts must be registered before they are asked for by name.
 */
#include "places/VelkAirlineTrackerViews.h"

#include "foundation/VelkAlertView.h"
#include "foundation/ViewExtensions.h"
#include "places/PlaceText.h"
#include "places/PlacesConsole.h"
#include "places/VelkAirlineTracker.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/SharedFromThis.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/events/Animation.h"
#include "platform/ui/views/LayoutConstraint.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace harrowmere {

namespace ui = platform::ui;
using platform::Json;
using platform::graphics::Font;

namespace {

// Both limits are inclusive and apply to the typed text alone, before the airline prefix is added.
constexpr int shortestFlightNumber = 2;
constexpr int longestFlightNumber = 35;
// The number becomes the button's tag and later the day offset of the request; the text is its
// title.
constexpr std::array<std::pair<int, const char*>, 3> days{{{-1, "Yesterday"}, {0, "Today"}, {1, "Tomorrow"}}};

// The local calendar day so many days from now as "yyyy-MM-dd", Gregorian, ASCII digits.
std::string dayText(int daysFromToday) {
    const auto now = std::chrono::system_clock::now() + std::chrono::days(daysFromToday);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // localtime_r writes into this local struct, so no static buffer is shared with other callers.
    // Its years count from 1900 and its months from 0, hence the additions below: tm_mon 2 and
    // tm_mday 5 give "-03-05".
    std::tm local{};
    localtime_r(&seconds, &local);
    // Room for the worst case: three ints of 11 characters, two hyphens and the end mark take 36.
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

// An empty object name reads the key from the top level, otherwise from the named inner object. A
// missing object or key gives "", so its label goes blank instead of keeping old text.
std::string answerText(const Json& answer, std::string_view object, std::string_view key) {
    const Json* inner = object.empty() ? &answer : platform::jsonObject(answer, object);
    return inner ? platform::jsonText(*inner, key).value_or("") : "";
}

// An object that names a flight: without any of the panel's fields it is no flight at all.
bool describesFlight(const Json& answer) {
    // One of these keys is enough. An answer with just "airlineName" passes, and the labels it has
    // nothing for are left blank by answerText.
    for (const char* key : {"printableStatus", "destinationAirport", "originAirport", "departureDates",
                            "arrivalDates", "airlineName"}) {
        if (platform::jsonMember(answer, key) != nullptr) {
            return true;
        }
    }
    return false;
}

enum class Axis { across, down };

// The panels are designed at a phone's size; this keeps a subview's distances to the panel's
// two edges along the axis at whatever size the screen gives the panel.
void keepMargins(ui::View& panel, const std::shared_ptr<ui::View>& subview, Axis axis) {
    // The distances are read from the present frames, so both must be set before this call. A
    // field at x 16 and 343 wide in a panel of 375 gets 16 on the left and 359 - 375 = -16 on the
    // right; in a panel of 414 it then ends at 398 and is 382 wide.
    const auto frame = subview->frame();
    const auto box = panel.bounds();
    const bool across = axis == Axis::across;
    const auto self = platform::sharedFrom(panel);
    const auto nearEdge = across ? ui::LayoutAttribute::Left : ui::LayoutAttribute::Top;
    const auto farEdge = across ? ui::LayoutAttribute::Right : ui::LayoutAttribute::Bottom;
    panel.addConstraint(ui::LayoutConstraint::relating(subview, nearEdge, self, nearEdge, 1,
                                                       across ? frame.minX() : frame.minY()));
    panel.addConstraint(ui::LayoutConstraint::relating(
        subview, farEdge, self, farEdge, 1, across ? frame.maxX() - box.maxX() : frame.maxY() - box.maxY()));
}

std::shared_ptr<ui::Label> captionedLabel(ui::View& parent, const std::string& caption, double top) {
    auto title = std::make_shared<ui::Label>(platform::graphics::Rect{16, top, 130, 22});
    title->setText(caption);
    title->setFont(Font::systemFont(13));
    title->setTextColor(platform::graphics::colors::darkGray);
    parent.addSubview(title);
    auto value = std::make_shared<ui::Label>(platform::graphics::Rect{150, top, 200, 22});
    value->setFont(Font::boldSystemFont(15));
    // A long airport or airline name shrinks to fit, down to half of 15 points, before it is cut.
    value->setAdjustsFontSizeToFitWidth(true);
    value->setMinimumScaleFactor(0.5);
    parent.addSubview(value);
    // The value stretches with the panel, while the caption keeps its fixed 130 at the left.
    keepMargins(parent, value, Axis::across);
    return value;
}

std::vector<std::shared_ptr<platform::Object>> buildResultsView() {
    auto panel = std::make_shared<VelkAirlineTrackerResultsView>(platform::graphics::Rect{0, 0, 375, 400});
    panel->setBackgroundColor(platform::graphics::colors::white);
    double top = 16;
    // Makes one row and moves top down by 28, which leaves 6 between rows 22 high. Nine rows take
    // top from 16 to 268, so the button below starts at 276.
    const auto next = [&](const char* caption) {
        auto label = captionedLabel(*panel, caption, top);
        top += 28;
        return label;
    };
    panel->flightStatus = next("Status");
    panel->airlineName = next("Airline");
    panel->originAirport = next("From");
    panel->terminal = next("Terminal");
    panel->gateNumberDeparture = next("Departure gate");
    panel->departureTime = next("Departs");
    panel->destinationAirport = next("To");
    panel->gateNumberArrival = next("Arrival gate");
    panel->estimatedArrivalTime = next("Arrives");
    panel->exitButton = std::make_shared<ui::Button>(ui::ButtonType::System);
    panel->exitButton->setFrame({16, top + 8, 120, 36});
    panel->exitButton->setTitle("Close", ui::controlState::Normal);
    panel->exitButton->addAction(ui::controlEvent::TouchUpInside,
                                 [weak = std::weak_ptr(panel)](ui::Control&) {
                                     if (const auto shown = weak.lock()) {
                                         shown->exitTapped();
                                     }
                                 });
    panel->addSubview(panel->exitButton);
    return {panel};
}

std::vector<std::shared_ptr<platform::Object>> buildContentView() {
    auto panel = std::make_shared<VelkAirlineTrackerContentView>(platform::graphics::Rect{0, 0, 375, 600});
    panel->setBackgroundColor(platform::graphics::Color{0.95, 0.96, 0.98, 1});
    auto caption = std::make_shared<ui::Label>(platform::graphics::Rect{16, 12, 343, 24});
    caption->setText("Flight number");
    caption->setFont(Font::boldSystemFont(16));
    panel->addSubview(caption);
    keepMargins(*panel, caption, Axis::across);
    panel->textField = std::make_shared<ui::TextField>(platform::graphics::Rect{16, 40, 343, 36});
    panel->textField->setPlaceholder("e.g. BA117");
    panel->textField->setBackgroundColor(platform::graphics::colors::white);
    panel->addSubview(panel->textField);
    keepMargins(*panel, panel->textField, Axis::across);
    for (std::size_t index = 0; index < days.size(); ++index) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::System);
        button->setFrame({16 + 117.0 * static_cast<double>(index), 88, 109, 36});
        button->setTitle(days[index].second, ui::controlState::Normal);
        // dateTimeTapped reads the day offset back from this tag.
        button->setTag(days[index].first);
        button->setBackgroundColor(platform::graphics::colors::white);
        button->addAction(ui::controlEvent::TouchUpInside,
                          [weak = std::weak_ptr(panel)](ui::Control& sender) {
                              if (const auto shown = weak.lock()) {
                                  shown->dateTimeTapped(static_cast<const ui::Button&>(sender));
                              }
                          });
        panel->addSubview(button);
        // Three equal buttons 8 apart across the width within its margins of 16.
        const double third = static_cast<double>(index) / 3;
        // Left is a share of the panel's width plus a constant that shrinks by 8 per button. At
        // 375 the middle button starts at 125 + 8 = 133 and is 125 - 16 = 109 wide, matching the
        // frame above; at 414 the three start at 16, 146 and 276, each 122 wide.
        panel->addConstraint(ui::LayoutConstraint::relating(button, ui::LayoutAttribute::Left, panel,
                                                            ui::LayoutAttribute::Width, third,
                                                            16 - 8 * static_cast<double>(index)));
        panel->addConstraint(ui::LayoutConstraint::relating(button, ui::LayoutAttribute::Width, panel,
                                                            ui::LayoutAttribute::Width, 1.0 / 3, -16));
        panel->dayButtons[index] = std::move(button);
    }
    // Reaches the panel's sides and bottom, so its margins there are 0 and it takes up the extra
    // size on larger screens.
    panel->containerSubview = std::make_shared<ui::View>(platform::graphics::Rect{0, 136, 375, 464});
    panel->addSubview(panel->containerSubview);
    keepMargins(*panel, panel->containerSubview, Axis::across);
    keepMargins(*panel, panel->containerSubview, Axis::down);
    panel->activityIndicator =
        std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
    panel->activityIndicator->setFrame({167, 150, 40, 40});
    // Added after the container, so the spinner stays visible above a results panel already shown.
    panel->addSubview(panel->activityIndicator);
    panel->addConstraint(ui::LayoutConstraint::relating(
        panel->activityIndicator, ui::LayoutAttribute::CenterX, panel, ui::LayoutAttribute::CenterX));
    return {panel};
}

} // namespace

void VelkAirlineTrackerResultsView::exitTapped() {
    // The animation's blocks hold the panel strongly, so it lives until the fade has ended and it
    // has been removed.
    const auto self = platform::sharedFrom(*this);
    ui::animate(
        fadeDuration, [self] { self->setAlpha(0); }, [self](bool) { self->removeFromSuperview(); });
}

// Fills the labels from jsonVars, which must therefore be set before the panel is added to a
// parent. Setting jsonVars later does not by itself change the text.
void VelkAirlineTrackerResultsView::didMoveToSuperview() {
    View::didMoveToSuperview();
    flightStatus->setText(answerText(jsonVars, "", "printableStatus"));
    destinationAirport->setText(answerText(jsonVars, "destinationAirport", "name"));
    gateNumberArrival->setText(answerText(jsonVars, "destinationAirport", "gate"));
    originAirport->setText(answerText(jsonVars, "originAirport", "name"));
    gateNumberDeparture->setText(answerText(jsonVars, "originAirport", "gate"));
    terminal->setText(answerText(jsonVars, "originAirport", "terminal"));
    departureTime->setText(answerText(jsonVars, "departureDates", "estimatedGateTime"));
    // The arrival's own time, not the departure's again.
    estimatedArrivalTime->setText(answerText(jsonVars, "arrivalDates", "estimatedGateTime"));
    airlineName->setText(answerText(jsonVars, "", "airlineName"));
}

// Sends the lookup for the day of the pressed button. A number of the wrong length ends in an
// alert before the spinner starts or a request is made.
void VelkAirlineTrackerContentView::dateTimeTapped(const ui::Button& sender) {
    const std::string typed = textField->text();
    const int length = visibleCharacterCount(typed);
    if (length < shortestFlightNumber || length > longestFlightNumber) {
        VelkAlertView::make("Invalid Flight Number.", std::nullopt)->show();
        return;
    }
    activityIndicator->startAnimating();
    const int tag = sender.tag();
    // A tag outside -1 to 1 counts as today, so 5 becomes 0.
    const int daysFromToday = tag >= -1 && tag <= 1 ? tag : 0;
    const std::string address =
        platform::Settings::shared().value(flightsServiceSetting) + "/flightstatus/1.0/rest/flight";
    auto request = platform::net::HttpRequest::get(address);
    request.query = {{"platform", "ios"},
                     {"flightNumber", airlinePrefix + typed},
                     {"departureDate", dayText(daysFromToday)}};
    // Logged before the request is moved into the client below, after which its query can't be
    // relied on.
    platform::consoleLine("GET " + address + "?" + platform::net::formEncode(request.query));
    // The pending answer keeps the panel alive, as the platform's completion would.
    platform::net::HttpClient::shared().requestJson(
        std::move(request), [panel = platform::sharedFrom(*this)](platform::net::HttpResult<Json> answer) {
            // A failed request becomes null here, so it ends in the same alert as an answer that
            // isn't an object or names no flight. The object check comes first because
            // describesFlight looks up members.
            const Json* root = answer ? &answer.value() : nullptr;
            if (root != nullptr && root->is_object() && describesFlight(*root)) {
                panel->presentResultsView(*root);
            } else {
                VelkAlertView::make("Flight not found!", std::nullopt)->show();
            }
            // Reached on both branches, so the spinner stops after an alert too.
            panel->activityIndicator->stopAnimating();
        });
}

void VelkAirlineTrackerContentView::presentResultsView(const Json& answer) {
    auto results = std::dynamic_pointer_cast<VelkAirlineTrackerResultsView>(
        getViewWithAClass(VelkAirlineTrackerResultsView::nibName));
    if (results == nullptr) {
        platform::consoleLine(description() + " Error Function: 'presentResultsView' Line " +
                              std::to_string(__LINE__) + ".  Nib wasn't found!");
        return;
    }
    // A new answer takes the place of the one shown, rather than piling up behind it.
    const auto shown = containerSubview->subviews();
    for (const auto& view : shown) {
        if (std::dynamic_pointer_cast<VelkAirlineTrackerResultsView>(view)) {
            view->removeFromSuperview();
        }
    }
    results->setFrame(containerSubview->bounds());
    results->setAlpha(0);
    // Has to come before addSubview, which triggers didMoveToSuperview and with it the reading of
    // these values. The panel keeps its own copy because the answer lasts no longer than the
    // request's callback.
    results->jsonVars = answer;
    containerSubview->addSubview(results);
    ui::animate(VelkAirlineTrackerResultsView::fadeDuration, [results] { results->setAlpha(1); });
}

// Ties each name to a builder that makes a new panel per call. Without the entry layout
// VelkAirlineTracker stops with a fatal error, whereas a results layout that yields no panel is
// logged and nothing is shown.
void registerAirlineTrackerLayouts(ui::LayoutRegistry& registry) {
    registry.registerNib(VelkAirlineTrackerContentView::nibName,
                         [](const std::shared_ptr<platform::Object>&) { return buildContentView(); });
    registry.registerNib(VelkAirlineTrackerResultsView::nibName,
                         [](const std::shared_ptr<platform::Object>&) { return buildResultsView(); });
}

} // namespace harrowmere
