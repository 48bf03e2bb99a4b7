/*
 * Turns the text of a request head into an HttpRequest, or into the status to refuse it with.
 * parseRequestHead() takes lines off the front of its view one after another: the request line
 * goes to parseRequestLine(), the rest become header fields. Only when all fields are in the map
 * are the ones that decide about body and connection looked up, through header(). The first fault
 * ends the parsing, and nothing of the half-filled request is returned.
 */
#include "tools/serve/HttpRequest.h"

#include "platform/core/Ascii.h"
#include "platform/core/PercentEncoding.h"

#include <algorithm>
#include <charconv>

namespace harrowmere::serve {
namespace {

constexpr std::string_view optionalWhiteSpace = " \t";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(optionalWhiteSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(optionalWhiteSpace) - first + 1);
}

bool isToken(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) {
        return platform::isAsciiAlphanumeric(c) ||
               std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    });
}

// The next line without its end; lines end in CRLF or a bare LF.
std::string_view nextLine(std::string_view& text) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return line;
}

// "METHOD /target HTTP/1.x"
std::optional<BadRequest> parseRequestLine(std::string_view line, HttpRequest& request) {
    // The first and the last space bound the target, so a space within it stays part of it. In
    // "GET /a?b=1 HTTP/1.1" they are at 3 and 10, which gives the target the 6 characters from 4.
    const auto firstSpace = line.find(' ');
    const auto lastSpace = line.rfind(' ');
    if (firstSpace == std::string_view::npos || firstSpace == lastSpace) {
        return BadRequest{};
    }
    request.method = std::string(line.substr(0, firstSpace));
    const std::string_view target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    const std::string_view version = line.substr(lastSpace + 1);
    if (!isToken(request.method) || !target.starts_with('/')) {
        return BadRequest{};
    }
    if (!version.starts_with("HTTP/1.")) {
        return BadRequest{version.starts_with("HTTP/") ? 505 : 400};
    }
    request.keepAlive = version == "HTTP/1.1";
    // Split before decoding, so that a %3F in the path becomes a '?' of the path and does not
    // start the query, which is kept as it was sent.
    const auto question = target.find('?');
    const auto path = platform::percentDecodedBytes(target.substr(0, question));
    if (!path) {
        return BadRequest{};
    }
    request.path = *path;
    if (question != std::string_view::npos) {
        request.query = std::string(target.substr(question + 1));
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string_view> HttpRequest::header(std::string_view lowerCaseName) const {
    const auto found = headers.find(lowerCaseName);
    return found != headers.end() ? std::optional<std::string_view>(found->second) : std::nullopt;
}

std::variant<HttpRequest, BadRequest> parseRequestHead(std::string_view head) {
    HttpRequest request;
    // A client may send blank lines before a request.
    std::string_view line;
    do {
        line = nextLine(head);
    } while (line.empty() && !head.empty());
    if (const auto bad = parseRequestLine(line, request)) {
        return *bad;
    }
    while (!head.empty()) {
        line = nextLine(head);
        const auto colon = line.find(':');
        // Folded lines are obsolete, and a name never has white space.
        if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) {
            return BadRequest{};
        }
        const std::string name = platform::asciiLowercased(line.substr(0, colon));
        const std::string_view value = trimmed(line.substr(colon + 1));
        // emplace() leaves an existing field alone. A second content-length is accepted only if it
        // repeats the first, as two lengths would leave open where the body ends.
        const auto [field, added] = request.headers.emplace(name, value);
        if (!added && name == "content-length" && field->second != value) {
            return BadRequest{};
        }
    }
    if (request.header("transfer-encoding")) {
        return BadRequest{411};
    }
    if (const auto length = request.header("content-length")) {
        const auto [end, error] =
            std::from_chars(length->data(), length->data() + length->size(), request.contentLength);
        // The digits must fill the whole value: "12x" stops early and gives 400, as does "-1", for
        // the number is unsigned. One too large for 64 bits gives 413.
        if (length->empty() || error != std::errc() || end != length->data() + length->size()) {
            return BadRequest{error == std::errc::result_out_of_range ? 413 : 400};
        }
    }
    if (const auto connection = request.header("connection")) {
        const std::string value = platform::asciiLowercased(*connection);
        if (value == "close") {
            request.keepAlive = false;
        }
    }
    if (const auto expect = request.header("expect")) {
        request.expectsContinue = platform::asciiLowercased(*expect) == "100-continue";
    }
    return request;
}

} // namespace harrowmere::serve
