#include "runtime/DocumentsDirectory.h"

#include "platform/core/AppHome.h"

namespace harrowmere {

const platform::Url& documentsDirectoryURL() {
    static const platform::Url url = platform::Url::fileUrl(platform::AppHome::shared().documents());
    return url;
}

} // namespace harrowmere
