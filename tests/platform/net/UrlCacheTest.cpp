#include "platform/net/UrlCache.h"

#include "AnswerCatcher.h"
#include "LoopbackTest.h"

#include <fstream>
#include <gtest/gtest.h>

namespace platform::net {
namespace {

using nettest::AnswerCatcher;
using testsupport::ScriptedAnswer;

class UrlCacheTest : public nettest::LoopbackTest {
protected:
    HttpResult<std::string> get(const std::string& path,
                                CachePolicy policy = CachePolicy::useProtocolCachePolicy) {
        HttpRequest request = HttpRequest::get(server.url(path));
        request.cachePolicy = policy;
        AnswerCatcher<std::string> answer;
        client.requestData(request, answer.completion());
        EXPECT_TRUE(answer.wait());
        return answer.result();
    }
    // Asks for the path for what its answer leaves in the cache.
    void load(const std::string& path) { static_cast<void>(get(path)); }

    UrlCache& cache = UrlCache::shared();
};

TEST_F(UrlCacheTest, AFreshAnswerIsServedFromTheCacheUnderTheProtocolPolicy) {
    server.answer("/fresh", {.headers = {{"Cache-Control", "max-age=3600"}}, .body = "first"});
    EXPECT_EQ(get("/fresh").value(), "first");
    server.answer("/fresh", {.body = "second"});

    const auto cached = get("/fresh");
    ASSERT_TRUE(cached.ok());
    EXPECT_EQ(cached.value(), "first");
    EXPECT_EQ(cached.response()->statusCode, 200);
    EXPECT_EQ(server.requestCount(), 1u);

    EXPECT_EQ(get("/fresh", CachePolicy::reloadIgnoringCacheData).value(), "second");
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(UrlCacheTest, AStaleAnswerIsRevalidatedWithItsEntityTag) {
    server.answer("/tagged", {.headers = {{"ETag", "\"v1\""}}, .body = "body v1"});
    EXPECT_EQ(get("/tagged").value(), "body v1");
    server.answer("/tagged", {.status = 304, .headers = {{"ETag", "\"v1\""}}});

    const auto revalidated = get("/tagged");
    ASSERT_TRUE(revalidated.ok());
    EXPECT_EQ(revalidated.value(), "body v1");
    EXPECT_EQ(revalidated.response()->statusCode, 200);
    ASSERT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(server.requests()[1].header("If-None-Match"), "\"v1\"");
}

TEST_F(UrlCacheTest, AnswersThatMayNotOrNeedNotBeKeptAreNotStored) {
    const struct {
        const char* path;
        ScriptedAnswer answer;
    } cases[] = {
        {"/no-store", {.headers = {{"Cache-Control", "no-store, max-age=3600"}}, .body = "a"}},
        {"/no-validators", {.body = "b"}},
        {"/not-found", {.status = 404, .headers = {{"Cache-Control", "max-age=3600"}}, .body = "c"}},
    };
    for (const auto& [path, answer] : cases) {
        server.answer(path, answer);
        load(path);
        load(path);
    }
    EXPECT_EQ(server.requestCount(), 6u);
    EXPECT_EQ(cache.currentMemoryUsage(), 0u);
}

TEST_F(UrlCacheTest, StoredAnswersOutliveTheMemoryCacheOnDisk) {
    server.answer("/kept", {.headers = {{"Cache-Control", "max-age=3600"}}, .body = "from disk"});
    load("/kept");
    EXPECT_GT(cache.currentDiskUsage(), 0u);
    EXPECT_TRUE(std::filesystem::exists(home() / "Library" / "Caches" / "URLCache"));

    cache.setMemoryCapacity(0);
    EXPECT_EQ(cache.memoryCapacity(), 0u);
    EXPECT_EQ(cache.currentMemoryUsage(), 0u);
    EXPECT_EQ(get("/kept").value(), "from disk");
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(UrlCacheTest, ACorruptStoredAnswerIsAMiss) {
    server.answer("/kept", {.headers = {{"Cache-Control", "max-age=3600"}}, .body = "original"});
    load("/kept");
    cache.setMemoryCapacity(0);
    for (const auto& file : std::filesystem::directory_iterator(UrlCache::folder())) {
        std::ofstream(file.path(), std::ios::trunc) << "{\"url\":1}\ngarbage";
    }
    EXPECT_EQ(get("/kept").value(), "original");
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(UrlCacheTest, CapacitiesAreKeptAndRemovingEverythingEmptiesBothStores) {
    cache.setMemoryCapacity(1024 * 1024);
    cache.setDiskCapacity(2 * 1024 * 1024);
    EXPECT_EQ(cache.memoryCapacity(), 1024u * 1024);
    EXPECT_EQ(cache.diskCapacity(), 2u * 1024 * 1024);

    server.answer("/kept", {.headers = {{"Cache-Control", "max-age=3600"}}, .body = "x"});
    load("/kept");
    EXPECT_GT(cache.currentMemoryUsage(), 0u);
    EXPECT_GT(cache.currentDiskUsage(), 0u);

    cache.removeAllCachedResponses();
    EXPECT_EQ(cache.currentMemoryUsage(), 0u);
    EXPECT_EQ(cache.currentDiskUsage(), 0u);
    load("/kept");
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(UrlCacheTest, TheDiskStoreKeepsToItsCapacityDroppingTheOldest) {
    cache.setDiskCapacity(100 * 1000);
    for (int i = 0; i < 10; ++i) {
        const std::string path = "/item" + std::to_string(i);
        server.answer(path, {.headers = {{"Cache-Control", "max-age=3600"}}, .body = std::string(4000, 'x')});
        load(path);
    }
    EXPECT_LE(cache.currentDiskUsage(), 100u * 1000);
    cache.setDiskCapacity(10 * 1000);
    EXPECT_LE(cache.currentDiskUsage(), 10u * 1000);
    EXPECT_GT(cache.currentDiskUsage(), 0u);
}

} // namespace
} // namespace platform::net
