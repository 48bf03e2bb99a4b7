#include "tools/serve/ServedFolder.h"

#include "platform/core/Ascii.h"
#include "tools/serve/FileBeneath.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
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

// Larger files are not read whole to fill in the service address; configurations are a few
// megabytes, and tests of huge texts serve some tens.
constexpr std::uintmax_t largestFilledInFile = 64 * 1024 * 1024;

ServiceAnswer status(int code, std::string text) {
    return {code, "text/plain", std::move(text)};
}

std::string_view contentTypeOf(std::string_view file) {
    static const std::map<std::string, std::string_view, std::less<>> types = {
        {".json", jsonContentType}, {".php", jsonContentType}, {".txt", "text/plain"},
        {".html", "text/html"},     {".png", "image/png"},     {".gif", "image/gif"},
        {".jpg", "image/jpeg"},     {".jpeg", "image/jpeg"},   {".wav", "audio/wav"},
        {".mp3", "audio/mpeg"},     {".mp4", "video/mp4"},
    };
    const auto found = types.find(std::filesystem::path(file).extension().string());
    return found != types.end() ? found->second : "application/octet-stream";
}

// The status of a file that could not be opened: a name the file system cannot hold names no
// file; a path out of the folder, one it may not read, or a socket or device that cannot be
// opened as a file, is refused.
int openFailureStatus(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        return 404;
    case EXDEV:
    case ELOOP:
    case EACCES:
    case EPERM:
    case EINVAL:
    case ENXIO:
    case ENODEV:
        return 403;
    default:
        return 500;
    }
}

// The fields of a form body; nothing when one is not "name=value".
std::optional<std::map<std::string, std::string, std::less<>>> formFields(std::string_view body) {
    std::map<std::string, std::string, std::less<>> fields;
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

bool isAppId(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) {
        return platform::isAsciiAlphanumeric(c) || c == '-' || c == '_';
    });
}

} // namespace

std::unique_ptr<ServedFolder> ServedFolder::open(const std::filesystem::path& folder,
                                                 std::string serviceAddress) {
    FileDescriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor.isOpen()) {
        return nullptr;
    }
    return std::unique_ptr<ServedFolder>(new ServedFolder(std::move(descriptor), std::move(serviceAddress)));
}

ServiceAnswer ServedFolder::answer(std::string_view method, std::string_view path,
                                   std::string_view body) const {
    if (method == "POST" && path == configurationEndpointPath) {
        return configurationAnswer(body);
    }
    if (method != "GET" && method != "HEAD" && method != "POST") {
        return status(405, "Method Not Allowed");
    }
    return fileAnswer(path);
}

ServiceAnswer ServedFolder::fileAnswer(std::string_view path) const {
    std::string relative(path);
    auto opened = openBeneath(folder_.get(), relative);
    // Search endpoints and pages such as the live traffic map have addresses without an
    // extension; a folder serves them from the JSON or HTML file of that name.
    for (const char* extension : {".json", ".html"}) {
        if (opened.error != ENOENT || std::filesystem::path(relative).has_extension()) {
            break;
        }
        auto named = openBeneath(folder_.get(), relative + extension);
        if (named.error != ENOENT) {
            relative += extension;
            opened = std::move(named);
        }
    }
    struct stat info {};
    if (opened.error != 0) {
        const int code = openFailureStatus(opened.error);
        return status(code, code == 500   ? "The file could not be read."
                            : code == 404 ? "Not Found"
                                          : "Forbidden");
    }
    if (::fstat(opened.file.get(), &info) != 0) {
        return status(500, "The file could not be read.");
    }
    if (S_ISDIR(info.st_mode)) {
        return status(404, "Not Found");
    }
    // A pipe would never end, and a device or a socket is no file of the site.
    if (!S_ISREG(info.st_mode)) {
        return status(403, "Forbidden");
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const std::string_view type = contentTypeOf(relative);
    if (type != jsonContentType) {
        return {std::string(type), std::move(opened.file), size};
    }
    if (size > largestFilledInFile) {
        return status(500, "The file is too large to fill in the service address.");
    }
    auto text = filledIn_.text(opened.file.get(), info);
    if (text == nullptr) {
        return status(500, "The file could not be read.");
    }
    return {std::string(jsonContentType), std::move(text)};
}

ServiceAnswer ServedFolder::configurationAnswer(std::string_view body) const {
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
    auto answer = fileAnswer("apps/" + appId->second + ".json");
    if (answer.status == 404) {
        return status(404, "No app " + appId->second + ".");
    }
    return answer;
}

std::vector<std::string> ServedFolder::appIds() const {
    std::vector<std::string> ids;
    auto apps = openBeneath(folder_.get(), "apps");
    DIR* listing = apps.error == 0 ? ::fdopendir(apps.file.get()) : nullptr;
    if (listing == nullptr) {
        return ids;
    }
    // The listing owns the descriptor now.
    static_cast<void>(apps.file.release());
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!name.ends_with(".json") || name.size() == 5) {
            continue;
        }
        auto app = openBeneath(folder_.get(), "apps/" + std::string(name));
        struct stat info {};
        if (app.error == 0 && ::fstat(app.file.get(), &info) == 0 && S_ISREG(info.st_mode)) {
            ids.emplace_back(name.substr(0, name.size() - 5));
        }
    }
    ::closedir(listing);
    std::ranges::sort(ids);
    return ids;
}

} // namespace harrowmere::serve
