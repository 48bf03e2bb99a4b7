#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace harrowmere::serve {

class HttpServer;
class ServedFolder;

// Whether the service prints a line on the console for each request it answers.
enum class AccessLogging { off, console };

// The local configuration service: serves one folder over HTTP on 127.0.0.1, answering the
// configuration POST from its "apps/" and every other path from its files. Runs on its own
// thread from start until destroyed.
class ConfigurationService {
public:
    // Nothing when the folder is missing or the port cannot be bound (one that another server
    // listens on included); port 0 takes a free one.
    static std::unique_ptr<ConfigurationService> start(const std::filesystem::path& folder, int port = 0,
                                                       AccessLogging logging = AccessLogging::off);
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
    explicit ConfigurationService(int port);

    int port_;
    std::unique_ptr<ServedFolder> folder_;
    // Last, so that it stops before what its handler reads goes.
    std::unique_ptr<HttpServer> server_;
};

} // namespace harrowmere::serve
