#include "gui/libexif/DateTaken.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <libexif/exif-data.h>
#include <memory>
#include <string>
#include <vector>

namespace quorvane {

namespace {

using namespace std::chrono;

constexpr std::array<unsigned char, 6> exifHeader = {'E', 'x', 'i', 'f', 0, 0};

// libexif looks no further than this into an EXIF block (a JPEG segment's most), header included.
constexpr std::size_t exifBlockLimit = 0xfffe;

// Every file's first read: a JPEG's segments in front of its EXIF block and most EXIF blocks
// themselves, a HEIF's item tables. A read of a few bytes costs as much: the kernel reads pages
// ahead of it anyway.
constexpr std::uint64_t firstRead = 16 * 1024;

// The most of a JPEG's start that is read to find its EXIF segment.
constexpr std::uint64_t jpegPrefixLimit = 256 * 1024;

// Bounds for boxes that a hostile file could make endless or huge.
constexpr int boxesPerLevel = 1024;
constexpr std::uint64_t itemTableLimit = 1024 * 1024;
constexpr std::size_t exifItemExtents = 64;
constexpr std::uint64_t exifItemLimit = 256 * 1024;
constexpr std::uint64_t keysLimit = 64 * 1024;
// A date's text is some thirty characters: a longer value is no date.
constexpr std::uint64_t dateValueLimit = 64;
// Apple's items are a few hundred bytes: read at once, they cost one read rather than one a box.
constexpr std::uint64_t itemsLimit = 64 * 1024;
// The characters of a make, a model or a serial that count: more than any real one has, and a
// hostile value cannot grow a row or a key without end.
constexpr std::size_t deviceTextLimit = 64;
// The bytes of such a value that are read: as many characters of up to four bytes.
constexpr std::size_t deviceBytesLimit = 4 * deviceTextLimit;

constexpr std::uint32_t fourCc(const char (&text)[5])
{
    return std::uint32_t(static_cast<unsigned char>(text[0])) << 24 |
           std::uint32_t(static_cast<unsigned char>(text[1])) << 16 |
           std::uint32_t(static_cast<unsigned char>(text[2])) << 8 |
           std::uint32_t(static_cast<unsigned char>(text[3]));
}

std::uint64_t bigEndian(const unsigned char* bytes, std::size_t count)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// --- Devices ----------------------------------------------------------------------------------

bool isBlankByte(char c)
{
    return c == ' ' || c == '\0' || (c >= '\t' && c <= '\r');
}

// A make's, a model's or a serial's characters, decoded in place: a photo's read allocates
// nothing for the texts it composes.
class DeviceText {
public:
    // A text as a device wrote it: up to its first NUL, without the blanks around it. UTF-8 where
    // the bytes are, else Latin-1: older cameras wrote their own code pages, and so no byte is
    // lost and none breaks the text. A name is shown on one line: control characters become
    // blanks.
    explicit DeviceText(std::string_view bytes)
    {
        bytes.remove_prefix(static_cast<std::size_t>(
            std::find_if_not(bytes.begin(), bytes.end(), isBlankByte) - bytes.begin()));
        bytes = bytes.substr(0, std::min(bytes.find('\0'), deviceBytesLimit));
        if (!decodeUtf8(bytes)) {
            bytes = bytes.substr(0, deviceTextLimit);
            m_size = bytes.size();
            std::transform(bytes.begin(), bytes.end(), m_units.begin(),
                           [](char byte) { return static_cast<unsigned char>(byte); });
        }
        std::u16string_view text = view();
        std::replace_if(
            m_units.begin(), m_units.begin() + static_cast<std::ptrdiff_t>(m_size),
            [](char16_t c) { return c < 0x20 || c == 0x7F; }, u' ');
        const auto last = text.find_last_not_of(u' ');
        if (last == std::u16string_view::npos) {
            m_size = 0;
            return;
        }
        m_start = text.find_first_not_of(u' ');
        m_size = last + 1;
    }

    std::u16string_view view() const
    {
        return std::u16string_view(m_units.data() + m_start, m_size - m_start);
    }

private:
    // The first characters of `bytes`, up to the limit; false where the bytes before it are no
    // UTF-8.
    bool decodeUtf8(std::string_view bytes)
    {
        std::size_t at = 0;
        for (std::size_t count = 0; count < deviceTextLimit && at < bytes.size(); ++count) {
            const auto lead = static_cast<unsigned char>(bytes[at]);
            if (lead < 0x80) {
                m_units[m_size++] = lead;
                ++at;
                continue;
            }
            std::size_t length = 0;
            char32_t point = 0;
            char32_t least = 0;
            if (lead >= 0xF0 && lead < 0xF8) {
                length = 4;
                point = lead & 0x07;
                least = 0x10000;
            } else if (lead >= 0xE0 && lead < 0xF0) {
                length = 3;
                point = lead & 0x0F;
                least = 0x800;
            } else if (lead >= 0xC0 && lead < 0xE0) {
                length = 2;
                point = lead & 0x1F;
                least = 0x80;
            } else {
                return false;
            }
            if (length > bytes.size() - at)
                return false;
            for (std::size_t i = 1; i < length; ++i) {
                const auto next = static_cast<unsigned char>(bytes[at + i]);
                if ((next & 0xC0) != 0x80)
                    return false;
                point = point << 6 | (next & 0x3F);
            }
            // Overlong forms, surrogates and code points past Unicode's end are no UTF-8.
            if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
                return false;
            if (point >= 0x10000) {
                m_units[m_size++] = static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
                m_units[m_size++] = static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
            } else {
                m_units[m_size++] = static_cast<char16_t>(point);
            }
            at += length;
        }
        return true;
    }

    std::array<char16_t, 2 * deviceTextLimit> m_units;
    std::size_t m_start = 0;
    std::size_t m_size = 0;
};

bool startsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view start)
{
    const auto folded = [](char16_t c) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    };
    return text.size() >= start.size() &&
           std::equal(start.begin(), start.end(), text.begin(),
                      [&](char16_t a, char16_t b) { return folded(a) == folded(b); });
}

// Most makers start their models' names with their own ("NIKON CORPORATION", "NIKON Z 6_2"):
// the model alone then, else the make before it ("Apple", "iPhone 15 Pro").
std::u16string deviceName(std::u16string_view make, std::u16string_view model)
{
    if (make.empty())
        return std::u16string(model);
    if (model.empty() || startsWithIgnoringAsciiCase(model, make.substr(0, make.find(u' '))))
        return std::u16string(model.empty() ? make : model);
    std::u16string name;
    name.reserve(make.size() + 1 + model.size());
    name.append(make).append(1, u' ').append(model);
    return name;
}

// --- EXIF -------------------------------------------------------------------------------------

struct ExifDataRelease {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

// An ASCII entry's text, up to its first NUL.
std::string_view entryText(const ExifEntry* entry)
{
    if (!entry || !entry->data)
        return {};
    const std::string_view text(reinterpret_cast<const char*>(entry->data), entry->size);
    return text.substr(0, text.find('\0'));
}

// The bytes of an entry that holds text: ASCII, or the bytes some writers put text in.
std::string_view entryBytes(const ExifEntry* entry)
{
    if (!entry || !entry->data || exif_format_get_size(entry->format) != 1)
        return {};
    return {reinterpret_cast<const char*>(entry->data), entry->size};
}

Device exifDevice(ExifData* data)
{
    ExifContent* ifd0 = data->ifd[EXIF_IFD_0];
    const auto text = [](ExifContent* content, ExifTag tag) {
        return DeviceText(entryBytes(exif_content_get_entry(content, tag)));
    };
    return {deviceName(text(ifd0, EXIF_TAG_MAKE).view(), text(ifd0, EXIF_TAG_MODEL).view()),
            std::u16string(text(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_BODY_SERIAL_NUMBER).view())};
}

// The offset from UTC of the clock that wrote DateTimeOriginal: its own tag's, else the first
// well-formed one of the digitized time's and the file's, which a camera sets from the same
// clock (one that leaves a tag blank may still fill another).
std::optional<ZoneOffset> exifZone(ExifContent* exif)
{
    for (const ExifTag tag :
         {EXIF_TAG_OFFSET_TIME_ORIGINAL, EXIF_TAG_OFFSET_TIME_DIGITIZED, EXIF_TAG_OFFSET_TIME}) {
        if (const auto zone = ExifOffset(entryText(exif_content_get_entry(exif, tag))))
            return zone;
    }
    return std::nullopt;
}

// `block` starts with the "Exif\0\0" header, the TIFF structure after it.
std::optional<DateAndDevice> dateOfExifBlock(const unsigned char* block, std::size_t size)
{
    const std::unique_ptr<ExifData, ExifDataRelease> data(exif_data_new());
    if (!data)
        return std::nullopt;
    // Following the standard would add the entries a complete block must have, and fix others:
    // work that tells nothing of the date. libexif logs nothing unless given a log.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), block,
                        static_cast<unsigned int>(std::min(size, exifBlockLimit)));
    ExifContent* exif = data->ifd[EXIF_IFD_EXIF];
    const ExifEntry* date = exif_content_get_entry(exif, EXIF_TAG_DATE_TIME_ORIGINAL);
    if (!date)
        return std::nullopt;
    const auto wallClock = ExifDateTime(
        entryText(date), entryText(exif_content_get_entry(exif, EXIF_TAG_SUB_SEC_TIME_ORIGINAL)));
    if (!wallClock)
        return std::nullopt;
    return DateAndDevice{WallClockReading{*wallClock, exifZone(exif)}, exifDevice(data.get())};
}

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool allDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int number(std::string_view digits)
{
    int value = 0;
    for (const char digit : digits)
        value = value * 10 + (digit - '0');
    return value;
}

// "YYYY-MM-DD HH:MM:SS" with `dateMark` between the date's fields and `between` before the time;
// nothing unless a clock could show it.
std::optional<WallClockTime> clockTime(std::string_view text, char dateMark, char between)
{
    if (text.size() != 19 || text[4] != dateMark || text[7] != dateMark || text[10] != between ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    for (const std::size_t at : {0, 5, 8, 11, 14, 17}) {
        if (!allDigits(text.substr(at, at == 0 ? 4 : 2)))
            return std::nullopt;
    }
    const year_month_day calendarDay{year{number(text.substr(0, 4))},
                                     month{static_cast<unsigned>(number(text.substr(5, 2)))},
                                     day{static_cast<unsigned>(number(text.substr(8, 2)))}};
    const int hour = number(text.substr(11, 2));
    const int minute = number(text.substr(14, 2));
    const int second = number(text.substr(17, 2));
    // Year 0 is how cameras without a clock write "no date".
    if (!calendarDay.ok() || calendarDay.year() == year{0} || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    return local_days{calendarDay} + hours{hour} + minutes{minute} + seconds{second};
}

// Digits of a fraction of a second; those finer than a microsecond are dropped.
microseconds fractionOf(std::string_view digits)
{
    int value = 0;
    for (std::size_t i = 0; i < 6; ++i)
        value = value * 10 + (i < digits.size() ? digits[i] - '0' : 0);
    return microseconds{value};
}

// Real zones run from UTC-12:00 to UTC+14:00: an offset beyond them is a broken clock's.
std::optional<ZoneOffset> zoneOffset(char sign, std::string_view hourDigits,
                                     std::string_view minuteDigits)
{
    if ((sign != '+' && sign != '-') || hourDigits.size() != 2 || minuteDigits.size() != 2 ||
        !allDigits(hourDigits) || !allDigits(minuteDigits))
        return std::nullopt;
    const int minute = number(minuteDigits);
    const ZoneOffset offset = hours{number(hourDigits)} + minutes{minute};
    const ZoneOffset zone = sign == '-' ? -offset : offset;
    if (minute > 59 || zone < -12h || zone > 14h)
        return std::nullopt;
    return zone;
}

// --- JPEG -------------------------------------------------------------------------------------

// `prefix` holds the file's first bytes.
std::optional<DateAndDevice> jpegDate(ByteSource& source, std::vector<unsigned char> prefix)
{
    const std::uint64_t limit = std::min(source.size(), jpegPrefixLimit);
    // The first `end` bytes of the file in `prefix`; `ahead` reads a little more than asked, so
    // that walking small segments is not a read each.
    const auto have = [&](std::uint64_t end, bool ahead) {
        if (end <= prefix.size())
            return true;
        if (end > limit)
            return false;
        const std::uint64_t target =
            ahead ? std::min(limit, std::max(end, prefix.size() + firstRead)) : end;
        const std::size_t from = prefix.size();
        prefix.resize(static_cast<std::size_t>(target));
        if (source.read(from, std::span(prefix).subspan(from)))
            return true;
        prefix.resize(from);
        return false;
    };

    if (!have(3, true) || prefix[0] != 0xFF || prefix[1] != 0xD8)
        return std::nullopt;
    std::uint64_t at = 2;
    while (have(at + 4, true)) {
        if (prefix[at] != 0xFF)
            return std::nullopt;
        const unsigned char marker = prefix[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2; // markers without a length
            continue;
        }
        // The image data starts (or the image ends) before any EXIF segment.
        if (marker == 0xDA || marker == 0xD9)
            return std::nullopt;
        const std::uint64_t length = bigEndian(&prefix[at + 2], 2);
        if (length < 2)
            return std::nullopt;
        const std::uint64_t body = at + 4;
        const std::uint64_t bodySize = length - 2;
        if (marker == 0xE1 && bodySize >= exifHeader.size() &&
            have(body + exifHeader.size(), true) &&
            std::equal(exifHeader.begin(), exifHeader.end(), prefix.begin() + body)) {
            if (!have(body + bodySize, false))
                return std::nullopt;
            return dateOfExifBlock(prefix.data() + body, bodySize);
        }
        at = body + bodySize;
    }
    return std::nullopt;
}

// --- TIFF-based raws --------------------------------------------------------------------------

std::optional<DateAndDevice> tiffDate(ByteSource& source, const std::vector<unsigned char>& prefix)
{
    const std::size_t size = static_cast<std::size_t>(
        std::min<std::uint64_t>(source.size(), exifBlockLimit - exifHeader.size()));
    std::vector<unsigned char> block(exifHeader.size() + std::max(size, prefix.size()));
    std::copy(exifHeader.begin(), exifHeader.end(), block.begin());
    std::copy(prefix.begin(), prefix.end(), block.begin() + exifHeader.size());
    const std::size_t rest = exifHeader.size() + prefix.size();
    if (!source.read(prefix.size(), std::span(block).subspan(rest)))
        return std::nullopt;
    return dateOfExifBlock(block.data(), block.size());
}

// --- ISO base media files (HEIF, MP4, QuickTime) ----------------------------------------------

struct Box {
    std::uint32_t type = 0;
    std::uint64_t body = 0; // after the header
    std::uint64_t end = 0;
};

// A file whose first bytes were read already: reads among them cost no call.
class PrefixedSource final : public ByteSource {
public:
    PrefixedSource(ByteSource& file, std::span<const unsigned char> prefix)
        : m_file(file), m_prefix(prefix)
    {
    }

    std::uint64_t size() const override { return m_file.size(); }
    bool read(std::uint64_t offset, std::span<unsigned char> into) override
    {
        if (offset > m_prefix.size() || into.size() > m_prefix.size() - offset)
            return m_file.read(offset, into);
        std::copy_n(m_prefix.begin() + static_cast<std::ptrdiff_t>(offset), into.size(),
                    into.begin());
        return true;
    }

private:
    ByteSource& m_file;
    std::span<const unsigned char> m_prefix;
};

// The box at `at`, which must end by `end`.
std::optional<Box> readBox(ByteSource& source, std::uint64_t at, std::uint64_t end)
{
    if (at > end || end - at < 8)
        return std::nullopt;
    unsigned char header[16];
    if (!source.read(at, std::span(header, 8)))
        return std::nullopt;
    std::uint64_t size = bigEndian(header, 4);
    std::uint64_t headerSize = 8;
    if (size == 1) {
        if (end - at < 16 || !source.read(at + 8, std::span(header + 8, 8)))
            return std::nullopt;
        size = bigEndian(header + 8, 8);
        headerSize = 16;
    } else if (size == 0) { // the last box, to the end
        size = end - at;
    }
    if (size < headerSize || size > end - at)
        return std::nullopt;
    return Box{static_cast<std::uint32_t>(bigEndian(header + 4, 4)), at + headerSize, at + size};
}

// The first box of `type` among those from `at` to `end`.
std::optional<Box> findBox(ByteSource& source, std::uint64_t at, std::uint64_t end,
                           std::uint32_t type)
{
    for (int count = 0; count < boxesPerLevel && at < end; ++count) {
        const auto box = readBox(source, at, end);
        if (!box)
            return std::nullopt;
        if (box->type == type)
            return box;
        at = box->end;
    }
    return std::nullopt;
}

// The first box of each of `types` among those from `at` to `end`; a box that does not hold
// together ends the walk, and what was found before it stands.
template <std::size_t count>
std::array<std::optional<Box>, count> findBoxes(ByteSource& source, std::uint64_t at,
                                                std::uint64_t end,
                                                const std::array<std::uint32_t, count>& types)
{
    std::array<std::optional<Box>, count> found;
    std::size_t left = count;
    for (int seen = 0; seen < boxesPerLevel && at < end && left > 0; ++seen) {
        const auto box = readBox(source, at, end);
        if (!box)
            break;
        for (std::size_t i = 0; i < count; ++i) {
            if (box->type == types[i] && !found[i]) {
                found[i] = box;
                --left;
            }
        }
        at = box->end;
    }
    return found;
}

std::optional<std::vector<unsigned char>> readBody(ByteSource& source, const Box& box,
                                                   std::uint64_t limit)
{
    if (box.end - box.body > limit)
        return std::nullopt;
    std::vector<unsigned char> body(static_cast<std::size_t>(box.end - box.body));
    if (!source.read(box.body, body))
        return std::nullopt;
    return body;
}

// Reads big-endian numbers from a box body that is in memory; once past its end it stays failed.
class Cursor {
public:
    explicit Cursor(std::span<const unsigned char> bytes) : m_bytes(bytes) {}

    bool ok() const { return m_ok; }
    std::uint64_t take(std::size_t count)
    {
        if (!m_ok || count > m_bytes.size() - m_at) {
            m_ok = false;
            return 0;
        }
        const std::uint64_t value = bigEndian(m_bytes.data() + m_at, count);
        m_at += count;
        return value;
    }
    std::span<const unsigned char> bytes(std::uint64_t count)
    {
        if (!m_ok || count > m_bytes.size() - m_at) {
            m_ok = false;
            return {};
        }
        const auto bytes = m_bytes.subspan(m_at, static_cast<std::size_t>(count));
        m_at += bytes.size();
        return bytes;
    }
    void skip(std::uint64_t count)
    {
        if (!m_ok || count > m_bytes.size() - m_at)
            m_ok = false;
        else
            m_at += static_cast<std::size_t>(count);
    }

private:
    std::span<const unsigned char> m_bytes;
    std::size_t m_at = 0;
    bool m_ok = true;
};

bool isHeifBrand(std::uint32_t brand)
{
    static constexpr std::uint32_t brands[] = {
        fourCc("mif1"), fourCc("mif2"), fourCc("msf1"), fourCc("heic"), fourCc("heix"),
        fourCc("heim"), fourCc("heis"), fourCc("hevc"), fourCc("hevx"), fourCc("hevm"),
        fourCc("hevs"), fourCc("avif"), fourCc("avis")};
    return std::find(std::begin(brands), std::end(brands), brand) != std::end(brands);
}

bool hasHeifBrand(ByteSource& source, const Box& ftyp)
{
    // The major brand, the minor version, then the compatible brands.
    const auto body = readBody(source, ftyp, 4096);
    if (!body || body->size() < 8)
        return false;
    for (std::size_t at = 0; at + 4 <= body->size(); at += at == 0 ? 8 : 4) {
        if (isHeifBrand(static_cast<std::uint32_t>(bigEndian(body->data() + at, 4))))
            return true;
    }
    return false;
}

// The item id of the first item of type 'Exif' in an item information box.
std::optional<std::uint32_t> exifItemId(ByteSource& source, const Box& iinf)
{
    const auto body = readBody(source, iinf, itemTableLimit);
    if (!body || body->size() < 4)
        return std::nullopt;
    MemoryByteSource entries(*body);
    // A full box: version and flags, then the count of entries (16 bits in version 0).
    const std::uint64_t first = (*body)[0] == 0 ? 6 : 8;
    std::uint64_t at = first;
    for (int count = 0; count < boxesPerLevel && at < body->size(); ++count) {
        const auto infe = readBox(entries, at, body->size());
        if (!infe)
            return std::nullopt;
        at = infe->end;
        if (infe->type != fourCc("infe"))
            continue;
        // Versions 2 and 3 name the item's type, after its id (16 or 32 bits) and protection.
        Cursor entry{std::span(*body).subspan(static_cast<std::size_t>(infe->body),
                                              static_cast<std::size_t>(infe->end - infe->body))};
        const auto version = entry.take(1);
        entry.skip(3);
        if (version != 2 && version != 3)
            continue;
        const auto id = entry.take(version == 2 ? 2 : 4);
        entry.skip(2);
        const auto type = entry.take(4);
        if (entry.ok() && type == fourCc("Exif"))
            return static_cast<std::uint32_t>(id);
    }
    return std::nullopt;
}

struct Extent {
    std::uint64_t offset = 0;
    std::uint64_t length = 0; // 0: to the end of the file
};

// Where the item's bytes lie in the file, from an item location box: versions 0 to 2, fields of
// 0, 4 or 8 bytes, items stored at offsets in the file itself (construction method 0).
std::optional<std::vector<Extent>> itemExtents(ByteSource& source, const Box& iloc,
                                               std::uint32_t itemId)
{
    const auto body = readBody(source, iloc, itemTableLimit);
    if (!body)
        return std::nullopt;
    Cursor in(*body);
    const auto version = in.take(1);
    in.skip(3);
    const auto sizes = in.take(1);
    const auto moreSizes = in.take(1);
    const std::size_t offsetSize = sizes >> 4;
    const std::size_t lengthSize = sizes & 0xF;
    const std::size_t baseOffsetSize = moreSizes >> 4;
    const std::size_t indexSize = version == 0 ? 0 : (moreSizes & 0xF);
    const auto allowed = [](std::size_t size) {
        return size == 0 || size == 4 || size == 8;
    };
    if (!in.ok() || version > 2 || !allowed(offsetSize) || !allowed(lengthSize) ||
        !allowed(baseOffsetSize) || !allowed(indexSize))
        return std::nullopt;
    const std::uint64_t itemCount = in.take(version < 2 ? 2 : 4);
    // Every item takes bytes, so the cursor ends the loop at the box's end.
    for (std::uint64_t item = 0; item < itemCount && in.ok(); ++item) {
        const auto id = in.take(version < 2 ? 2 : 4);
        const auto constructionMethod = version == 0 ? 0 : (in.take(2) & 0xF);
        const auto dataReference = in.take(2);
        const auto baseOffset = in.take(baseOffsetSize);
        const auto extentCount = in.take(2);
        if (id != itemId) {
            in.skip(extentCount * (indexSize + offsetSize + lengthSize));
            continue;
        }
        if (!in.ok() || constructionMethod != 0 || dataReference != 0 || extentCount == 0 ||
            extentCount > exifItemExtents)
            return std::nullopt;
        std::vector<Extent> extents;
        for (std::uint64_t i = 0; i < extentCount; ++i) {
            in.skip(indexSize);
            const auto offset = in.take(offsetSize);
            const auto length = in.take(lengthSize);
            if (offset > UINT64_MAX - baseOffset)
                return std::nullopt;
            extents.push_back({baseOffset + offset, length});
        }
        if (!in.ok())
            return std::nullopt;
        return extents;
    }
    return std::nullopt;
}

std::optional<DateAndDevice> heifDate(ByteSource& source)
{
    const auto meta = findBox(source, 0, source.size(), fourCc("meta"));
    if (!meta || meta->end - meta->body < 4)
        return std::nullopt;
    std::optional<Box> iinf;
    std::optional<Box> iloc;
    std::uint64_t at = meta->body + 4; // after the full box's version and flags
    for (int count = 0; count < boxesPerLevel && at < meta->end && !(iinf && iloc); ++count) {
        const auto box = readBox(source, at, meta->end);
        if (!box)
            return std::nullopt;
        if (box->type == fourCc("iinf"))
            iinf = box;
        else if (box->type == fourCc("iloc"))
            iloc = box;
        at = box->end;
    }
    if (!iinf || !iloc)
        return std::nullopt;
    const auto id = exifItemId(source, *iinf);
    const auto extents = id ? itemExtents(source, *iloc, *id) : std::nullopt;
    if (!extents)
        return std::nullopt;

    // The item's bytes, behind room for the "Exif\0\0" header that libexif wants in front of
    // the TIFF structure.
    std::vector<unsigned char> item(exifHeader.size());
    for (const Extent& extent : *extents) {
        if (extent.offset > source.size())
            return std::nullopt;
        const std::uint64_t length = extent.length ? extent.length : source.size() - extent.offset;
        if (length > source.size() - extent.offset)
            return std::nullopt;
        const std::uint64_t wanted =
            std::min(length, exifItemLimit - (item.size() - exifHeader.size()));
        const std::size_t from = item.size();
        item.resize(from + static_cast<std::size_t>(wanted));
        if (!source.read(extent.offset, std::span(item).subspan(from)))
            return std::nullopt;
        if (item.size() - exifHeader.size() == exifItemLimit)
            break;
    }
    // The item starts with the offset of the TIFF header from the end of that field.
    const std::size_t start = exifHeader.size();
    if (item.size() - start < 4)
        return std::nullopt;
    const std::uint64_t tiffOffset = bigEndian(item.data() + start, 4);
    if (tiffOffset >= item.size() - start - 4)
        return std::nullopt;
    const std::size_t tiff = start + 4 + static_cast<std::size_t>(tiffOffset);
    std::copy(exifHeader.begin(), exifHeader.end(), item.begin() + (tiff - exifHeader.size()));
    return dateOfExifBlock(item.data() + (tiff - exifHeader.size()),
                           item.size() - (tiff - exifHeader.size()));
}

// A QuickTime 'meta' holds its children at once, an ISO one after 4 bytes of version and flags:
// the type of the first child tells which.
std::uint64_t metaChildren(ByteSource& source, const Box& meta)
{
    unsigned char head[8];
    if (meta.end - meta.body >= 8 && source.read(meta.body, head)) {
        const auto type = bigEndian(head + 4, 4);
        if (type == fourCc("hdlr") || type == fourCc("keys") || type == fourCc("ilst"))
            return meta.body;
    }
    return meta.body + 4;
}

// Apple's keys that are read, in the order of their indexes below.
constexpr std::array<std::string_view, 3> appleKeyNames = {
    "com.apple.quicktime.creationdate", "com.apple.quicktime.make", "com.apple.quicktime.model"};
constexpr std::size_t creationDateKey = 0;
constexpr std::size_t makeKey = 1;
constexpr std::size_t modelKey = 2;

// The indexes (from 1; 0 where it is missing) of Apple's keys in a 'keys' box; nothing for a
// box that does not hold together.
std::optional<std::array<std::uint32_t, appleKeyNames.size()>> appleKeyIndexes(ByteSource& source,
                                                                               const Box& keys)
{
    const auto body = readBody(source, keys, keysLimit);
    if (!body)
        return std::nullopt;
    Cursor in(*body);
    in.skip(4); // version and flags
    const std::uint64_t count = in.take(4);
    // Every key takes 8 bytes at least: a count that the box cannot hold ends the loop at the
    // box's end, a broken box.
    std::array<std::uint32_t, appleKeyNames.size()> found{};
    for (std::uint64_t index = 1; index <= count; ++index) {
        const auto size = in.take(4);
        const auto space = in.take(4);
        const auto text = in.bytes(size < 8 ? 0 : size - 8);
        if (!in.ok() || size < 8)
            return std::nullopt;
        if (space != fourCc("mdta"))
            continue;
        const std::string_view name(reinterpret_cast<const char*>(text.data()), text.size());
        for (std::size_t key = 0; key < appleKeyNames.size(); ++key) {
            if (name == appleKeyNames[key])
                found[key] = static_cast<std::uint32_t>(index);
        }
    }
    return found;
}

// An item's value as text: at most `limit` bytes of it, and, where `whole`, nothing for a longer
// one; nothing for a value of another type. The item holds a 'data' box: the type of the value
// (1: UTF-8 text) and its locale, then the value.
std::optional<std::string> itemText(ByteSource& items, const Box& item, std::uint64_t limit,
                                    bool whole)
{
    const auto data = findBox(items, item.body, item.end, fourCc("data"));
    if (!data || data->end - data->body < 8)
        return std::nullopt;
    const std::uint64_t size = data->end - data->body - 8;
    if (whole && size > limit)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(8 + std::min(size, limit)), '\0');
    const std::span into(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    if (!items.read(data->body, into) || bigEndian(into.data(), 4) != 1)
        return std::nullopt;
    return bytes.substr(8);
}

struct AppleItems {
    std::optional<WallClockReading> date;
    Device device;
};

// com.apple.quicktime.creationdate, .make and .model from a 'meta' box of keys and their items,
// as iPhones write them: the items in 'ilst' are boxes whose type is their key's index, each
// holding a 'data' box.
AppleItems appleItems(ByteSource& source, const Box& meta)
{
    const auto [keys, ilst] = findBoxes<2>(source, metaChildren(source, meta), meta.end,
                                           {fourCc("keys"), fourCc("ilst")});
    const auto indexes = keys && ilst ? appleKeyIndexes(source, *keys) : std::nullopt;
    if (!indexes)
        return {};
    std::optional<std::vector<unsigned char>> held;
    if (ilst->end - ilst->body <= itemsLimit) {
        held = readBody(source, *ilst, itemsLimit);
        if (!held)
            return {};
    }
    MemoryByteSource memory(held ? std::span<const unsigned char>(*held)
                                 : std::span<const unsigned char>());
    ByteSource& items = held ? static_cast<ByteSource&>(memory) : source;
    std::uint64_t at = held ? 0 : ilst->body;
    const std::uint64_t end = held ? held->size() : ilst->end;

    std::array<std::optional<Box>, appleKeyNames.size()> found;
    for (int count = 0; count < boxesPerLevel && at < end; ++count) {
        const auto item = readBox(items, at, end);
        if (!item)
            break;
        for (std::size_t key = 0; key < found.size(); ++key) {
            if ((*indexes)[key] != 0 && item->type == (*indexes)[key] && !found[key])
                found[key] = item;
        }
        at = item->end;
    }

    AppleItems apple;
    if (found[creationDateKey]) {
        if (const auto text = itemText(items, *found[creationDateKey], dateValueLimit, true))
            apple.date = IsoDateTime(std::string_view(*text).substr(0, text->find('\0')));
    }
    const auto text = [&](std::size_t key) {
        const auto value =
            found[key] ? itemText(items, *found[key], deviceBytesLimit, false) : std::nullopt;
        return DeviceText(value ? std::string_view(*value) : std::string_view());
    };
    apple.device.name = deviceName(text(makeKey).view(), text(modelKey).view());
    return apple;
}

std::optional<sys_seconds> headerDate(ByteSource& source, const Box& mvhd)
{
    // Version 1 holds its times in 64 bits, version 0 in 32.
    unsigned char head[12];
    const std::uint64_t available = mvhd.end - mvhd.body;
    if (available < 8 || !source.read(mvhd.body, std::span(head, 8)))
        return std::nullopt;
    std::uint64_t created = 0;
    if (head[0] == 1) {
        if (available < 12 || !source.read(mvhd.body + 8, std::span(head + 8, 4)))
            return std::nullopt;
        created = bigEndian(head + 4, 8);
    } else if (head[0] == 0) {
        created = bigEndian(head + 4, 4);
    } else {
        return std::nullopt;
    }
    // Seconds since 1904 in UTC; 0 is a camera that did not know. Beyond the year 9999 no
    // calendar shows it.
    constexpr sys_days epoch = sys_days{year{1904} / January / 1};
    constexpr auto latest = sys_days{year{10000} / January / 1} - epoch;
    if (created == 0 || created >= static_cast<std::uint64_t>(seconds(latest).count()))
        return std::nullopt;
    return epoch + seconds(static_cast<seconds::rep>(created));
}

// The Apple item tells the wall clock and its zone; the movie header only a moment in UTC. The
// device is Apple's items' too, whichever date is taken.
std::optional<DateAndDevice> movieDate(ByteSource& source)
{
    const auto moov = findBox(source, 0, source.size(), fourCc("moov"));
    if (!moov)
        return std::nullopt;
    const auto [mvhd, meta, udta] = findBoxes<3>(source, moov->body, moov->end,
                                                 {fourCc("mvhd"), fourCc("meta"), fourCc("udta")});
    AppleItems apple = meta ? appleItems(source, *meta) : AppleItems{};
    if (udta && (!apple.date || apple.device.name.empty())) {
        const auto userMeta = findBox(source, udta->body, udta->end, fourCc("meta"));
        AppleItems user = userMeta ? appleItems(source, *userMeta) : AppleItems{};
        if (!apple.date)
            apple.date = user.date;
        if (apple.device.name.empty())
            apple.device = std::move(user.device);
    }
    if (apple.date)
        return DateAndDevice{*apple.date, std::move(apple.device)};
    const auto created = mvhd ? headerDate(source, *mvhd) : std::nullopt;
    if (!created)
        return std::nullopt;
    return DateAndDevice{*created, std::move(apple.device)};
}

} // namespace

std::optional<WallClockTime> ExifDateTime(std::string_view date, std::string_view subSeconds)
{
    // Some cameras pad the text with blanks.
    const auto wallClock = clockTime(date.substr(0, date.find_last_not_of(' ') + 1), ':', ' ');
    if (!wallClock)
        return std::nullopt;
    // Anything but digits is no fraction.
    subSeconds = trimmed(subSeconds);
    return *wallClock + (allDigits(subSeconds) ? fractionOf(subSeconds) : microseconds{0});
}

std::optional<ZoneOffset> ExifOffset(std::string_view text)
{
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    if (text.size() != 6 || text[3] != ':')
        return std::nullopt;
    return zoneOffset(text[0], text.substr(1, 2), text.substr(4, 2));
}

std::optional<WallClockReading> IsoDateTime(std::string_view text)
{
    const auto wallClock = clockTime(text.substr(0, 19), '-', 'T');
    if (!wallClock)
        return std::nullopt;
    std::string_view rest = text.substr(19);
    microseconds fraction{0};
    if (rest.starts_with('.')) {
        const std::size_t end = std::min(rest.find_first_not_of("0123456789", 1), rest.size());
        if (end == 1)
            return std::nullopt;
        fraction = fractionOf(rest.substr(1, end - 1));
        rest.remove_prefix(end);
    }
    std::optional<ZoneOffset> zone;
    if (rest == "Z")
        zone = ZoneOffset{0};
    else if (rest.size() == 3)
        zone = zoneOffset(rest[0], rest.substr(1, 2), "00");
    else if (rest.size() == 5)
        zone = zoneOffset(rest[0], rest.substr(1, 2), rest.substr(3, 2));
    else if (rest.size() == 6 && rest[3] == ':')
        zone = zoneOffset(rest[0], rest.substr(1, 2), rest.substr(4, 2));
    if (!rest.empty() && !zone)
        return std::nullopt;
    return WallClockReading{*wallClock + fraction, zone};
}

std::optional<DateAndDevice> ReadDateTaken(ByteSource& source)
{
    std::vector<unsigned char> prefix(
        static_cast<std::size_t>(std::min<std::uint64_t>(source.size(), firstRead)));
    if (!source.read(0, prefix))
        return std::nullopt;
    const unsigned char* head = prefix.data();
    if (prefix.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return jpegDate(source, std::move(prefix));
    if (prefix.size() >= 4 &&
        (std::memcmp(head, "II*\0", 4) == 0 || std::memcmp(head, "MM\0*", 4) == 0))
        return tiffDate(source, prefix);
    if (prefix.size() < 8)
        return std::nullopt;

    PrefixedSource file(source, prefix);
    const auto type = static_cast<std::uint32_t>(bigEndian(head + 4, 4));
    if (type == fourCc("ftyp")) {
        const auto ftyp = readBox(file, 0, file.size());
        if (!ftyp)
            return std::nullopt;
        // An image sequence may carry a movie instead of an Exif item.
        if (hasHeifBrand(file, *ftyp)) {
            if (const auto date = heifDate(file))
                return *date;
        }
    } else if (type != fourCc("moov") && type != fourCc("mdat") && type != fourCc("wide") &&
               type != fourCc("free") && type != fourCc("skip") && type != fourCc("pnot")) {
        return std::nullopt; // neither an ISO media file nor a QuickTime movie without 'ftyp'
    }
    if (const auto date = movieDate(file))
        return *date;
    return std::nullopt;
}

} // namespace quorvane
