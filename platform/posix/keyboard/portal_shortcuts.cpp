// The portal's calls answer through Request objects: each call names a token, the answer comes
// as a Response signal on the request's path, which is subscribed to before the call is made.
#include "portal_shortcuts.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "portal_keys.h"

namespace portal_shortcuts {

namespace {

constexpr const char* portal_name = "org.freedesktop.portal.Desktop";
constexpr const char* portal_path = "/org/freedesktop/portal/desktop";
constexpr const char* shortcuts_interface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* request_interface = "org.freedesktop.portal.Request";
// A call the portal does not answer within this leaves the player as without it; the user may
// take longer to answer the dialog that binding opens, which is only a Response signal later.
constexpr int call_timeout_ms = 10000;

// GIO would start a bus of its own (dbus-launch) when none is known: only a running one counts.
bool session_bus_known() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    struct stat info {};
    return stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool in_wayland_session() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return display != nullptr && *display != '\0';
}

// The portal's state machine; lives on the client thread, touched by its callbacks only.
struct Client {
    GDBusConnection* bus = nullptr;
    GMainLoop* loop = nullptr;
    std::string sender;  // the unique name as the portal spells it in request paths
    std::string session;
    guint response_subscription = 0;
};

std::string request_path(const Client& client, const char* token) {
    return std::string(portal_path) + "/request/" + client.sender + "/" + token;
}

void on_response(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*, gpointer);

// Calls the portal's METHOD of INTERFACE with PARAMETERS (floating, consumed); true when it
// answered with a reply of type REPLY within the time allowed.
bool answered(GDBusConnection* bus, const char* interface, const char* method, GVariant* parameters,
              const GVariantType* reply_type) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, portal_name, portal_path, interface, method, parameters,
                                                  reply_type, G_DBUS_CALL_FLAGS_NONE, call_timeout_ms, nullptr, &error);
    if (reply == nullptr) {
        g_clear_error(&error);
        return false;
    }
    g_variant_unref(reply);
    return true;
}

// Calls METHOD with PARAMETERS (a floating variant, consumed), its answer to come on TOKEN's
// request path. False when the call fails.
bool call(Client& client, const char* method, GVariant* parameters, const char* token) {
    if (client.response_subscription != 0) g_dbus_connection_signal_unsubscribe(client.bus, client.response_subscription);
    client.response_subscription = g_dbus_connection_signal_subscribe(
        client.bus, portal_name, request_interface, "Response", request_path(client, token).c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, on_response, &client, nullptr);
    return answered(client.bus, shortcuts_interface, method, parameters, G_VARIANT_TYPE("(o)"));
}

void on_activated(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                  gpointer data) {
    const auto* client = static_cast<const Client*>(data);
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(osta{sv})"))) return;
    const gchar* session = nullptr;
    const gchar* id = nullptr;
    g_variant_get(parameters, "(&o&sta{sv})", &session, &id, nullptr, nullptr);
    if (client->session == session) portal_keys::activated(id);
}

GVariant* shortcut_list() {
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(sa{sv})"));
    for (const portal_keys::Shortcut& shortcut : portal_keys::shortcuts) {
        GVariantBuilder properties;
        g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&properties, "{sv}", "description", g_variant_new_string(shortcut.description));
        g_variant_builder_add(&properties, "{sv}", "preferred_trigger", g_variant_new_string(shortcut.trigger));
        g_variant_builder_add(&list, "(sa{sv})", shortcut.id, &properties);
    }
    return g_variant_builder_end(&list);
}

void bind(Client& client) {
    g_dbus_connection_signal_subscribe(client.bus, portal_name, shortcuts_interface, "Activated", portal_path,
                                       nullptr, G_DBUS_SIGNAL_FLAGS_NONE, on_activated, &client,
                                       nullptr);
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string("lyricdeck_bind"));
    GVariant* parameters =
        g_variant_new("(o@a(sa{sv})s@a{sv})", client.session.c_str(), shortcut_list(), "", g_variant_builder_end(&options));
    if (!call(client, "BindShortcuts", parameters, "lyricdeck_bind")) g_main_loop_quit(client.loop);
}

// The session handle comes as a string in version 1 of the interface, as an object path later.
std::string session_of(GVariant* results) {
    GVariant* value = g_variant_lookup_value(results, "session_handle", nullptr);
    if (value == nullptr) return {};
    std::string handle;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING) || g_variant_is_of_type(value, G_VARIANT_TYPE_OBJECT_PATH)) {
        handle = g_variant_get_string(value, nullptr);
    }
    g_variant_unref(value);
    return g_variant_is_object_path(handle.c_str()) ? handle : std::string();
}

void on_response(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                 gpointer data) {
    auto* client = static_cast<Client*>(data);
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
    guint32 response = 1;
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &response, &results);
    const bool creating = client->session.empty();
    if (response == 0 && creating) client->session = session_of(results);
    g_variant_unref(results);
    // Refused or cancelled: the player goes on without the portal. After binding, the loop
    // stays to hear activations.
    if (response != 0 || client->session.empty()) {
        g_main_loop_quit(client->loop);
    } else if (creating) {
        bind(*client);
    }
}

bool offers_shortcuts(GDBusConnection* bus) {
    return answered(bus, "org.freedesktop.DBus.Properties", "Get", g_variant_new("(ss)", shortcuts_interface, "version"),
                    G_VARIANT_TYPE("(v)"));
}

// Runs on the client thread: connects, binds, and then hears activations for the life of the
// process; returns early, quietly, wherever the portal is missing or says no.
void run() {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    Client client;
    GError* error = nullptr;
    // A connection of our own: the process-wide shared one would tie us to whoever else uses it.
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (address != nullptr) {
        client.bus = g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        g_free(address);
    }
    g_clear_error(&error);
    if (client.bus != nullptr && offers_shortcuts(client.bus)) {
        // The portal names requests after the caller's unique name: ":1.42" becomes "1_42".
        std::string sender = g_dbus_connection_get_unique_name(client.bus) + 1;
        for (char& c : sender) {
            if (c == '.') c = '_';
        }
        client.sender = sender;
        client.loop = g_main_loop_new(context, FALSE);
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string("lyricdeck_session"));
        g_variant_builder_add(&options, "{sv}", "session_handle_token", g_variant_new_string("lyricdeck"));
        if (call(client, "CreateSession", g_variant_new("(@a{sv})", g_variant_builder_end(&options)),
                 "lyricdeck_session")) {
            g_main_loop_run(client.loop);
        }
    }
    // Nothing to hear any more: the thread ends; what it holds goes with it.
    if (client.loop != nullptr) g_main_loop_unref(client.loop);
    if (client.bus != nullptr) {
        g_dbus_connection_close_sync(client.bus, nullptr, nullptr);
        g_object_unref(client.bus);
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
}

void begin() {
    if (!in_wayland_session() || !session_bus_known()) return;
    try {
        std::thread(run).detach();
    } catch (const std::system_error&) {
        // Without a thread the player goes on as without a portal.
    }
}

}  // namespace

void start() {
    static std::once_flag once;
    std::call_once(once, begin);
}

}  // namespace portal_shortcuts
