#include "session_bus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/log_line.h"

namespace session_bus {

namespace {

// What the thread has, and the jobs given before it was connected. Never destroyed: the
// detached thread outlives static destruction.
struct Owner {
    std::mutex m;
    GMainContext* context = nullptr;
    GDBusConnection* bus = nullptr;
    bool started = false;  // before start() jobs are dropped, as without a bus
    bool gone = false;     // no bus: jobs are dropped
    std::vector<Job> waiting;
};

Owner& owner() {
    static Owner* o = new Owner;
    return *o;
}

// GIO would start a bus of its own (dbus-launch) when none is known: only a running one counts.
bool session_bus_known() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    struct stat info {};
    return stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

GDBusConnection* connect() {
    GError* error = nullptr;
    GDBusConnection* bus = nullptr;
    // A connection of our own: the process-wide shared one would tie us to whoever else uses it.
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (address != nullptr) {
        bus = g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        g_free(address);
    }
    g_clear_error(&error);
    if (bus != nullptr) g_dbus_connection_set_exit_on_close(bus, FALSE);
    return bus;
}

gboolean run_job(gpointer data) {
    auto* job = static_cast<Job*>(data);
    // No exception may cross GLib's frames: a job that ran short of memory is left unfinished.
    try {
        (*job)(owner().bus);
    } catch (const std::bad_alloc&) {
    }
    return G_SOURCE_REMOVE;
}

void free_job(gpointer data) { delete static_cast<Job*>(data); }

// Queues `job` for the bus thread (o.m held by the caller or not needed); one that does not
// fit in memory is dropped.
void invoke(Owner& o, Job job) noexcept {
    Job* queued = new (std::nothrow) Job(std::move(job));
    if (queued != nullptr) g_main_context_invoke_full(o.context, G_PRIORITY_DEFAULT, run_job, queued, free_job);
}

void serve(GMainContext* context) {
    g_main_context_push_thread_default(context);
    GDBusConnection* bus = connect();
    log_line(bus != nullptr ? "session bus: connected" : "session bus: not reached");
    Owner& o = owner();
    {
        std::lock_guard<std::mutex> lock(o.m);
        if (bus == nullptr) {
            o.gone = true;
            o.waiting.clear();
        } else {
            o.bus = bus;
            for (Job& job : o.waiting) invoke(o, std::move(job));
            o.waiting.clear();
        }
    }
    if (bus == nullptr) {
        g_main_context_pop_thread_default(context);
        return;
    }
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    g_main_loop_run(loop);
}

bool begin() {
    Owner& o = owner();
    {
        std::lock_guard<std::mutex> lock(o.m);
        o.started = true;
    }
    if (!session_bus_known()) {
        log_line("session bus: none running");
        std::lock_guard<std::mutex> lock(o.m);
        o.gone = true;
        return false;
    }
    GMainContext* context = g_main_context_new();
    {
        std::lock_guard<std::mutex> lock(o.m);
        o.context = context;
    }
    try {
        std::thread(serve, context).detach();
    } catch (const std::system_error&) {
        // Without a thread the player goes on as without a bus.
        std::lock_guard<std::mutex> lock(o.m);
        o.gone = true;
        o.waiting.clear();
        return false;
    }
    return true;
}

}  // namespace

bool start() {
    static const bool started = begin();
    return started;
}

void run(Job job) noexcept {
    Owner& o = owner();
    std::lock_guard<std::mutex> lock(o.m);
    if (!o.started || o.gone) return;
    if (o.bus != nullptr) {
        invoke(o, std::move(job));
        return;
    }
    try {
        o.waiting.push_back(std::move(job));
    } catch (const std::bad_alloc&) {
        // Dropped, as without a bus: a signal is lost, nothing more.
    }
}

}  // namespace session_bus
