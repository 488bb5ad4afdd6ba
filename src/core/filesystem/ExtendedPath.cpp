/*
 * Rewrites an absolute Windows path into its extended-length form. The drive or share root is
 * rewritten first; the rest is then split at either separator kind, tidied by tidySegments and
 * rejoined by joined with backslashes. Paths already literal, device paths, incomplete shares and
 * paths that are not absolute are returned as given.
 */
#include "core/filesystem/ExtendedPath.h"

#include <algorithm>
#include <vector>

namespace quorvane {

namespace {

bool isSeparator(char16_t unit)
{
    return unit == u'\\' || unit == u'/';
}

bool isDriveLetter(char16_t unit)
{
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
}

// The segments after the root, with "." and ".." resolved and empty ones dropped.
std::vector<std::u16string_view> tidySegments(std::u16string_view rest)
{
    std::vector<std::u16string_view> segments;
    std::size_t from = 0;
    // The bound is <= so that the text after the last separator is still examined; a trailing
    // separator yields an empty segment, which is dropped.
    while (from <= rest.size()) {
        std::size_t end = from;
        while (end < rest.size() && !isSeparator(rest[end]))
            ++end;
        const std::u16string_view segment = rest.substr(from, end - from);
        // A ".." with nothing left to pop is ignored, so the path never climbs above the root:
        // "..\a" tidies to just [a].
        if (segment == u"..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != u".") {
            segments.push_back(segment);
        }
        from = end + 1;
    }
    return segments;
}

// The root (ending in a separator) and the tidied segments, with no separator at the end.
std::u16string joined(std::u16string root, std::u16string_view rest)
{
    const std::vector<std::u16string_view> segments = tidySegments(rest);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // The root already ends in a separator, so one goes only between segments; with no
        // segments the result is the bare root.
        if (i > 0)
            root += u'\\';
        root += segments[i];
    }
    return root;
}

} // namespace

std::u16string ExtendedLengthPath(std::u16string_view path)
{
    const bool startsWithTwoSeparators =
        path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
    if (startsWithTwoSeparators && path.size() >= 3 && (path[2] == u'?' || path[2] == u'.'))
        return std::u16string(path); // already literal, or a device
    // Example: "c:/a/./b/../d" gets the root "\\?\c:\" and tidies to "\\?\c:\a\d".
    if (path.size() >= 3 && isDriveLetter(path[0]) && path[1] == u':' && isSeparator(path[2])) {
        std::u16string root = u"\\\\?\\";
        root += path.substr(0, 2);
        root += u'\\';
        return joined(std::move(root), path.substr(3));
    }
    if (startsWithTwoSeparators) {
        // \\server\share\rest: the server and the share are the root that ".." stops at.
        const std::u16string_view afterSlashes = path.substr(2);
        std::size_t server = 0;
        while (server < afterSlashes.size() && !isSeparator(afterSlashes[server]))
            ++server;
        // An empty server name, or a server with nothing after it, gives no share root.
        if (server == 0 || server >= afterSlashes.size())
            return std::u16string(path);
        std::size_t share = server + 1;
        while (share < afterSlashes.size() && !isSeparator(afterSlashes[share]))
            ++share;
        if (share == server + 1)
            return std::u16string(path);
        std::u16string root = u"\\\\?\\UNC\\";
        root += afterSlashes.substr(0, server);
        root += u'\\';
        root += afterSlashes.substr(server + 1, share - server - 1);
        root += u'\\';
        // The share may run to the path's end, so share + 1 is capped to keep substr in range:
        // "\\srv\sh" becomes "\\?\UNC\srv\sh\".
        return joined(std::move(root),
                      afterSlashes.substr(std::min(share + 1, afterSlashes.size())));
    }
    return std::u16string(path);
}

} // namespace quorvane
