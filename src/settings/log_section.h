#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace orv {

class LogService;
class ServiceRegistry;
struct LogEntry;

// The content of the card "运行日志": the count of kept lines, export and clear, and the
// newest 300 lines oldest first. It follows the log service's list.
class LogSection : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kShownEntries = 300;

    explicit LogSection(const ServiceRegistry &services, QWidget *parent = nullptr);

    // "[HH:mm:ss] message".
    static QString rowText(const LogEntry &entry);

    QLabel *header() const { return m_header; }
    QPushButton *exportButton() const { return m_export; }
    QPushButton *clearButton() const { return m_clear; }
    // The texts of the shown rows, top first.
    QStringList rowTexts() const;
    bool showsEmptyText() const;

    // Asks for a file and writes the whole kept log into it.
    void exportLog();

private:
    void rebuild();

    LogService *m_log = nullptr;
    QLabel *m_header = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_clear = nullptr;
    QStackedWidget *m_body = nullptr;
    QLabel *m_empty = nullptr;
    QPlainTextEdit *m_rows = nullptr;
    QStringList m_rowTexts;
};

} // namespace orv
