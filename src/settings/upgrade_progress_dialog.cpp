/*
 * Runs one installer download in a modal card. run() builds the dialog and blocks in exec(), the
 * first showEvent starts the download, and the download's callbacks drive the bar and labels until
 * success accepts the dialog or a failure reveals the close button. m_progress holds the fraction
 * done, and refresh() turns it, or a failure, into the bar's range and value. m_closable gates
 * reject(), so Escape and presses outside are ignored until the close button or a successful
 * download sets it.
 */
#include "settings/upgrade_progress_dialog.h"

#include "core/debug_print.h"
#include "core/update/upgrade_service.h"
#include "widgets/common/dialog_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace orv {

namespace {
const QString kKeepOpen = QStringLiteral("下载完成后将自动安装并重启软件，请勿关闭");
}

UpgradeProgressDialog::UpgradeProgressDialog(QString address, QWidget *parent)
    : QDialog(parent), m_address(std::move(address))
{
    setObjectName(QStringLiteral("upgradeProgressDialog"));
    setModal(true);
    QVBoxLayout *layout = beginDialogCard(this, QStringLiteral("软件更新"), false);
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    m_bar->setFixedWidth(360);
    layout->addWidget(m_bar);
    layout->addSpacing(12);
    m_status = new QLabel(QStringLiteral("正在下载新版本…"), this);
    m_status->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_status);
    layout->addSpacing(6);
    m_detail = new QLabel(kKeepOpen, this);
    m_detail->setAlignment(Qt::AlignCenter);
    m_detail->setWordWrap(true);
    m_detail->setFixedWidth(360);
    QFont small = m_detail->font();
    small.setPixelSize(12);
    m_detail->setFont(small);
    m_detail->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_detail);
    auto *row = new QHBoxLayout;
    row->addStretch();
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    m_close->setFlat(true);
    m_close->setAutoDefault(false);
    m_close->hide();
    row->addWidget(m_close);
    layout->addLayout(row);
    // The handler calls QDialog::reject directly, bypassing the check in the override; setting
    // m_closable as well means any later reject() call also passes.
    connect(m_close, &QPushButton::clicked, this, [this] {
        m_closable = true;
        QDialog::reject();
    });
    // The bar starts indeterminate because m_progress stays empty until a report with a known
    // total arrives.
    refresh();
}

std::optional<QString> UpgradeProgressDialog::run(QWidget *parent, const QString &address)
{
    // A QPointer because exec() runs an event loop during which the parent may delete the dialog;
    // then there is no file to read and nothing is returned.
    QPointer<UpgradeProgressDialog> dialog = new UpgradeProgressDialog(address, parent);
    dialog->exec();
    if (!dialog)
        return std::nullopt;
    // The file is copied out before deleteLater, which destroys the dialog only once control is
    // back in the event loop.
    const std::optional<QString> file = dialog->file();
    dialog->deleteLater();
    return file;
}

QString UpgradeProgressDialog::statusText() const
{
    return m_status->text();
}

QString UpgradeProgressDialog::detailText() const
{
    return m_detail->text();
}

void UpgradeProgressDialog::reject()
{
    // Escape and a press outside do nothing; only "关闭" after a failure closes it.
    if (m_closable)
        QDialog::reject();
}

void UpgradeProgressDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Showing the dialog again after a hide does not start a second download.
    if (!m_started) {
        m_started = true;
        start();
    }
}

void UpgradeProgressDialog::start()
{
    // The callbacks can arrive after the dialog is gone or hidden, so each checks the QPointer and
    // visibility before touching it.
    QPointer<UpgradeProgressDialog> self(this);
    UpgradeService::downloadInstaller(
        m_address,
        [self](qint64 received, qint64 total) {
            if (self && self->isVisible())
                self->onProgress(received, total);
        },
        [self](const UpgradeService::DownloadResult &result) {
            if (result.failed()) {
                // Logged before the dialog check, so the error is printed even when no dialog is
                // left to show it.
                debugPrint(QStringLiteral("升级包下载失败: ") + result.error);
                if (self && self->isVisible())
                    self->onFailed(result.error);
                return;
            }
            if (self && self->isVisible()) {
                // The file and m_closable are set before accept(), so run() finds the file once
                // exec() returns.
                self->m_file = result.file;
                self->m_closable = true;
                self->accept();
            }
        });
}

void UpgradeProgressDialog::onProgress(qint64 received, qint64 total)
{
    // A total below one means the size is unknown: the label shows the received byte count and
    // m_progress keeps its last value, so the bar stays as it was.
    if (total < 1) {
        m_status->setText(QStringLiteral("正在下载 ") + UpgradeService::formatBytes(received));
    } else {
        // Clamped in case received exceeds total; for example 512 of 2048 bytes gives 0.25 and the
        // label shows 25%.
        m_progress = std::clamp(double(received) / double(total), 0.0, 1.0);
        m_status->setText(QStringLiteral("正在下载 %1%").arg(std::lround(*m_progress * 100)));
    }
    refresh();
}

void UpgradeProgressDialog::onFailed(const QString &error)
{
    // The failed flag makes refresh() switch the bar back to indeterminate even after progress was
    // shown.
    m_failed = true;
    m_status->setText(QStringLiteral("下载失败"));
    m_detail->setText(error);
    m_close->show();
    refresh();
}

void UpgradeProgressDialog::refresh()
{
    if (m_failed || !m_progress) {
        // A 0..0 range makes QProgressBar show a busy indicator instead of a value.
        m_bar->setRange(0, 0); // indeterminate
    } else {
        // The 0..1000 range gives tenths of a percent: a progress of 0.25 becomes the value 250.
        m_bar->setRange(0, 1000);
        m_bar->setValue(int(std::lround(*m_progress * 1000)));
    }
}

} // namespace orv
