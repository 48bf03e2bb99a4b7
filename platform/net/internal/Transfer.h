#pragma once

#include "platform/net/HttpError.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/internal/DownloadFile.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform::net {

// What a finished transfer produced: the server's answer when one arrived, with the body for
// in-memory requests or the placed file for downloads, or else the error.
struct TransferOutcome {
    std::optional<HttpResponse> response;
    std::string body;
    std::filesystem::path file;
    Result<void> status;

    static TransferOutcome failure(Error error, std::optional<HttpResponse> response = std::nullopt) {
        return TransferOutcome{std::move(response), {}, {}, std::move(error)};
    }
};

// One request on one curl easy handle: sets it up from the request, gathers the answer's
// header fields and body (into memory up to a limit, or into a download file), and keeps
// the time of the last data moved so that the engine can time it out.
class Transfer {
public:
    using SteadyTime = std::chrono::steady_clock::time_point;

    // `url` is the request's composed address (RequestUrl.h).
    static Result<std::unique_ptr<Transfer>> make(const HttpRequest& request, const std::string& url,
                                                  const std::optional<DownloadDestination>& download,
                                                  std::size_t bodyLimit);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    CURL* handle() const { return handle_; }
    // When it times out: its idle time from the last data moved, or its whole-request
    // deadline, whichever comes first.
    SteadyTime deadline() const { return std::min(lastActivity_ + timeout_, wholeDeadline_); }
    bool isDownload() const { return download_ != nullptr; }

    // The answer after curl has ended the transfer with `code`. A download stays in its
    // temporary file until placeDownload().
    TransferOutcome collect(CURLcode code);
    Result<void> placeDownload();

private:
    Transfer(CURL* handle, std::chrono::steady_clock::duration timeout, SteadyTime wholeDeadline,
             std::size_t bodyLimit, std::unique_ptr<DownloadFile> download);
    Result<void> configure(const HttpRequest& request, const std::string& url);
    void noteActivity() { lastActivity_ = std::chrono::steady_clock::now(); }
    std::size_t receiveHeaderLine(std::string_view line);
    std::size_t receiveBody(const char* bytes, std::size_t count);
    void receiveProgress(curl_off_t downloaded, curl_off_t uploaded);

    static std::size_t headerCallback(char* buffer, std::size_t size, std::size_t count, void* self);
    static std::size_t bodyCallback(char* buffer, std::size_t size, std::size_t count, void* self);
    static int progressCallback(void* self, curl_off_t downloadTotal, curl_off_t downloaded,
                                curl_off_t uploadTotal, curl_off_t uploaded);

    CURL* handle_;
    curl_slist* requestHeaders_ = nullptr;
    std::string requestBody_;
    std::chrono::steady_clock::duration timeout_;
    SteadyTime wholeDeadline_;
    SteadyTime lastActivity_;
    curl_off_t downloadedSoFar_ = 0;
    curl_off_t uploadedSoFar_ = 0;

    HttpHeaders responseHeaders_;
    std::string body_;
    std::size_t bodyLimit_;
    bool exceededBodyLimit_ = false;
    std::unique_ptr<DownloadFile> download_;
};

} // namespace platform::net
