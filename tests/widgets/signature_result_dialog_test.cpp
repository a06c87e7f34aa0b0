/*
 * Tests for SignatureResultDialog, which is built from exported PNG bytes, share info and an
 * optional error. The address chips switch the shown link and the QR code, and failures replace
 * the code with an explanation.
 */
#include "widgets/component_system/views/signature/signature_result_dialog.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPushButton>

namespace orv {
namespace {

// A 120×60 white PNG encoded into memory through a QBuffer.
QByteArray png()
{
    QImage image(120, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

SignatureShareInfo published(QStringList candidates)
{
    SignatureShareInfo info;
    info.port = 4321;
    info.path = QStringLiteral("/0123456789abcdef0123456789abcdef/signature.png");
    info.candidates = candidates;
    info.host = candidates.value(0, QStringLiteral("127.0.0.1"));
    info.url = info.urlFor(info.host);
    return info;
}

TEST(SignatureResultDialogTest, ChipsSwitchTheAddressOfTextAndQrCode)
{
    SignatureResultDialog dialog(png(), published({"192.168.1.5", "10.0.0.8", "172.20.0.1"}), std::nullopt, {});
    EXPECT_EQ(dialog.selectedIp(), "192.168.1.5");
    ASSERT_EQ(dialog.chips().size(), 3);
    EXPECT_TRUE(dialog.chips()[0]->isChecked());
    EXPECT_TRUE(dialog.shownTexts().contains("局域网地址（自动识别失败时请手动选择）："));

    dialog.chips()[1]->click();
    // Runs pending events so that anything the click queued is handled before the checks.
    QCoreApplication::processEvents();
    const QString expected = "http://10.0.0.8:4321/0123456789abcdef0123456789abcdef/signature.png";
    EXPECT_EQ(dialog.currentUrl(), expected);
    EXPECT_TRUE(dialog.shownTexts().contains(expected));
    EXPECT_EQ(dialog.qrImage(), SignatureResultDialog::qrCodeFor(expected));
    // The code depends on the address, so the first address yields a different image.
    EXPECT_NE(dialog.qrImage(), SignatureResultDialog::qrCodeFor(*published({"192.168.1.5"}).url));
    ASSERT_EQ(dialog.chips().size(), 3);
    EXPECT_TRUE(dialog.chips()[1]->isChecked());

    dialog.chips()[1]->click(); // the selected chip changes nothing
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.chips()[1]->isChecked());
    EXPECT_EQ(dialog.selectedIp(), "10.0.0.8");
}

TEST(SignatureResultDialogTest, ShowsWhatWentWrongInsteadOfTheCode)
{
    struct Case
    {
        const char *name;
        std::optional<QByteArray> png;
        SignatureShareInfo info;
        std::optional<QString> error;
        QString shown;
        bool qr;
        int chips;
    };
    // Clearing the url and the port gives the no-link case while the PNG is still present.
    SignatureShareInfo unbound = published({"192.168.1.5", "10.0.0.8"});
    unbound.url.reset();
    unbound.port = 0;
    // None of these cases shows chips: a single address, no address, or a missing link. The LAN
    // hint is expected exactly when a QR code is shown.
    const std::vector<Case> cases{
        {"no url", png(), unbound, std::nullopt, "下载链接生成失败，签名图片已保存到本地", false, 0},
        {"empty export", std::nullopt, {}, QStringLiteral("签名图片导出失败，请重试"), "签名图片导出失败，请重试", false, 0},
        {"publish failed", png(), {}, QStringLiteral("签名导出失败：boom"), "签名导出失败：boom", false, 0},
        {"single address", png(), published({"192.168.1.5"}), std::nullopt, *published({"192.168.1.5"}).url, true, 0},
        {"no address", png(), published({}), std::nullopt, *published({}).url, true, 0},
    };
    for (const Case &c : cases) {
        SignatureResultDialog dialog(c.png, c.info, c.error, {});
        const QStringList texts = dialog.shownTexts();
        // The heading line is expected in every case, failures included.
        EXPECT_TRUE(texts.contains("签名图片已生成，手机连接同一网络扫码即可下载：")) << c.name;
        EXPECT_TRUE(texts.contains(c.shown)) << c.name;
        EXPECT_EQ(!dialog.qrImage().isNull(), c.qr) << c.name;
        EXPECT_EQ(dialog.chips().size(), c.chips) << c.name;
        EXPECT_EQ(texts.contains("请确保手机与本机处于同一局域网"), c.qr) << c.name;
    }
    // The failed export shows its text once, not again under the image.
    SignatureResultDialog failed(std::nullopt, {}, QStringLiteral("签名图片导出失败，请重试"), {});
    EXPECT_EQ(failed.shownTexts().count("签名图片导出失败，请重试"), 1);
}

} // namespace
} // namespace orv
