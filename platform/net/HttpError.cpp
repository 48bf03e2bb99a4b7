#include "platform/net/HttpError.h"

namespace platform::net {

namespace {

std::string describe(HttpErrorKind kind) {
    switch (kind) {
    case HttpErrorKind::invalidUrl:
        return "The URL is not valid.";
    case HttpErrorKind::invalidRequest:
        return "The request is not valid.";
    case HttpErrorKind::cannotFindHost:
        return "A server with the specified hostname could not be found.";
    case HttpErrorKind::cannotConnectToHost:
        return "Could not connect to the server.";
    case HttpErrorKind::timedOut:
        return "The request timed out.";
    case HttpErrorKind::networkConnectionLost:
        return "The network connection was lost.";
    case HttpErrorKind::secureConnectionFailed:
        return "An SSL error has occurred and a secure connection to the server cannot be made.";
    case HttpErrorKind::tooManyRedirects:
        return "There were too many redirects.";
    case HttpErrorKind::badServerResponse:
        return "The server's answer could not be read.";
    case HttpErrorKind::unacceptableStatusCode:
        return "Response status code was unacceptable.";
    case HttpErrorKind::responseTooLarge:
        return "The response is too large.";
    case HttpErrorKind::cancelled:
        return "The request was cancelled.";
    case HttpErrorKind::cannotDecodeResponse:
        return "The response could not be decoded.";
    case HttpErrorKind::zeroByteResource:
        return "The response is empty.";
    case HttpErrorKind::fileError:
        return "The file could not be written.";
    case HttpErrorKind::transferFailed:
        break;
    }
    return "The request could not be completed.";
}

} // namespace

namespace httpError {

Error make(HttpErrorKind kind) {
    return {kind, describe(kind)};
}

Error unacceptableStatus(int statusCode) {
    return {HttpErrorKind::unacceptableStatusCode,
            "Response status code was unacceptable: " + std::to_string(statusCode) + "."};
}

Error responseTooLarge(std::size_t limitBytes) {
    return {HttpErrorKind::responseTooLarge,
            "The response is larger than " + std::to_string(limitBytes / (1024 * 1024)) + " MB."};
}

Error fileError(std::string description) {
    return {HttpErrorKind::fileError, std::move(description)};
}

} // namespace httpError

} // namespace platform::net
