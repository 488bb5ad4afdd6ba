#include "gui/window/FindBox.h"

#include "core/renaming/NameRules.h"
#include "gui/wording/Wording.h"

#include <QAction>
#include <QFont>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QToolButton>

namespace quorvane {

namespace {

constexpr int switchSize = 16;
// Drawn for the larger screens too, so that the caption stays sharp.
constexpr qreal switchScale = 2;

// A switch's caption drawn as its icon (a line edit shows its actions as icons only): plain
// when off, on a framed background when on.
QPixmap switchPicture(const QString& caption, const QPalette& palette, bool on)
{
    QPixmap picture(QSize(switchSize, switchSize) * switchScale);
    picture.setDevicePixelRatio(switchScale);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0.5, 0.5, switchSize - 1, switchSize - 1);
    if (on) {
        QColor fill = palette.color(QPalette::Highlight);
        fill.setAlpha(70);
        painter.setBrush(fill);
        painter.setPen(palette.color(QPalette::Highlight));
        painter.drawRoundedRect(area, 3, 3);
    }
    QFont font = painter.font();
    font.setPixelSize(caption == QLatin1String(".*") ? 12 : 10);
    font.setBold(caption == QLatin1String(".*"));
    painter.setFont(font);
    painter.setPen(palette.color(on ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(area, Qt::AlignCenter, caption);
    return picture;
}

} // namespace

FindBox::FindBox(QLineEdit* find, QLineEdit* replace, QObject* parent)
    : QObject(parent), m_find(find), m_replace(replace),
      m_pattern(addSwitch(PatternSwitchName, QStringLiteral(".*"), tr("正则表达式"), false)),
      m_matchCase(addSwitch(CaseSwitchName, QStringLiteral("Aa"), tr("区分大小写"), true))
{
}

QAction* FindBox::addSwitch(const char* name, const QString& caption, const QString& hint,
                            bool checked)
{
    auto* action = new QAction(m_find);
    action->setObjectName(QString::fromLatin1(name));
    QIcon icon;
    icon.addPixmap(switchPicture(caption, m_find->palette(), false), QIcon::Normal, QIcon::Off);
    icon.addPixmap(switchPicture(caption, m_find->palette(), true), QIcon::Normal, QIcon::On);
    action->setIcon(icon);
    // The hint is the switch's name too: a screen reader reads the button by its text.
    action->setText(hint);
    action->setToolTip(hint);
    action->setCheckable(true);
    action->setChecked(checked);
    m_find->addAction(action, QLineEdit::TrailingPosition);
    for (QObject* shown : action->associatedObjects()) {
        if (auto* button = qobject_cast<QToolButton*>(shown)) {
            button->setObjectName(QString::fromLatin1(name));
            button->setAccessibleName(hint);
        }
    }
    connect(action, &QAction::toggled, this, &FindBox::switched);
    return action;
}

void FindBox::compileInto(RenameState& state)
{
    state.FindIsPattern = m_pattern->isChecked();
    state.FindMatchesCase = m_matchCase->isChecked();
    CompileFindPattern(state, m_patterns);
    const std::optional<PatternError>& fault = state.FindPatternError;
    showFault(m_find,
              fault && fault->part == PatternPart::Find ? PatternErrorText(*fault) : QString());
    showFault(m_replace, fault && fault->part == PatternPart::Replacement ? PatternErrorText(*fault)
                                                                          : QString());
}

void FindBox::showFault(QLineEdit* box, const QString& fault)
{
    // The style sheet draws the frame alone in red; without it the box has the system's look.
    const QString sheet = fault.isEmpty()
                              ? QString()
                              : QStringLiteral("QLineEdit { border: 2px solid rgb(192, 0, 0); }");
    if (box->styleSheet() != sheet)
        box->setStyleSheet(sheet);
    box->setToolTip(fault);
}

} // namespace quorvane
