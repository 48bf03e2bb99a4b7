#include "platform/kits/GeocodingAnswerStore.h"

#include "platform/core/AppHome.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/FileContents.h"
#include "platform/core/JsonParser.h"

namespace platform::kits {

std::filesystem::path GeocodingAnswerStore::defaultFile() {
    return AppHome::shared().caches() / "geocoding-answers.json";
}

void GeocodingAnswerStore::load() {
    loaded_ = true;
    const auto text = readFileContents(file_);
    if (!text) {
        return;
    }
    const auto parsed = parseJson(*text);
    if (!parsed || !parsed->is_array()) {
        return;
    }
    // Oldest first, as written.
    for (const auto& entry : *parsed) {
        const auto request =
            entry.is_array() && entry.size() == 2 && entry[0].is_string() && entry[1].is_string()
                ? std::optional(entry[0].get<std::string>())
                : std::nullopt;
        if (request && answers_.emplace(*request, entry[1].get<std::string>()).second) {
            order_.push_back(*request);
        }
    }
}

std::optional<std::string> GeocodingAnswerStore::answer(const std::string& request) {
    if (!loaded_) {
        load();
    }
    const auto found = answers_.find(request);
    return found != answers_.end() ? std::optional(found->second) : std::nullopt;
}

void GeocodingAnswerStore::store(const std::string& request, std::string answer) {
    if (!loaded_) {
        load();
    }
    if (answers_.insert_or_assign(request, std::move(answer)).second) {
        order_.push_back(request);
    }
    while (order_.size() > capacity) {
        answers_.erase(order_.front());
        order_.pop_front();
    }
    Json entries = Json::array();
    for (const auto& kept : order_) {
        entries.push_back(Json::array({kept, answers_.at(kept)}));
    }
    if (const auto written = writeFileAtomicallyUnflushed(file_, entries.dump()); !written) {
        consoleLine("Geocoder: the answers could not be kept: " + written.error().message());
    }
}

} // namespace platform::kits
