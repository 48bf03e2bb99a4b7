// The web module's entry: what the program's web engine host hands its web views.
#include "platform/web/webkit/WebKitPage.h"

#include <gtk/gtk.h>

namespace platform::web {
namespace {

class WebKitEngineModule final : public WebEngineModule {
public:
    Result<void> start(const EngineStartOptions& options) override {
        // GTK opens the display it is given, never one named by the environment.
        gdk_set_allowed_backends("x11");
        if (gtk_parse_args(nullptr, nullptr) == FALSE) {
            return Error{"GTK cannot start"};
        }
        GdkDisplay* display = gdk_display_open(options.display.c_str());
        if (display == nullptr) {
            return Error{"GTK cannot open the display " + options.display};
        }
        gdk_display_manager_set_default_display(gdk_display_manager_get(), display);
        WebKitWebsiteDataManager* data =
            webkit_website_data_manager_new("base-data-directory", options.dataFolder.c_str(),
                                            "base-cache-directory", options.cacheFolder.c_str(), nullptr);
        context_ = webkit_web_context_new_with_website_data_manager(data);
        g_object_unref(data);
        webkit_web_context_set_sandbox_enabled(context_, options.sandboxed ? TRUE : FALSE);
        return {};
    }

    std::unique_ptr<EnginePage> makePage(EnginePageEvents& events) override {
        return std::make_unique<WebKitPage>(context_, events);
    }

private:
    // Kept for the process's life, as the engine's processes are.
    WebKitWebContext* context_ = nullptr;
};

} // namespace
} // namespace platform::web

extern "C" __attribute__((visibility("default"))) void* harrowmere_web_module() {
    static platform::web::WebKitEngineModule module;
    return static_cast<platform::web::WebEngineModule*>(&module);
}
