#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The ASCII characters that percent-encoding leaves as they are. Every other byte, each
// byte of a multi-byte UTF-8 sequence included, becomes "%" and two upper-case hex digits.
class AllowedCharacters {
public:
    // ASCII letters and digits plus `others`.
    static AllowedCharacters alphanumericsAnd(std::string_view others);

    // The platform's URL-query-allowed set: letters, digits and !$&'()*+,-./:;=?@_~.
    // "%" is not in it, so text that already holds escapes is escaped again.
    static const AllowedCharacters& urlQueryAllowed();
    // The platform's URL-path-allowed set: letters, digits and !$&'()*+,-./:=@_~.
    static const AllowedCharacters& urlPathAllowed();

    AllowedCharacters removing(std::string_view characters) const;
    bool contains(char c) const;

private:
    std::bitset<128> allowed_;
};

// Nothing when `text` is not valid UTF-8, as the platform cannot encode such text.
std::optional<std::string> addingPercentEncoding(std::string_view text, const AllowedCharacters& allowed);

// As addingPercentEncoding, except that a "%" followed by two hex digits stays the escape it is:
// an address from a configuration that is already encoded stays the same address.
std::optional<std::string> addingPercentEncodingKeepingEscapes(std::string_view text,
                                                               const AllowedCharacters& allowed);

// Encodes any bytes (file names need not be UTF-8).
std::string percentEncodedBytes(std::string_view bytes, const AllowedCharacters& allowed);

// Nothing when a "%" is not followed by two hex digits, or when the decoded bytes are not
// valid UTF-8.
std::optional<std::string> removingPercentEncoding(std::string_view text);

// As removingPercentEncoding, without asking the result to be UTF-8 (file paths).
std::optional<std::string> percentDecodedBytes(std::string_view text);

} // namespace platform
