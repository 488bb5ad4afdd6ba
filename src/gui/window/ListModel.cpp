#include "gui/window/ListModel.h"

#include "core/filesystem/RenameCheck.h"
#include "core/renaming/NameRules.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <limits>

namespace quorvane {

namespace {

constexpr int markSize = 14;

QIcon warningMark()
{
    static const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    return icon;
}

// A quiet grey dot: the entry keeps its name.
QIcon unchangedMark()
{
    static const QIcon icon = [] {
        QPixmap pixmap(markSize, markSize);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(160, 160, 160));
        painter.drawEllipse(QRectF(4, 4, markSize - 8, markSize - 8));
        return QIcon(pixmap);
    }();
    return icon;
}

} // namespace

ListModel::ListModel(const EntryList& entries, const ListColour& colour, QObject* parent)
    : QAbstractListModel(parent), m_entries(entries), m_colour(colour)
{
}

void ListModel::showPlan(const RenameState& state, const RenamePlan& plan)
{
    m_state = &state;
    m_plan = &plan;
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // A view counts rows in int; entries beyond that are kept but not shown.
    constexpr std::size_t shown = static_cast<std::size_t>(std::numeric_limits<int>::max());
    return static_cast<int>(std::min(m_entries.size(), shown));
}

const Verdict* ListModel::verdictAt(int row) const
{
    if (m_plan == nullptr || static_cast<std::size_t>(row) >= m_plan->verdicts.size() ||
        m_plan->verdicts.size() != m_entries.size())
        return nullptr;
    return &m_plan->verdicts[static_cast<std::size_t>(row)];
}

QString ListModel::planTip(int row, Verdict verdict) const
{
    const auto position = static_cast<std::size_t>(row);
    const std::u16string_view oldName = position < m_state->OldPathList.size()
                                            ? NameOfPath(m_state->OldPathList[position])
                                            : std::u16string_view(m_entries[position]);
    QString tip = QString::fromStdU16String(std::u16string(oldName)) + QStringLiteral(" → ") +
                  QString::fromStdU16String(NewName(*m_state, position));
    if (verdict != Verdict::Renamed)
        tip += QLatin1Char('\n') + QString::fromStdU16String(ReasonOfVerdict(verdict));
    return tip;
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 ||
        static_cast<std::size_t>(index.row()) >= m_entries.size())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdU16String(m_entries[row]);
    case Qt::ForegroundRole:
        if (m_colour)
            return QBrush(QColor(m_colour->red, m_colour->green, m_colour->blue));
        return {};
    case Qt::ToolTipRole:
        if (const Verdict* verdict = verdictAt(index.row()))
            return planTip(index.row(), *verdict);
        return QString::fromStdU16String(m_entries[row]);
    case Qt::DecorationRole:
        if (const Verdict* verdict = verdictAt(index.row())) {
            if (IsFailure(*verdict))
                return warningMark();
            if (*verdict == Verdict::Unchanged)
                return unchangedMark();
        }
        return {};
    case VerdictRole:
        if (const Verdict* verdict = verdictAt(index.row()))
            return static_cast<int>(*verdict);
        return {};
    default:
        return {};
    }
}

void ListModel::beginRebuild()
{
    beginResetModel();
}

void ListModel::endRebuild()
{
    endResetModel();
}

void ListModel::rewritten()
{
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0), index(rows - 1),
                         {Qt::DisplayRole, Qt::ForegroundRole, Qt::DecorationRole, Qt::ToolTipRole,
                          VerdictRole});
}

void ListModel::planChanged()
{
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0), index(rows - 1),
                         {Qt::DecorationRole, Qt::ToolTipRole, VerdictRole});
}

} // namespace quorvane
