#pragma once

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

namespace quorvane {

// Records every progress dialog that shows. With `stop`, once a dialog has shown it notes what
// the dialog shows and presses 停止 (or Escape) at the work's next ask, which lets the events
// through: no timer, so the moment follows from the work alone.
class ProgressWatch final : public QObject {
public:
    enum class Stop { Never, Button, Escape };

    explicit ProgressWatch(Stop stop) : m_stop(stop) { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    int shown = 0;
    bool stopped = false;
    QString title;
    QString label;
    QString button;
    int barMinimum = -1;
    int barMaximum = -1;
    bool windowModal = false;
    bool onlyItTakesInput = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QProgressDialog*>(watched);
        if (event->type() == QEvent::Show && dialog != nullptr) {
            ++shown;
            if (m_stop != Stop::Never && !stopped) {
                QPointer<QProgressDialog> held(dialog);
                QMetaObject::invokeMethod(
                    this, [this, held] { stop(held); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    void stop(QProgressDialog* dialog)
    {
        if (dialog == nullptr || stopped)
            return;
        title = dialog->windowTitle();
        label = dialog->labelText();
        auto* stopButton = dialog->findChild<QPushButton*>();
        button = stopButton != nullptr ? stopButton->text() : QString();
        auto* bar = dialog->findChild<QProgressBar*>();
        barMinimum = bar != nullptr ? bar->minimum() : -1;
        barMaximum = bar != nullptr ? bar->maximum() : -1;
        windowModal = dialog->windowModality() == Qt::WindowModal;
        onlyItTakesInput = QApplication::activeModalWidget() == dialog;
        stopped = true;
        if (m_stop == Stop::Escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else if (stopButton != nullptr)
            QTest::mouseClick(stopButton, Qt::LeftButton);
    }

    Stop m_stop;
};

} // namespace quorvane
