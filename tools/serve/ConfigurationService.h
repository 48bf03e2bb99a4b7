#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace harrowmere::serve {

class HttpServer;

// The local configuration service: serves one folder over HTTP on 127.0.0.1, answering the
// configuration POST from its "apps/" and every other path from its files. Runs on its own
// thread from start until destroyed.
class ConfigurationService {
public:
    // Nothing when the folder is missing or the port cannot be bound (one that another server
    // listens on included); port 0 takes a free one.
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
    ConfigurationService(std::filesystem::path folder, int port);

    std::filesystem::path folder_;
    int port_;
    // Last, so that it stops before what its handler reads goes.
    std::unique_ptr<HttpServer> server_;
};

} // namespace harrowmere::serve
