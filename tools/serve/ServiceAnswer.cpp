/*
 * Turns one request into an answer made from the files under a folder, reading them anew for each
 * request and caching nothing. A request goes either to the configuration branch, which builds a
 * file name from form fields, or straight to the file branch. Both pass the name through
 * `fileInside` first, and only the path it returns reaches `fileAnswer`, which does not check for
 * itself that a path lies within the folder. Failures come back as plain-text answers with a
 * status.
 */
#include "tools/serve/ServiceAnswer.h"

#include "platform/core/Ascii.h"
#include "platform/core/FileContents.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sys/stat.h>

namespace harrowmere::serve {
namespace {

// With its charset: the HTTP library compresses a plain "application/json" answer, with
// brotli at its slowest setting when the client accepts it, which takes seconds for a
// configuration of a few megabytes, on loopback where compression saves nothing.
constexpr std::string_view jsonContentType = "application/json; charset=utf-8";

ServiceAnswer status(int code, std::string text) {
    return {code, "text/plain", std::move(text)};
}

// Looks at the last extension only and matches case exactly: "a.txt.json" is JSON, while "A.JSON"
// falls through to the generic binary type.
std::string_view contentTypeOf(const std::filesystem::path& file) {
    static const std::map<std::string, std::string_view, std::less<>> types = {
        {".json", jsonContentType}, {".php", jsonContentType}, {".txt", "text/plain"},
        {".html", "text/html"},     {".png", "image/png"},     {".gif", "image/gif"},
        {".jpg", "image/jpeg"},     {".jpeg", "image/jpeg"},   {".wav", "audio/wav"},
        {".mp3", "audio/mpeg"},     {".mp4", "video/mp4"},
    };
    const auto found = types.find(file.extension().string());
    return found != types.end() ? found->second : "application/octet-stream";
}

// Compares the type rather than the extension, so ".php" files also get the service address filled
// in.
bool isJson(const std::filesystem::path& file) {
    return contentTypeOf(file) == jsonContentType;
}

// The search resumes behind the inserted address, so the inserted text is never searched again and
// the loop ends even if the address were to contain the placeholder.
std::string withServiceAddress(std::string text, std::string_view serviceAddress) {
    for (std::size_t at = text.find(serviceAddressPlaceholder); at != std::string::npos;
         at = text.find(serviceAddressPlaceholder, at + serviceAddress.size())) {
        text.replace(at, serviceAddressPlaceholder.size(), serviceAddress);
    }
    return text;
}

// Larger files are not read whole to fill in the service address; configurations are a few
// megabytes, and tests of huge texts serve some tens.
constexpr std::uintmax_t largestFilledInFile = 64 * 1024 * 1024;

// The answer of a file that `fileInside` found: JSON with the service address filled in,
// anything else sent from the open file.
ServiceAnswer fileAnswer(const std::filesystem::path& file, std::string_view serviceAddress) {
    // `fileInside` has already resolved links, so the last component is a link only if it changed
    // since then; O_NOFOLLOW makes the open fail in that case, which is answered with 500.
    FileDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat info {};
    if (!descriptor.isOpen() || ::fstat(descriptor.get(), &info) != 0) {
        return errno == ENOENT ? status(404, "Not Found") : status(500, "The file could not be read.");
    }
    // A folder opens read-only without an error, so it is this check that turns a request for one
    // into 404.
    if (!S_ISREG(info.st_mode)) {
        return status(404, "Not Found");
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (!isJson(file)) {
        // The answer takes over the descriptor, and `size` becomes the length it reports.
        return {std::string(contentTypeOf(file)), std::move(descriptor), size};
    }
    if (size > largestFilledInFile) {
        return status(500, "The file is too large to fill in the service address.");
    }
    auto contents = platform::readFileContents(file);
    if (!contents) {
        return status(500, "The file could not be read.");
    }
    // The length reported for JSON is that of the text after replacement, which can differ from
    // the size on disk.
    return {200, std::string(jsonContentType), withServiceAddress(std::move(*contents), serviceAddress)};
}

ServiceAnswer serveFile(const std::filesystem::path& folder, std::string_view path,
                        std::string_view serviceAddress) {
    const auto file = fileInside(folder, path);
    if (!file) {
        return status(403, "Forbidden");
    }
    // Search endpoints have addresses without an extension; a folder serves them from the JSON
    // file of that name.
    std::error_code ignored;
    // An existing file without an extension wins over its JSON namesake. An error from `exists`
    // counts as "not there", so the JSON name is tried then too.
    if (!file->has_extension() && !std::filesystem::exists(*file, ignored)) {
        if (const auto json = fileInside(folder, std::string(path) + ".json")) {
            return fileAnswer(*json, serviceAddress);
        }
    }
    return fileAnswer(*file, serviceAddress);
}

// The fields of a form body; nothing when one is not "name=value".
std::optional<std::map<std::string, std::string, std::less<>>> formFields(std::string_view body) {
    // The first of several fields with the same name is kept, since `emplace` does not overwrite.
    // Names and values are stored as sent, without percent-decoding.
    std::map<std::string, std::string, std::less<>> fields;
    // With "a=1&b=2" (7 characters) the first field ends at 3 and the next starts at 4; that one
    // ends at 7, start becomes 8 and the loop stops. Because of `<=`, an empty body or a trailing
    // "&" yields one empty field and is refused.
    for (std::size_t start = 0; start <= body.size();) {
        const std::size_t ampersand = std::min(body.find('&', start), body.size());
        const std::string_view field = body.substr(start, ampersand - start);
        const auto equals = field.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            return std::nullopt;
        }
        fields.emplace(field.substr(0, equals), field.substr(equals + 1));
        start = ampersand + 1;
    }
    return fields;
}

// Without "/" and "." an id stays a single file name when it is put into "apps/<id>.json".
bool isAppId(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) {
        return platform::isAsciiAlphanumeric(c) || c == '-' || c == '_';
    });
}

ServiceAnswer answerConfiguration(const std::filesystem::path& folder, std::string_view body,
                                  std::string_view serviceAddress) {
    const auto fields = formFields(body);
    if (!fields) {
        return status(400, "The body is not a form.");
    }
    const auto command = fields->find("command");
    const auto appId = fields->find("appid");
    if (command == fields->end() || command->second != "getAppData" || appId == fields->end() ||
        !isAppId(appId->second)) {
        return status(400, "Expected command=getAppData&appid=ID.");
    }
    const auto file = fileInside(folder, "apps/" + appId->second + ".json");
    if (!file) {
        return status(403, "Forbidden");
    }
    auto answer = fileAnswer(*file, serviceAddress);
    // Replaces the general "Not Found" text by one naming the app; other failures pass through
    // unchanged.
    if (answer.status == 404) {
        return status(404, "No app " + appId->second + ".");
    }
    return answer;
}

} // namespace

std::optional<std::filesystem::path> fileInside(const std::filesystem::path& folder,
                                                std::string_view relative) {
    std::filesystem::path file;
    std::string_view rest = relative;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (segment == ".." || segment.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        // Dropping empty segments makes "/apps//x.json" the relative "apps/x.json"; appending an
        // absolute path with `/=` would replace what was gathered so far.
        if (!segment.empty() && segment != ".") {
            file /= std::filesystem::path(segment);
        }
    }
    std::error_code error;
    const auto root = std::filesystem::canonical(folder, error);
    if (error) {
        return std::nullopt;
    }
    // Resolves links in the part that exists and accepts a missing rest, so an absent file still
    // gets a path here and ends as 404, not 403.
    const auto resolved = std::filesystem::weakly_canonical(root / file, error);
    if (error) {
        return std::nullopt;
    }
    // Compares whole components, not characters: for the root "/srv/site", "/srv/site-old/a"
    // differs at the last root component and is refused.
    const auto [rootEnd, resolvedAt] = std::ranges::mismatch(root, resolved);
    if (rootEnd != root.end()) {
        return std::nullopt;
    }
    return resolved;
}

ServiceAnswer answerServiceRequest(const std::filesystem::path& folder, std::string_view method,
                                   std::string_view path, std::string_view body,
                                   std::string_view serviceAddress) {
    // Only a POST reaches the configuration branch; a GET of the same path is looked up as a file.
    // A POST to another path is answered like a GET and its body is ignored.
    if (method == "POST" && path == configurationEndpointPath) {
        return answerConfiguration(folder, body, serviceAddress);
    }
    if (method != "GET" && method != "HEAD" && method != "POST") {
        return status(405, "Method Not Allowed");
    }
    return serveFile(folder, path, serviceAddress);
}

} // namespace harrowmere::serve
