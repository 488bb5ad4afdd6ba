#pragma once

#include "core/filesystem/FolderNaming.h"
#include "core/ports/Patterns.h"
#include "core/ports/Times.h"
#include "core/state/ListingOrder.h"
#include "core/text/TextList.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvane {

enum class RenameMode { Prefix, Suffix, Replace };

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// A list's text colour; nothing means the system's window-text colour.
using ListColour = std::optional<Colour>;

inline constexpr Colour Black{0, 0, 0};
inline constexpr Colour PreviewColour{192, 0, 0};

// A selected position, or none.
using Selection = std::optional<std::size_t>;

// The lists the user sees hold their texts as the companions do.
using EntryList = TextList;

// How the running numbers of a new name look: by sequence, the first entry gets `start`, each
// next one the number after, each written with at least `digits` digits, zeros in front; by the
// time taken, each entry gets its file's time taken written in `timeFormat`.
enum class NumberingKind { Sequence, TimeTaken };

// On which clock a stamp is written: where each file was taken, or one zone for all, so that the
// names sort as the timeline.
enum class StampClock { WhereTaken, OneZone };

struct NumberFormat {
    static constexpr std::size_t largestStart = 999999;
    static constexpr int mostDigits = 9;

    std::size_t start = 1;
    int digits = 1;
    NumberingKind kind = NumberingKind::Sequence;
    std::u16string timeFormat = u"yyyyMMdd_HHmmss";
    StampClock clock = StampClock::WhereTaken;
    // With one zone: its offset from UTC, or nothing for the computer's zone and its rules.
    std::optional<ZoneOffset> zone = std::nullopt;
    friend bool operator==(const NumberFormat&, const NumberFormat&) = default;
};

// How far each device's clock is set right, by device (DeviceKey): added to the moments and the
// wall clocks of the times its files were taken.
using DeviceCorrections = std::map<std::u16string, std::chrono::seconds>;

// How the held stamps' texts were written: a change of any of these writes them anew.
struct StampWriting {
    std::u16string format;
    StampClock clock = StampClock::WhereTaken;
    std::optional<ZoneOffset> zone = std::nullopt;
    DeviceCorrections corrections = {};
    friend bool operator==(const StampWriting&, const StampWriting&) = default;
};

// Finds a text by a view of it, without building a string to look it up.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const
    {
        return std::hash<std::u16string_view>{}(text);
    }
};

// A chosen file's time for a name made from it: the time taken, else the modification, on the
// wall clock where it happened, and that time written as a stamp.
struct FileStamp {
    bool known = false; // false: the file told no time at all
    bool taken = false; // a time taken, not a modification
    Moment moment;
    WallClockTime wallClock;
    std::optional<ZoneOffset> zone;
    TimeSource source = TimeSource::Metadata;
    // The device that took it and its serial number; empty where the file names none.
    std::u16string device;
    std::u16string serial;
    // The device whose correction applies (DeviceKey): its own, else its shot's.
    std::u16string deviceKey;
    std::u16string text;
    bool written = false; // `text` written, as StampsWritten says
};

// FolderPath + separator + name, with exactly one separator added whatever the folder ends in.
std::u16string FullPath(std::u16string_view folder, std::u16string_view name);

// The full paths of files in one folder, with the folder held once: FullPath(folder(), name(i))
// is the path at position i.
class PathList {
public:
    PathList() = default;
    PathList(std::u16string folder, TextList names)
        : m_folder(std::move(folder)), m_names(std::move(names))
    {
    }

    std::size_t size() const { return m_names.size(); }
    bool empty() const { return m_names.empty(); }
    std::u16string operator[](std::size_t position) const
    {
        return FullPath(m_folder, name(position));
    }
    const std::u16string& folder() const { return m_folder; }
    std::u16string_view name(std::size_t position) const { return m_names[position]; }
    // Whether the paths lie in `folder`, so that each file is its name there.
    bool liesIn(std::u16string_view folder) const { return m_folder == folder; }

    const TextList& names() const { return m_names; }
    TextList& names() { return m_names; }
    void setFolder(std::u16string_view folder) { m_folder.assign(folder); }
    void clear()
    {
        m_folder.clear();
        m_names.clear();
    }
    void release()
    {
        std::u16string().swap(m_folder);
        m_names.release();
    }

    friend bool operator==(const PathList&, const PathList&) = default;

private:
    std::u16string m_folder;
    TextList m_names;
};

// Everything the window shows and the rename run reads. The three companion lists hold, per
// position of ChosenList, the old full path, the extension and the base of that entry; they are
// read far more than they change, so each is kept in a few blocks, the old paths' folder once.
struct RenameState {
    std::u16string FolderPath;
    EntryList CandidateList;
    EntryList ChosenList;
    PathList OldPathList;
    TextList ExtensionList;
    TextList BaseList;
    // Names of the folder as last read that no list shows (folders, hidden and special
    // entries): a rename onto one of them fails, and the plan before the run must know it.
    EntryList UnlistedNames;
    // How the folder as last read treats names: the plan compares them as it does.
    FolderNaming Naming;
    // The order the folder listed its files in when last read: the renames go in that order
    // where no outcome depends on it, since the folder's own order is the quickest for it.
    ListingOrder ListedOrder;
    quorvane::RenameMode RenameMode = quorvane::RenameMode::Prefix;
    std::u16string NewNameText;
    // The Prefix preview of NewNameText is shown but not yet written into ChosenList, which
    // still holds the files' names or an older preview: each name is made when it is read.
    bool PreviewPending = false;
    NumberFormat Numbering;
    // Whether the files of one shot share one running number, each keeping its extension.
    bool ShareShotNumbers = false;
    // Companions kept only while a shot's files share a name (KeepsShots): for each chosen
    // position its shot, numbered 0, 1, … in the order the shots first appear in the list, and
    // for a sidecar named
    // after another chosen file's whole name, the part of that file's new name after the number,
    // which the sidecar's new name keeps in front of its own extension (".JPG" for IMG_1.JPG.xmp).
    std::vector<std::uint32_t> ShotList;
    TextList SidecarInfixList;
    // The times of the chosen files that a sort by the time taken, a name by it or the devices'
    // clocks asked for, by file name, each with its stamp as StampsWritten says (empty until a
    // name by the time taken asks): read once, kept until the folder is read afresh or cleared.
    std::unordered_map<std::u16string, FileStamp, TextHash, std::equal_to<>> Stamps;
    StampWriting StampsWritten;
    // Set by the user for the window's life; nothing is written into the files.
    DeviceCorrections Corrections;
    // Companion kept while numbering by the time taken: each position's stamp, with -2, -3, …
    // where an earlier entry (or shot) has the same.
    TextList StampList;
    std::u16string NewSuffixText;
    std::u16string FindText;
    std::u16string ReplaceText;
    // The find box's switches: the find text is a regular expression (.*); it matches case (Aa).
    bool FindIsPattern = false;
    bool FindMatchesCase = true;
    // FindText and ReplaceText compiled under the switches, once for each change of them, and
    // shared with the plan's thread; none while the find text is literal, or where the pattern
    // or its replacement cannot be used, and then why.
    std::shared_ptr<const CompiledPattern> FindPattern;
    std::optional<PatternError> FindPatternError;
    Selection CandidateSelection;
    Selection ChosenSelection;
    ListColour CandidateColour;
    ListColour ChosenColour;
};

// The extension starts at the last dot; a name without a dot has none.
std::u16string_view ExtensionOf(std::u16string_view name);
// The base ends before the last dot; a name without a dot is its own base.
std::u16string_view BaseOf(std::u16string_view name);

void DeriveOldPaths(RenameState& state);
void DeriveExtensions(RenameState& state); // appends: callers empty ExtensionList first
void DeriveBases(RenameState& state);
void RederiveCompanions(RenameState& state);
// Whether the files of one shot share a name: with shared numbers, and always by the time
// taken, since a RAW and its JPEG must keep one name for photo software to pair them.
bool KeepsShots(const RenameState& state);
// The shot companions from OldPathList, or none unless KeepsShots.
void DeriveShots(RenameState& state);
// After the chosen entries changed places: the shots numbered again in the list's order.
void RenumberShots(RenameState& state);

} // namespace quorvane
