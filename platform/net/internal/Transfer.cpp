/*
 * Carries one HTTP request through a curl easy handle. make() opens the download file if there is
 * one, builds the object and configures the handle; curl's callbacks then gather header fields and
 * body and note the time of activity, which deadline() reads. When curl is done, collect() turns
 * its code and the gathered state into an outcome, and placeDownload() is a separate later step.
 * collect() moves the fields and body out, so it is good for one call. The handle holds pointers
 * to this object and to its buffers, so both must outlive the transfer.
 */
#include "platform/net/internal/Transfer.h"

#include "platform/core/Ascii.h"

#include <algorithm>
#include <cmath>

namespace platform::net {

namespace {

constexpr long maximumRedirects = 16;
constexpr double defaultTimeoutSeconds = 60;

// collect() deals with the cases that need more than the code, such as a body over the limit,
// before it asks here.
Error errorForCode(CURLcode code) {
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return httpError::make(HttpErrorKind::invalidUrl);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return httpError::make(HttpErrorKind::cannotFindHost);
    case CURLE_COULDNT_CONNECT:
        return httpError::make(HttpErrorKind::cannotConnectToHost);
    case CURLE_OPERATION_TIMEDOUT:
        return httpError::make(HttpErrorKind::timedOut);
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_HTTP2_STREAM:
        return httpError::make(HttpErrorKind::networkConnectionLost);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return httpError::make(HttpErrorKind::secureConnectionFailed);
    case CURLE_TOO_MANY_REDIRECTS:
        return httpError::make(HttpErrorKind::tooManyRedirects);
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_RANGE_ERROR:
        return httpError::make(HttpErrorKind::badServerResponse);
    case CURLE_BAD_CONTENT_ENCODING:
        return httpError::make(HttpErrorKind::cannotDecodeResponse);
    default:
        return httpError::make(HttpErrorKind::transferFailed);
    }
}

bool isHeaderNameCharacter(char c) {
    // The token characters of HTTP field names.
    static constexpr std::string_view punctuation = "!#$%&'*+-.^_`|~";
    return isAsciiAlphanumeric(c) || punctuation.find(c) != std::string_view::npos;
}

// A field that would split into more lines on the wire, or has no usable name, is refused
// rather than sent.
bool isSendableField(const HttpHeaders::Field& field) {
    // The explicit empty check is needed because all_of accepts an empty name. The length 3 keeps
    // the NUL in the searched set, where a plain literal would end before it.
    return !field.first.empty() && std::ranges::all_of(field.first, isHeaderNameCharacter) &&
           field.second.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

std::chrono::steady_clock::duration durationOf(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds));
}

bool isUsableSeconds(double seconds) {
    // A year and more is as good as never, and would overflow the clock.
    return std::isfinite(seconds) && seconds > 0 && seconds < 365.0 * 24 * 3600;
}

// Zero, negative, non-finite or huge values fall back to the default of 60 seconds, so the idle
// timeout cannot be switched off.
std::chrono::steady_clock::duration timeoutOf(const HttpRequest& request) {
    return durationOf(isUsableSeconds(request.timeoutSeconds) ? request.timeoutSeconds
                                                              : defaultTimeoutSeconds);
}

// Unlike the idle timeout, an unusable value here means no limit: the maximum time point never
// wins the min() in deadline(). The time counts from the making of the transfer.
Transfer::SteadyTime wholeDeadlineOf(const HttpRequest& request) {
    if (!request.deadlineSeconds || !isUsableSeconds(*request.deadlineSeconds)) {
        return Transfer::SteadyTime::max();
    }
    return std::chrono::steady_clock::now() + durationOf(*request.deadlineSeconds);
}

} // namespace

Result<std::unique_ptr<Transfer>> Transfer::make(const HttpRequest& request, const std::string& url,
                                                 const std::optional<DownloadDestination>& download,
                                                 std::size_t bodyLimit) {
    std::unique_ptr<DownloadFile> file;
    if (download) {
        // Created before the curl handle, so a failure here leaves no handle to free.
        file = TRY(DownloadFile::create(*download));
    }
    CURL* handle = curl_easy_init();
    if (handle == nullptr) {
        return httpError::make(HttpErrorKind::transferFailed);
    }
    // From here on the Transfer owns the handle, and its destructor frees it if configure() fails.
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<Transfer> transfer(
        new Transfer(handle, timeoutOf(request), wholeDeadlineOf(request), bodyLimit, std::move(file)));
    TRY(transfer->configure(request, url));
    return transfer;
}

// The idle time starts at construction, so a server that never answers times out as well.
Transfer::Transfer(CURL* handle, std::chrono::steady_clock::duration timeout, SteadyTime wholeDeadline,
                   std::size_t bodyLimit, std::unique_ptr<DownloadFile> download)
    : handle_(handle), timeout_(timeout), wholeDeadline_(wholeDeadline),
      lastActivity_(std::chrono::steady_clock::now()), bodyLimit_(bodyLimit), download_(std::move(download)) {
}

Transfer::~Transfer() {
    // The handle goes first, because curl keeps a pointer to the header list and does not copy it.
    // The engine must have taken the handle out of its multi handle before this.
    curl_easy_cleanup(handle_);
    curl_slist_free_all(requestHeaders_);
}

Result<void> Transfer::configure(const HttpRequest& request, const std::string& url) {
    const auto appendHeader = [this](const std::string& line) {
        // On failure curl returns null and leaves the old list alone. Assigning the result
        // directly would lose that list and leak it.
        curl_slist* extended = curl_slist_append(requestHeaders_, line.c_str());
        if (extended != nullptr) {
            requestHeaders_ = extended;
        }
        return extended != nullptr;
    };
    bool headersComplete = true;
    for (const auto& field : request.headers) {
        if (!isSendableField(field)) {
            return httpError::make(HttpErrorKind::invalidRequest);
        }
        // "Name;" is curl's way of sending a field with an empty value.
        headersComplete &=
            appendHeader(field.second.empty() ? field.first + ";" : field.first + ": " + field.second);
    }
    // Only the fields the request names go out: no "Expect: 100-continue" round trip, and no
    // content type that curl would make up for a POST.
    if (!request.headers.contains("Expect")) {
        // A name with nothing after the colon tells curl to leave out the field it would add by
        // itself.
        headersComplete &= appendHeader("Expect:");
    }
    if (request.method == HttpMethod::post && !request.headers.contains("Content-Type")) {
        headersComplete &= appendHeader("Content-Type:");
    }
    if (!headersComplete) {
        return httpError::make(HttpErrorKind::transferFailed);
    }

    curl_easy_setopt(handle_, CURLOPT_URL, url.c_str());
    // The path goes out as the platform's URL holds it: curl would otherwise drop "." and ".."
    // segments, and send an address other than the one the system checked.
    curl_easy_setopt(handle_, CURLOPT_PATH_AS_IS, 1L);
    // Signals act on the whole process, which does not suit transfers that run on a thread beside
    // others.
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same schemes, so an answer cannot lead the transfer to another
    // protocol such as file.
    curl_easy_setopt(handle_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle_, CURLOPT_MAXREDIRS, maximumRedirects);
    curl_easy_setopt(handle_, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, requestHeaders_);
    if (request.method == HttpMethod::post) {
        // Kept in a member because CURLOPT_POSTFIELDS stores the pointer without copying. The
        // explicit size lets the body contain NUL bytes, and a POST without a body sends zero
        // bytes.
        requestBody_ = request.body.value_or(std::string());
        curl_easy_setopt(handle_, CURLOPT_POST, 1L);
        curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
        curl_easy_setopt(handle_, CURLOPT_POSTFIELDS, requestBody_.data());
    } else {
        curl_easy_setopt(handle_, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(handle_, CURLOPT_HEADERFUNCTION, &Transfer::headerCallback);
    curl_easy_setopt(handle_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &Transfer::bodyCallback);
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, this);
    // Both values must be positive for the limit to apply. When the speed stays too low, curl ends
    // the transfer with its timeout code, which errorForCode reports as timedOut.
    if (request.lowSpeedLimit && request.lowSpeedLimit->bytesPerSecond > 0 &&
        request.lowSpeedLimit->seconds > 0) {
        curl_easy_setopt(handle_, CURLOPT_LOW_SPEED_LIMIT, request.lowSpeedLimit->bytesPerSecond);
        curl_easy_setopt(handle_, CURLOPT_LOW_SPEED_TIME, request.lowSpeedLimit->seconds);
    }
    // curl leaves progress calls off by default. They are needed for uploads, as the header and
    // body callbacks see incoming data alone.
    curl_easy_setopt(handle_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle_, CURLOPT_XFERINFOFUNCTION, &Transfer::progressCallback);
    curl_easy_setopt(handle_, CURLOPT_XFERINFODATA, this);
    return {};
}

// For this callback and bodyCallback, returning a count other than the one received makes curl
// abort with CURLE_WRITE_ERROR.
std::size_t Transfer::headerCallback(char* buffer, std::size_t size, std::size_t count, void* self) {
    return static_cast<Transfer*>(self)->receiveHeaderLine(std::string_view(buffer, size * count));
}

std::size_t Transfer::bodyCallback(char* buffer, std::size_t size, std::size_t count, void* self) {
    return static_cast<Transfer*>(self)->receiveBody(buffer, size * count);
}

int Transfer::progressCallback(void* self, curl_off_t, curl_off_t downloaded, curl_off_t,
                               curl_off_t uploaded) {
    static_cast<Transfer*>(self)->receiveProgress(downloaded, uploaded);
    // Zero lets the transfer go on; timeouts and cancelling are the engine's work.
    return 0;
}

std::size_t Transfer::receiveHeaderLine(std::string_view line) {
    noteActivity();
    const std::string_view content = trimmedFieldText(line);
    if (content.starts_with("HTTP/")) {
        // A new answer begins (after a redirect or an interim answer): only the last one counts.
        responseHeaders_.clear();
    } else if (const auto colon = content.find(':'); colon != std::string_view::npos && colon > 0) {
        responseHeaders_.add(std::string(trimmedFieldText(content.substr(0, colon))),
                             std::string(trimmedFieldText(content.substr(colon + 1))));
    }
    return line.size();
}

std::size_t Transfer::receiveBody(const char* bytes, std::size_t count) {
    noteActivity();
    if (download_) {
        // A failed write returns 0 to stop the transfer, and collect() then fetches the cause from
        // the file. The body limit does not apply to downloads.
        return download_->write(bytes, count) ? count : 0;
    }
    // Before the first bytes are kept, the announced length allows an early refusal or a single
    // allocation. It is -1 when the server gave none, and the check below covers that case and a
    // wrong announcement.
    if (body_.empty()) {
        curl_off_t announced = -1;
        curl_easy_getinfo(handle_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (announced > 0 && static_cast<std::size_t>(announced) > bodyLimit_) {
            exceededBodyLimit_ = true;
            return 0;
        }
        if (announced > 0) {
            body_.reserve(static_cast<std::size_t>(announced));
        }
    }
    // Subtracting avoids an overflowing sum, and cannot wrap because the body never grows past the
    // limit. With a limit of 100 and 90 bytes held, 10 more are accepted and 11 are refused.
    if (count > bodyLimit_ - body_.size()) {
        exceededBodyLimit_ = true;
        return 0;
    }
    body_.append(bytes, count);
    return count;
}

void Transfer::receiveProgress(curl_off_t downloaded, curl_off_t uploaded) {
    // curl also calls while nothing moves, so counting each call as activity would keep a stalled
    // transfer from ever timing out.
    if (downloaded != downloadedSoFar_ || uploaded != uploadedSoFar_) {
        downloadedSoFar_ = downloaded;
        uploadedSoFar_ = uploaded;
        noteActivity();
    }
}

// The order of the checks matters: the specific causes come before the general mapping of the
// code. An answer that did arrive goes along with the failure too.
TransferOutcome Transfer::collect(CURLcode code) {
    std::optional<HttpResponse> response;
    long status = 0;
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
    // The code stays 0 when no answer was received.
    if (status > 0) {
        char* effectiveUrl = nullptr;
        curl_easy_getinfo(handle_, CURLINFO_EFFECTIVE_URL, &effectiveUrl);
        response = HttpResponse{effectiveUrl != nullptr ? effectiveUrl : "", static_cast<int>(status),
                                std::move(responseHeaders_)};
    }
    // Stopping at the limit reaches curl as a mere write error, so the flag has to be looked at
    // before the code.
    if (exceededBodyLimit_) {
        return TransferOutcome::failure(httpError::responseTooLarge(bodyLimit_), std::move(response));
    }
    // If the file recorded no failure, the write error came from elsewhere and falls through to
    // errorForCode.
    if (code == CURLE_WRITE_ERROR && download_) {
        if (auto written = download_->written(); !written) {
            return TransferOutcome::failure(std::move(written).error(), std::move(response));
        }
    }
    curl_off_t connectTime = 0;
    curl_easy_getinfo(handle_, CURLINFO_CONNECT_TIME_T, &connectTime);
    if (code == CURLE_UNSUPPORTED_PROTOCOL && connectTime > 0) {
        // Past the connection, curl calls an answer that is not HTTP (it would be HTTP/0.9) a
        // protocol it does not support; the address was a good one.
        return TransferOutcome::failure(httpError::make(HttpErrorKind::badServerResponse),
                                        std::move(response));
    }
    if (code != CURLE_OK) {
        return TransferOutcome::failure(errorForCode(code), std::move(response));
    }
    // A success must carry a response, because TransferEngine::finish dereferences it without a
    // check.
    if (!response) {
        return TransferOutcome::failure(httpError::make(HttpErrorKind::badServerResponse));
    }
    return TransferOutcome{std::move(response), std::move(body_), {}, {}};
}

Result<void> Transfer::placeDownload() {
    if (!download_) {
        return httpError::make(HttpErrorKind::fileError);
    }
    return download_->placeDownload();
}

} // namespace platform::net
