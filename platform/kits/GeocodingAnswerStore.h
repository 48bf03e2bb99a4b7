#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace platform::kits {

// The geocoding service's answers kept in the home's caches, by the request's address: a
// city's position does not change, so an answer once had is never asked for again. The file
// is read on first use and written whole after each new answer; the oldest answers go beyond
// `capacity`. A file that does not read as such a store counts as empty. Main thread only.
class GeocodingAnswerStore {
public:
    static constexpr std::size_t capacity = 2000;

    explicit GeocodingAnswerStore(std::filesystem::path file) : file_(std::move(file)) {}
    static std::filesystem::path defaultFile();

    std::optional<std::string> answer(const std::string& request);
    void store(const std::string& request, std::string answer);

private:
    void load();

    std::filesystem::path file_;
    bool loaded_ = false;
    std::map<std::string, std::string> answers_;
    std::deque<std::string> order_;
};

} // namespace platform::kits
