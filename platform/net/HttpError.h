#pragma once

#include "platform/core/Result.h"

#include <cstddef>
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

// The errors of failed requests: an Error of the http family whose code is the kind, for code
// that acts on it, and whose message a user can read.
namespace httpError {
Error make(HttpErrorKind kind);
Error unacceptableStatus(int statusCode);
Error responseTooLarge(std::size_t limitBytes);
Error fileError(std::string description);
} // namespace httpError

} // namespace platform::net

template <>
inline constexpr platform::ErrorDomain platform::errorDomainOf<platform::net::HttpErrorKind> =
    platform::ErrorDomain::http;
