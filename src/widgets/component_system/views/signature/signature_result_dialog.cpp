/*
 * Builds the popup shown after a signature is confirmed: a title row, a scrolling body with the
 * signature picture or an error, an address part with the QR code and URL, and the retry and done
 * buttons. The address part is the only piece rebuilt after construction. selectIp changes the
 * chosen local address, and buildAddressPart then deletes the address part and recreates it at the
 * end of the body layout. currentUrl derives the shown URL from the share info and the selected
 * address, and qrCodeFor renders it into a fixed-size image that is kept for inspection.
 */
#include "widgets/component_system/views/signature/signature_result_dialog.h"

#include "core/ui/app_icons.h"
#include "widgets/component_system/views/info/qr_code_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace orv {

namespace {

constexpr int kChipsPerRow = 3;
const char *const kErrorStyle = "color:#D64545;";

QLabel *centredLabel(const QString &text, int pixelSize = 14, const char *style = "")
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // The extra style is appended after the font size, so error labels carry both.
    label->setStyleSheet(QStringLiteral("font-size:%1px;%2").arg(pixelSize).arg(QLatin1String(style)));
    return label;
}

QPixmap roundedImage(const QImage &image, int maxWidth)
{
    // Images are only ever shrunk: narrower images keep their size, and a 720-wide image becomes
    // 360 wide with its height halved.
    const QImage scaled = image.width() > maxWidth ? image.scaledToWidth(maxWidth, Qt::SmoothTransformation) : image;
    QPixmap rounded(scaled.size());
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(), QSizeF(scaled.size())), 8, 8);
    // Clipping to the rounded rectangle gives the picture 8-pixel rounded corners and leaves the
    // corners transparent.
    painter.setClipPath(clip);
    painter.drawImage(0, 0, scaled);
    return rounded;
}

} // namespace

SignatureResultDialog::SignatureResultDialog(std::optional<QByteArray> png, SignatureShareInfo info,
                                             std::optional<QString> error, std::function<void()> retry,
                                             QWidget *parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), m_png(std::move(png)), m_info(std::move(info)),
      m_error(std::move(error)), m_selectedIp(m_info.host)
{
    setObjectName(QStringLiteral("signatureResultDialog"));
    setModal(true);
    // A light card in either theme.
    setStyleSheet(QStringLiteral("#signatureResultDialog{background:white;border:1px solid #D0D5DD;border-radius:12px}"
                                 "#signatureResultDialog QLabel{color:#1F2937}"
                                 "#signatureResultDialog QScrollArea, #signatureResultBody{background:white}"));
    setMinimumWidth(420);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);

    auto *title = new QHBoxLayout;
    auto *icon = new QLabel;
    icon->setPixmap(appIcon(AppIconGlyph::checkCircle, QColor(0xFF00C48C)).pixmap(28, 28));
    title->addWidget(icon);
    auto *titleText = new QLabel(QStringLiteral("签字完成"));
    titleText->setStyleSheet(QStringLiteral("font-size:20px;font-weight:600;"));
    title->addWidget(titleText, 1);
    outer->addLayout(title);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("signatureResultBody"));
    m_content = new QVBoxLayout(body);
    m_content->setContentsMargins(0, 8, 0, 8);
    m_content->addWidget(centredLabel(QStringLiteral("签名图片已生成，手机连接同一网络扫码即可下载：")));
    const QImage image = m_png ? QImage::fromData(*m_png) : QImage();
    // Without a PNG, the error message, or a default one, takes the picture's place.
    if (!m_png) {
        m_content->addWidget(centredLabel(m_error.value_or(QStringLiteral("签名图片生成失败")), 14, kErrorStyle));
    } else {
        auto *picture = new QLabel;
        picture->setAlignment(Qt::AlignCenter);
        picture->setPixmap(roundedImage(image, 360));
        m_content->addWidget(picture);
    }
    // The address part is built after the picture so it sits below it. Later rebuilds also append
    // to m_content, where it stays last because nothing else is added to the body afterwards.
    buildAddressPart();
    auto *scroll = new QScrollArea;
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll, 1);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *again = new QPushButton(QStringLiteral("重新签字"));
    again->setFlat(true);
    again->setStyleSheet(QStringLiteral("QPushButton{color:#5B8CFF;border:none;padding:6px 12px}"));
    // The retry action is moved into the lambda, and an empty function makes the button do
    // nothing.
    connect(again, &QPushButton::clicked, this, [retry = std::move(retry)] {
        if (retry)
            retry();
    });
    auto *done = new QPushButton(QStringLiteral("完成"));
    done->setDefault(true);
    done->setStyleSheet(QStringLiteral(
        "QPushButton{background:#5B8CFF;color:white;border:none;border-radius:6px;padding:6px 18px}"));
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    actions->addWidget(again);
    actions->addWidget(done);
    outer->addLayout(actions);
    resize(480, 620);
}

std::optional<QString> SignatureResultDialog::currentUrl() const
{
    // Without a published URL there is no address to show, whatever address is selected.
    if (!m_info.url)
        return std::nullopt;
    if (m_selectedIp == m_info.host)
        return m_info.url;
    return m_info.urlFor(m_selectedIp);
}

void SignatureResultDialog::selectIp(const QString &ip)
{
    // Reselecting the current address and any address outside the candidates are both ignored, so
    // the URL can only switch between listed addresses.
    if (ip == m_selectedIp || !m_info.candidates.contains(ip))
        return;
    m_selectedIp = ip;
    buildAddressPart();
}

QImage SignatureResultDialog::qrCodeFor(const QString &text)
{
    const QImage symbol = QrCodeView::encode(text, QrCodeView::ErrorLevel::M, QColor(0xFF1B2A4A));
    QImage code(kQrSide, kQrSide, QImage::Format_ARGB32);
    code.fill(Qt::white);
    // A failed encoding still returns the blank white 180-pixel square.
    if (symbol.isNull())
        return code;
    QPainter painter(&code);
    // The symbol is stretched into the inner 160 by 160 square (180 minus 2 times 10), which
    // leaves a white margin on every side.
    painter.drawImage(QRectF(kQrQuietZone, kQrQuietZone, kQrSide - 2 * kQrQuietZone, kQrSide - 2 * kQrQuietZone),
                      symbol);
    return code;
}

void SignatureResultDialog::buildAddressPart()
{
    // Deleting the old widget also removes it from the layout. The chips lived inside it, so their
    // list is cleared too; on the first call the pointer is null and nothing is deleted.
    delete m_addressPart;
    m_chips.clear();
    m_qr = {};
    m_addressPart = new QWidget;
    auto *layout = new QVBoxLayout(m_addressPart);
    layout->setContentsMargins(0, 0, 0, 0);
    m_content->addWidget(m_addressPart);
    const std::optional<QString> url = currentUrl();
    // Without a URL, a notice is added only when a picture exists; when there is no picture, the
    // error label above already explains why.
    if (!url) {
        if (m_png) {
            layout->addWidget(centredLabel(m_error.value_or(QStringLiteral("下载链接生成失败，签名图片已保存到本地")), 14,
                                           kErrorStyle));
        }
        return;
    }
    m_qr = qrCodeFor(*url);
    auto *qr = new QLabel;
    qr->setPixmap(QPixmap::fromImage(m_qr));
    qr->setAlignment(Qt::AlignCenter);
    qr->setStyleSheet(QStringLiteral("QLabel{background:white;border:1px solid #E4E7EC;border-radius:8px;padding:6px}"));
    auto *qrRow = new QHBoxLayout;
    qrRow->addStretch(1);
    qrRow->addWidget(qr);
    qrRow->addStretch(1);
    layout->addLayout(qrRow);
    auto *urlText = centredLabel(*url, 12);
    urlText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(urlText);
    layout->addWidget(centredLabel(QStringLiteral("请确保手机与本机处于同一局域网"), 12));
    // Chips appear only when there is a choice, so zero or one candidate shows none.
    if (m_info.candidates.size() <= 1)
        return;
    layout->addWidget(centredLabel(QStringLiteral("局域网地址（自动识别失败时请手动选择）："), 12));
    auto *grid = new QGridLayout;
    for (int i = 0; i < m_info.candidates.size(); ++i) {
        const QString ip = m_info.candidates.at(i);
        auto *chip = new QPushButton(ip);
        chip->setCheckable(true);
        chip->setChecked(ip == m_selectedIp);
        chip->setStyleSheet(QStringLiteral("QPushButton{border:1px solid #C5CAD6;border-radius:14px;padding:4px 10px}"
                                           "QPushButton:checked{background:#DCE6FF;border-color:#5B8CFF}"));
        // Rebuilt later on this turn, not under the chip's own click.
        connect(chip, &QPushButton::clicked, this, [this, chip, ip] {
            if (ip == m_selectedIp)
                return chip->setChecked(true); // the selected chip stays selected
            QMetaObject::invokeMethod(this, [this, ip] { selectIp(ip); }, Qt::QueuedConnection);
        });
        // With three chips per row, candidate index 4 goes to row 1, column 1.
        grid->addWidget(chip, i / kChipsPerRow, i % kChipsPerRow);
        m_chips.append(chip);
    }
    layout->addLayout(grid);
}

QStringList SignatureResultDialog::shownTexts() const
{
    QStringList texts;
    // Every descendant label is collected, including those inside the address part; labels that
    // only hold a pixmap have empty text and are skipped.
    for (const QLabel *label : findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            texts.append(label->text());
    }
    return texts;
}

} // namespace orv
