// The location-service module's entry: GeoClue's client, through libgeoclue's D-Bus proxies on
// the system bus. Every step is asynchronous on GLib's default main context; a session that is
// destroyed cancels what it has under way, so that no reply reaches it after.
#include "platform/kits/LocationServiceModule.h"

#include <geoclue.h>
#include <limits>

namespace platform::kits {
namespace {

constexpr const char* serviceName = "org.freedesktop.GeoClue2";
constexpr const char* managerPath = "/org/freedesktop/GeoClue2/Manager";

// Owns one GLib reference.
template <class T> struct GObjectHolder {
    T* object = nullptr;
    GObjectHolder() = default;
    GObjectHolder(const GObjectHolder&) = delete;
    GObjectHolder& operator=(const GObjectHolder&) = delete;
    ~GObjectHolder() { reset(); }
    void reset(T* replacement = nullptr) {
        if (object != nullptr) {
            g_object_unref(object);
        }
        object = replacement;
    }
};

struct ErrorHolder {
    GError* error = nullptr;
    ErrorHolder() = default;
    ErrorHolder(const ErrorHolder&) = delete;
    ErrorHolder& operator=(const ErrorHolder&) = delete;
    ~ErrorHolder() {
        if (error != nullptr) {
            g_error_free(error);
        }
    }
    bool cancelled() const { return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED); }
};

class GeoClueSession final : public LocationServiceSession {
public:
    GeoClueSession(LocationServiceRequest request, LocationServiceModule::Listener listener)
        : request_(std::move(request)), listener_(std::move(listener)) {
        cancellable_.reset(g_cancellable_new());
        gclue_manager_proxy_new_for_bus(G_BUS_TYPE_SYSTEM, G_DBUS_PROXY_FLAGS_NONE, serviceName, managerPath,
                                        cancellable_.object, &GeoClueSession::managerReady, this);
    }

    ~GeoClueSession() override {
        g_cancellable_cancel(cancellable_.object);
        if (client_.object != nullptr) {
            g_signal_handlers_disconnect_by_data(client_.object, this);
            if (started_) {
                gclue_client_call_stop(client_.object, nullptr, nullptr, nullptr);
            }
        }
    }

private:
    static void managerReady(GObject*, GAsyncResult* result, gpointer data) {
        ErrorHolder failure;
        GClueManager* manager = gclue_manager_proxy_new_for_bus_finish(result, &failure.error);
        if (failure.cancelled()) {
            return;
        }
        auto* session = static_cast<GeoClueSession*>(data);
        session->manager_.reset(manager);
        if (manager == nullptr) {
            session->fail(failure.error, "the system bus could not be reached");
            return;
        }
        gclue_manager_call_get_client(manager, session->cancellable_.object, &GeoClueSession::clientPathReady,
                                      session);
    }

    static void clientPathReady(GObject* manager, GAsyncResult* result, gpointer data) {
        ErrorHolder failure;
        gchar* path = nullptr;
        const bool got =
            gclue_manager_call_get_client_finish(GCLUE_MANAGER(manager), &path, result, &failure.error);
        if (failure.cancelled()) {
            return;
        }
        auto* session = static_cast<GeoClueSession*>(data);
        if (!got) {
            session->fail(failure.error, "the location service gave no client");
            return;
        }
        gclue_client_proxy_new_for_bus(G_BUS_TYPE_SYSTEM, G_DBUS_PROXY_FLAGS_NONE, serviceName, path,
                                       session->cancellable_.object, &GeoClueSession::clientReady, session);
        g_free(path);
    }

    static void clientReady(GObject*, GAsyncResult* result, gpointer data) {
        ErrorHolder failure;
        GClueClient* client = gclue_client_proxy_new_for_bus_finish(result, &failure.error);
        if (failure.cancelled()) {
            return;
        }
        auto* session = static_cast<GeoClueSession*>(data);
        session->client_.reset(client);
        if (client == nullptr) {
            session->fail(failure.error, "the location service's client could not be reached");
            return;
        }
        gclue_client_set_desktop_id(client, session->request_.desktopId.c_str());
        gclue_client_set_requested_accuracy_level(client, session->request_.accuracyLevel);
        gclue_client_set_distance_threshold(client, session->request_.distanceThreshold);
        g_signal_connect(client, "location-updated", G_CALLBACK(&GeoClueSession::locationUpdated), session);
        g_signal_connect(client, "notify::g-name-owner", G_CALLBACK(&GeoClueSession::ownerChanged), session);
        gclue_client_call_start(client, session->cancellable_.object, &GeoClueSession::started, session);
    }

    static void started(GObject* client, GAsyncResult* result, gpointer data) {
        ErrorHolder failure;
        const bool ok = gclue_client_call_start_finish(GCLUE_CLIENT(client), result, &failure.error);
        if (failure.cancelled()) {
            return;
        }
        auto* session = static_cast<GeoClueSession*>(data);
        if (!ok) {
            session->fail(failure.error, "the location service did not start");
            return;
        }
        session->started_ = true;
    }

    static void locationUpdated(GClueClient*, const gchar*, const gchar* path, gpointer data) {
        auto* session = static_cast<GeoClueSession*>(data);
        gclue_location_proxy_new_for_bus(G_BUS_TYPE_SYSTEM, G_DBUS_PROXY_FLAGS_NONE, serviceName, path,
                                         session->cancellable_.object, &GeoClueSession::locationReady,
                                         session);
    }

    static void locationReady(GObject*, GAsyncResult* result, gpointer data) {
        ErrorHolder failure;
        GObjectHolder<GClueLocation> location;
        location.reset(gclue_location_proxy_new_for_bus_finish(result, &failure.error));
        if (failure.cancelled()) {
            return;
        }
        auto* session = static_cast<GeoClueSession*>(data);
        if (location.object == nullptr) {
            session->fail(failure.error, "the location service's fix could not be read");
            return;
        }
        // GeoClue gives the lowest double for an altitude it does not know.
        const double altitude = gclue_location_get_altitude(location.object);
        session->listener_.fixed(Location{gclue_location_get_latitude(location.object),
                                          gclue_location_get_longitude(location.object),
                                          altitude > -std::numeric_limits<double>::max() ? altitude : 0,
                                          gclue_location_get_accuracy(location.object)});
    }

    static void ownerChanged(GObject* client, GParamSpec*, gpointer data) {
        gchar* owner = g_dbus_proxy_get_name_owner(G_DBUS_PROXY(client));
        if (owner == nullptr) {
            static_cast<GeoClueSession*>(data)->fail(nullptr, "the location service left the bus");
        }
        g_free(owner);
    }

    void fail(const GError* error, const std::string& what) {
        const bool denied = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_ACCESS_DENIED);
        listener_.failed(denied ? LocationServiceFailure::denied : LocationServiceFailure::unavailable,
                         error != nullptr ? what + ": " + error->message : what);
    }

    LocationServiceRequest request_;
    LocationServiceModule::Listener listener_;
    GObjectHolder<GCancellable> cancellable_;
    GObjectHolder<GClueManager> manager_;
    GObjectHolder<GClueClient> client_;
    bool started_ = false;
};

class GeoClueModule final : public LocationServiceModule {
public:
    std::unique_ptr<LocationServiceSession> start(const LocationServiceRequest& request,
                                                  Listener listener) const override {
        return std::make_unique<GeoClueSession>(request, std::move(listener));
    }
};

} // namespace
} // namespace platform::kits

extern "C" __attribute__((visibility("default"))) void* harrowmere_geoclue_module() {
    static platform::kits::GeoClueModule module;
    return static_cast<platform::kits::LocationServiceModule*>(&module);
}
