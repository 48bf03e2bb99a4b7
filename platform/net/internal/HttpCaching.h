#pragma once

#include "platform/net/HttpRequest.h"
#include "platform/net/UrlCache.h"
#include "platform/net/internal/Transfer.h"

#include <optional>
#include <string>

namespace platform::net {

// How GET answers meet the shared URL cache, after the platform's protocol cache policy:
// a stored answer is used as it is while its Cache-Control max-age or Expires says it is
// fresh, is revalidated with its ETag or Last-Modified otherwise, and is not used at all
// under reloadIgnoringCacheData. Only 200 answers that allow storing, and that could be
// used again, are stored.
class HttpCaching {
public:
    HttpCaching(UrlCache& cache, std::string url) : cache_(cache), url_(std::move(url)) {}

    // A fresh stored answer, if there is one. Otherwise adds the conditional fields that ask
    // the server whether a stale stored answer still holds.
    std::optional<TransferOutcome> answerBeforeSending(HttpRequest& request);
    // Turns a "not modified" answer into the stored one, and stores a new answer.
    void absorbAnswer(const HttpRequest& request, TransferOutcome& outcome);

private:
    UrlCache& cache_;
    std::string url_;
    std::optional<CachedResponse> revalidating_;
};

} // namespace platform::net
