#include "gui/desktop/DroppedItems.h"

#include "core/filesystem/NativeText.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

namespace quorvane {

namespace {

std::u16string localPath(const QUrl& url)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(url.toLocalFile()).toStdU16String();
#else
    // The path's own bytes, so that a name that is not valid UTF-8 still names its folder.
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return TextFromNativeBytes(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
#endif
}

} // namespace

std::vector<std::u16string> DroppedItems(const QMimeData& data)
{
    std::vector<std::u16string> items;
    if (!data.hasUrls())
        return items;
    const QList<QUrl> urls = data.urls();
    items.reserve(static_cast<std::size_t>(urls.size()));
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            items.push_back(localPath(url));
    }
    return items;
}

} // namespace quorvane
