#pragma once

#include "core/ports/Progress.h"

#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace quorvane {

// The Progress port as a window-modal QProgressDialog over `window`, titled "Quorvane", with a
// 停止 button (Escape too). It appears once the work has lasted 500 ms by `clock` and never for
// work that ends sooner; while it shows, each ask lets the window's events through, so the window
// stays painted and the user can stop, while no other control takes input.
class ProgressDialogReporter final : public Progress {
public:
    static constexpr std::chrono::milliseconds showAfter{500};

    explicit ProgressDialogReporter(QWidget* window, const Clock& clock = SteadyClock());
    ~ProgressDialogReporter() override;
    ProgressDialogReporter(const ProgressDialogReporter&) = delete;
    ProgressDialogReporter& operator=(const ProgressDialogReporter&) = delete;

    void begin(LongWork work, std::optional<std::size_t> total) override;
    bool keepGoing(std::size_t done) override;
    void end() override;
    const Clock& clock() const override { return m_clock; }

private:
    QString label(std::size_t done) const;

    QWidget* m_window;
    LongWork m_work = LongWork::Rename;
    std::optional<std::size_t> m_total;
    const Clock& m_clock;
    std::optional<Clock::TimePoint> m_begun;
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace quorvane
