// A stand-in for the desktop's location service on whatever bus DBUS_SYSTEM_BUS_ADDRESS names:
// it owns org.freedesktop.GeoClue2 and serves the manager, one client and its locations as
// GeoClue does, so that tests reach no real location service.
//
//   fake-geoclue --fix LAT,LON,ACCURACY [--fix …] [--deny] [--vanish] [--record FILE]
//
// Each --fix is one location, reported 0.2 s after the one before once the client starts;
// --deny refuses Start as GeoClue refuses an application it may not serve; --vanish leaves the
// bus 0.5 s after the last fix. --record writes what the client asked for (its desktop id,
// accuracy level and distance threshold) when it starts. It prints "ready" once it owns the name.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gio/gio.h>
#include <string>
#include <vector>

namespace {

// GDBus checks calls against this description before it runs a callback: a method or property not
// declared here, or a write to a read-only one, is refused without reaching the functions below.
// They can therefore treat the last remaining name as the default case.
constexpr const char* introspection = R"xml(
<node>
  <interface name="org.freedesktop.GeoClue2.Manager">
    <method name="GetClient"><arg name="client" type="o" direction="out"/></method>
    <method name="CreateClient"><arg name="client" type="o" direction="out"/></method>
    <method name="DeleteClient"><arg name="client" type="o" direction="in"/></method>
    <method name="AddAgent"><arg name="id" type="s" direction="in"/></method>
    <property name="InUse" type="b" access="read"/>
    <property name="AvailableAccuracyLevel" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.GeoClue2.Client">
    <method name="Start"/>
    <method name="Stop"/>
    <signal name="LocationUpdated"><arg name="old" type="o"/><arg name="new" type="o"/></signal>
    <property name="Location" type="o" access="read"/>
    <property name="DistanceThreshold" type="u" access="readwrite"/>
    <property name="TimeThreshold" type="u" access="readwrite"/>
    <property name="DesktopId" type="s" access="readwrite"/>
    <property name="RequestedAccuracyLevel" type="u" access="readwrite"/>
    <property name="Active" type="b" access="read"/>
  </interface>
  <interface name="org.freedesktop.GeoClue2.Location">
    <property name="Latitude" type="d" access="read"/>
    <property name="Longitude" type="d" access="read"/>
    <property name="Accuracy" type="d" access="read"/>
    <property name="Altitude" type="d" access="read"/>
    <property name="Speed" type="d" access="read"/>
    <property name="Heading" type="d" access="read"/>
    <property name="Description" type="s" access="read"/>
    <property name="Timestamp" type="(tt)" access="read"/>
  </interface>
</node>)xml";

// Every caller is given this one client. Its locations are numbered below it from 1, the first
// being /org/freedesktop/GeoClue2/Client/1/Location/1.
constexpr const char* clientPath = "/org/freedesktop/GeoClue2/Client/1";

struct Fix {
    double latitude = 0;
    double longitude = 0;
    double accuracy = 0;
};

// What the command line asked for, what the client has set and how far the reports have come. The
// callbacks and timers all run on the main loop's thread, so nothing here is locked.
struct Service {
    GMainLoop* loop = nullptr;
    GDBusConnection* connection = nullptr;
    GDBusNodeInfo* node = nullptr;
    std::vector<Fix> fixes;
    bool deny = false;
    bool vanish = false;
    std::string record;
    std::string desktopId;
    guint accuracyLevel = 0;
    guint distanceThreshold = 0;
    bool active = false;
    // The number of fixes already reported, which is also the index of the next one. Stop does not
    // reset it, so a later Start carries on where the reports ended.
    std::size_t reported = 0;
    // The path of the newest location. "/" is a valid object path that stands for no location
    // until the first fix is reported.
    std::string location = "/";
};

Service service;

GVariant* locationProperty(const Fix& fix, const char* name) {
    if (std::strcmp(name, "Latitude") == 0) {
        return g_variant_new_double(fix.latitude);
    }
    if (std::strcmp(name, "Longitude") == 0) {
        return g_variant_new_double(fix.longitude);
    }
    if (std::strcmp(name, "Accuracy") == 0) {
        return g_variant_new_double(fix.accuracy);
    }
    if (std::strcmp(name, "Altitude") == 0) {
        // The lowest finite double, which is how GeoClue says that the altitude is unknown; the -1
        // for speed and heading below says the same of those.
        return g_variant_new_double(-1.7976931348623157e308);
    }
    if (std::strcmp(name, "Speed") == 0 || std::strcmp(name, "Heading") == 0) {
        return g_variant_new_double(-1);
    }
    if (std::strcmp(name, "Description") == 0) {
        return g_variant_new_string("");
    }
    if (std::strcmp(name, "Timestamp") == 0) {
        // Seconds and microseconds. The clock counts microseconds, so 1700000000500000 becomes the
        // pair 1700000000 and 0, with the fraction dropped.
        return g_variant_new("(tt)", static_cast<guint64>(g_get_real_time() / 1000000),
                             static_cast<guint64>(0));
    }
    return nullptr;
}

GVariant* getLocationProperty(GDBusConnection*, const char*, const char* path, const char*, const char* name,
                              GError**, gpointer data) {
    // The index of the fix travels as the registration's user data, so one table serves every
    // location object and the path need not be parsed.
    const auto index = GPOINTER_TO_SIZE(data);
    (void)path;
    return locationProperty(service.fixes[index], name);
}

const GDBusInterfaceVTable locationTable{nullptr, getLocationProperty, nullptr, {}};

// Reports one fix and sets a new timer for the next. Each timer fires once, so the chain ends by
// itself when the client has stopped or no fix is left.
gboolean reportNext(gpointer) {
    if (!service.active || service.reported >= service.fixes.size()) {
        // The service leaves only after every fix is out; a client that stops earlier keeps it on
        // the bus. With --vanish and no --fix, the first call comes 50 ms after Start and the loop
        // ends 500 ms later.
        if (service.vanish && service.reported >= service.fixes.size()) {
            g_timeout_add(
                500,
                [](gpointer) -> gboolean {
                    // Ending the loop lets main return, and the bus releases the name when the
                    // process's connection closes.
                    g_main_loop_quit(service.loop);
                    return G_SOURCE_REMOVE;
                },
                nullptr);
        }
        return G_SOURCE_REMOVE;
    }
    const std::size_t index = service.reported++;
    const std::string path = std::string(clientPath) + "/Location/" + std::to_string(index + 1);
    // The object must exist before the signal names it, because a client may read its properties
    // at once. Earlier locations stay registered and readable.
    g_dbus_connection_register_object(
        service.connection, path.c_str(),
        g_dbus_node_info_lookup_interface(service.node, "org.freedesktop.GeoClue2.Location"), &locationTable,
        GSIZE_TO_POINTER(index), nullptr, nullptr);
    const std::string old = service.location;
    // Changed before the signal goes out, so a client that reads Location in response gets the new
    // path. The first signal carries "/" and Location/1, the second Location/1 and Location/2.
    service.location = path;
    g_dbus_connection_emit_signal(service.connection, nullptr, clientPath, "org.freedesktop.GeoClue2.Client",
                                  "LocationUpdated", g_variant_new("(oo)", old.c_str(), path.c_str()),
                                  nullptr);
    g_timeout_add(200, reportNext, nullptr);
    return G_SOURCE_REMOVE;
}

// Writes nothing without --record. Each Start replaces the file, so it holds the settings of the
// latest one.
void writeRecord() {
    if (!service.record.empty()) {
        std::ofstream(service.record)
            << "desktop-id=" << service.desktopId << "\naccuracy-level=" << service.accuracyLevel
            << "\ndistance-threshold=" << service.distanceThreshold << "\n";
    }
}

// Start and Stop are the only methods declared for the client, so whatever is not Start is handled
// as Stop.
void callClient(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant*,
                GDBusMethodInvocation* invocation, gpointer) {
    if (std::strcmp(method, "Start") == 0) {
        // Written before the refusal below, so a test can also check what a denied client asked
        // for.
        writeRecord();
        if (service.deny) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.AccessDenied",
                                                       "'harrowmere' disallowed, no agent for UID");
            return;
        }
        service.active = true;
        g_dbus_method_invocation_return_value(invocation, nullptr);
        // The delay lets the reply to Start go out before the first location is reported.
        g_timeout_add(50, reportNext, nullptr);
        return;
    }
    service.active = false;
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

// The client's properties: how each reads, and how it is set (nullptr: read-only).
struct ClientProperty {
    const char* name;
    GVariant* (*read)();
    void (*write)(GVariant* value);
};

// The functions capture nothing, since they reach the state through the global service, and so
// convert to plain function pointers.
const ClientProperty clientProperties[] = {
    {"Location", [] { return g_variant_new_object_path(service.location.c_str()); }, nullptr},
    {"DistanceThreshold", [] { return g_variant_new_uint32(service.distanceThreshold); },
     [](GVariant* value) { service.distanceThreshold = g_variant_get_uint32(value); }},
    {"TimeThreshold", [] { return g_variant_new_uint32(0); }, nullptr},
    {"DesktopId", [] { return g_variant_new_string(service.desktopId.c_str()); },
     [](GVariant* value) { service.desktopId = g_variant_get_string(value, nullptr); }},
    {"RequestedAccuracyLevel", [] { return g_variant_new_uint32(service.accuracyLevel); },
     [](GVariant* value) { service.accuracyLevel = g_variant_get_uint32(value); }},
    {"Active", [] { return g_variant_new_boolean(service.active); }, nullptr},
};

const ClientProperty* clientProperty(const char* name) {
    for (const auto& property : clientProperties) {
        if (std::strcmp(property.name, name) == 0) {
            return &property;
        }
    }
    return nullptr;
}

GVariant* getClientProperty(GDBusConnection*, const char*, const char*, const char*, const char* name,
                            GError**, gpointer) {
    const auto* property = clientProperty(name);
    return property != nullptr ? property->read() : nullptr;
}

// A property without a write function accepts the value and drops it: setting TimeThreshold
// succeeds, and it still reads as 0.
gboolean setClientProperty(GDBusConnection*, const char*, const char*, const char*, const char* name,
                           GVariant* value, GError**, gpointer) {
    if (const auto* property = clientProperty(name); property != nullptr && property->write != nullptr) {
        property->write(value);
    }
    return TRUE;
}

const GDBusInterfaceVTable clientTable{callClient, getClientProperty, setClientProperty, {}};

void callManager(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant*,
                 GDBusMethodInvocation* invocation, gpointer) {
    if (std::strcmp(method, "GetClient") == 0 || std::strcmp(method, "CreateClient") == 0) {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", clientPath));
        return;
    }
    // DeleteClient and AddAgent are acknowledged and change nothing.
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* getManagerProperty(GDBusConnection*, const char*, const char*, const char*, const char* name,
                             GError**, gpointer) {
    if (std::strcmp(name, "InUse") == 0) {
        return g_variant_new_boolean(service.active);
    }
    // AvailableAccuracyLevel, the only other property that the manager declares.
    return g_variant_new_uint32(8);
}

const GDBusInterfaceVTable managerTable{callManager, getManagerProperty, nullptr, {}};

// GDBus calls this once connected but before it asks for the name, so the objects are in place by
// the time a client can find the service.
void busAcquired(GDBusConnection* connection, const char*, gpointer) {
    service.connection = connection;
    g_dbus_connection_register_object(
        connection, "/org/freedesktop/GeoClue2/Manager",
        g_dbus_node_info_lookup_interface(service.node, "org.freedesktop.GeoClue2.Manager"), &managerTable,
        nullptr, nullptr, nullptr);
    g_dbus_connection_register_object(
        connection, clientPath,
        g_dbus_node_info_lookup_interface(service.node, "org.freedesktop.GeoClue2.Client"), &clientTable,
        nullptr, nullptr, nullptr);
}

void nameAcquired(GDBusConnection*, const char*, gpointer) {
    std::printf("ready\n");
    // Standard output is buffered when it is a pipe, and a test waiting for the line would
    // otherwise not see it while the loop runs.
    std::fflush(stdout);
}

// Also called when no connection to the bus can be made, so a failed start ends with status 1
// instead of waiting forever.
void nameLost(GDBusConnection*, const char*, gpointer) {
    std::fprintf(stderr, "fake-geoclue: could not own org.freedesktop.GeoClue2\n");
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        // An option that lacks its value fails this test and falls through to the usage message.
        if (argument == "--fix" && index + 1 < argc) {
            Fix fix;
            // All three numbers are needed: "52.5,13.4,20" is a fix, while "52.5,13.4" converts
            // only two and ends the program with status 2.
            if (std::sscanf(argv[++index], "%lf,%lf,%lf", &fix.latitude, &fix.longitude, &fix.accuracy) !=
                3) {
                return 2;
            }
            service.fixes.push_back(fix);
        } else if (argument == "--deny") {
            service.deny = true;
        } else if (argument == "--vanish") {
            service.vanish = true;
        } else if (argument == "--record" && index + 1 < argc) {
            service.record = argv[++index];
        } else {
            std::fprintf(
                stderr, "usage: fake-geoclue --fix LAT,LON,ACCURACY … [--deny] [--vanish] [--record FILE]\n");
            return 2;
        }
    }
    service.node = g_dbus_node_info_new_for_xml(introspection, nullptr);
    service.loop = g_main_loop_new(nullptr, FALSE);
    // This only begins the request; the three callbacks run once the loop below does. The
    // description and the loop must exist by then, because the callbacks and timers use them.
    g_bus_own_name(G_BUS_TYPE_SYSTEM, "org.freedesktop.GeoClue2", G_BUS_NAME_OWNER_FLAGS_NONE, busAcquired,
                   nameAcquired, nameLost, nullptr, nullptr);
    g_main_loop_run(service.loop);
    return 0;
}
