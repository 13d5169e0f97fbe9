#include "id3_frames.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr std::size_t header_size = 10;

std::uint32_t be(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

// A 28-bit size in four bytes of seven bits; nothing when a top bit is set.
std::optional<std::uint32_t> syncsafe(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<unsigned char>(b[at + i]);
        if (byte & 0x80) return std::nullopt;
        v = v << 7 | byte;
    }
    return v;
}

// Undoes unsynchronisation in place (each 0xFF 0x00 pair was 0xFF alone); gives the new length.
std::size_t resynchronise(char* bytes, std::size_t n) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < n; ++i) {
        bytes[out++] = bytes[i];
        if (bytes[i] == '\xFF' && i + 1 < n && bytes[i + 1] == '\0') ++i;
    }
    return out;
}

bool frame_id_valid(std::string_view id) {
    for (const char c : id) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// The v2.2 frames that readers look for, by their later names.
constexpr std::pair<std::string_view, std::string_view> v22_names[] = {
    {"TT1", "TIT1"}, {"TT2", "TIT2"}, {"TT3", "TIT3"}, {"TP1", "TPE1"}, {"TP2", "TPE2"}, {"TP3", "TPE3"},
    {"TP4", "TPE4"}, {"TCM", "TCOM"}, {"TAL", "TALB"}, {"TRK", "TRCK"}, {"TPA", "TPOS"}, {"TYE", "TYER"},
    {"TCO", "TCON"}, {"TLE", "TLEN"}, {"TXX", "TXXX"}, {"COM", "COMM"}, {"ULT", "USLT"}, {"SLT", "SYLT"},
    {"PIC", "APIC"},
};

std::string_view normal_id(std::string_view id) {
    if (id.size() != 3) return id;
    for (const auto& [old_name, name] : v22_names) {
        if (id == old_name) return name;
    }
    return id;
}

// The bytes of a tag after its header, held a window at a time. Windows start small and grow
// while the walk reads on through them, and start small again past a skipped body: text frames
// between pictures then cost a few small reads, and a tag of tiny frames a few large ones.
class TagWindow {
public:
    // The `size` bytes at `at` in `in`.
    TagWindow(TagSource& in, std::uint64_t at, std::uint64_t size) : in_(&in), at_(at), size_(size) {}
    // Bytes held whole, as a tag unsynchronised whole is once undone.
    explicit TagWindow(std::string bytes) : bytes_(std::move(bytes)), size_(bytes_.size()) {}

    std::uint64_t size() const { return size_; }

    // The `n` bytes at `offset` (which must lie within size()), read unless the window holds
    // them; null when the read fails. Valid until the next call.
    char* bytes(std::uint64_t offset, std::size_t n) {
        const bool held = offset >= from_ && offset - from_ <= bytes_.size();
        if (held && n <= bytes_.size() - (offset - from_)) return bytes_.data() + (offset - from_);
        if (in_ == nullptr) return nullptr;
        constexpr std::size_t smallest = 4u << 10;
        constexpr std::size_t largest = 64u << 10;
        window_ = held && !bytes_.empty() ? std::min(2 * window_, largest) : smallest;
        const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(std::max(n, window_), size_ - offset));
        from_ = offset;
        return in_->read(at_ + offset, take, bytes_) ? bytes_.data() : nullptr;
    }

private:
    TagSource* in_ = nullptr;
    std::uint64_t at_ = 0;
    std::string bytes_;
    std::uint64_t from_ = 0;  // where bytes_ starts
    std::uint64_t size_ = 0;
    std::size_t window_ = 0;
};

// Visits the wanted frames from `at` in `tag` (a tag's bytes after its header).
void walk_frames(TagWindow& tag, std::uint64_t at, const Id3Header& header, const Id3FrameWanted& wanted,
                 const Id3FrameVisitor& visit) {
    const int version = header.version;
    const std::size_t frame_header = version == 2 ? 6 : 10;
    std::uint64_t bodies = 0;  // the bytes of wanted bodies read
    for (int frames = 0; frames < id3_most_frames && tag.size() - at >= frame_header; ++frames) {
        const char* head_bytes = tag.bytes(at, frame_header);
        if (head_bytes == nullptr) break;
        // Copied: reading the body may move the window.
        char head_copy[10];
        std::copy_n(head_bytes, frame_header, head_copy);
        const std::string_view head(head_copy, frame_header);
        const std::string_view id = head.substr(0, version == 2 ? 3 : 4);
        if (id[0] == '\0' || !frame_id_valid(id)) break;  // padding, or no frame
        std::uint32_t size = 0;
        if (version == 2) {
            size = be(head, 3, 3);
        } else if (version == 3) {
            size = be(head, 4, 4);
        } else if (const auto safe = syncsafe(head, 4)) {
            size = *safe;
        } else {
            break;
        }
        at += frame_header;
        if (size > tag.size() - at) break;  // a frame larger than its tag
        const std::uint64_t body_at = at;
        at += size;
        const auto flags = version == 2 ? 0 : static_cast<unsigned char>(head[9]);
        if ((version == 3 && (flags & 0xC0)) || (version == 4 && (flags & 0x0C))) continue;  // compressed or encrypted
        // A tag of any size may be walked; what is read of it stays within one read's cap.
        if (!wanted(normal_id(id)) || size > tag_read_cap - bodies) continue;
        char* body = tag.bytes(body_at, size);
        if (body == nullptr) break;
        bodies += size;
        std::size_t length = size;
        if (version == 3) {
            const std::size_t group = std::min<std::size_t>(flags & 0x20 ? 1 : 0, length);
            body += group;
            length -= group;
        } else if (version == 4) {
            const std::size_t extra = std::min<std::size_t>((flags & 0x40 ? 1 : 0) + (flags & 0x01 ? 4 : 0), length);
            body += extra;
            length -= extra;
            // Each frame's bytes are visited once, so they are resynchronised where they lie.
            if ((header.flags & 0x80) || (flags & 0x02)) length = resynchronise(body, length);
        }
        if (!visit(Id3Frame{normal_id(id), version, std::string_view(body, length)})) break;
    }
}

}  // namespace

std::optional<Id3Header> id3_header(TagSource& in, std::uint64_t at, std::uint64_t end) {
    std::string bytes;
    if (end < at || end - at < header_size || !in.read(at, header_size, bytes)) return std::nullopt;
    if (bytes.compare(0, 3, "ID3") != 0) return std::nullopt;
    Id3Header header;
    header.version = static_cast<unsigned char>(bytes[3]);
    header.flags = static_cast<unsigned char>(bytes[5]);
    const std::optional<std::uint32_t> size = syncsafe(bytes, 6);
    if (header.version < 2 || header.version > 4 || !size) return std::nullopt;
    // A tag cut off by the end of the file or of its chunk holds nothing.
    if (*size > end - at - header_size) return std::nullopt;
    header.size = *size;
    header.length = header_size + header.size + (header.version == 4 && (header.flags & 0x10) ? header_size : 0);
    return header;
}

bool walk_id3_frames(TagSource& in, std::uint64_t at, std::uint64_t end, std::uint64_t largest_tag,
                     const Id3FrameWanted& wanted, const Id3FrameVisitor& visit) {
    const std::optional<Id3Header> header = id3_header(in, at, end);
    // v2.2 named a compression flag but never a scheme.
    if (!header || header->size > largest_tag || (header->version == 2 && (header->flags & 0x40))) return false;
    std::optional<TagWindow> tag;
    if (header->version < 4 && (header->flags & 0x80)) {
        // Before v2.4 unsynchronisation covers the whole tag, frame headers included.
        std::string bytes;
        if (header->size > tag_read_cap || !in.read(at + header_size, header->size, bytes)) return false;
        bytes.resize(resynchronise(bytes.data(), bytes.size()));
        tag.emplace(std::move(bytes));
    } else {
        tag.emplace(in, at + header_size, header->size);
    }
    std::uint64_t frames = 0;
    if (header->version >= 3 && (header->flags & 0x40)) {
        const char* size_bytes = tag->size() >= 4 ? tag->bytes(0, 4) : nullptr;
        if (size_bytes == nullptr) return false;
        const std::string_view size(size_bytes, 4);
        // v2.3 counts the bytes after the size, v2.4 the whole extended header.
        std::uint64_t length = 0;
        if (header->version == 3) {
            length = std::uint64_t{be(size, 0, 4)} + 4;
        } else if (const auto safe = syncsafe(size, 0)) {
            length = *safe;
        }
        if (length < 4 || length > tag->size()) return false;
        frames = length;
    }
    walk_frames(*tag, frames, *header, wanted, visit);
    return true;
}
