/*
 * Records navigation reports as short strings in `events`, in the order they arrive, so that a
 * test can compare a whole navigation with one vector; both kinds of failure also store their
 * error.
 */
#pragma once

#include "platform/web/WebView.h"

#include <string>
#include <vector>

namespace platform::web::testing {

// Every call of the delegate, with the address shown at commit and finish.
class RecordingDelegate : public NavigationDelegate {
public:
    virtual ~RecordingDelegate() = default;

    void didStartProvisionalNavigation(WebView&) override { events.push_back("start"); }
    void didFailProvisionalNavigation(WebView&, const Error& error) override {
        events.push_back("failProvisional");
        errors.push_back(error);
    }
    void didCommit(WebView& webView) override { events.push_back("commit " + address(webView)); }
    void didFinish(WebView& webView) override { events.push_back("finish " + address(webView)); }
    void didFail(WebView&, const Error& error) override {
        events.push_back("fail");
        errors.push_back(error);
    }

    std::vector<std::string> events;
    std::vector<Error> errors;

private:
    // Gives "none" for a web view without an address, so the recorded string never depends on
    // dereferencing an empty one.
    static std::string address(const WebView& webView) {
        return webView.url() ? webView.url()->absoluteString() : "none";
    }
};

} // namespace platform::web::testing
