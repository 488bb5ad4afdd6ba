/*
 * Asks GIO for the desktop's programs that open folders and starts one of them on a folder.
 * handlers merges three GIO lists into one ordered list, keeping each desktop-entry id once. open
 * rebuilds the program's info from the id alone, so only FolderHandler values pass between the two
 * methods.
 */
#include "core/filesystem/NativeText.h"
#include "gui/desktop/FolderHandlers.h"

#include <QSet>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace quorvane {

namespace {

constexpr const char* folderType = "inode/directory";

// Lets unique_ptr drop the GIO reference when the pointer goes out of scope.
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using AppInfoPointer = std::unique_ptr<GAppInfo, ObjectUnref>;

QString fromUtf8(const char* text)
{
    return text != nullptr ? QString::fromUtf8(text) : QString();
}

class GioFolderHandlers final : public FolderHandlers {
public:
    QList<FolderHandler> handlers() override
    {
        QList<FolderHandler> found;
        QSet<QString> seen;
        // Skips missing infos, infos without an id, and ids already seen. A program in more than
        // one list therefore keeps its first, highest place.
        const auto add = [&found, &seen](GAppInfo* info) {
            if (info == nullptr)
                return;
            FolderHandler handler{fromUtf8(g_app_info_get_id(info)),
                                  fromUtf8(g_app_info_get_executable(info))};
            if (handler.id.isEmpty() || seen.contains(handler.id))
                return;
            seen.insert(handler.id);
            found << handler;
        };
        // The default, then the programs that name folders themselves, then the rest.
        AppInfoPointer fallback(g_app_info_get_default_for_type(folderType, FALSE));
        add(fallback.get());
        for (GList* (*list)(const char*) :
             {g_app_info_get_recommended_for_type, g_app_info_get_all_for_type}) {
            GList* infos = list(folderType);
            for (GList* item = infos; item != nullptr; item = item->next)
                add(G_APP_INFO(item->data));
            // Each list owns a reference to every element; they are dropped after add has copied
            // the id and executable into QStrings.
            g_list_free_full(infos, g_object_unref);
        }
        return found;
    }

    bool open(const FolderHandler& handler, const std::u16string& folder) override
    {
        const QByteArray id = handler.id.toUtf8();
        AppInfoPointer info(G_APP_INFO(g_desktop_app_info_new(id.constData())));
        std::string bytes;
        // Fails when no desktop entry has that id or the folder text cannot be turned into native
        // bytes.
        if (!info || !NativeBytesFromText(folder, bytes))
            return false;
        // From the folder's own bytes, so that a name that is no UTF-8 reaches it unchanged.
        GError* error = nullptr;
        char* uri = g_filename_to_uri(bytes.c_str(), nullptr, &error);
        bool started = false;
        if (uri != nullptr) {
            // A one-element GList on the stack, built only to pass the single URI; GLib does not
            // own it.
            GList uris{uri, nullptr, nullptr};
            started = g_app_info_launch_uris(info.get(), &uris, nullptr, &error);
            g_free(uri);
        }
        // Either call may have set the error; it is freed once here whichever set it.
        if (error != nullptr)
            g_error_free(error);
        return started;
    }
};

} // namespace

std::unique_ptr<FolderHandlers> SystemFolderHandlers()
{
    return std::make_unique<GioFolderHandlers>();
}

} // namespace quorvane
