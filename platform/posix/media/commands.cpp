// mciSendStringA on GStreamer: the shared grammar parses, this table carries out each verb.
#include <memory>
#include <new>
#include <optional>

#include "device_table.h"
#include "exit/job_control.h"
#include "gst_runtime.h"
#include "mci_command.h"
#include "mci_errors.h"
#include "media_part.h"
#include "pipeline.h"

namespace {

MCIERROR code_of(OpenResult result) {
    switch (result) {
        case OpenResult::opened:
            return 0;
        case OpenResult::missing_file:
            return mci_error::file_not_found;
        case OpenResult::undecodable:
            return mci_error::invalid_file;
        case OpenResult::timed_out:
            return mci_error::hardware;
        case OpenResult::no_elements:
            return mci_error::cannot_load_driver;
    }
    return mci_error::hardware;
}

// Never destroyed: the player's detached threads may still send commands while the process
// exits, and the pipelines die with it anyway.
DeviceTable& devices() {
    static DeviceTable* table = new DeviceTable;
    return *table;
}

// While the process is stopped (Ctrl+Z) nothing plays, and the song goes on where it was.
void hold_media(bool held) {
    Pipeline::hold_all(held);
    for (const auto& pipeline : devices().all()) pipeline->follow_hold();
}

MCIERROR do_open(const MciCommand& c, char*, UINT) {
    // Checked first so a taken alias costs no preroll; the add below settles a race.
    if (devices().contains(c.alias)) {
        return mci_error::duplicate_alias;
    }
    std::unique_ptr<Pipeline> pipeline;
    const MCIERROR opened = code_of(Pipeline::open(c.path, pipeline));
    if (opened != 0) {
        return opened;
    }
    return devices().add(c.alias, std::move(pipeline)) ? 0 : mci_error::duplicate_alias;
}

MCIERROR do_play(const MciCommand& c, char*, UINT) {
    std::shared_ptr<Pipeline> pipeline = devices().find(c.alias);
    if (pipeline == nullptr) {
        return mci_error::invalid_device_name;
    }
    if (c.position >= 0 && !pipeline->seek(c.position)) {
        return mci_error::hardware;
    }
    return pipeline->play() ? 0 : mci_error::hardware;
}

// As Windows' device: a seek stops playback where it lands.
MCIERROR do_seek(const MciCommand& c, char*, UINT) {
    std::shared_ptr<Pipeline> pipeline = devices().find(c.alias);
    if (pipeline == nullptr) {
        return mci_error::invalid_device_name;
    }
    return pipeline->pause() && pipeline->seek(c.position) ? 0 : mci_error::hardware;
}

MCIERROR do_pause(const MciCommand& c, char*, UINT) {
    std::shared_ptr<Pipeline> pipeline = devices().find(c.alias);
    if (pipeline == nullptr) {
        return mci_error::invalid_device_name;
    }
    return pipeline->pause() ? 0 : mci_error::hardware;
}

MCIERROR do_close(const MciCommand& c, char*, UINT) {
    // The pipeline is freed here, outside the table's lock, unless a status on another
    // thread still holds it; then it goes when that one returns.
    return devices().take(c.alias) == nullptr ? mci_error::invalid_device_name : 0;
}

MCIERROR do_status(const MciCommand& c, char* reply, UINT capacity) {
    std::shared_ptr<Pipeline> pipeline = devices().find(c.alias);
    if (pipeline == nullptr) {
        return mci_error::invalid_device_name;
    }
    if (c.item == "length") {
        return write_mci_reply(pipeline->length(), reply, capacity);
    }
    const std::optional<long long> position = pipeline->position();
    return position ? write_mci_reply(*position, reply, capacity) : mci_error::hardware;
}

const MciHandler handlers[] = {
    {"open", do_open}, {"play", do_play},   {"pause", do_pause},   {"resume", do_play},
    {"seek", do_seek}, {"close", do_close}, {"status", do_status},
};

}  // namespace

namespace media_part {

bool start() {
    if (!start_gstreamer()) return false;
    static const bool held_on_stops =
        job_control::enlist(job_control::Order::media, [] { hold_media(true); }, [] { hold_media(false); });
    return held_on_stops;
}

}  // namespace media_part

MCIERROR mciSendStringA(const char* command, char* reply, UINT reply_capacity, HWND) {
    if (!gstreamer_ready()) {
        return mci_error::cannot_load_driver;
    }
    // The grammar and the pipelines hold strings: a command that runs short of memory is
    // refused as Windows refuses it, and whatever it had made is freed on the way out.
    try {
        return dispatch_mci(handlers, command, reply, reply_capacity);
    } catch (const std::bad_alloc&) {
        return mci_error::out_of_memory;
    }
}
