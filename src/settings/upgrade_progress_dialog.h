#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace orv {

// Downloads the installer with a progress bar as soon as it is shown. It closes itself with
// the file once the download succeeds; a failure shows "下载失败" with the reason and one
// button, "关闭". Neither Escape nor a press outside closes it, and a running download
// cannot be cancelled.
class UpgradeProgressDialog : public QDialog
{
    Q_OBJECT
public:
    explicit UpgradeProgressDialog(QString address, QWidget *parent = nullptr);

    // Shows the dialog modally until it closes: the downloaded file, or nothing after a
    // failure.
    static std::optional<QString> run(QWidget *parent, const QString &address);

    const std::optional<QString> &file() const { return m_file; }
    bool failed() const { return m_failed; }
    // Progress 0..1, or none while the size is unknown.
    std::optional<double> progress() const { return m_progress; }
    QString statusText() const;
    QString detailText() const;
    QPushButton *closeButton() const { return m_close; }
    QProgressBar *progressBar() const { return m_bar; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void start();
    void onProgress(qint64 received, qint64 total);
    void onFailed(const QString &error);
    void refresh();

    QString m_address;
    bool m_started = false;
    bool m_failed = false;
    bool m_closable = false;
    std::optional<double> m_progress;
    std::optional<QString> m_file;
    QProgressBar *m_bar = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_detail = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace orv
