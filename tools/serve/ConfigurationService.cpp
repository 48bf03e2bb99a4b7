/*
 * Joins an HTTP server to a served folder. The server is bound first, because the folder is opened
 * with the service's address, and with port 0 the port is known only then. Requests are served
 * once both exist.
 */
#include "tools/serve/ConfigurationService.h"

#include "platform/core/ConsoleLog.h"
#include "tools/serve/HttpServer.h"
#include "tools/serve/ServedFolder.h"

namespace harrowmere::serve {

std::unique_ptr<ConfigurationService> ConfigurationService::start(const std::filesystem::path& folder,
                                                                  int port, AccessLogging logging) {
    auto server = HttpServer::bind(port);
    if (!server) {
        return nullptr;
    }
    // The constructor is private, so make_unique cannot call it.
    std::unique_ptr<ConfigurationService> service(new ConfigurationService((*server)->port()));
    service->folder_ = ServedFolder::open(folder, service->address());
    if (service->folder_ == nullptr) {
        return nullptr;
    }
    service->server_ = std::move(server).value();
    // Stays empty when logging is off.
    AccessLog accessLog;
    if (logging == AccessLogging::console) {
        accessLog = [](std::string_view line) {
            platform::consoleLine("harrowmere-serve: " + std::string(line));
        };
    }
    // The handler keeps a reference to the folder, which the service owns on the heap; the folder
    // must therefore outlive the server.
    service->server_->serve(
        [&folder = *service->folder_](const HttpRequest& request) {
            // HEAD is answered as GET; the server sends only the head.
            const std::string_view method =
                request.method == "HEAD" ? std::string_view("GET") : std::string_view(request.method);
            return folder.answer(method, request.path, request.body);
        },
        std::move(accessLog));
    return service;
}

ConfigurationService::ConfigurationService(int port) : port_(port) {}

// Defined here, where the server and folder types are complete; the header only declares them.
ConfigurationService::~ConfigurationService() = default;

std::string ConfigurationService::address() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string ConfigurationService::dataURL(std::string_view appId) const {
    return address() + std::string(dataUrlPath) + "?command=getAppData&appid=" + std::string(appId);
}

std::vector<std::string> ConfigurationService::appIds() const {
    return folder_->appIds();
}

} // namespace harrowmere::serve
