#pragma once

#include "core/filesystem/FileSystem.h"

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace quorvane {

class FolderTreeModel;

// The program's own folder browser: the prompt above a tree of folders, a path box that takes a
// typed or pasted path, and 确定/取消. Folders are listed through the FileSystem port, so that a
// name that is not valid UTF-8 is shown, can be chosen and arrives byte for byte.
class FolderBrowser final : public QDialog {
    Q_OBJECT

public:
    FolderBrowser(FileSystem& fileSystem, const QString& prompt, const std::u16string& startFolder,
                  QWidget* parent = nullptr);
    ~FolderBrowser() override;

    // The user's desktop folder when there is one, else the home folder.
    static std::u16string DefaultStartFolder();

    // The folder the path box names, as program text; empty when it names none.
    std::u16string chosenFolder() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void folderSelected(const QModelIndex& index);
    void pathEdited();
    std::u16string folderOfPathBox() const;

    FileSystem& m_fileSystem;
    FolderTreeModel* m_model = nullptr;
    QTreeView* m_tree = nullptr;
    QLineEdit* m_path = nullptr;
    QPushButton* m_ok = nullptr;
    // The selected folder exactly, and as the path box shows it.
    std::u16string m_selectedFolder;
    QString m_selectedShown;
};

} // namespace quorvane
