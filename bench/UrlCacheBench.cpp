// Storing an answer in the URL cache when it already holds so many: the time per store should
// not grow with the cache (the HTTP client stores on its network thread).
#include "platform/core/AppHome.h"
#include "platform/net/UrlCache.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using platform::net::CachedResponse;
using platform::net::UrlCache;

CachedResponse answer() {
    CachedResponse entry;
    entry.response.url = "https://images.example/menus/1.png";
    entry.response.statusCode = 200;
    entry.response.headers.add("Cache-Control", "max-age=3600");
    entry.response.headers.add("Content-Type", "image/png");
    entry.body = std::string(2000, 'x');
    entry.storedAt = 1'700'000'000;
    return entry;
}

std::string urlOf(std::int64_t index) {
    return "https://images.example/menus/" + std::to_string(index) + ".png";
}

// Fills a fresh cache with state.range(0) answers, then stores over them in turn, so that the
// cache holds that many throughout.
void storeAtFill(benchmark::State& state) {
    const auto home =
        std::filesystem::temp_directory_path() / ("url-cache-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    platform::AppHome::shared().setRoot(home);
    auto& cache = UrlCache::shared();
    cache.removeAllCachedResponses();
    cache.setDiskCapacity(100 * 1024 * 1024);
    const CachedResponse entry = answer();
    const std::int64_t fill = state.range(0);
    for (std::int64_t index = 0; index < fill; ++index) {
        cache.storeCachedResponse(urlOf(index), entry);
    }
    std::int64_t next = 0;
    for (auto _ : state) {
        cache.storeCachedResponse(urlOf(next), entry);
        next = (next + 1) % fill;
    }
    cache.removeAllCachedResponses();
    std::filesystem::remove_all(home);
}

} // namespace

BENCHMARK(storeAtFill)->Arg(1)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
