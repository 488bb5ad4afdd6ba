#include "gui/window/ListModel.h"

#include "core/filesystem/RenameCheck.h"
#include "core/renaming/NameRules.h"
#include "core/renaming/RenameRun.h"
#include "core/state/DeviceClocks.h"
#include "gui/window/PlainToolTip.h"
#include "gui/window/ReadableColour.h"
#include "gui/window/StampFormat.h"
#include "gui/wording/Wording.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <limits>
#include <utility>

namespace quorvane {

namespace {

constexpr int markSize = 14;
// What a fixed colour (text or mark) must reach against the list's background, as WCAG 2 asks
// of text and of the marks that carry meaning.
constexpr double textContrast = 4.5;
constexpr double markContrast = 3.0;

QIcon warningMark()
{
    static const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    return icon;
}

// A quiet grey dot: the entry keeps its name.
QIcon unchangedMark(const QColor& colour)
{
    QPixmap pixmap(markSize, markSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(4, 4, markSize - 8, markSize - 8));
    return QIcon(pixmap);
}

QString text(std::u16string_view units)
{
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

QColor qColour(Colour colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

} // namespace

QString PlacedByText(const PlacedBy& placed)
{
    const QString moment = WallClockText(placed.wallClock);
    QString text = placed.kind == PlacedBy::Kind::Taken
                       ? QCoreApplication::translate("ListModel", "拍摄于 %1").arg(moment)
                       : QCoreApplication::translate("ListModel", "修改于 %1").arg(moment);
    if (placed.zone)
        text += QStringLiteral(" (%1)").arg(ZoneText(*placed.zone));
    if (placed.kind == PlacedBy::Kind::Taken && placed.source == TimeSource::FileName)
        text += QLatin1Char(' ') + QCoreApplication::translate("ListModel", "(取自文件名)");
    if (placed.correction != std::chrono::seconds{0})
        text += QLatin1Char(' ') +
                QCoreApplication::translate("ListModel", "已校正 %1")
                    .arg(QString::fromStdU16String(CorrectionText(placed.correction)));
    return text;
}

ListModel::ListModel(const EntryList& entries, const ListColour& colour, QObject* parent)
    : QAbstractListModel(parent), m_entries(entries), m_colour(colour)
{
    followPalette(QGuiApplication::palette());
}

void ListModel::showPlan(const RenameState& state, const RenamePlan* plan)
{
    m_state = &state;
    m_plan = plan;
    m_refusal = RunRefusal(state);
}

void ListModel::showPlacements(const Placements& placements)
{
    m_placements = &placements;
}

void ListModel::followPalette(const QPalette& palette)
{
    const QColor background = palette.color(QPalette::Active, QPalette::Base);
    if (background == m_background && !m_unchangedMark.isNull())
        return;
    m_background = background;
    m_preview = ReadableOn(qColour(PreviewColour), background, textContrast);
    m_unchangedMark = unchangedMark(ReadableOn(QColor(160, 160, 160), background, markContrast));
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0), index(rows - 1), {Qt::ForegroundRole, Qt::DecorationRole});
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

// The entry's file as it is named on disk.
std::u16string_view ListModel::fileName(std::size_t row) const
{
    return row < m_state->OldPathList.size() ? m_state->OldPathList.name(row) : m_entries[row];
}

// The name the run gives the entry, made as the row is shown. In Prefix mode the entries are
// the previews themselves (or are made so, while the preview is owed); in the other modes,
// where the run would refuse, every file keeps its name.
QString ListModel::shownName(std::size_t row) const
{
    std::u16string_view name;
    std::u16string buffer;
    if (m_state == nullptr)
        name = m_entries[row];
    else if (m_state->RenameMode == RenameMode::Prefix || !m_refusal)
        name = NewNameIn(*m_state, row, buffer);
    else
        name = fileName(row);
    return text(name);
}

QVariant ListModel::foreground(std::size_t row) const
{
    if (m_state != nullptr) {
        if (const Verdict* verdict = verdictAt(static_cast<int>(row)))
            return *verdict == Verdict::Unchanged || *verdict == Verdict::BadPattern
                       ? QVariant()
                       : QVariant(QBrush(m_preview));
        if (!m_refusal) {
            // The verdict is still being worked out: a name that stays reads as unchanged.
            std::u16string buffer;
            return NewNameIn(*m_state, row, buffer) == fileName(row) ? QVariant()
                                                                     : QVariant(QBrush(m_preview));
        }
        if (m_state->RenameMode != RenameMode::Prefix)
            return {};
    }
    return listColour();
}

QVariant ListModel::listColour() const
{
    if (!m_colour)
        return {};
    if (*m_colour == PreviewColour)
        return QBrush(m_preview);
    // A fixed colour that the background would hide gives way to the list's own text colour.
    const QColor colour = qColour(*m_colour);
    if (ContrastRatio(colour, m_background) < textContrast)
        return {};
    return QBrush(colour);
}

// "old → new", and the reason where the verdict is known and not a plain rename.
QString ListModel::planTip(int row, const Verdict* verdict) const
{
    const auto position = static_cast<std::size_t>(row);
    std::u16string buffer;
    QString tip = text(fileName(position)) + QStringLiteral(" → ") +
                  text(NewNameIn(*m_state, position, buffer));
    if (verdict != nullptr && *verdict != Verdict::Renamed)
        tip += QLatin1Char('\n') + VerdictReason(*verdict, m_state->FindPatternError
                                                               ? &*m_state->FindPatternError
                                                               : nullptr);
    return tip;
}

QString ListModel::toolTip(int row) const
{
    const auto position = static_cast<std::size_t>(row);
    QString tip;
    if (const Verdict* verdict = verdictAt(row))
        tip = planTip(row, verdict);
    else if (m_state != nullptr && !m_refusal)
        tip = planTip(row, nullptr);
    else
        tip = shownName(position);
    if (m_placements != nullptr && !m_placements->empty() && m_state != nullptr) {
        const auto placed = m_placements->find(fileName(position));
        if (placed != m_placements->end())
            tip += QLatin1Char('\n') + PlacedByText(placed->second);
    }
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
        return shownName(row);
    case Qt::ForegroundRole:
        return foreground(row);
    case Qt::ToolTipRole:
        return PlainToolTip(toolTip(index.row()));
    case Qt::AccessibleDescriptionRole: {
        // What the tip says beyond the name, for a screen reader, without the tip's markup.
        QString tip = toolTip(index.row());
        return tip == shownName(row) ? QVariant() : QVariant(std::move(tip));
    }
    case Qt::DecorationRole:
        if (const Verdict* verdict = verdictAt(index.row())) {
            if (IsFailure(*verdict))
                return warningMark();
            if (*verdict == Verdict::Unchanged)
                return m_unchangedMark;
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
    if (m_state != nullptr)
        m_refusal = RunRefusal(*m_state);
    endResetModel();
}

void ListModel::planChanged()
{
    if (m_state != nullptr)
        m_refusal = RunRefusal(*m_state);
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0), index(rows - 1),
                         {Qt::DisplayRole, Qt::ForegroundRole, Qt::DecorationRole, Qt::ToolTipRole,
                          Qt::AccessibleDescriptionRole, VerdictRole});
}

} // namespace quorvane
