/*
 * Builds byte images of test media: TIFF blocks from tagged fields, JPEG files wrapping them in an
 * Exif segment, HEIF files whose Exif item is located through 'iloc', and movies with 'mvhd' times
 * and optional Apple metadata keys. TIFF numbers go through putNumber in either byte order, while
 * ISO boxes are big-endian and sized as 8 plus their body. Layout structs let a test vary
 * versions, field widths and placements, including sizes and indexes that disagree with the
 * content.
 */
#include "support/PhotoFiles.h"

#include <stdexcept>

namespace quorvane::photos {

namespace {

constexpr std::uint16_t typeByte = 1;
constexpr std::uint16_t typeAscii = 2;
constexpr std::uint16_t typeShort = 3;
constexpr std::uint16_t typeLong = 4;
constexpr std::uint16_t typeRational = 5;
constexpr std::uint16_t typeUndefined = 7;

// Writes the low `size` bytes of value, least significant first for Intel: 0x0102 with size 2
// gives 02 01 in Intel order and 01 02 otherwise; size 0 writes nothing.
void putNumber(std::string& out, std::uint64_t value, int size, ByteOrder order)
{
    for (int i = 0; i < size; ++i) {
        const int shift = order == ByteOrder::Intel ? 8 * i : 8 * (size - 1 - i);
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

void putBig(std::string& out, std::uint64_t value, int size)
{
    putNumber(out, value, size, ByteOrder::Motorola);
}

// Byte-like types are stored as given; the rest become 2-byte numbers for shorts and 4-byte
// numbers otherwise, so a rational yields its numerator and then its denominator.
std::string valueBytes(const TiffField& field, ByteOrder order)
{
    if (field.type == typeAscii || field.type == typeUndefined || field.type == typeByte)
        return field.bytes;
    std::string out;
    const int size = field.type == typeShort ? 2 : 4;
    for (const std::uint32_t number : field.numbers)
        putNumber(out, number, size, order);
    return out;
}

// The count is in values, not bytes: a rational holding {1, 250} counts as 1.
std::uint32_t valueCount(const TiffField& field)
{
    if (field.type == typeAscii || field.type == typeUndefined || field.type == typeByte)
        return static_cast<std::uint32_t>(field.bytes.size());
    if (field.type == typeRational)
        return static_cast<std::uint32_t>(field.numbers.size() / 2);
    return static_cast<std::uint32_t>(field.numbers.size());
}

// Rounds up to even, e.g. 5 to 6, so each out-of-line value starts at an even offset.
std::size_t padded(std::size_t size)
{
    return size + (size & 1);
}

// The directory at `offset` and the values that do not fit in its entries right after it.
std::string directory(const std::vector<TiffField>& fields, std::size_t offset, ByteOrder order)
{
    std::string entries;
    std::string values;
    // Out-of-line values start past the count, the 12-byte entries and the 4-byte next pointer:
    // three fields at offset 8 give 8 + 2 + 36 + 4 = 50.
    std::size_t valueOffset = offset + 2 + 12 * fields.size() + 4;
    putNumber(entries, fields.size(), 2, order);
    for (const TiffField& field : fields) {
        std::string value = valueBytes(field, order);
        putNumber(entries, field.tag, 2, order);
        putNumber(entries, field.type, 2, order);
        putNumber(entries, valueCount(field), 4, order);
        // Values of up to 4 bytes sit in the entry, left-aligned and zero-filled; longer ones are
        // appended and the entry holds their absolute offset.
        if (value.size() <= 4) {
            value.resize(4, '\0');
            entries += value;
        } else {
            putNumber(entries, valueOffset + values.size(), 4, order);
            value.resize(padded(value.size()), '\0');
            values += value;
        }
    }
    putNumber(entries, 0, 4, order); // no next directory
    return entries + values;
}

std::size_t directorySize(const std::vector<TiffField>& fields)
{
    // Mirrors directory()'s entry and padding arithmetic; value lengths do not depend on byte
    // order, so Intel order serves for measuring.
    std::size_t size = 2 + 12 * fields.size() + 4;
    for (const TiffField& field : fields) {
        const std::size_t value = valueBytes(field, ByteOrder::Intel).size();
        if (value > 4)
            size += padded(value);
    }
    return size;
}

std::string box(std::string_view type, const std::string& body)
{
    // The 4-byte big-endian size counts the 8-byte header as well as the body.
    std::string out;
    putBig(out, 8 + body.size(), 4);
    out += type;
    return out + body;
}

std::string fullBox(std::string_view type, int version, const std::string& body)
{
    std::string head;
    // The version occupies the top byte of a 4-byte word whose flags are zero.
    putBig(head, static_cast<std::uint64_t>(version) << 24, 4);
    return box(type, head + body);
}

std::string pattern(std::size_t size, unsigned seed)
{
    std::string out(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<char>((i * 131 + seed * 7) & 0xFF);
    return out;
}

// An iPhone's keys and their items, the creation date last.
std::string appleMeta(const AppleCreationDate& apple)
{
    struct Key {
        std::string name;
        std::string value;
    };
    std::vector<Key> keys = {
        {"com.apple.quicktime.make", "Apple"},
        {"com.apple.quicktime.model", "iPhone 15"},
        {"com.apple.quicktime.software", "17.4.1"},
        {"com.apple.quicktime.location.ISO6709", "+37.5665+126.9780+038.000/"}};
    // The stock keys are cut to keysBefore before the date is appended, so the date's 1-based
    // index is keysBefore + 1; a count above four pads with empty keys.
    keys.resize(static_cast<std::size_t>(apple.keysBefore));
    keys.push_back({"com.apple.quicktime.creationdate", apple.value});
    const std::uint32_t dateIndex = static_cast<std::uint32_t>(keys.size());
    for (const auto& [name, value] : apple.keysAfter)
        keys.push_back({name, value});
    const std::uint32_t keyCount = static_cast<std::uint32_t>(keys.size());

    std::string keyList;
    // keyCount, when given, replaces only the written count; the loop still writes every key.
    putBig(keyList, apple.keyCount.value_or(keyCount), 4);
    std::string items;
    for (std::uint32_t index = 1; index <= keyCount; ++index) {
        const Key& key = keys[index - 1];
        const bool date = index == dateIndex;
        // The overrides apply only to the date's key and item, so that entry alone can carry an
        // odd key size, data size, value type or item index.
        putBig(keyList, date && apple.keySize ? *apple.keySize : 8 + key.name.size(), 4);
        keyList += "mdta" + key.name;

        std::string data;
        putBig(data, date ? apple.valueType : 1, 4);
        putBig(data, 0, 4); // locale: any
        data += key.value;
        std::string dataBox;
        putBig(dataBox, date && apple.dataSize ? *apple.dataSize : 8 + data.size(), 4);
        dataBox += "data" + data;
        std::string item;
        putBig(item, 8 + dataBox.size(), 4);
        putBig(item, date && apple.itemIndex ? *apple.itemIndex : index, 4);
        items += item + dataBox;
    }
    std::string hdlr(8, '\0'); // version, flags, predefined
    hdlr += "mdta";
    hdlr += std::string(13, '\0');
    const std::string children =
        box("hdlr", hdlr) + fullBox("keys", 0, keyList) + box("ilst", items);
    return apple.isoMeta ? fullBox("meta", 0, children) : box("meta", children);
}

} // namespace

TiffField AsciiField(std::uint16_t tag, std::string_view text)
{
    // The terminating NUL is part of the bytes, so "abc" counts 4.
    return {tag, typeAscii, std::string(text) + '\0', {}};
}

TiffField UndefinedField(std::uint16_t tag, std::string bytes)
{
    return {tag, typeUndefined, std::move(bytes), {}};
}

TiffField ShortField(std::uint16_t tag, std::uint16_t value)
{
    return {tag, typeShort, {}, {value}};
}

TiffField RationalField(std::uint16_t tag, std::uint32_t numerator, std::uint32_t denominator)
{
    return {tag, typeRational, {}, {numerator, denominator}};
}

std::string TiffBytes(ByteOrder order, const std::vector<TiffField>& ifd0,
                      const std::vector<TiffField>& exif)
{
    std::string out = order == ByteOrder::Intel ? std::string("II*\0", 4) : std::string("MM\0*", 4);
    putNumber(out, 8, 4, order);
    std::vector<TiffField> first = ifd0;
    if (!exif.empty()) {
        // The pointer's place is known before its value: the Exif directory follows IFD 0.
        first.push_back({0x8769, typeLong, {}, {0}});
        first.back().numbers[0] = static_cast<std::uint32_t>(8 + directorySize(first));
    }
    out += directory(first, 8, order);
    // out.size() here equals that pointer value, because IFD 0 began at 8 and directory() returns
    // exactly directorySize() bytes.
    if (!exif.empty())
        out += directory(exif, out.size(), order);
    return out;
}

std::string CameraTiff(const CameraExif& camera)
{
    std::vector<TiffField> ifd0;
    if (camera.make)
        ifd0.push_back(AsciiField(0x010F, *camera.make));
    if (camera.model)
        ifd0.push_back(AsciiField(0x0110, *camera.model));
    ifd0.push_back(ShortField(0x0112, 1));
    ifd0.push_back(AsciiField(0x0132, "2001:01:01 00:00:00")); // DateTime: when it last changed
    std::vector<TiffField> exif = {RationalField(0x829A, 1, 250)};
    if (camera.dateTimeOriginal)
        exif.push_back(AsciiField(0x9003, *camera.dateTimeOriginal));
    if (camera.offsetTime)
        exif.push_back(AsciiField(0x9010, *camera.offsetTime));
    if (camera.offsetTimeOriginal)
        exif.push_back(AsciiField(0x9011, *camera.offsetTimeOriginal));
    if (camera.offsetTimeDigitized)
        exif.push_back(AsciiField(0x9012, *camera.offsetTimeDigitized));
    if (camera.subSecTimeOriginal)
        exif.push_back(AsciiField(0x9291, *camera.subSecTimeOriginal));
    if (camera.makerNoteSize)
        exif.push_back(UndefinedField(0x927C, pattern(camera.makerNoteSize, 3)));
    if (camera.bodySerialNumber)
        exif.push_back(AsciiField(0xA431, *camera.bodySerialNumber));
    return TiffBytes(camera.order, ifd0, exif);
}

std::string JpegSegment(unsigned char marker, std::size_t size)
{
    // The 2-byte length counts itself, so the body holds at most 0xFFFF - 2 bytes.
    if (size + 2 > 0xFFFF)
        throw std::invalid_argument("a JPEG segment holds at most 65533 bytes");
    std::string out = {'\xFF', static_cast<char>(marker)};
    putBig(out, size + 2, 2);
    return out + pattern(size, marker);
}

std::string Jpeg(const std::string& tiff, const std::string& segmentsBefore)
{
    std::string out = "\xFF\xD8";
    out += "\xFF\xE0";
    putBig(out, 16, 2);
    out += std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    out += segmentsBefore;
    // An empty tiff leaves out the Exif segment entirely.
    if (!tiff.empty()) {
        const std::string body = std::string("Exif\0\0", 6) + tiff;
        if (body.size() + 2 > 0xFFFF)
            throw std::invalid_argument("an EXIF segment holds at most 65533 bytes");
        out += "\xFF\xE1";
        putBig(out, body.size() + 2, 2);
        out += body;
    }
    out += "\xFF\xDA";
    putBig(out, 8, 2);
    out += std::string("\x01\x01\x00\x00\x3F\x00", 6);
    out += pattern(200, 9);
    out += "\xFF\xD9";
    return out;
}

std::string Heif(const std::string& tiff, const HeifLayout& layout)
{
    std::string ftyp = "heic";
    putBig(ftyp, 0, 4);
    ftyp += "mif1heic";
    ftyp = box("ftyp", ftyp);

    std::string exifItem;
    // The item opens with a 4-byte offset; from 6 up, zeros and the six-byte Exif prefix fill
    // exactly that many bytes before the TIFF header, e.g. 10 gives 4 zeros then the prefix.
    putBig(exifItem, layout.tiffHeaderOffset, 4);
    if (layout.tiffHeaderOffset >= 6)
        exifItem += std::string(layout.tiffHeaderOffset - 6, '\0') + std::string("Exif\0\0", 6);
    else
        exifItem += std::string(layout.tiffHeaderOffset, '\0');
    exifItem += tiff;
    const std::string image = pattern(96, 5);

    // iloc versions below 2 use 2-byte item IDs and item counts, later versions 4-byte ones.
    const int idSize = layout.ilocVersion < 2 ? 2 : 4;
    const auto meta = [&](std::uint64_t mdatData) {
        // With a base offset field, extent offsets are written relative to the start of the 'mdat'
        // data; with a zero-width base they are absolute.
        const std::uint64_t base = layout.baseOffsetSize ? mdatData : 0;
        std::string hdlr;
        putBig(hdlr, 0, 4);
        hdlr += "pict";
        hdlr += std::string(13, '\0');
        std::string pitm;
        putBig(pitm, 1, 2);

        const auto infe = [&](std::uint32_t id, std::string_view type) {
            std::string body;
            // Version 2 writes a 2-byte item ID, any other version 4 bytes, then a zero 2-byte
            // field and the NUL-terminated type.
            putBig(body, id, layout.infeVersion == 2 ? 2 : 4);
            putBig(body, 0, 2);
            body += type;
            body += '\0';
            return fullBox("infe", layout.infeVersion, body);
        };
        std::string iinf;
        putBig(iinf, layout.withExifItem ? 2 : 1, layout.iinfVersion == 0 ? 2 : 4);
        iinf += infe(1, "hvc1");
        if (layout.withExifItem)
            iinf += infe(2, "Exif");

        struct Extent {
            std::uint64_t offset, length;
        };
        const auto item = [&](std::uint32_t id, const std::vector<Extent>& extents) {
            std::string out;
            putBig(out, id, idSize);
            // Versions 1 and up add the construction method and extent indexes of indexSize bytes;
            // version 0 writes neither.
            if (layout.ilocVersion >= 1)
                putBig(out, static_cast<std::uint64_t>(layout.constructionMethod), 2);
            putBig(out, 0, 2);
            putBig(out, base, layout.baseOffsetSize);
            putBig(out, extents.size(), 2);
            for (std::size_t i = 0; i < extents.size(); ++i) {
                putBig(out, i + 1, layout.ilocVersion >= 1 ? layout.indexSize : 0);
                putBig(out, extents[i].offset - base, layout.offsetSize);
                putBig(out, extents[i].length, layout.lengthSize);
            }
            return out;
        };
        std::string iloc;
        // Each byte packs two field widths as nibbles, e.g. offsetSize 4 and lengthSize 4 give
        // 0x44.
        iloc.push_back(static_cast<char>(layout.offsetSize << 4 | layout.lengthSize));
        iloc.push_back(static_cast<char>(layout.baseOffsetSize << 4 |
                                         (layout.ilocVersion >= 1 ? layout.indexSize : 0)));
        putBig(iloc, layout.withExifItem ? 2 : 1, idSize);
        iloc += item(1, {{mdatData, image.size()}});
        if (layout.withExifItem) {
            const std::uint64_t at = mdatData + image.size();
            if (layout.splitExif) {
                // The second half lies first in 'mdat', so that only the extents' order joins
                // the halves right.
                const std::uint64_t half = exifItem.size() / 2;
                // For a 20-byte item half is 10: the first extent reads at + 10 for 10 bytes, the
                // second reads at for 10, matching the swapped halves stored below.
                iloc +=
                    item(2, {{at + exifItem.size() - half, half}, {at, exifItem.size() - half}});
            } else {
                iloc += item(2, {{at, layout.lengthSize ? exifItem.size() : 0}});
            }
        }
        return fullBox("meta", 0,
                       box("hdlr", std::string(4, '\0') + hdlr) + fullBox("pitm", 0, pitm) +
                           fullBox("iinf", layout.iinfVersion, iinf) +
                           fullBox("iloc", layout.ilocVersion, iloc));
    };
    // The offsets do not change the sizes: lay the file out once to learn where 'mdat' starts.
    const std::uint64_t mdatData = ftyp.size() + meta(0).size() + 8;
    std::string stored = layout.withExifItem ? exifItem : "";
    if (layout.splitExif) {
        const std::size_t half = exifItem.size() / 2;
        stored = exifItem.substr(half) + exifItem.substr(0, half);
    }
    return ftyp + meta(mdatData) + box("mdat", image + stored);
}

std::string Movie(std::uint64_t createdSince1904, const MovieLayout& layout)
{
    std::string mvhd;
    const int timeSize = layout.mvhdVersion == 1 ? 8 : 4;
    putBig(mvhd, createdSince1904, timeSize);
    putBig(mvhd, createdSince1904 + 60, timeSize); // modified
    putBig(mvhd, 1000, 4);                         // timescale
    putBig(mvhd, 10000, timeSize);                 // duration
    putBig(mvhd, 0x00010000, 4);                   // rate
    putBig(mvhd, 0x0100, 2);                       // volume
    mvhd += std::string(10, '\0');
    for (const std::uint32_t value : {0x10000u, 0u, 0u, 0u, 0x10000u, 0u, 0u, 0u, 0x40000000u})
        putBig(mvhd, value, 4);
    mvhd += std::string(24, '\0');
    putBig(mvhd, 2, 4); // next track
    std::string moov = fullBox("mvhd", layout.mvhdVersion, mvhd) + box("trak", pattern(40, 2));
    if (layout.udtaBeforeMvhd)
        moov = box("udta", pattern(24, 4)) + moov;
    if (layout.apple) {
        const std::string meta = appleMeta(*layout.apple);
        // The Apple 'meta' goes either inside a 'udta' box or directly into 'moov'.
        moov += layout.apple->inUserData ? box("udta", meta) : meta;
    }
    // A zero size means the box runs to the end of the file, which holds because 'moov' is written
    // last.
    moov = layout.moovToTheEnd ? std::string(4, '\0') + "moov" + moov : box("moov", moov);

    const std::string media = pattern(layout.mediaSize, 1);
    std::string mdat;
    if (layout.largeMdat) {
        putBig(mdat, 1, 4);
        mdat += "mdat";
        putBig(mdat, 16 + media.size(), 8);
        mdat += media;
    } else {
        mdat = box("mdat", media);
    }

    std::string head;
    if (layout.withFtyp) {
        std::string ftyp = "isom";
        putBig(ftyp, 0x200, 4);
        ftyp += "isomiso2avc1mp41";
        head = box("ftyp", ftyp);
    } else {
        head = box("wide", "");
    }
    // The movie header follows the media, so a reader must skip 'mdat' to reach it.
    return head + mdat + moov;
}

} // namespace quorvane::photos
