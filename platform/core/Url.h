#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One name/value pair of a URL's query, percent-decoded. "a" has no value, "a=" has the
// empty value.
struct QueryItem {
    std::string name;
    std::optional<std::string> value;

    bool operator==(const QueryItem&) const = default;
};

// A URL or relative reference, made only from text that is valid by RFC 3986, as the
// platform's URL(string:) makes it: no blanks, line breaks, quotes, angle or curly brackets,
// backslashes or other characters outside the URL character set, every "%" followed by two
// hex digits, and a port of 0 to 65535. The text is kept as given; two URLs are equal when
// their texts are.
class Url {
public:
    static std::optional<Url> fromString(std::string_view text);
    // "file://" and the absolute form of `path`, percent-encoded.
    static Url fileUrl(const std::filesystem::path& path);

    const std::string& absoluteString() const { return text_; }
    std::optional<std::string> scheme() const;
    bool isFileUrl() const;
    // Percent-decoded; nothing when there is no authority or its host is empty.
    std::optional<std::string> host() const;
    std::optional<int> port() const;
    // Percent-decoded, without a trailing "/" (the root stays "/"); "" when the path is empty
    // or does not decode.
    std::string path() const;
    // The path of a file URL, with its bytes as they are on disk.
    std::optional<std::filesystem::path> filePath() const;
    // The last segment, percent-decoded; "/" for the root path, "" for an empty path.
    std::string lastPathComponent() const;
    // What follows the last "." of the last component; "" when there is none, or when the only
    // "." begins the component.
    std::string pathExtension() const;
    // The query as written (still percent-encoded); nothing without "?".
    std::optional<std::string> query() const;
    // The items of the query in order; a name or value that does not decode stays as written.
    std::vector<QueryItem> queryItems() const;
    // The value of the first item named exactly `name`; nothing when there is no such item or
    // it has no value.
    std::optional<std::string> queryItemValue(std::string_view name) const;

    // The component percent-encoded with the path set and joined with one "/"; query and
    // fragment stay where they are.
    Url appendingPathComponent(std::string_view component) const;

    bool operator==(const Url& other) const { return text_ == other.text_; }

private:
    struct Range {
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    Url() = default;
    std::string_view slice(Range range) const;

    std::string text_;
    std::optional<Range> scheme_;
    std::optional<Range> host_;
    std::optional<int> port_;
    Range path_;
    std::optional<Range> query_;
};

} // namespace platform
