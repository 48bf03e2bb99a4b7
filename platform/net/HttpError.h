#pragma once

#include <optional>
#include <string>

namespace platform::net {

enum class HttpErrorKind {
    invalidUrl,
    invalidRequest,
    cannotFindHost,
    cannotConnectToHost,
    timedOut,
    networkConnectionLost,
    secureConnectionFailed,
    tooManyRedirects,
    badServerResponse,
    unacceptableStatusCode,
    responseTooLarge,
    cancelled,
    cannotDecodeResponse,
    // An answer of no bytes where a value was expected.
    zeroByteResource,
    fileError,
    transferFailed,
};

// A failed request: its kind, for code that acts on it, and a text a user can read.
struct HttpError {
    HttpErrorKind kind = HttpErrorKind::transferFailed;
    std::string localizedDescription;

    static HttpError make(HttpErrorKind kind);
    static HttpError unacceptableStatus(int statusCode);
    static HttpError responseTooLarge(std::size_t limitBytes);
    static HttpError fileError(std::string description);
};

} // namespace platform::net
