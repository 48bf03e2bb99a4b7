#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace harrowmere::serve {

// The local configuration service: serves one folder over HTTP on 127.0.0.1, answering the
// configuration POST from its "apps/" and every other path from its files. Runs on its own
// threads from start until destroyed.
class ConfigurationService {
public:
    // Nothing when the folder is missing or the port cannot be bound; port 0 takes a free one.
    static std::unique_ptr<ConfigurationService> start(std::filesystem::path folder, int port = 0);
    ~ConfigurationService();
    ConfigurationService(const ConfigurationService&) = delete;
    ConfigurationService& operator=(const ConfigurationService&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string address() const;
    // The data URL to run an app of the folder with.
    std::string dataURL(std::string_view appId) const;
    // The ids of the folder's apps ("apps/<id>.json"), sorted.
    std::vector<std::string> appIds() const;

private:
    ConfigurationService(std::filesystem::path folder, std::unique_ptr<httplib::Server> server, int port);

    std::filesystem::path folder_;
    std::unique_ptr<httplib::Server> server_;
    int port_;
    std::thread listener_;
};

} // namespace harrowmere::serve
