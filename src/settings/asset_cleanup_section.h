#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace orv {

class AssetCleanupSectionState;
class ServiceRegistry;

// The content of the card "资源整理": the scan and clean buttons, the summary of the last
// scan, the 50 largest unused files and the hint. No confirmation precedes the deletion.
class AssetCleanupSection : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kListedFiles = 50;

    explicit AssetCleanupSection(const ServiceRegistry &services, QWidget *parent = nullptr);

    AssetCleanupSectionState &state() const { return *m_state; }
    QPushButton *scanButton() const { return m_scan; }
    QPushButton *cleanButton() const { return m_clean; }
    QLabel *summary() const { return m_summary; }
    QListWidget *fileList() const { return m_files; }

private:
    void refresh();

    AssetCleanupSectionState *m_state = nullptr;
    QPushButton *m_scan = nullptr;
    QPushButton *m_clean = nullptr;
    QLabel *m_summary = nullptr;
    QListWidget *m_files = nullptr;
};

} // namespace orv
