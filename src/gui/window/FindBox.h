#pragma once

#include "core/state/RenameState.h"
#include "gui/pcre2/Pcre2Patterns.h"

#include <QObject>
#include <QString>

class QAction;
class QLineEdit;

namespace quorvane {

// The find box (Text4) with its two switches at its end, as code editors show them: `.*` (the
// find text is a regular expression) and `Aa` (match case). They start as today's literal,
// case-sensitive replace and last as long as the window. A pattern or replacement that cannot
// be used turns its box's frame red and says why in its tooltip.
class FindBox final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* PatternSwitchName = "FindPatternSwitch";
    static constexpr const char* CaseSwitchName = "FindCaseSwitch";

    FindBox(QLineEdit* find, QLineEdit* replace, QObject* parent = nullptr);

    // Takes the switches into `state` and compiles its find pattern afresh, then shows whether
    // it can be used. Once for each change of the texts or the switches.
    void compileInto(RenameState& state);

signals:
    // A switch was turned.
    void switched();

private:
    QAction* addSwitch(const char* name, const QString& caption, const QString& hint, bool checked);
    void showFault(QLineEdit* box, const QString& fault);

    Pcre2Patterns m_patterns;
    QLineEdit* m_find;
    QLineEdit* m_replace;
    QAction* m_pattern;
    QAction* m_matchCase;
};

} // namespace quorvane
