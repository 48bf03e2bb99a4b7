#include "platform/net/WholeResource.h"

#include "platform/core/FileContents.h"
#include "platform/net/HttpClient.h"

namespace platform::net {

namespace {

HttpResult<std::string> readFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return HttpResult<std::string>(
            std::nullopt,
            httpError::fileError("The file \"" + path.filename().string() + "\" couldn't be opened."));
    }
    std::optional<std::string> contents = readFileContents(path);
    if (!contents) {
        return HttpResult<std::string>(
            std::nullopt,
            httpError::fileError("The file \"" + path.filename().string() + "\" couldn't be read."));
    }
    return HttpResult<std::string>(std::nullopt, std::move(*contents));
}

} // namespace

HttpResult<std::string> readWholeResource(const Url& url) {
    if (url.isFileUrl()) {
        if (const auto path = url.filePath()) {
            return readFile(*path);
        }
        return HttpResult<std::string>(std::nullopt, httpError::make(HttpErrorKind::invalidUrl));
    }
    HttpRequest request = HttpRequest::get(url);
    request.validateStatus = true;
    return HttpClient::shared().fetchBlocking(std::move(request));
}

} // namespace platform::net
