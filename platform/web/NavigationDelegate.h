#pragma once

#include "platform/net/HttpError.h"

namespace platform::web {

class WebView;

// What a web view tells of each navigation, on the main run loop: it starts, then either
// fails before anything arrives (provisional failure: no answer, cancelled by another
// navigation or by stopLoading), or commits the answer as the current page and then finishes
// or fails (the answer cut short, or cancelled after commit). Every call is optional.
class NavigationDelegate {
public:
    virtual void didStartProvisionalNavigation(WebView&) {}
    virtual void didFailProvisionalNavigation(WebView&, const Error&) {}
    virtual void didCommit(WebView&) {}
    virtual void didFinish(WebView&) {}
    virtual void didFail(WebView&, const Error&) {}

protected:
    ~NavigationDelegate() = default;
};

} // namespace platform::web
