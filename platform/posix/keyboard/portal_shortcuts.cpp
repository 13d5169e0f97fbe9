// The portal's calls answer through Request objects: each call names a token, the answer comes
// as a Response signal on the request's path, which is subscribed to before the call is made.
// The desktops differ in where they take the shortcuts from: KDE registers only those named in
// CreateSession's options and answers BindShortcuts by opening its settings; GNOME asks the
// user at BindShortcuts and remembers the answer. So the list goes with CreateSession, and
// BindShortcuts asks only for what ListShortcuts does not show bound.
#include "portal_shortcuts.h"

#include <gio/gio.h>

#include <cstdlib>
#include <set>
#include <string>

#include "desktop/session_bus.h"
#include "platform/log_line.h"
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

bool in_wayland_session() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return display != nullptr && *display != '\0';
}

// Which answer the client waits for.
enum class Stage { creating, listing, binding, settled };

// The portal's state machine; lives on the bus thread, touched by its callbacks only, and for
// the life of the process once made.
struct Client {
    GDBusConnection* bus = nullptr;
    std::string sender;  // the unique name as the portal spells it in request paths
    std::string session;
    Stage stage = Stage::creating;
    // The ids the desktop holds a shortcut for; the keys of the others come from the terminal
    // alone, as without a portal.
    std::set<std::string> bound;
    guint response_subscription = 0;
    guint activated_subscription = 0;
};

std::string request_path(const Client& client, const char* token) {
    return std::string(portal_path) + "/request/" + client.sender + "/" + token;
}

void on_response(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*, gpointer);
void answered(Client& client, guint32 response, GVariant* results);

// The portal's response code for a request that ended in an error.
constexpr guint32 response_error = 2;

// The portal is missing or said no: the player goes on without it, and hears it no more.
void give_up(Client& client) {
    if (client.response_subscription != 0) g_dbus_connection_signal_unsubscribe(client.bus, client.response_subscription);
    if (client.activated_subscription != 0) g_dbus_connection_signal_unsubscribe(client.bus, client.activated_subscription);
    client.response_subscription = 0;
    client.activated_subscription = 0;
}

// A call's reply; the answer itself comes later, as the request's Response signal. A call that
// fails is answered here, as an error, for no Response will come.
void on_called(GObject* bus, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
    if (reply == nullptr) {
        g_clear_error(&error);
        GVariant* none = g_variant_ref_sink(g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0));
        answered(*static_cast<Client*>(data), response_error, none);
        g_variant_unref(none);
        return;
    }
    g_variant_unref(reply);
}

// Calls METHOD with PARAMETERS (a floating variant, consumed), its answer to come on TOKEN's
// request path. Asynchronous: the bus thread serves MPRIS meanwhile.
void call(Client& client, const char* method, GVariant* parameters, const char* token) {
    if (client.response_subscription != 0) g_dbus_connection_signal_unsubscribe(client.bus, client.response_subscription);
    client.response_subscription = g_dbus_connection_signal_subscribe(
        client.bus, portal_name, request_interface, "Response", request_path(client, token).c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, on_response, &client, nullptr);
    g_dbus_connection_call(client.bus, portal_name, portal_path, shortcuts_interface, method, parameters,
                           G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, call_timeout_ms, nullptr, on_called, &client);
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

// The player's shortcuts less those in SKIP, as the portal takes them.
GVariant* shortcut_list(const std::set<std::string>& skip) {
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(sa{sv})"));
    for (const portal_keys::Shortcut& shortcut : portal_keys::shortcuts) {
        if (skip.count(shortcut.id) != 0) continue;
        GVariantBuilder properties;
        g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&properties, "{sv}", "description", g_variant_new_string(shortcut.description));
        g_variant_builder_add(&properties, "{sv}", "preferred_trigger", g_variant_new_string(shortcut.trigger));
        g_variant_builder_add(&list, "(sa{sv})", shortcut.id, &properties);
    }
    return g_variant_builder_end(&list);
}

GVariant* token_options(const char* token) {
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token));
    return g_variant_builder_end(&options);
}

// Subscribed before asking what is bound, so that no activation goes unheard. The sender is
// the portal's name, which GDBus matches by its owner's unique name: other peers are not heard.
void hear_activations(Client& client) {
    client.activated_subscription =
        g_dbus_connection_signal_subscribe(client.bus, portal_name, shortcuts_interface, "Activated", portal_path,
                                           nullptr, G_DBUS_SIGNAL_FLAGS_NONE, on_activated, &client, nullptr);
}

void list(Client& client) {
    client.stage = Stage::listing;
    call(client, "ListShortcuts", g_variant_new("(o@a{sv})", client.session.c_str(), token_options("lyricdeck_list")),
         "lyricdeck_list");
}

// Asks for the shortcuts not bound yet; a desktop may show a dialog for them.
void bind_missing(Client& client) {
    client.stage = Stage::binding;
    GVariant* parameters = g_variant_new("(o@a(sa{sv})s@a{sv})", client.session.c_str(), shortcut_list(client.bound), "",
                                         token_options("lyricdeck_bind"));
    call(client, "BindShortcuts", parameters, "lyricdeck_bind");
}

bool all_bound(const Client& client) {
    for (const portal_keys::Shortcut& shortcut : portal_keys::shortcuts) {
        if (client.bound.count(shortcut.id) == 0) return false;
    }
    return true;
}

// The ids of a result's "shortcuts": what the desktop holds for the session. A shortcut it
// lists counts as bound whatever its trigger: the user may have taken the key away on purpose.
void add_listed(GVariant* results, std::set<std::string>& ids) {
    GVariant* listed = g_variant_lookup_value(results, "shortcuts", G_VARIANT_TYPE("a(sa{sv})"));
    if (listed == nullptr) return;
    GVariantIter iter;
    g_variant_iter_init(&iter, listed);
    const gchar* id = nullptr;
    GVariant* properties = nullptr;
    while (g_variant_iter_next(&iter, "(&s@a{sv})", &id, &properties)) {
        ids.insert(id);
        g_variant_unref(properties);
    }
    g_variant_unref(listed);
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

// The answer RESPONSE (0: done) with RESULTS to the request the client waits for.
void answered(Client& client, guint32 response, GVariant* results) {
    static const char* const asked[] = {"CreateSession", "ListShortcuts", "BindShortcuts", "a late request"};
    log_made([&] {
        return std::string("portal: ") + asked[static_cast<int>(client.stage)] + " answered " + std::to_string(response) +
               (response == 0 ? " (done)" : " (refused or failed)");
    });
    switch (client.stage) {
        case Stage::creating:
            if (response == 0) client.session = session_of(results);
            if (client.session.empty()) {
                give_up(client);
            } else {
                hear_activations(client);
                list(client);
            }
            break;
        case Stage::listing:
            // An error here only means nothing is known to be bound.
            if (response == 0) add_listed(results, client.bound);
            if (all_bound(client)) {
                client.stage = Stage::settled;
            } else {
                bind_missing(client);
            }
            break;
        case Stage::binding:
            // What is still missing now (a refused dialog, a desktop that binds in its own
            // settings) is not asked for again until the next start. Activations stay heard:
            // the user may bind a key there later, for this session.
            if (response == 0) add_listed(results, client.bound);
            client.stage = Stage::settled;
            break;
        case Stage::settled:
            break;
    }
}

void on_response(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                 gpointer data) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
    guint32 response = response_error;
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &response, &results);
    answered(*static_cast<Client*>(data), response, results);
    g_variant_unref(results);
}

void create_session(Client& client) {
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string("lyricdeck_session"));
    g_variant_builder_add(&options, "{sv}", "session_handle_token", g_variant_new_string("lyricdeck"));
    g_variant_builder_add(&options, "{sv}", "shortcuts", shortcut_list({}));
    call(client, "CreateSession", g_variant_new("(@a{sv})", g_variant_builder_end(&options)), "lyricdeck_session");
}

// The interface's version property answers only where the portal offers the shortcuts.
void on_version(GObject* bus, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
    if (reply == nullptr) {
        log_line("portal: no global shortcuts on the session bus");
        g_clear_error(&error);
        return;
    }
    g_variant_unref(reply);
    log_line("portal: offers global shortcuts");
    create_session(*static_cast<Client*>(data));
}

// On the bus thread: asks whether the portal offers the shortcuts, then binds them.
void begin(GDBusConnection* bus) {
    auto* client = new Client;
    client->bus = bus;
    // The portal names requests after the caller's unique name: ":1.42" becomes "1_42".
    std::string sender = g_dbus_connection_get_unique_name(bus) + 1;
    for (char& c : sender) {
        if (c == '.') c = '_';
    }
    client->sender = sender;
    g_dbus_connection_call(bus, portal_name, portal_path, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", shortcuts_interface, "version"), G_VARIANT_TYPE("(v)"),
                           G_DBUS_CALL_FLAGS_NONE, call_timeout_ms, nullptr, on_version, client);
}

}  // namespace

bool start() {
    static const bool started = [] {
        if (!in_wayland_session()) {
            log_line("portal: not asked, no Wayland session");
            return false;
        }
        if (!session_bus::start()) return false;
        session_bus::run(begin);
        return true;
    }();
    return started;
}

}  // namespace portal_shortcuts
