/*
 * Parses a URL in one pass into offset ranges over a private copy of its text, and the accessors
 * cut their answers from those ranges when asked. fromString checks each component against its own
 * character set and gives nothing at the first violation, so a Url that exists has valid ranges.
 * Splitting is done on the text as written and decoding comes afterwards, so an escaped delimiter
 * does not act as one. The two builders, fileUrl and appendingPathComponent, assemble text and
 * pass it through fromString again instead of setting ranges themselves.
 */
#include "platform/core/Url.h"

#include "platform/core/Ascii.h"
#include "platform/core/PercentEncoding.h"

#include <arpa/inet.h>
#include <charconv>

namespace platform {

namespace {

bool isUnreserved(char c) {
    return isAsciiAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelimiter(char c) {
    // The view excludes the literal's terminator, so a NUL character is not found here and is
    // refused.
    return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
}
bool isSchemeCharacter(char c) {
    return isAsciiAlphanumeric(c) || c == '+' || c == '-' || c == '.';
}

// Characters that each component allows besides unreserved characters, sub-delimiters and
// escapes (RFC 3986, section 3).
constexpr std::string_view userInfoExtras = ":";
constexpr std::string_view hostExtras = "";
// "?" and "#" are missing because fromString has cut the path off before them.
constexpr std::string_view pathExtras = ":@/";
// Also used for the fragment, which allows the same characters.
constexpr std::string_view queryExtras = ":@/?";

// A TCP port is 16 bits.
constexpr int largestPort = 65535;

// True for an empty part. A character in none of the sets, such as a blank or a byte above 0x7F,
// makes the whole part invalid.
bool isValidComponent(std::string_view part, std::string_view extras) {
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '%') {
            // The length test comes first so that both digits can be read: in "a%4" the "%" is at
            // 1 of 3, which leaves 2 characters, and the part is refused.
            if (part.size() - i < 3 || !isAsciiHexDigit(part[i + 1]) || !isAsciiHexDigit(part[i + 2])) {
                return false;
            }
            i += 2;
        } else if (!isUnreserved(c) && !isSubDelimiter(c) && extras.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool isIpv6Address(std::string_view literal) {
    // inet_pton reads up to a NUL, which a view into the middle of a URL does not have, so the
    // literal is copied.
    const std::string terminated(literal);
    in6_addr address{};
    return ::inet_pton(AF_INET6, terminated.c_str(), &address) == 1;
}

// Lets the caller show something for text that does not decode. path() does not use it and answers
// "" in that case.
std::string decodedOrAsWritten(std::string_view text) {
    return removingPercentEncoding(text).value_or(std::string(text));
}

} // namespace

std::optional<Url> Url::fromString(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    Url url;
    // Stored before the first slice() call, which reads text_. The offsets found in `text` hold
    // for this copy too.
    url.text_ = std::string(text);
    const std::size_t size = text.size();

    std::size_t position = 0;
    // A scheme begins with a letter and counts only when the run of scheme characters ends at a
    // colon. "a/b:c" stops at the "/" and stays a relative reference, with position still 0.
    if (isAsciiAlpha(text[0])) {
        std::size_t i = 1;
        while (i < size && isSchemeCharacter(text[i])) {
            ++i;
        }
        if (i < size && text[i] == ':') {
            url.scheme_ = Range{0, i};
            position = i + 1;
        }
    }

    // The first "#" ends everything else, so it is looked for before the "?". The fragment is
    // checked but gets no range, since no accessor returns it.
    const std::size_t hash = text.find('#', position);
    const std::size_t hierarchyAndQueryEnd = hash == std::string_view::npos ? size : hash;
    if (hash != std::string_view::npos && !isValidComponent(text.substr(hash + 1), queryExtras)) {
        return std::nullopt;
    }
    std::size_t hierarchyEnd = text.find('?', position);
    // A "?" behind the "#" belongs to the fragment and starts no query.
    if (hierarchyEnd == std::string_view::npos || hierarchyEnd > hierarchyAndQueryEnd) {
        hierarchyEnd = hierarchyAndQueryEnd;
    } else {
        // The range is set even when it is empty, which is how query() tells "a?" (empty query)
        // from "a" (no query).
        url.query_ = Range{hierarchyEnd + 1, hierarchyAndQueryEnd};
        if (!isValidComponent(url.slice(*url.query_), queryExtras)) {
            return std::nullopt;
        }
    }

    // Provisional: covers everything between scheme and query, and is narrowed below when an
    // authority takes the front of it.
    url.path_ = Range{position, hierarchyEnd};
    if (text.substr(position, hierarchyEnd - position).starts_with("//")) {
        const std::size_t authorityBegin = position + 2;
        std::size_t authorityEnd = text.find('/', authorityBegin);
        if (authorityEnd == std::string_view::npos || authorityEnd > hierarchyEnd) {
            authorityEnd = hierarchyEnd;
        }
        url.path_ = Range{authorityEnd, hierarchyEnd};

        std::size_t hostBegin = authorityBegin;
        const std::string_view authority = text.substr(authorityBegin, authorityEnd - authorityBegin);
        // The last "@" ends the user information. An earlier one is then part of it and is
        // refused, because userInfoExtras does not hold "@".
        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
            if (!isValidComponent(authority.substr(0, at), userInfoExtras)) {
                return std::nullopt;
            }
            hostBegin += at + 1;
        }
        std::size_t portBegin = authorityEnd;
        // A bracketed literal contains colons itself, so its end is found by the "]" and not by
        // the first colon.
        if (hostBegin < authorityEnd && text[hostBegin] == '[') {
            const std::size_t close = text.find(']', hostBegin);
            if (close == std::string_view::npos || close > authorityEnd ||
                !isIpv6Address(text.substr(hostBegin + 1, close - hostBegin - 1))) {
                return std::nullopt;
            }
            // The brackets stay outside the range, so host() gives "::1" for "[::1]".
            url.host_ = Range{hostBegin + 1, close};
            if (close + 1 < authorityEnd) {
                if (text[close + 1] != ':') {
                    return std::nullopt;
                }
                portBegin = close + 2;
            }
        } else {
            std::size_t hostEnd = text.find(':', hostBegin);
            if (hostEnd == std::string_view::npos || hostEnd > authorityEnd) {
                hostEnd = authorityEnd;
            } else {
                portBegin = hostEnd + 1;
            }
            url.host_ = Range{hostBegin, hostEnd};
            if (!isValidComponent(url.slice(*url.host_), hostExtras)) {
                return std::nullopt;
            }
        }
        if (portBegin < authorityEnd) {
            const char* first = text.data() + portBegin;
            const char* last = text.data() + authorityEnd;
            int port = 0;
            const auto [end, error] = std::from_chars(first, last, port);
            // from_chars stops at the first character that is no digit, so "80a" ends early and is
            // refused. It reads a minus sign, and "-0" would pass the range test, hence the check
            // of the first character. A number too large for int comes back as an error.
            if (error != std::errc() || end != last || *first == '-' || port > largestPort) {
                return std::nullopt;
            }
            url.port_ = port;
        }
    } else if (!url.scheme_) {
        // Without a scheme a colon in the first segment would make that segment a scheme.
        const std::string_view path = url.slice(url.path_);
        // Only the first segment matters: "1a:b" is refused, "./1a:b" is accepted.
        if (path.substr(0, path.find('/')).find(':') != std::string_view::npos) {
            return std::nullopt;
        }
    }
    if (!isValidComponent(url.slice(url.path_), pathExtras)) {
        return std::nullopt;
    }
    return url;
}

Url Url::fileUrl(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) {
        absolute = path;
    }
    const std::string text =
        "file://" + percentEncodedBytes(absolute.string(), AllowedCharacters::urlPathAllowed());
    // The path set holds only characters that a path may contain, so the text always parses.
    return *fromString(text);
}

// The view points into text_ and must not outlive this object. Wrapping text_ in a view first
// avoids the copy that std::string::substr makes.
std::string_view Url::slice(Range range) const {
    return std::string_view(text_).substr(range.begin, range.end - range.begin);
}

std::optional<std::string> Url::scheme() const {
    if (!scheme_) {
        return std::nullopt;
    }
    return std::string(slice(*scheme_));
}

bool Url::isFileUrl() const {
    if (!scheme_) {
        return false;
    }
    const std::string_view scheme = slice(*scheme_);
    return equalsIgnoringAsciiCase(scheme, "file");
}

std::optional<std::string> Url::host() const {
    if (!host_ || host_->begin == host_->end) {
        return std::nullopt;
    }
    return decodedOrAsWritten(slice(*host_));
}

std::optional<int> Url::port() const {
    return port_;
}

std::string Url::path() const {
    std::string decoded = removingPercentEncoding(slice(path_)).value_or("");
    // Drops one slash at most: "/a//" gives "/a/".
    if (decoded.size() > 1 && decoded.back() == '/') {
        decoded.pop_back();
    }
    return decoded;
}

// Unlike path(), keeps a trailing "/" and answers nothing, not "", when the path is empty or does
// not decode.
std::optional<std::filesystem::path> Url::filePath() const {
    if (!isFileUrl()) {
        return std::nullopt;
    }
    std::optional<std::string> bytes = percentDecodedBytes(slice(path_));
    if (!bytes || bytes->empty()) {
        return std::nullopt;
    }
    return std::filesystem::path(*bytes);
}

std::string Url::lastPathComponent() const {
    std::string_view path = slice(path_);
    // Drops every trailing slash but keeps a lone one, so "/a/b//" gives "b" and "//" counts as
    // the root.
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    if (path == "/") {
        return "/";
    }
    // Cuts before decoding, so "b%2Fc" stays one segment and comes out as "b/c". Without a slash
    // rfind gives npos, and npos + 1 wraps to 0, which takes the whole path.
    return decodedOrAsWritten(path.substr(path.rfind('/') + 1));
}

std::string Url::pathExtension() const {
    const std::string component = lastPathComponent();
    const std::size_t dot = component.rfind('.');
    // A dot at the front marks a name such as ".profile", not an extension. "a.tar.gz" gives "gz".
    if (dot == std::string::npos || dot == 0) {
        return "";
    }
    return component.substr(dot + 1);
}

std::optional<std::string> Url::query() const {
    if (!query_) {
        return std::nullopt;
    }
    return std::string(slice(*query_));
}

// Empty pairs are kept: "a=1&&b" gives "a" with "1", then an empty name without a value, then "b"
// without a value.
std::vector<QueryItem> Url::queryItems() const {
    std::vector<QueryItem> items;
    if (!query_ || query_->begin == query_->end) {
        return items;
    }
    std::string_view rest = slice(*query_);
    while (true) {
        const std::size_t ampersand = rest.find('&');
        const std::string_view pair = rest.substr(0, ampersand);
        // Splits at the first "=", so the value of "a=b=c" is "b=c". When there is none, substr up
        // to npos takes the whole pair as the name.
        const std::size_t equals = pair.find('=');
        QueryItem item{decodedOrAsWritten(pair.substr(0, equals)), std::nullopt};
        if (equals != std::string_view::npos) {
            item.value = decodedOrAsWritten(pair.substr(equals + 1));
        }
        items.push_back(std::move(item));
        if (ampersand == std::string_view::npos) {
            return items;
        }
        rest.remove_prefix(ampersand + 1);
    }
}

std::optional<std::string> Url::queryItemValue(std::string_view name) const {
    // The loop keeps the returned vector alive, and since it is this call's own copy the value can
    // be moved out. The search ends at the first match: for "a&a=1" the answer for "a" is nothing.
    for (QueryItem& item : queryItems()) {
        if (item.name == name) {
            return std::move(item.value);
        }
    }
    return std::nullopt;
}

Url Url::appendingPathComponent(std::string_view component) const {
    std::string path(slice(path_));
    AllowedCharacters allowed = AllowedCharacters::urlPathAllowed();
    if (path.empty() && host_) {
        path = "/";
    } else if (path.empty() && !scheme_) {
        // This component becomes the first segment of a relative reference, where a colon
        // would read as the end of a scheme.
        allowed = allowed.removing(":");
    }
    // A path still empty here gets no slash, so that a relative reference stays relative: "?q"
    // with "a" becomes "a?q".
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += percentEncodedBytes(component, allowed);
    // Without an authority a path must not begin with "//", which would read as one; "/."
    // keeps every segment (RFC 3986, sections 3.3 and 5.2.4).
    if (!host_ && path.starts_with("//")) {
        path.insert(0, "/.");
    }
    const std::string text = text_.substr(0, path_.begin) + path + text_.substr(path_.end);
    // Every encoded byte is allowed in a path, so the text parses as this URL did.
    return *fromString(text);
}

} // namespace platform
