#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform::web {

enum class UserScriptInjectionTime { atDocumentStart, atDocumentEnd };

// A script a page would be given. This web view runs no script: it keeps them so that what
// was asked of the page can be read.
struct UserScript {
    std::string source;
    UserScriptInjectionTime injectionTime = UserScriptInjectionTime::atDocumentEnd;
    bool forMainFrameOnly = true;
};

// The scripts of the web views that share it.
class UserContentController {
public:
    void addUserScript(UserScript script) { userScripts_.push_back(std::move(script)); }
    void removeAllUserScripts() { userScripts_.clear(); }
    const std::vector<UserScript>& userScripts() const { return userScripts_; }

private:
    std::vector<UserScript> userScripts_;
};

} // namespace platform::web
