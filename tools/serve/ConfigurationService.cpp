#include "tools/serve/ConfigurationService.h"

#include "tools/serve/HttpServer.h"
#include "tools/serve/ServiceAnswer.h"

#include <algorithm>

namespace harrowmere::serve {

std::unique_ptr<ConfigurationService> ConfigurationService::start(std::filesystem::path folder, int port) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return nullptr;
    }
    auto server = HttpServer::bind(port);
    if (!server) {
        return nullptr;
    }
    std::unique_ptr<ConfigurationService> service(
        new ConfigurationService(std::move(folder), (*server)->port()));
    service->server_ = std::move(server).value();
    service->server_->serve(
        [&folder = service->folder_, address = service->address()](const HttpRequest& request) {
            // HEAD is answered as GET; the server sends only the head.
            const std::string_view method =
                request.method == "HEAD" ? std::string_view("GET") : std::string_view(request.method);
            return answerServiceRequest(folder, method, request.path, request.body, address);
        });
    return service;
}

ConfigurationService::ConfigurationService(std::filesystem::path folder, int port)
    : folder_(std::move(folder)), port_(port) {}

ConfigurationService::~ConfigurationService() = default;

std::string ConfigurationService::address() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string ConfigurationService::dataURL(std::string_view appId) const {
    return address() + std::string(dataUrlPath) + "?command=getAppData&appid=" + std::string(appId);
}

std::vector<std::string> ConfigurationService::appIds() const {
    std::vector<std::string> ids;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder_ / "apps", error), end; !error && entry != end;
         entry.increment(error)) {
        const auto name = entry->path().filename().string();
        if (entry->path().extension() == ".json" && entry->is_regular_file(error) &&
            fileInside(folder_, "apps/" + name)) {
            ids.push_back(entry->path().stem().string());
        }
    }
    std::ranges::sort(ids);
    return ids;
}

} // namespace harrowmere::serve
