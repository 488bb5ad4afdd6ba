#include "gui/desktop/QtDesktop.h"

#include "gui/desktop/FolderBrowser.h"
#include "gui/desktop/FolderHandlers.h"
#include "gui/wording/Wording.h"

#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QUrl>
#include <algorithm>

#ifdef Q_OS_WIN
#include "gui/desktop/ShellFolderBrowser.h"

#include <QProcess>
#endif

namespace quorvane {

namespace {

constexpr std::u16string_view launcherPrefix = u"explorer ";

#ifndef Q_OS_WIN
// Explorer opens a web address itself; elsewhere it goes to the browser, not the file manager.
bool isWebAddress(const QString& argument)
{
    return argument.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           argument.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}
#endif

// A window manager shortens a caption that does not fit ("Qu… ane"): the box is made wide
// enough for its caption, beside the title bar's icon and buttons, and never narrower than this.
constexpr int minimumBoxWidth = 280;
constexpr int titleBarRoom = 120;

void widenForCaption(QMessageBox& box)
{
    QFont captionFont = box.font();
    captionFont.setBold(true);
    const int captionWidth = QFontMetrics(captionFont).horizontalAdvance(box.windowTitle());
    const int width = std::max(minimumBoxWidth, captionWidth + titleBarRoom);
    // QMessageBox fixes its own size from its layout, so the width goes into the layout.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

} // namespace

void QtDesktop::ShowNotice(const Notice& notice)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quorvane"), NoticeText(notice),
                    QMessageBox::Ok, m_owner);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(OkText());
    widenForCaption(box);
    box.exec();
}

DialogAnswer QtDesktop::AskOkCancel(const Question& question)
{
    QMessageBox box(QMessageBox::NoIcon, QuestionTitle(), QuestionText(question),
                    QMessageBox::NoButton, m_owner);
    box.setTextFormat(Qt::PlainText);
    // One role for both keeps them in the order they are added on every desktop; with the
    // accept and reject roles some desktops (GNOME) put Cancel first.
    QPushButton* ok = box.addButton(OkText(), QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(CancelText(), QMessageBox::ActionRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel);
    widenForCaption(box);
    box.exec();
    return box.clickedButton() == ok ? DialogAnswer::Ok : DialogAnswer::Cancel;
}

std::optional<std::u16string> QtDesktop::BrowseForFolder(const std::u16string& prompt)
{
#ifdef Q_OS_WIN
    // Windows users know the shell's own browser, with its names of the desktop's folders.
    void* owner = m_owner ? reinterpret_cast<void*>(m_owner->window()->winId()) : nullptr;
    return BrowseWithShell(owner, prompt);
#else
    FolderBrowser browser(m_folders, QString::fromStdU16String(prompt),
                          FolderBrowser::DefaultStartFolder(), m_owner);
    if (browser.exec() != QDialog::Accepted)
        return std::nullopt;
    std::u16string folder = browser.chosenFolder();
    if (folder.empty())
        return std::nullopt;
    return folder;
#endif
}

std::error_code QtDesktop::LaunchCommand(const std::u16string& commandText)
{
    // Only the file manager is ever started, whatever text arrives.
    if (!std::u16string_view(commandText).starts_with(launcherPrefix))
        return std::make_error_code(std::errc::operation_not_permitted);
    const QString argument = QString::fromStdU16String(commandText.substr(launcherPrefix.size()));
#ifdef Q_OS_WIN
    QStringList arguments;
    if (!argument.isEmpty())
        arguments << argument;
    if (!QProcess::startDetached(QStringLiteral("explorer.exe"), arguments))
        return std::make_error_code(std::errc::no_such_file_or_directory);
    return {};
#else
    if (isWebAddress(argument)) {
        const QUrl url(argument, QUrl::StrictMode);
        if (!url.isValid() || !QDesktopServices::openUrl(url))
            return std::make_error_code(std::errc::no_such_file_or_directory);
        return {};
    }
    // explorer alone opens the user's files.
    const QString folder = argument.isEmpty() ? QDir::homePath() : argument;
    if (m_folderHandlers != nullptr) {
        // QDesktopServices would take the default program for folders, which may be this one.
        bool offered = false;
        for (const FolderHandler& handler : m_folderHandlers->handlers()) {
            if (IsThisProgram(handler))
                continue;
            offered = true;
            if (m_folderHandlers->open(handler, folder.toStdU16String()))
                return {};
        }
        if (offered)
            return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    const QUrl url = QUrl::fromLocalFile(folder);
    if (!url.isValid() || !QDesktopServices::openUrl(url))
        return std::make_error_code(std::errc::no_such_file_or_directory);
    return {};
#endif
}

} // namespace quorvane
