#pragma once

#include "core/signature/signature_share_info.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orv {

// Shown after a signature was confirmed: "签字完成", the signature (or why there is none),
// the QR code and text of the download address with the local address to use in it, or a
// notice when no address could be made. "重新签字" runs the retry action; "完成" and a
// tap outside close it.
class SignatureResultDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kQrSide = 180;
    static constexpr int kQrQuietZone = 10;

    SignatureResultDialog(std::optional<QByteArray> png, SignatureShareInfo info, std::optional<QString> error,
                          std::function<void()> retry, QWidget *parent = nullptr);

    QString selectedIp() const { return m_selectedIp; }
    // The address the QR code shows: none without a url, the published one for its own
    // host, otherwise the same path through the chosen address.
    std::optional<QString> currentUrl() const;
    void selectIp(const QString &ip);

    // What is shown, for the pad and for tests.
    QImage qrImage() const { return m_qr; }
    QList<QPushButton *> chips() const { return m_chips; }
    QStringList shownTexts() const;
    // The 180-pixel code of a text: white, a 10-pixel quiet zone, modules in FF1B2A4A.
    static QImage qrCodeFor(const QString &text);

private:
    void buildAddressPart();

    std::optional<QByteArray> m_png;
    SignatureShareInfo m_info;
    std::optional<QString> m_error;
    QString m_selectedIp;
    QWidget *m_addressPart = nullptr;
    QVBoxLayout *m_content = nullptr;
    QList<QPushButton *> m_chips;
    QImage m_qr;
};

} // namespace orv
