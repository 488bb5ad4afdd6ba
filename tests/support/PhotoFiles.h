#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Small photos and clips made byte by byte, as cameras and phones lay them out, for the readers
// of dates taken: EXIF blocks, JPEG, HEIF, MP4 and QuickTime.
namespace quorvane::photos {

enum class ByteOrder { Intel, Motorola };

// One entry of a TIFF directory. Text and opaque bytes go in `bytes`; numbers (SHORT, LONG,
// RATIONAL as numerator and denominator) in `numbers`, written in the structure's byte order.
struct TiffField {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::string bytes;
    std::vector<std::uint32_t> numbers;
};

TiffField AsciiField(std::uint16_t tag, std::string_view text); // the NUL is added
TiffField UndefinedField(std::uint16_t tag, std::string bytes);
TiffField ShortField(std::uint16_t tag, std::uint16_t value);
TiffField RationalField(std::uint16_t tag, std::uint32_t numerator, std::uint32_t denominator);

// A TIFF structure from its header on: IFD 0 with `ifd0`, then, when `exif` has fields, an Exif
// directory that IFD 0 points to. Values follow each directory.
std::string TiffBytes(ByteOrder order, const std::vector<TiffField>& ifd0,
                      const std::vector<TiffField>& exif);

// What a camera writes, in the same order: make, model, orientation and time in IFD 0;
// exposure, DateTimeOriginal, the offsets of its clock (OffsetTime, OffsetTimeOriginal,
// OffsetTimeDigitized), SubSecTimeOriginal, a maker note and BodySerialNumber in the Exif
// directory. Make, model and serial are bytes, as written (the NUL is added).
struct CameraExif {
    std::optional<std::string> dateTimeOriginal = "2024:05:01 12:34:56";
    std::optional<std::string> subSecTimeOriginal = std::nullopt;
    std::size_t makerNoteSize = 0;
    ByteOrder order = ByteOrder::Intel;
    std::optional<std::string> offsetTime = std::nullopt;
    std::optional<std::string> offsetTimeOriginal = std::nullopt;
    std::optional<std::string> offsetTimeDigitized = std::nullopt;
    std::optional<std::string> make = "Quorvane Optics";
    std::optional<std::string> model = "QV-100";
    std::optional<std::string> bodySerialNumber = std::nullopt;
};
std::string CameraTiff(const CameraExif& exif);

// A JPEG: SOI, a JFIF segment, `segmentsBefore` (whole segments, marker included), the EXIF
// segment holding `tiff` (none when empty), a little image data, EOI.
std::string Jpeg(const std::string& tiff, const std::string& segmentsBefore = {});
// A segment of `size` bytes after its marker and length, e.g. an ICC profile (APP2).
std::string JpegSegment(unsigned char marker, std::size_t size);

// A HEIF still image whose Exif item holds `tiff`, laid out as the fields say.
struct HeifLayout {
    int ilocVersion = 0;
    int iinfVersion = 0; // 1: a 32-bit count of entries
    int infeVersion = 2;
    int offsetSize = 4;
    int lengthSize = 4;     // 0: the Exif item runs to the end of the file
    int baseOffsetSize = 0; // when not 0, extents count from the start of 'mdat''s data
    int indexSize = 0;      // versions 1 and 2
    int constructionMethod = 0;
    bool splitExif = false;             // the Exif item in two extents
    std::uint32_t tiffHeaderOffset = 6; // 6: "Exif\0\0" in front of the TIFF header
    bool withExifItem = true;
};
std::string Heif(const std::string& tiff, const HeifLayout& layout = {});

// The item com.apple.quicktime.creationdate as an iPhone writes it: a 'meta' box after the
// tracks, with a handler 'mdta', the keys in 'keys' and their values in 'ilst'. Other keys may
// come before it (the first `keysBefore` of make "Apple", model "iPhone 15", software and place)
// and after it (`keysAfter`, names and values). The optional fields make it lie.
struct AppleCreationDate {
    std::string value = "2024-05-01T17:30:00+0900";
    bool isoMeta = false;        // 'meta' as an ISO full box, with version and flags
    bool inUserData = false;     // in 'moov/udta/meta' rather than 'moov/meta'
    int keysBefore = 0;          // other keys, each with its item, in front of it
    std::uint32_t valueType = 1; // 1: UTF-8 text
    std::optional<std::uint32_t> keyCount = std::nullopt;  // what 'keys' says it holds
    std::optional<std::uint32_t> keySize = std::nullopt;   // what the date's key says its size is
    std::optional<std::uint32_t> itemIndex = std::nullopt; // the key the date's item names
    std::optional<std::uint32_t> dataSize =
        std::nullopt; // what the item's 'data' box says its size is
    std::vector<std::pair<std::string, std::string>> keysAfter = {};
};

// An MP4 (or QuickTime) clip with its movie header after the media data, as cameras write it.
struct MovieLayout {
    int mvhdVersion = 0;
    bool withFtyp = true;      // false: an old QuickTime movie, 'wide' first
    bool largeMdat = false;    // 'mdat' with a 64-bit size
    bool moovToTheEnd = false; // 'moov' last, with size 0
    bool udtaBeforeMvhd = false;
    std::size_t mediaSize = 1000;
    std::optional<AppleCreationDate> apple = std::nullopt;
};
std::string Movie(std::uint64_t createdSince1904, const MovieLayout& layout = {});

} // namespace quorvane::photos
