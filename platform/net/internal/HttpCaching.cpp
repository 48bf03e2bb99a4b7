#include "platform/net/internal/HttpCaching.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <curl/curl.h>

namespace platform::net {

namespace {

std::int64_t secondsSinceEpoch() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct CacheControl {
    bool noStore = false;
    bool noCache = false;
    std::optional<std::int64_t> maxAge;
};

CacheControl cacheControlOf(const HttpHeaders& headers) {
    CacheControl control;
    const std::string value = headers.value("Cache-Control").value_or("");
    std::string_view rest = value;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view directive = trimmedFieldText(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const auto equals = directive.find('=');
        const std::string_view name = trimmedFieldText(directive.substr(0, equals));
        if (HttpHeaders::namesEqual(name, "no-store")) {
            control.noStore = true;
        } else if (HttpHeaders::namesEqual(name, "no-cache")) {
            control.noCache = true;
        } else if (HttpHeaders::namesEqual(name, "max-age") && equals != std::string_view::npos) {
            const std::string_view argument =
                unquotedFieldText(trimmedFieldText(directive.substr(equals + 1)));
            std::int64_t seconds = 0;
            const auto [end, error] =
                std::from_chars(argument.data(), argument.data() + argument.size(), seconds);
            if (error == std::errc() && end == argument.data() + argument.size() && seconds >= 0) {
                control.maxAge = seconds;
            }
        }
    }
    return control;
}

std::optional<std::int64_t> httpDate(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    const time_t seconds = curl_getdate(text->c_str(), nullptr);
    if (seconds == -1) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(seconds);
}

// How long after it was stored an answer may be used without asking the server.
std::int64_t freshnessLifetime(const HttpHeaders& headers, std::int64_t storedAt) {
    const CacheControl control = cacheControlOf(headers);
    if (control.noCache) {
        return 0;
    }
    if (control.maxAge) {
        return *control.maxAge;
    }
    if (headers.contains("Expires")) {
        const auto expires = httpDate(headers.value("Expires"));
        const std::int64_t date = httpDate(headers.value("Date")).value_or(storedAt);
        return expires ? std::max<std::int64_t>(0, *expires - date) : 0;
    }
    return 0;
}

bool hasValidators(const HttpHeaders& headers) {
    return headers.contains("ETag") || headers.contains("Last-Modified");
}

bool isWorthStoring(const HttpRequest& request, const HttpResponse& response, std::int64_t storedAt) {
    return response.statusCode == 200 && !cacheControlOf(request.headers).noStore &&
           !cacheControlOf(response.headers).noStore &&
           (freshnessLifetime(response.headers, storedAt) > 0 || hasValidators(response.headers));
}

bool describesTheBodyOnTheWire(std::string_view name) {
    return HttpHeaders::namesEqual(name, "Content-Length") ||
           HttpHeaders::namesEqual(name, "Content-Encoding") ||
           HttpHeaders::namesEqual(name, "Transfer-Encoding");
}

} // namespace

std::optional<TransferOutcome> HttpCaching::answerBeforeSending(HttpRequest& request) {
    if (request.method != HttpMethod::get || request.cachePolicy == CachePolicy::reloadIgnoringCacheData) {
        return std::nullopt;
    }
    auto stored = cache_.cachedResponse(url_);
    if (!stored) {
        return std::nullopt;
    }
    if (secondsSinceEpoch() - stored->storedAt <
        freshnessLifetime(stored->response.headers, stored->storedAt)) {
        return TransferOutcome{std::move(stored->response), std::move(stored->body), {}, {}};
    }
    // A request that carries its own conditions keeps them, and gets the server's answer.
    if (!hasValidators(stored->response.headers) || request.headers.contains("If-None-Match") ||
        request.headers.contains("If-Modified-Since")) {
        return std::nullopt;
    }
    if (auto tag = stored->response.headers.value("ETag")) {
        request.headers.set("If-None-Match", std::move(*tag));
    }
    if (auto modified = stored->response.headers.value("Last-Modified")) {
        request.headers.set("If-Modified-Since", std::move(*modified));
    }
    revalidating_ = std::move(stored);
    return std::nullopt;
}

void HttpCaching::absorbAnswer(const HttpRequest& request, TransferOutcome& outcome) {
    if (request.method != HttpMethod::get || !outcome.status || !outcome.response) {
        return;
    }
    if (outcome.response->statusCode == 304 && revalidating_) {
        CachedResponse refreshed = std::move(*revalidating_);
        revalidating_.reset();
        // The fields of "not modified" (a new Date, Cache-Control, ETag) bring the stored ones
        // up to date; those about its own empty body do not apply.
        for (const auto& [name, value] : outcome.response->headers) {
            if (!describesTheBodyOnTheWire(name)) {
                refreshed.response.headers.set(name, value);
            }
        }
        refreshed.storedAt = secondsSinceEpoch();
        cache_.storeCachedResponse(url_, refreshed);
        outcome = TransferOutcome{std::move(refreshed.response), std::move(refreshed.body), {}, {}};
        return;
    }
    const std::int64_t now = secondsSinceEpoch();
    if (isWorthStoring(request, *outcome.response, now)) {
        cache_.storeCachedResponse(url_, CachedResponse{*outcome.response, outcome.body, now});
    }
}

} // namespace platform::net
