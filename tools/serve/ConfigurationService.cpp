#include "tools/serve/ConfigurationService.h"

#include "tools/serve/ServiceAnswer.h"

#include <algorithm>
#include <chrono>
#include <httplib.h>

namespace harrowmere::serve {
namespace {

constexpr const char* loopbackHost = "127.0.0.1";

} // namespace

std::unique_ptr<ConfigurationService> ConfigurationService::start(std::filesystem::path folder, int port) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return nullptr;
    }
    auto server = std::make_unique<httplib::Server>();
    const int bound = port == 0 ? server->bind_to_any_port(loopbackHost)
                                : (server->bind_to_port(loopbackHost, port) ? port : -1);
    if (bound < 0) {
        return nullptr;
    }
    return std::unique_ptr<ConfigurationService>(
        new ConfigurationService(std::move(folder), std::move(server), bound));
}

ConfigurationService::ConfigurationService(std::filesystem::path folder,
                                           std::unique_ptr<httplib::Server> server, int port)
    : folder_(std::move(folder)), server_(std::move(server)), port_(port) {
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        const auto answer =
            answerServiceRequest(folder_, request.method, request.path, request.body, address());
        response.status = answer.status;
        response.set_content(answer.body, answer.contentType);
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    listener_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop asked before the server runs would go unheard.
    while (!server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

ConfigurationService::~ConfigurationService() {
    server_->stop();
    listener_.join();
}

std::string ConfigurationService::address() const {
    return std::string("http://") + loopbackHost + ":" + std::to_string(port_);
}

std::string ConfigurationService::dataURL(std::string_view appId) const {
    return address() + std::string(dataUrlPath) + "?command=getAppData&appid=" + std::string(appId);
}

std::vector<std::string> ConfigurationService::appIds() const {
    std::vector<std::string> ids;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder_ / "apps", error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().extension() == ".json" && entry->is_regular_file(error)) {
            ids.push_back(entry->path().stem().string());
        }
    }
    std::ranges::sort(ids);
    return ids;
}

} // namespace harrowmere::serve
