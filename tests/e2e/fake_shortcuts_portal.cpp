// A stand-in desktop for the portal's global shortcuts: the backend half that
// xdg-desktop-portal calls (org.freedesktop.impl.portal.GlobalShortcuts). It prints what it is
// asked ("session PATH", "bind ID TRIGGER", then "bound ID..." with what it answered; "listed
// ID..." for ListShortcuts) and keeps what it bound for later sessions, as a desktop remembers
// the user's answer. Lines on its standard input: "activate ID" reports that shortcut pressed
// and let go; "decline ID" makes later bindings leave it out, as a user who said no to it.
// Usage: fake_shortcuts_portal BUS_NAME
#include <gio/gio.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace {

// The portal backend's well-known object path. The signals in emit are sent from here too.
constexpr const char* path = "/org/freedesktop/portal/desktop";
constexpr const char* interface = "org.freedesktop.impl.portal.GlobalShortcuts";
// The only interface that main registers. Its method names are the ones that on_call dispatches
// on.
constexpr const char* introspection = R"xml(<node>
  <interface name="org.freedesktop.impl.portal.GlobalShortcuts">
    <method name="CreateSession">
      <arg type="o" name="handle" direction="in"/><arg type="o" name="session_handle" direction="in"/>
      <arg type="s" name="app_id" direction="in"/><arg type="a{sv}" name="options" direction="in"/>
      <arg type="u" name="response" direction="out"/><arg type="a{sv}" name="results" direction="out"/>
    </method>
    <method name="BindShortcuts">
      <arg type="o" name="handle" direction="in"/><arg type="o" name="session_handle" direction="in"/>
      <arg type="a(sa{sv})" name="shortcuts" direction="in"/><arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="u" name="response" direction="out"/><arg type="a{sv}" name="results" direction="out"/>
    </method>
    <method name="ListShortcuts">
      <arg type="o" name="handle" direction="in"/><arg type="o" name="session_handle" direction="in"/>
      <arg type="u" name="response" direction="out"/><arg type="a{sv}" name="results" direction="out"/>
    </method>
    <signal name="Activated">
      <arg type="o" name="session_handle"/><arg type="s" name="shortcut_id"/><arg type="t" name="timestamp"/>
      <arg type="a{sv}" name="options"/>
    </signal>
    <signal name="Deactivated">
      <arg type="o" name="session_handle"/><arg type="s" name="shortcut_id"/><arg type="t" name="timestamp"/>
      <arg type="a{sv}" name="options"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
</node>)xml";

GDBusConnection* bus = nullptr;
// The session handle from the last CreateSession. Signals name it, and it stays empty until the
// first session, so activate lines are ignored before one.
std::string session;
// Entries are never removed, so a later decline leaves an already bound id in place and only keeps
// it out of later binds.
std::map<std::string, std::string> bound;  // id to trigger, over every session
std::set<std::string> declined;

// A success reply (response 0) with empty results, for calls that need nothing back.
GVariant* empty_results() { return g_variant_new("(u@a{sv})", 0u, g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)); }

// Prints WHAT and the ids bound, and answers the call with them.
void answer_bound(GDBusMethodInvocation* invocation, const char* what) {
    // The printed line and the reply both walk bound in key order. Their ids therefore come
    // sorted, and they cover every session, not only the caller's.
    std::printf("%s", what);
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(sa{sv})"));
    for (const auto& [id, trigger] : bound) {
        std::printf(" %s", id.c_str());
        GVariantBuilder properties;
        g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
        // Each id is answered with the trigger it was bound to, as its trigger_description.
        g_variant_builder_add(&properties, "{sv}", "trigger_description", g_variant_new_string(trigger.c_str()));
        g_variant_builder_add(&list, "(sa{sv})", id.c_str(), &properties);
    }
    std::printf("\n");
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&results, "{sv}", "shortcuts", g_variant_builder_end(&list));
    // Passing the builder pointer lets g_variant_new end the results builder in place.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ua{sv})", 0u, &results));
}

void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
             GDBusMethodInvocation* invocation, gpointer) {
    const std::string name = method;
    if (name == "CreateSession") {
        const gchar* handle = nullptr;
        g_variant_get(parameters, "(&o&o&sa{sv})", nullptr, &handle, nullptr, nullptr);
        session = handle;
        std::printf("session %s\n", handle);
        g_dbus_method_invocation_return_value(invocation, empty_results());
    } else if (name == "BindShortcuts") {
        // Child 2 is the a(sa{sv}) shortcut list, and it must be unreferenced after the walk.
        GVariant* list = g_variant_get_child_value(parameters, 2);
        GVariantIter iter;
        g_variant_iter_init(&iter, list);
        const gchar* id = nullptr;
        GVariant* properties = nullptr;
        while (g_variant_iter_next(&iter, "(&s@a{sv})", &id, &properties)) {
            // A shortcut without preferred_trigger is printed and bound with "-".
            const gchar* trigger = "-";
            g_variant_lookup(properties, "preferred_trigger", "&s", &trigger);
            std::printf("bind %s %s\n", id, trigger);
            // A declined id is still printed in its bind line but left out of bound, so the reply
            // from answer_bound omits it.
            if (declined.count(id) == 0) bound[id] = trigger;
            // The @a{sv} form hands back a new reference on each pass, while &s only borrows the
            // id string.
            g_variant_unref(properties);
        }
        g_variant_unref(list);
        answer_bound(invocation, "bound");
    } else if (name == "ListShortcuts") {
        answer_bound(invocation, "listed");
    } else {
        // Any other method gets the empty success reply rather than an error.
        g_dbus_method_invocation_return_value(invocation, empty_results());
    }
}

GVariant* on_get(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**, gpointer) {
    // Every property read gets version 1, whichever property name is asked for.
    return g_variant_new_uint32(1);
}

void emit(const char* signal, const std::string& id) {
    // The timestamp is the monotonic clock in milliseconds, and every signal carries empty
    // options.
    g_dbus_connection_emit_signal(bus, nullptr, path, interface, signal,
                                  g_variant_new("(ost@a{sv})", session.c_str(), id.c_str(),
                                                static_cast<guint64>(g_get_monotonic_time() / 1000),
                                                g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)),
                                  nullptr);
    // Flushing sends the signal before on_input prints its activated line, so a reader of standard
    // output can rely on that order.
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
}

gboolean on_input(GIOChannel* channel, GIOCondition, gpointer) {
    gchar* line = nullptr;
    // End of input or a read error removes the watch. Without this, the hang-up condition would
    // fire again with nothing left to read.
    if (g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL) return G_SOURCE_REMOVE;
    std::string text = line;
    g_free(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::string activate = "activate ";
    const std::string decline = "decline ";
    // Each activate line emits Activated and then Deactivated for the same id, giving one press
    // and release. Lines matching neither prefix are ignored.
    if (text.compare(0, activate.size(), activate) == 0 && !session.empty()) {
        emit("Activated", text.substr(activate.size()));
        emit("Deactivated", text.substr(activate.size()));
        std::printf("activated %s\n", text.substr(activate.size()).c_str());
    } else if (text.compare(0, decline.size(), decline) == 0) {
        declined.insert(text.substr(decline.size()));
        std::printf("declined %s\n", text.substr(decline.size()).c_str());
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fake_shortcuts_portal BUS_NAME\n");
        return 2;
    }
    // Line buffering makes each printed line leave as soon as it is written, even when standard
    // output is a pipe read by a test.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    GError* error = nullptr;
    bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        std::fprintf(stderr, "no session bus: %s\n", error->message);
        return 1;
    }
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
    const GDBusInterfaceVTable vtable{on_call, on_get, nullptr, {}};
    // The object is registered before the name is requested, so no call can reach the name before
    // a handler exists.
    g_dbus_connection_register_object(bus, path, node->interfaces[0], &vtable, nullptr, nullptr, nullptr);
    GVariant* owned = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", argv[1], 4u),
                                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (owned == nullptr) {
        std::fprintf(stderr, "cannot own %s: %s\n", argv[1], error->message);
        return 1;
    }
    g_variant_unref(owned);
    // ready is printed only after the name is owned, so a driver can wait for it before it starts
    // calls.
    std::printf("ready\n");
    // File descriptor 0 is standard input, watched for both input and hang-up.
    GIOChannel* input = g_io_channel_unix_new(0);
    g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), on_input, nullptr);
    // The main loop runs until the process is killed; nothing quits it.
    g_main_loop_run(g_main_loop_new(nullptr, FALSE));
}
