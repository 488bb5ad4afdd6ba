/*
 * A folder-picking dialog built on a tree model that lists each folder lazily. FolderTreeModel
 * owns a tree of Nodes under an invisible m_root, whose children are the drives on Windows or "/"
 * elsewhere. A branch is listed through the FileSystem port only the first time the view fetches
 * it or locate walks through it. The dialog keeps the tree and the path box in step: selecting a
 * node writes its shown text into the box, and every edit re-checks chosenFolder to enable OK.
 * Paths stay as the port's u16string; QString is used for display, and folderOfPathBox maps
 * unchanged shown text back to the exact path.
 */
#include "gui/desktop/FolderBrowser.h"

#include "core/filesystem/NativeText.h"
#include "core/state/NameOrder.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <vector>

namespace quorvane {

namespace {

// Adds a separator only when folder lacks a trailing one. For example, "/" + "home" gives "/home"
// rather than "//home", and a drive root "C:\" + "Users" gives "C:\Users".
std::u16string joinPath(const std::u16string& folder, const std::u16string& name)
{
    if (!folder.empty() && folder.back() == PathSeparator)
        return folder + name;
    return folder + PathSeparator + name;
}

// A name as the screen can show it: a byte that was not UTF-8 is held as a lone surrogate,
// which no font draws, so it shows as the replacement character.
QString shownText(std::u16string_view text)
{
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const QChar unit(text[i]);
        // A valid high/low pair is copied as one character, and i skips its low half. Any unpaired
        // surrogate becomes U+FFFD: a high one at the end, a high one not followed by a low one,
        // or a lone low one. For example, {0xD800, 0x0041} gives U+FFFD then 'A'.
        if (unit.isHighSurrogate() && i + 1 < text.size() && QChar(text[i + 1]).isLowSurrogate()) {
            result.append(unit);
            result.append(QChar(text[++i]));
        } else if (unit.isSurrogate()) {
            result.append(QChar(QChar::ReplacementCharacter));
        } else {
            result.append(unit);
        }
    }
    return result;
}

// A path Qt gives or the user types, as program text.
std::u16string textOfPath(const QString& path)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path).toStdU16String();
#else
    // Through the path's bytes, the way the file system holds it.
    const QByteArray bytes = QFile::encodeName(path);
    return TextFromNativeBytes(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
#endif
}

} // namespace

// The folders of the file system as a tree, listed through the FileSystem port when a branch is
// first opened. Each node keeps its path exactly as the port gave it.
class FolderTreeModel final : public QAbstractItemModel {
public:
    // m_root is marked listed so fetchMore never asks the port about it; its children are fixed
    // here. Roots are given no name, so childNamed never matches them and locate reaches them only
    // by path prefix.
    FolderTreeModel(FileSystem& fileSystem, QObject* parent)
        : QAbstractItemModel(parent), m_fileSystem(fileSystem)
    {
        m_root.listed = true;
#ifdef Q_OS_WIN
        for (const QFileInfo& drive : QDir::drives())
            addChild(&m_root, QDir::toNativeSeparators(drive.absoluteFilePath()).toStdU16String(),
                     QDir::toNativeSeparators(drive.absoluteFilePath()));
#else
        addChild(&m_root, u"/", QStringLiteral("/"));
#endif
        m_folderIcon = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    }

    // The index carries its Node as the internal pointer. Only column 0 exists, and a row past the
    // owner's children gives an invalid index.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        const Node* owner = nodeOf(parent);
        if (column != 0 || row < 0 || static_cast<std::size_t>(row) >= owner->children.size())
            return {};
        return createIndex(row, 0, owner->children[static_cast<std::size_t>(row)].get());
    }

    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid())
            return {};
        // A top-level node's parent is m_root, which indexOf turns into the invalid index Qt
        // expects as the parent of top-level items.
        return indexOf(nodeOf(child)->parent);
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (parent.column() > 0)
            return 0;
        return static_cast<int>(nodeOf(parent)->children.size());
    }

    int columnCount(const QModelIndex& = {}) const override
    {
        return 1;
    }

    bool hasChildren(const QModelIndex& parent = {}) const override
    {
        const Node* node = nodeOf(parent);
        // An unlisted node claims children, so the view draws an expander and calls fetchMore when
        // it is opened. Once listed, a folder with no visible subfolders reports none.
        return !node->listed || !node->children.empty();
    }

    bool canFetchMore(const QModelIndex& parent) const override
    {
        return !nodeOf(parent)->listed;
    }

    void fetchMore(const QModelIndex& parent) override
    {
        // list returns at once for a node already listed, so repeated fetches ask the port only
        // once.
        list(nodeOf(parent));
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return nodeOf(index)->shown;
        if (role == Qt::DecorationRole)
            return m_folderIcon;
        return {};
    }

    // Nodes are only ever added, never removed, so the reference lives as long as the model.
    const std::u16string& pathOf(const QModelIndex& index) const
    {
        return nodeOf(index)->path;
    }

    // The folder's node, opening the branches on the way; a hidden folder is added to its
    // branch when it is asked for. The deepest folder found when the path names none.
    QModelIndex locate(const std::u16string& path)
    {
        // The start is the root whose path is the longest prefix of path. Elsewhere than Windows
        // the only root is "/", so every absolute path starts there.
        Node* node = nullptr;
        for (const auto& root : m_root.children) {
            if (std::u16string_view(path).starts_with(root->path) &&
                (node == nullptr || root->path.size() > node->path.size()))
                node = root.get();
        }
        if (node == nullptr)
            return {};
        // The rest is split at separators; runs of separators and "." parts are skipped. For
        // example, "/home/me/./pics" visits "home", "me", "pics".
        std::u16string_view rest = std::u16string_view(path).substr(node->path.size());
        for (;;) {
            while (!rest.empty() && rest.front() == PathSeparator)
                rest.remove_prefix(1);
            if (rest.empty())
                break;
            const std::size_t end = std::min(rest.find(PathSeparator), rest.size());
            const std::u16string name(rest.substr(0, end));
            rest.remove_prefix(end);
            if (name == u".")
                continue;
            // Listing first means a visible folder is found among the listed children rather than
            // added a second time.
            list(node);
            Node* next = childNamed(node, name);
            // Not among the listed children, for example because it is hidden. It is added only if
            // the port says it is a directory, and appended at the branch's end inside
            // begin/endInsertRows so the view sees the row. Otherwise the walk stops at the
            // deepest folder found.
            if (next == nullptr) {
                const std::u16string childPath = joinPath(node->path, name);
                const std::optional<PathAttributes> attributes = m_fileSystem.attributes(childPath);
                if (!attributes || !attributes->directory)
                    break;
                const int row = static_cast<int>(node->children.size());
                beginInsertRows(indexOf(node), row, row);
                next = addChild(node, childPath, shownText(name), name);
                endInsertRows();
            }
            node = next;
        }
        // node is never m_root here, because the walk starts at a root's child, so a found folder
        // always gives a valid index.
        return indexOf(node);
    }

private:
    // path is the exact path built from the port's names, and name is the component as listed
    // (empty for roots). row always equals the node's position in its parent's children, since
    // children are only appended. listed records that the port has been asked.
    struct Node {
        std::u16string path;
        std::u16string name;
        QString shown;
        Node* parent = nullptr;
        int row = 0;
        bool listed = false;
        std::vector<std::unique_ptr<Node>> children;
    };

    // The invalid index stands for the invisible root; const_cast is needed because Qt's const
    // methods still need a mutable pointer for createIndex.
    Node* nodeOf(const QModelIndex& index) const
    {
        if (!index.isValid())
            return const_cast<Node*>(&m_root);
        return static_cast<Node*>(index.internalPointer());
    }

    QModelIndex indexOf(const Node* node) const
    {
        if (node == &m_root || node == nullptr)
            return {};
        return createIndex(node->row, 0, const_cast<Node*>(node));
    }

    // row is taken from the current count before push_back, keeping row equal to the vector
    // position. Callers showing the node to a view wrap this in begin/endInsertRows; the
    // constructor does not, as no view is attached yet.
    static Node* addChild(Node* parent, std::u16string path, QString shown,
                          std::u16string name = {})
    {
        auto child = std::make_unique<Node>();
        child->path = std::move(path);
        child->name = std::move(name);
        child->shown = std::move(shown);
        child->parent = parent;
        child->row = static_cast<int>(parent->children.size());
        parent->children.push_back(std::move(child));
        return parent->children.back().get();
    }

    static Node* childNamed(const Node* node, const std::u16string& name)
    {
        for (const auto& child : node->children) {
            if (child->name == name)
                return child.get();
        }
        return nullptr;
    }

    // Marked listed before reading, so a read that fails or finds nothing is not retried. Only
    // non-hidden directories are kept, and they are sorted by SortNames.
    void list(Node* node)
    {
        if (node->listed)
            return;
        node->listed = true;
        // A folder that cannot be read simply shows what could be read of it.
        std::vector<FolderEntry> entries;
        m_fileSystem.listFolder(node->path, entries);
        std::vector<std::u16string> names;
        for (FolderEntry& entry : entries) {
            if (entry.kind == EntryKind::Directory && !entry.hidden)
                names.push_back(std::move(entry.name));
        }
        SortNames(names);
        if (names.empty()) {
            // The branch's expander goes away.
            const QModelIndex index = indexOf(node);
            // Telling the view the node changed makes it ask hasChildren again, which is now
            // false.
            emit dataChanged(index, index);
            return;
        }
        // Rows start at 0 because an unlisted node has no children: locate always lists a node
        // before adding a hidden child to it.
        beginInsertRows(indexOf(node), 0, static_cast<int>(names.size()) - 1);
        for (std::u16string& name : names) {
            std::u16string path = joinPath(node->path, name);
            QString shown = shownText(name);
            addChild(node, std::move(path), std::move(shown), std::move(name));
        }
        endInsertRows();
    }

    FileSystem& m_fileSystem;
    Node m_root;
    QIcon m_folderIcon;
};

FolderBrowser::FolderBrowser(FileSystem& fileSystem, const QString& prompt,
                             const std::u16string& startFolder, QWidget* parent)
    : QDialog(parent), m_fileSystem(fileSystem)
{
    setObjectName(QStringLiteral("FolderBrowser"));
    setWindowTitle(tr("浏览文件夹"));
    resize(360, 440);

    auto* promptLabel = new QLabel(prompt, this);
    promptLabel->setObjectName(QStringLiteral("FolderPrompt"));
    promptLabel->setTextFormat(Qt::PlainText);
    promptLabel->setWordWrap(true);

    m_model = new FolderTreeModel(fileSystem, this);
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("FolderTree"));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setAccessibleName(prompt);

    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("FolderPath"));
    m_path->setAccessibleName(tr("文件夹路径"));

    m_ok = new QPushButton(tr("确定"), this);
    m_ok->setObjectName(QStringLiteral("FolderOk"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("FolderCancel"));
    cancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptLabel);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_path);
    layout->addLayout(buttons);

    // currentChanged rather than a click, so moving with the keyboard also fills the path box.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { folderSelected(current); });
    connect(m_path, &QLineEdit::textChanged, this, [this] { pathEdited(); });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // locate opens the branches down to the start folder; if no root is a prefix of it, the tree
    // has no current item.
    const QModelIndex start = m_model->locate(startFolder);
    if (start.isValid()) {
        m_tree->setCurrentIndex(start);
        m_tree->scrollTo(start, QAbstractItemView::PositionAtCenter);
    }
    // The selection above triggers pathEdited only when a start was found, so this call sets OK's
    // state in every case.
    pathEdited();
    m_path->setFocus();
}

FolderBrowser::~FolderBrowser() = default;

std::u16string FolderBrowser::DefaultStartFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return textOfPath(QDir::cleanPath(desktop));
    return textOfPath(QDir::cleanPath(QDir::homePath()));
}

// The port confirms that the path exists and is a directory, so a path to a file or to nothing
// leaves OK disabled. Because pathEdited calls this, each keystroke queries the file system.
std::u16string FolderBrowser::chosenFolder() const
{
    std::u16string folder = folderOfPathBox();
    if (folder.empty())
        return {};
    const std::optional<PathAttributes> attributes = m_fileSystem.attributes(folder);
    if (!attributes || !attributes->directory)
        return {};
    return folder;
}

// Centres the current folder again once the dialog is visible, and selects the box's text so
// typing replaces it.
void FolderBrowser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_tree->currentIndex().isValid())
        m_tree->scrollTo(m_tree->currentIndex(), QAbstractItemView::PositionAtCenter);
    m_path->setFocus();
    m_path->selectAll();
}

// The exact path and its shown form are stored together; setText then fires textChanged, which
// runs pathEdited.
void FolderBrowser::folderSelected(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    m_selectedFolder = m_model->pathOf(index);
    m_selectedShown = shownText(m_selectedFolder);
    m_path->setText(m_selectedShown);
}

void FolderBrowser::pathEdited()
{
    m_ok->setEnabled(!chosenFolder().empty());
}

// Shown text may have replaced lone surrogates with U+FFFD, so it cannot be turned back into the
// exact path. While the box holds exactly that text, the stored path is returned instead. Other
// text must be absolute, and cleanPath tidies it: "/a/./b/" becomes "/a/b".
std::u16string FolderBrowser::folderOfPathBox() const
{
    const QString typed = m_path->text();
    // What the tree put there stands for the selected folder's exact name.
    if (!m_selectedFolder.empty() && typed == m_selectedShown)
        return m_selectedFolder;
    if (typed.isEmpty() || !QDir::isAbsolutePath(typed))
        return {};
    return textOfPath(QDir::cleanPath(typed));
}

} // namespace quorvane
