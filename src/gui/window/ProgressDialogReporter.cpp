#include "gui/window/ProgressDialogReporter.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>
#include <climits>

namespace quorvane {

namespace {

int barValue(std::size_t count)
{
    return static_cast<int>(std::min<std::size_t>(count, INT_MAX));
}

} // namespace

ProgressDialogReporter::ProgressDialogReporter(QWidget* window, const Clock& clock)
    : m_window(window), m_clock(clock)
{
}

ProgressDialogReporter::~ProgressDialogReporter() = default;

void ProgressDialogReporter::begin(LongWork work, std::optional<std::size_t> total)
{
    m_work = work;
    m_total = total;
    m_dialog.reset();
    m_begun = m_clock.now();
}

QString ProgressDialogReporter::label(std::size_t done) const
{
    switch (m_work) {
    case LongWork::Rename:
        return QCoreApplication::translate("ProgressDialogReporter", "正在更名… %1 / %2")
            .arg(done)
            .arg(m_total.value_or(0));
    case LongWork::Undo:
        return QCoreApplication::translate("ProgressDialogReporter", "正在撤销… %1 / %2")
            .arg(done)
            .arg(m_total.value_or(0));
    case LongWork::ReadDates:
        return QCoreApplication::translate("ProgressDialogReporter", "正在读取日期… %1 / %2")
            .arg(done)
            .arg(m_total.value_or(0));
    case LongWork::FolderRead:
        break;
    }
    return QCoreApplication::translate("ProgressDialogReporter", "正在读取文件夹… %1").arg(done);
}

bool ProgressDialogReporter::keepGoing(std::size_t done)
{
    if (!m_dialog) {
        // Short work never sees a dialog, nor pays for making one.
        if (!m_begun || m_clock.now() - *m_begun < showAfter)
            return true;
        m_dialog = std::make_unique<QProgressDialog>(m_window);
        m_dialog->setWindowTitle(QStringLiteral("Quorvane"));
        m_dialog->setCancelButtonText(
            QCoreApplication::translate("ProgressDialogReporter", "停止"));
        m_dialog->setWindowModality(Qt::WindowModal);
        // Escape rejects the dialog, which alone would only hide it: it stops, as 停止 does.
        QObject::connect(m_dialog.get(), &QDialog::rejected, m_dialog.get(),
                         &QProgressDialog::cancel);
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        // The 500 ms are already behind: the dialog shows at the next value.
        m_dialog->setMinimumDuration(0);
        // A folder read has no total: a busy bar.
        m_dialog->setRange(0, m_total ? barValue(*m_total) : 0);
        m_dialog->setValue(0);
    }
    m_dialog->setLabelText(label(done));
    // Shows the dialog the first time, and lets the events through, the 停止 click among them.
    m_dialog->setValue(m_total ? barValue(done) : barValue(done) % 2 + 1);
    return !m_dialog->wasCanceled();
}

void ProgressDialogReporter::end()
{
    m_dialog.reset();
    m_begun.reset();
}

} // namespace quorvane
