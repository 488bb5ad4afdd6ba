#pragma once

#include <QLabel>

namespace quorvane {

// The maker's credit, shown in the status bar at start.
QString CreditLine();
// The maker's page, opened by a click on the credit line.
QString MakerPage();

// What the status bar's hint says and what a click on it starts, for a status text.
QString StatusHint(const QString& statusText);
QString StatusCommand(const QString& statusText);

// The window's one-text status bar. Its hint follows the text it shows; a click is reported
// and left to the window.
class StatusBar final : public QLabel {
    Q_OBJECT

public:
    explicit StatusBar(QWidget* parent = nullptr);

    QString statusText() const { return text(); }
    // A screen reader reads the bar by its text, so its name follows the text.
    void setStatusText(const QString& statusText);

signals:
    void clicked();

protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace quorvane
