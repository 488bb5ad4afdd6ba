/*
 * Shows the program's modal dialogs, parented to m_owner, and starts the file manager for a
 * command text. Notices and questions are plain text, with Ok as the default button and Cancel
 * taking Escape; a folder pick gives native separators or nothing. LaunchCommand runs nothing but
 * the text after launcherPrefix: on Windows it goes to explorer.exe, elsewhere the desktop opens
 * it as a URL.
 */
#include "desktop/QtDesktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#ifdef Q_OS_WIN
#include <QProcess>
#endif

namespace quorvane {

namespace {

constexpr std::u16string_view launcherPrefix = u"explorer ";

bool isWebAddress(const QString& argument)
{
    return argument.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           argument.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

} // namespace

void QtDesktop::ShowNotice(const std::u16string& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quorvane"),
                    QString::fromStdU16String(text), QMessageBox::Ok, m_owner);
    // Names holding < or & show as typed instead of being read as markup.
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

DialogAnswer QtDesktop::AskOkCancel(const std::u16string& text, const std::u16string& title)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdU16String(title),
                    QString::fromStdU16String(text), QMessageBox::NoButton, m_owner);
    box.setTextFormat(Qt::PlainText);
    // One role for both keeps them in the order they are added on every desktop; with the
    // accept and reject roles some desktops (GNOME) put Cancel first.
    QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::ActionRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel);
    box.exec();
    // Escape clicks the escape button, so any answer but ok counts as Cancel.
    return box.clickedButton() == ok ? DialogAnswer::Ok : DialogAnswer::Cancel;
}

std::optional<std::u16string> QtDesktop::BrowseForFolder(const std::u16string& prompt)
{
    const QString folder = QFileDialog::getExistingDirectory(
        m_owner, QString::fromStdU16String(prompt), QString(), QFileDialog::ShowDirsOnly);
    // An empty result means the dialog was cancelled.
    if (folder.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(folder).toStdU16String();
}

std::error_code QtDesktop::LaunchCommand(const std::u16string& commandText)
{
    // Only the file manager is ever started, whatever text arrives.
    if (!std::u16string_view(commandText).starts_with(launcherPrefix))
        return std::make_error_code(std::errc::operation_not_permitted);
    // With "explorer C:\x" the argument is "C:\x"; the prefix alone leaves it empty.
    const QString argument = QString::fromStdU16String(commandText.substr(launcherPrefix.size()));
#ifdef Q_OS_WIN
    QStringList arguments;
    if (!argument.isEmpty())
        arguments << argument;
    // Detached, so the program is not waited on and only a failure to start is reported.
    if (!QProcess::startDetached(QStringLiteral("explorer.exe"), arguments))
        return std::make_error_code(std::errc::no_such_file_or_directory);
    return {};
#else
    QUrl url;
    if (argument.isEmpty())
        url = QUrl::fromLocalFile(QDir::homePath()); // explorer alone opens the user's files
    else if (isWebAddress(argument))
        url = QUrl(argument, QUrl::StrictMode);
    else
        url = QUrl::fromLocalFile(argument);
    // openUrl fails when no program takes the URL.
    if (!url.isValid() || !QDesktopServices::openUrl(url))
        return std::make_error_code(std::errc::no_such_file_or_directory);
    return {};
#endif
}

} // namespace quorvane
