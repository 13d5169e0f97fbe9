// Facts of MPEG audio (MP3) and ADTS AAC files: the ID3v2 tag in front, ID3v1 at the end for
// what it lacks, and the length from a Xing/Info or VBRI header, or else estimated as players
// do from the first frames' bit rate over the audio bytes. Only the tag, the first frames and
// the last bytes are read.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "byte_order.h"
#include "fact_readers.h"

namespace {

// What one frame header says.
struct Frame {
    bool adts = false;
    std::uint64_t rate = 0;      // samples a second
    std::uint64_t bitrate = 0;   // kbit/s; 0 for MPEG's free format
    std::uint64_t samples = 0;   // a frame
    std::uint64_t size = 0;      // bytes, header included; 0 when not known (free format)
    std::size_t side_info = 0;   // MPEG Layer III: bytes between the header and a Xing header
};

constexpr std::array<std::uint64_t, 13> adts_rates = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                                      22050, 16000, 12000, 11025, 8000,  7350};

// Bit rates in kbit/s by index 1 to 14: MPEG-1 layers I, II, III, then MPEG-2 (and 2.5)
// layer I, and layers II and III.
constexpr std::uint16_t bitrates[5][14] = {
    {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};

std::optional<Frame> adts_frame(std::string_view b) {
    if (b.size() < 7) return std::nullopt;
    const unsigned rate_index = static_cast<unsigned char>(b[2]) >> 2 & 0xF;
    if (rate_index >= adts_rates.size()) return std::nullopt;
    Frame f;
    f.adts = true;
    f.rate = adts_rates[rate_index];
    f.samples = 1024 * ((static_cast<unsigned char>(b[6]) & 3) + 1u);
    f.size = (read_be(b, 3, 3) >> 5) & 0x1FFF;
    if (f.size < 7) return std::nullopt;
    return f;
}

// The frame whose header starts `b`, when it is one.
std::optional<Frame> frame_at(std::string_view b) {
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || (static_cast<unsigned char>(b[1]) & 0xE0) != 0xE0) {
        return std::nullopt;
    }
    const auto b1 = static_cast<unsigned char>(b[1]);
    const auto b2 = static_cast<unsigned char>(b[2]);
    const unsigned version = b1 >> 3 & 3;  // 0: MPEG-2.5, 2: MPEG-2, 3: MPEG-1
    const unsigned layer = b1 >> 1 & 3;    // 1: III, 2: II, 3: I; 0 in ADTS
    if (layer == 0) return (b1 & 0xF6) == 0xF0 ? adts_frame(b) : std::nullopt;
    const unsigned bitrate_index = b2 >> 4;
    const unsigned rate_index = b2 >> 2 & 3;
    if (version == 1 || bitrate_index == 15 || rate_index == 3) return std::nullopt;
    static constexpr std::uint64_t mpeg1_rates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    Frame f;
    f.rate = mpeg1_rates[rate_index] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int table = mpeg1 ? 3 - static_cast<int>(layer) : layer == 3 ? 3 : 4;
    f.bitrate = bitrate_index == 0 ? 0 : bitrates[table][bitrate_index - 1];
    f.samples = layer == 3 ? 384 : layer == 2 || mpeg1 ? 1152 : 576;
    const std::uint64_t padding = b2 >> 1 & 1;
    if (f.bitrate != 0) {
        f.size = layer == 3 ? (12 * f.bitrate * 1000 / f.rate + padding) * 4 : f.samples / 8 * f.bitrate * 1000 / f.rate + padding;
    }
    const bool mono = (static_cast<unsigned char>(b[3]) >> 6) == 3;
    if (layer == 1) f.side_info = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    return f;
}

struct FirstFrame {
    std::uint64_t at = 0;
    Frame frame;
    std::string bytes;  // the window it was found in, from the frame on
};

// The first frame at or after `from`: a header whose next frame's header, when it lies in the
// window, agrees with it, so that a stray 0xFF in a tag's padding is not taken for one.
std::optional<FirstFrame> first_frame(TagSource& in, std::uint64_t from, std::uint64_t most = 64u << 10) {
    // Most frames follow their tag at once; some taggers leave padding or junk after it.
    for (const std::uint64_t window : {std::min<std::uint64_t>(4u << 10, most), most}) {
        std::string bytes;
        const std::uint64_t size = std::min(window, in.size() - std::min(in.size(), from));
        if (!in.read(from, size, bytes)) return std::nullopt;
        for (std::size_t at = bytes.find('\xFF'); at != std::string::npos; at = bytes.find('\xFF', at + 1)) {
            const std::string_view rest = std::string_view(bytes).substr(at);
            const std::optional<Frame> frame = frame_at(rest);
            if (!frame) continue;
            if (frame->size != 0 && frame->size + 4 <= rest.size()) {
                const std::optional<Frame> next = frame_at(rest.substr(frame->size));
                if (!next || next->adts != frame->adts || next->rate != frame->rate) continue;
            }
            return FirstFrame{from + at, *frame, std::string(rest)};
        }
        if (size < window) break;
    }
    return std::nullopt;
}

// The frames that a Xing/Info or VBRI header in the first frame counts; 0 without one.
std::uint64_t counted_frames(const FirstFrame& first) {
    const std::string_view b = first.bytes;
    const std::size_t xing = 4 + first.frame.side_info;
    if (b.size() >= xing + 12 && (b.compare(xing, 4, "Xing") == 0 || b.compare(xing, 4, "Info") == 0)) {
        constexpr std::uint64_t has_frames = 1;
        return (read_be(b, xing + 4, 4) & has_frames) ? read_be(b, xing + 8, 4) : 0;
    }
    // VBRI: its id, a version, a delay, a quality, the bytes, then the frames.
    constexpr std::size_t vbri = 4 + 32;
    if (b.size() >= vbri + 18 && b.compare(vbri, 4, "VBRI") == 0) return read_be(b, vbri + 14, 4);
    return 0;
}

// The average bytes of an ADTS frame (of 1024 samples) over the whole frames in `b`, which
// starts with one, as ADTS tells no bit rate; 0 when none is whole.
std::uint64_t adts_average_frame(std::string_view b) {
    std::uint64_t bytes = 0;
    std::uint64_t blocks = 0;
    while (const std::optional<Frame> frame = frame_at(b)) {
        if (!frame->adts || frame->size > b.size()) break;
        bytes += frame->size;
        blocks += frame->samples / 1024;
        b.remove_prefix(frame->size);
    }
    return blocks == 0 ? 0 : bytes / blocks;
}

// The average ADTS frame of the song: from frames in its middle, as the first ones (near
// silence, or the encoder's priming) are smaller than most.
std::uint64_t adts_song_frame(TagSource& in, const FirstFrame& first, std::uint64_t audio_end) {
    constexpr std::uint64_t middle_window = 16u << 10;
    const std::uint64_t middle = first.at + (audio_end - first.at) / 2;
    if (audio_end - first.at > 4 * middle_window) {
        if (const std::optional<FirstFrame> found = first_frame(in, middle, middle_window)) {
            if (found->frame.adts) {
                const std::string_view b = std::string_view(found->bytes).substr(0, audio_end - std::min(audio_end, found->at));
                if (const std::uint64_t average = adts_average_frame(b)) return average;
            }
        }
    }
    return adts_average_frame(first.bytes);
}

// The bytes that an ID3v1 and an APE tag take at the end of the file; fills what the facts lack
// from ID3v1.
std::uint64_t end_tags(TagSource& in, SongFacts& facts) {
    constexpr std::uint64_t id3v1_size = 128;
    constexpr std::uint64_t ape_footer_size = 32;
    SongFacts v1;
    std::uint64_t taken = id3v1_facts(in, v1) ? id3v1_size : 0;
    fill_missing(facts, v1);
    std::string footer;
    if (in.size() - std::min(in.size(), taken) >= ape_footer_size &&
        in.read(in.size() - taken - ape_footer_size, ape_footer_size, footer) && footer.compare(0, 8, "APETAGEX") == 0) {
        // Its size counts its items and footer; a flag says a header of as many bytes leads.
        constexpr std::uint64_t has_header = 0x80000000u;
        taken += read_le(footer, 12, 4) + ((read_le(footer, 20, 4) & has_header) ? ape_footer_size : 0);
    }
    return std::min(taken, in.size());
}

}  // namespace

bool is_mpeg_frame(std::string_view head) { return frame_at(head).has_value(); }

void mpeg_facts(TagSource& in, SongFacts& facts) {
    const std::uint64_t audio_at = id3v2_facts(in, 0, in.size(), facts);
    std::string magic;
    if (audio_at != 0 && in.read(audio_at, 4, magic) && magic == "fLaC") {
        // Some taggers put an ID3v2 tag before a FLAC stream; its own comments come first.
        SongFacts flac;
        flac_facts(in, audio_at, flac);
        fill_missing(flac, facts);
        facts = flac;
        return;
    }
    const std::uint64_t tail = end_tags(in, facts);
    const std::optional<FirstFrame> first = first_frame(in, audio_at);
    if (!first || first->at >= in.size() - tail) return;
    const Frame& frame = first->frame;
    const std::uint64_t audio_bytes = in.size() - tail - first->at;
    if (frame.adts) {
        const std::uint64_t average = adts_song_frame(in, *first, in.size() - tail);
        if (average != 0) set_audio_length(facts, units_to_ms(audio_bytes / average * 1024 + audio_bytes % average * 1024 / average, frame.rate));
        return;
    }
    const std::uint64_t frames = counted_frames(*first);
    const std::uint64_t ms = units_to_ms(frames * frame.samples, frame.rate);
    // A count that would make the audio's bit rate below what any encoder writes is a lie.
    constexpr std::uint64_t least_bits_a_second = 1000;
    if (ms != 0 && audio_bytes * 8 * 1000 / ms >= least_bits_a_second) {
        set_audio_length(facts, ms);
    } else if (frame.bitrate != 0) {
        set_audio_length(facts, audio_bytes * 8 / frame.bitrate);
    }
}
