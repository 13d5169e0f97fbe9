// Scripted MCI devices: files with a length, refusals, and a log of every command.
#include <algorithm>
#include <mutex>

#include "fake.h"
#include "mci_command.h"
#include "mci_errors.h"

namespace fake {

Media media;

namespace {

struct Device {
    std::string path;
    long long length = 0;
    bool playing = false;
    long long position_at_since = 0;
    std::uint64_t since = 0;

    long long position() const {
        if (!playing) {
            return position_at_since;
        }
        long long p = position_at_since + static_cast<long long>(clock.now() - since);
        return std::min(p, length);
    }
};

std::recursive_mutex m;
std::map<std::string, long long> files;
std::set<std::string> refused_open, refused_play, refused_length;
std::map<std::string, Device> devices;
std::vector<Media::Entry> entries;

Device* find(const std::string& alias) {
    auto it = devices.find(alias);
    return it == devices.end() ? nullptr : &it->second;
}

MCIERROR do_open(const MciCommand& c, char*, UINT) {
    if (devices.count(c.alias) != 0) {
        return mci_error::duplicate_alias;
    }
    auto f = files.find(c.path);
    if (f == files.end() || refused_open.count(c.path) != 0) {
        return mci_error::file_not_found;
    }
    Device d;
    d.path = c.path;
    d.length = f->second;
    devices[c.alias] = d;
    return 0;
}

MCIERROR do_play(const MciCommand& c, char*, UINT) {
    Device* d = find(c.alias);
    if (d == nullptr) {
        return mci_error::invalid_device_name;
    }
    if (refused_play.count(d->path) != 0) {
        return mci_error::hardware;
    }
    if (c.position >= 0) {
        d->position_at_since = std::min(c.position, d->length);
        d->playing = false;
    }
    if (!d->playing) {
        d->playing = true;
        d->since = clock.now();
    }
    return 0;
}

// As Windows' device: a seek stops playback where it lands.
MCIERROR do_seek(const MciCommand& c, char*, UINT) {
    Device* d = find(c.alias);
    if (d == nullptr) {
        return mci_error::invalid_device_name;
    }
    d->position_at_since = std::min(c.position, d->length);
    d->playing = false;
    return 0;
}

MCIERROR do_pause(const MciCommand& c, char*, UINT) {
    Device* d = find(c.alias);
    if (d == nullptr) {
        return mci_error::invalid_device_name;
    }
    d->position_at_since = d->position();
    d->playing = false;
    return 0;
}

MCIERROR do_close(const MciCommand& c, char*, UINT) {
    return devices.erase(c.alias) == 0 ? mci_error::invalid_device_name : 0;
}

MCIERROR do_status(const MciCommand& c, char* reply, UINT capacity) {
    Device* d = find(c.alias);
    if (d == nullptr) {
        return mci_error::invalid_device_name;
    }
    if (c.item == "length") {
        if (refused_length.count(d->path) != 0) {
            return mci_error::hardware;
        }
        return write_mci_reply(d->length, reply, capacity);
    }
    return write_mci_reply(d->position(), reply, capacity);
}

const MciHandler handlers[] = {
    {"open", do_open},   {"play", do_play},   {"pause", do_pause},   {"resume", do_play},
    {"seek", do_seek},   {"close", do_close}, {"status", do_status},
};

}  // namespace

void Media::reset() {
    std::lock_guard<std::recursive_mutex> lock(m);
    files.clear();
    refused_open.clear();
    refused_play.clear();
    refused_length.clear();
    devices.clear();
    entries.clear();
}

Media& Media::file(const std::string& path, long long length_ms) {
    std::lock_guard<std::recursive_mutex> lock(m);
    files[path] = length_ms;
    return *this;
}

Media& Media::refuse_open(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(m);
    refused_open.insert(path);
    return *this;
}

Media& Media::refuse_play(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(m);
    refused_play.insert(path);
    return *this;
}

Media& Media::refuse_length(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(m);
    refused_length.insert(path);
    return *this;
}

std::vector<Media::Entry> Media::log() const {
    std::lock_guard<std::recursive_mutex> lock(m);
    return entries;
}

std::vector<std::string> Media::commands() const {
    std::lock_guard<std::recursive_mutex> lock(m);
    std::vector<std::string> out;
    for (const Entry& e : entries) {
        out.push_back(e.command);
    }
    return out;
}

int Media::open_devices() const {
    std::lock_guard<std::recursive_mutex> lock(m);
    return static_cast<int>(devices.size());
}

MCIERROR Media::send(const char* command, char* reply, UINT capacity) {
    std::lock_guard<std::recursive_mutex> lock(m);
    MCIERROR result = dispatch_mci(handlers, command, reply, capacity);
    entries.push_back({clock.now(), command == nullptr ? "" : command, result});
    return result;
}

}  // namespace fake

MCIERROR mciSendStringA(const char* command, char* reply, UINT capacity, HWND) {
    return fake::media.send(command, reply, capacity);
}
