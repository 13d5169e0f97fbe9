// A stand-in desktop for the portal's global shortcuts: the backend half that
// xdg-desktop-portal calls (org.freedesktop.impl.portal.GlobalShortcuts). It prints what it is
// asked ("session PATH", "bind ID TRIGGER") and, for each line "activate ID" on its standard
// input, reports that shortcut pressed and let go.
// Usage: fake_shortcuts_portal BUS_NAME
#include <gio/gio.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* path = "/org/freedesktop/portal/desktop";
constexpr const char* interface = "org.freedesktop.impl.portal.GlobalShortcuts";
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
std::string session;
GVariant* bound = nullptr;  // the shortcuts as last bound, handed back as the result

GVariant* empty_results() { return g_variant_new("(u@a{sv})", 0u, g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)); }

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
        GVariant* list = g_variant_get_child_value(parameters, 2);
        GVariantIter iter;
        g_variant_iter_init(&iter, list);
        const gchar* id = nullptr;
        GVariant* properties = nullptr;
        while (g_variant_iter_next(&iter, "(&s@a{sv})", &id, &properties)) {
            const gchar* trigger = "-";
            g_variant_lookup(properties, "preferred_trigger", "&s", &trigger);
            std::printf("bind %s %s\n", id, trigger);
            g_variant_unref(properties);
        }
        if (bound != nullptr) g_variant_unref(bound);
        bound = list;
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&results, "{sv}", "shortcuts", bound);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(ua{sv})", 0u, &results));
    } else {
        g_dbus_method_invocation_return_value(invocation, empty_results());
    }
}

GVariant* on_get(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**, gpointer) {
    return g_variant_new_uint32(1);
}

void emit(const char* signal, const std::string& id) {
    g_dbus_connection_emit_signal(bus, nullptr, path, interface, signal,
                                  g_variant_new("(ost@a{sv})", session.c_str(), id.c_str(),
                                                static_cast<guint64>(g_get_monotonic_time() / 1000),
                                                g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)),
                                  nullptr);
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
}

gboolean on_input(GIOChannel* channel, GIOCondition, gpointer) {
    gchar* line = nullptr;
    if (g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL) return G_SOURCE_REMOVE;
    std::string text = line;
    g_free(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::string prefix = "activate ";
    if (text.compare(0, prefix.size(), prefix) == 0 && !session.empty()) {
        emit("Activated", text.substr(prefix.size()));
        emit("Deactivated", text.substr(prefix.size()));
        std::printf("activated %s\n", text.substr(prefix.size()).c_str());
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fake_shortcuts_portal BUS_NAME\n");
        return 2;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    GError* error = nullptr;
    bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        std::fprintf(stderr, "no session bus: %s\n", error->message);
        return 1;
    }
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
    const GDBusInterfaceVTable vtable{on_call, on_get, nullptr, {}};
    g_dbus_connection_register_object(bus, path, node->interfaces[0], &vtable, nullptr, nullptr, nullptr);
    GVariant* owned = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", argv[1], 4u),
                                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (owned == nullptr) {
        std::fprintf(stderr, "cannot own %s: %s\n", argv[1], error->message);
        return 1;
    }
    g_variant_unref(owned);
    std::printf("ready\n");
    GIOChannel* input = g_io_channel_unix_new(0);
    g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), on_input, nullptr);
    g_main_loop_run(g_main_loop_new(nullptr, FALSE));
}
