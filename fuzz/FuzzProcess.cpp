#include "fuzz/FuzzProcess.h"

#include "platform/core/AppHome.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzzing {

namespace {

std::filesystem::path makeHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "harrowmere-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(fuzzHome(), ignored);
    });
    platform::AppHome::shared().setRoot(pattern);
    return pattern;
}

} // namespace

const std::filesystem::path& fuzzHome() {
    static const std::filesystem::path home = makeHome();
    return home;
}

std::filesystem::path inputFile(const std::filesystem::path& name, const std::uint8_t* data,
                                std::size_t size) {
    std::filesystem::path file = fuzzHome() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

void prepareProcess() {
    fuzzHome();
    // Port 9 (discard) has no listener: every request fails at once, on the loopback.
    constexpr const char* closedProxy = "http://127.0.0.1:9";
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        ::setenv(name, closedProxy, 1);
    }
    ::unsetenv("no_proxy");
    ::unsetenv("NO_PROXY");
}

} // namespace fuzzing
