// The MPRIS object is two tables, methods and properties, each entry with its handler, over
// one snapshot of what plays (player_view). Everything here runs on the session-bus thread,
// under GLib's C frames, which no exception may cross: memory run short in a handler costs
// that one answer or signal.
#include "mpris.h"

#include <gio/gio.h>
#include <signal.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "player_view.h"
#include "session_bus.h"

namespace mpris {

namespace {

constexpr const char* object_path = "/org/mpris/MediaPlayer2";
constexpr const char* root_interface = "org.mpris.MediaPlayer2";
constexpr const char* player_interface = "org.mpris.MediaPlayer2.Player";
constexpr const char* bus_name = "org.mpris.MediaPlayer2.lyricdeck";
constexpr const char* no_track = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
// The name of the desktop entry (lyricdeck.desktop) that shows the player's name and icon.
constexpr const char* desktop_entry = "lyricdeck";
// Lyric overlays want the words, not a whole file: a song's lyrics go out up to this many bytes.
constexpr std::size_t lyrics_bound = 256 * 1024;

constexpr const char* introspection = R"(<node>
  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="DesktopEntry" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg direction="in" name="Offset" type="x"/></method>
    <method name="SetPosition">
      <arg direction="in" name="TrackId" type="o"/>
      <arg direction="in" name="Position" type="x"/>
    </method>
    <method name="OpenUri"><arg direction="in" name="Uri" type="s"/></method>
    <signal name="Seeked"><arg name="Position" type="x"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="LoopStatus" type="s" access="read"/>
    <property name="Rate" type="d" access="read"/>
    <property name="Shuffle" type="b" access="read"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Volume" type="d" access="read"/>
    <property name="Position" type="x" access="read">
      <annotation name="org.freedesktop.DBus.Property.EmitsChangedSignal" value="false"/>
    </property>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
</node>)";

// The bus connection once the object is on it; bus thread only.
GDBusConnection* connection = nullptr;
// Whether the player owns one of its names, so that the desktop can ask it; bus thread only.
// Until then nothing is made for the desktop and no signal goes out.
bool named = false;

// D-Bus strings must be UTF-8; names and lyrics in other encodings show with U+FFFD.
GVariant* text(const std::string& bytes) {
    gchar* valid = g_utf8_make_valid(bytes.c_str(), static_cast<gssize>(bytes.size()));
    GVariant* value = g_variant_new_string(valid);
    g_free(valid);
    return value;
}

std::string track_id(const player_view::Song& song) {
    return song.listed ? "/org/lyricdeck/song/" + std::to_string(song.number) : no_track;
}

std::string title_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// A file:// URI of the media file's absolute path, its bytes escaped as URIs want them.
std::string url_of(const std::string& path) {
    gchar* absolute = g_path_is_absolute(path.c_str()) ? g_strdup(path.c_str()) : nullptr;
    if (absolute == nullptr) {
        gchar* here = g_get_current_dir();
        absolute = g_build_filename(here, path.c_str(), nullptr);
        g_free(here);
    }
    gchar* uri = g_filename_to_uri(absolute, nullptr, nullptr);
    g_free(absolute);
    std::string out = uri == nullptr ? std::string() : uri;
    g_free(uri);
    return out;
}

// What the desktop is shown of one song beyond the player's news, made here from the player's
// records when first asked, and kept until the next song; bus thread only. A piece that does
// not fit in memory stays empty, and is left out.
struct Shown {
    std::uint64_t number = 0;
    std::string title;
    std::string url;
    std::string lyrics;
    player_view::Tags tags;
};

const Shown& shown_of(const player_view::Song& song) {
    static Shown shown;
    static bool made = false;
    if (made && shown.number == song.number) return shown;
    shown = Shown{};
    shown.number = song.number;
    made = true;
    // Read from the song's file here, on the bus thread, so that no song's start waits for it.
    shown.tags = player_view::tags_of(song);
    try {
        shown.title = shown.tags.title.empty() ? title_of(song.media_path) : shown.tags.title;
        shown.url = url_of(song.media_path);
    } catch (const std::bad_alloc&) {
    }
    shown.lyrics = player_view::lyrics_of(song, lyrics_bound);
    return shown;
}

// One entry of a listed song's metadata: its key and value, or null to leave it out.
struct MetadataEntry {
    const char* key;
    GVariant* (*value)(const player_view::Song& song, const Shown& shown);
};

GVariant* text_or_none(const std::string& value) { return value.empty() ? nullptr : text(value); }

GVariant* artists_or_none(const std::vector<std::string>& artists) {
    if (artists.empty()) return nullptr;
    GVariantBuilder b;
    g_variant_builder_init(&b, G_VARIANT_TYPE("as"));
    for (const std::string& artist : artists) g_variant_builder_add_value(&b, text(artist));
    return g_variant_builder_end(&b);
}

const MetadataEntry song_metadata[] = {
    {"mpris:length", [](const player_view::Song& s, const Shown&) { return g_variant_new_int64(s.length_ms * 1000); }},
    {"xesam:title", [](const player_view::Song&, const Shown& shown) { return text_or_none(shown.title); }},
    {"xesam:artist", [](const player_view::Song&, const Shown& shown) { return artists_or_none(shown.tags.artists); }},
    {"xesam:album", [](const player_view::Song&, const Shown& shown) { return text_or_none(shown.tags.album); }},
    {"xesam:trackNumber",
     [](const player_view::Song&, const Shown& shown) {
         return shown.tags.track == 0 ? nullptr : g_variant_new_int32(static_cast<gint32>(shown.tags.track));
     }},
    {"xesam:url", [](const player_view::Song&, const Shown& shown) { return text_or_none(shown.url); }},
    {"xesam:asText", [](const player_view::Song&, const Shown& shown) { return text_or_none(shown.lyrics); }},
};

GVariant* metadata(const player_view::Song& song) {
    const std::string id = track_id(song);
    GVariantBuilder b;
    g_variant_builder_init(&b, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&b, "{sv}", "mpris:trackid", g_variant_new_object_path(id.c_str()));
    if (song.listed) {
        const Shown& shown = shown_of(song);
        for (const MetadataEntry& entry : song_metadata) {
            if (GVariant* value = entry.value(song, shown)) g_variant_builder_add(&b, "{sv}", entry.key, value);
        }
    }
    return g_variant_builder_end(&b);
}

const char* status_of(const player_view::Song& song) {
    if (!song.listed) return "Stopped";
    return song.paused ? "Paused" : "Playing";
}

GVariant* no_strings() { return g_variant_new_strv(nullptr, 0); }

// ---- properties ----

struct Property {
    const char* interface;
    const char* name;
    GVariant* (*get)(const player_view::Song& song);
};

const Property properties[] = {
    {root_interface, "CanQuit", [](const player_view::Song&) { return g_variant_new_boolean(TRUE); }},
    {root_interface, "CanRaise", [](const player_view::Song&) { return g_variant_new_boolean(FALSE); }},
    {root_interface, "HasTrackList", [](const player_view::Song&) { return g_variant_new_boolean(FALSE); }},
    {root_interface, "Identity", [](const player_view::Song&) { return g_variant_new_string("lyricdeck"); }},
    {root_interface, "DesktopEntry", [](const player_view::Song&) { return g_variant_new_string(desktop_entry); }},
    {root_interface, "SupportedUriSchemes", [](const player_view::Song&) { return no_strings(); }},
    {root_interface, "SupportedMimeTypes", [](const player_view::Song&) { return no_strings(); }},
    {player_interface, "PlaybackStatus", [](const player_view::Song& s) { return g_variant_new_string(status_of(s)); }},
    // The list never ends: it starts again after its last song.
    {player_interface, "LoopStatus", [](const player_view::Song&) { return g_variant_new_string("Playlist"); }},
    {player_interface, "Rate", [](const player_view::Song&) { return g_variant_new_double(1.0); }},
    {player_interface, "Shuffle", [](const player_view::Song&) { return g_variant_new_boolean(FALSE); }},
    {player_interface, "Metadata", metadata},
    {player_interface, "Volume", [](const player_view::Song&) { return g_variant_new_double(1.0); }},
    {player_interface, "Position",
     [](const player_view::Song&) {
         const long long ms = player_view::position_ms();
         return g_variant_new_int64(ms < 0 ? 0 : ms * 1000);
     }},
    {player_interface, "MinimumRate", [](const player_view::Song&) { return g_variant_new_double(1.0); }},
    {player_interface, "MaximumRate", [](const player_view::Song&) { return g_variant_new_double(1.0); }},
    {player_interface, "CanGoNext", [](const player_view::Song& s) { return g_variant_new_boolean(s.listed); }},
    {player_interface, "CanGoPrevious", [](const player_view::Song& s) { return g_variant_new_boolean(s.listed); }},
    {player_interface, "CanPlay", [](const player_view::Song& s) { return g_variant_new_boolean(s.listed); }},
    {player_interface, "CanPause", [](const player_view::Song& s) { return g_variant_new_boolean(s.listed); }},
    {player_interface, "CanSeek", [](const player_view::Song& s) { return g_variant_new_boolean(s.listed); }},
    {player_interface, "CanControl", [](const player_view::Song&) { return g_variant_new_boolean(TRUE); }},
};

GVariant* get_property(GDBusConnection*, const gchar*, const gchar*, const gchar* interface, const gchar* name,
                       GError** error, gpointer) {
    for (const Property& p : properties) {
        if (std::strcmp(p.interface, interface) != 0 || std::strcmp(p.name, name) != 0) continue;
        try {
            return p.get(player_view::now());
        } catch (const std::bad_alloc&) {
            g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_MEMORY, "No memory for %s", name);
            return nullptr;
        }
    }
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "No property %s", name);
    return nullptr;
}

// ---- methods ----

// Seek: by `offset_us` from where the song is; past the end is the next song, before the
// start is the start.
void seek_by(long long offset_us) {
    const player_view::Song song = player_view::now();
    const long long at = player_view::position_ms();
    if (!song.listed || at < 0) return;
    const long long to = at + offset_us / 1000;
    if (to >= song.length_ms) {
        player_view::next();
    } else {
        player_view::go_to(to < 0 ? 0 : to);
    }
}

// SetPosition counts only for the song it names, and only within it.
void set_position(const char* track, long long position_us) {
    const player_view::Song song = player_view::now();
    if (!song.listed || track_id(song) != track || position_us < 0 || position_us > song.length_ms * 1000) return;
    player_view::go_to(position_us / 1000);
}

// Quit ends the player as Ctrl+C does: the exit guard gives back the terminal and window.
void quit() { kill(getpid(), SIGINT); }

struct Method {
    const char* interface;
    const char* name;
    void (*run)(GVariant* parameters);
};

const Method methods[] = {
    {root_interface, "Raise", [](GVariant*) {}},
    {player_interface, "Next", [](GVariant*) { player_view::next(); }},
    {player_interface, "Previous", [](GVariant*) { player_view::previous(); }},
    {player_interface, "Pause", [](GVariant*) { player_view::pause(); }},
    {player_interface, "Play", [](GVariant*) { player_view::play(); }},
    {player_interface, "PlayPause", [](GVariant*) { player_view::play_pause(); }},
    {player_interface, "Stop",
     [](GVariant*) {
         player_view::pause();
         player_view::go_to(0);
     }},
    {player_interface, "Seek",
     [](GVariant* parameters) {
         gint64 offset = 0;
         g_variant_get(parameters, "(x)", &offset);
         seek_by(offset);
     }},
    {player_interface, "SetPosition",
     [](GVariant* parameters) {
         const gchar* track = nullptr;
         gint64 position = 0;
         g_variant_get(parameters, "(&ox)", &track, &position);
         set_position(track, position);
     }},
};

void call_method(GDBusConnection* bus, const gchar*, const gchar*, const gchar* interface, const gchar* name,
                 GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
    if (std::strcmp(interface, root_interface) == 0 && std::strcmp(name, "Quit") == 0) {
        g_dbus_method_invocation_return_value(invocation, nullptr);
        // The answer leaves before the process ends.
        g_dbus_connection_flush_sync(bus, nullptr, nullptr);
        quit();
        return;
    }
    for (const Method& m : methods) {
        if (std::strcmp(m.interface, interface) == 0 && std::strcmp(m.name, name) == 0) {
            try {
                m.run(parameters);
            } catch (const std::bad_alloc&) {
                g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.NoMemory",
                                                           "lyricdeck ran short of memory");
                return;
            }
            g_dbus_method_invocation_return_value(invocation, nullptr);
            return;
        }
    }
    // OpenUri among them: the player plays its own list only.
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.NotSupported",
                                               "lyricdeck plays only the songs of its list");
}

const GDBusInterfaceVTable vtable = {call_method, get_property, nullptr, {}};

// ---- signals ----

// Throws std::bad_alloc, before any signal is built, when the song does not fit.
void emit_player_changes(GDBusConnection* bus, bool new_song) {
    const player_view::Song song = player_view::now();
    GVariant* song_metadata = new_song ? metadata(song) : nullptr;
    GVariantBuilder changed;
    g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
    if (new_song) {
        g_variant_builder_add(&changed, "{sv}", "Metadata", song_metadata);
        for (const char* name : {"CanGoNext", "CanGoPrevious", "CanPlay", "CanPause", "CanSeek"}) {
            g_variant_builder_add(&changed, "{sv}", name, g_variant_new_boolean(song.listed));
        }
    }
    g_variant_builder_add(&changed, "{sv}", "PlaybackStatus", g_variant_new_string(status_of(song)));
    g_dbus_connection_emit_signal(bus, nullptr, object_path, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                                  g_variant_new("(sa{sv}as)", player_interface, &changed, nullptr), nullptr);
}

void on_name_lost(GDBusConnection* bus, const gchar* name, gpointer);

// The plain name when it is free, else one with the process id, as MPRIS asks of a second
// instance.
void own_name(GDBusConnection* bus, const char* name) {
    g_bus_own_name_on_connection(bus, name, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
                                 [](GDBusConnection*, const gchar*, gpointer) { named = true; }, on_name_lost,
                                 nullptr, nullptr);
}

void on_name_lost(GDBusConnection* bus, const gchar* name, gpointer) {
    named = false;
    if (bus != nullptr && std::strcmp(name, bus_name) == 0) {
        char instance[128];
        std::snprintf(instance, sizeof instance, "%s.instance%ld", bus_name, static_cast<long>(getpid()));
        own_name(bus, instance);
    }
}

void put_on_bus(GDBusConnection* bus) {
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
    if (node == nullptr) return;
    bool registered = true;
    for (GDBusInterfaceInfo** interface = node->interfaces; *interface != nullptr; ++interface) {
        if (g_dbus_connection_register_object(bus, object_path, *interface, &vtable, nullptr, nullptr, nullptr) == 0) {
            registered = false;
        }
    }
    g_dbus_node_info_unref(node);
    if (!registered) return;
    connection = bus;
    own_name(bus, bus_name);
}

}  // namespace

void start() {
    static const bool started = [] {
        session_bus::run(put_on_bus);
        return true;
    }();
    (void)started;
}

void changed(bool new_song, bool seeked, long long position_ms) noexcept {
    session_bus::run([new_song, seeked, position_ms](GDBusConnection* bus) {
        if (connection == nullptr || !named) return;
        if (seeked) {
            g_dbus_connection_emit_signal(bus, nullptr, object_path, player_interface, "Seeked",
                                          g_variant_new("(x)", static_cast<gint64>(position_ms) * 1000), nullptr);
            return;
        }
        try {
            emit_player_changes(bus, new_song);
        } catch (const std::bad_alloc&) {
            // The signal is lost; the desktop reads the song again when it next asks.
        }
    });
}

}  // namespace mpris
