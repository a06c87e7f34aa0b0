/*
 * Tests the QR code view: how error-correction words map to levels, that rendered codes decode
 * back to their content with the external zbarimg tool, where the code and its quiet margin sit
 * inside the box, and that content which cannot be encoded leaves only the background. Views are
 * built straight from component JSON and rendered off screen by the test helpers.
 */
#include "render_support.h"

#include "models/components/qr_code_component.h"
#include "widgets/component_system/views/info/qr_code_view.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;
using Level = QrCodeView::ErrorLevel;

namespace {

// Builds the component from only the given keys, with no id or page id added.
std::shared_ptr<const QrCodeComponent> qr(const Json &own)
{
    return QrCodeComponent::fromJson(own);
}

// What zbarimg reads from the image: the decoded texts, one per line.
QString decode(const QImage &image)
{
    // If zbarimg is missing, the image cannot be saved or the tool hangs, a marker text is
    // returned instead, so the comparison fails and the message shows why.
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbar.isEmpty())
        return QStringLiteral("<zbarimg missing>");
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("code.png"));
    if (!image.save(png))
        return QStringLiteral("<not saved>");
    QProcess process;
    // --raw prints only the decoded data, without the symbol type, and -q leaves out the summary.
    process.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), png});
    // Waits at most 20 seconds for the tool.
    if (!process.waitForFinished(20000))
        return QStringLiteral("<zbarimg hung>");
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

// Only the exact lowercase words choose a level. Other capitalisation, blanks or an empty text
// fall back to M.
TEST(QrCodeView, ErrorLevelOnlyFromTheExactLowerCaseWords)
{
    const std::pair<const char *, Level> cases[] = {
        {"low", Level::L},    {"quartile", Level::Q}, {"high", Level::H},   {"medium", Level::M},
        {"High", Level::M},   {"LOW", Level::M},      {"", Level::M},       {" high", Level::M},
        {"Quartile", Level::M},
    };
    for (const auto &[text, level] : cases)
        EXPECT_EQ(QrCodeView::errorLevelFor(QString::fromUtf8(text)), level) << text;
}

// Covers Unicode content, a wide box with high correction, and dark blue on a light background
// with low correction.
TEST(QrCodeView, RenderedCodeDecodesToItsContent)
{
    const struct
    {
        Json own;
        QSizeF box;
    } cases[] = {
        {{{"content", "https://example.com/展厅?id=42"}}, QSizeF(320, 320)},
        {{{"content", "ORVANTA"}, {"errorCorrectionLevel", "high"}}, QSizeF(500, 200)},
        {{{"content", "浅色背景上的深蓝色码"}, {"foregroundColor", 0xFF102060}, {"backgroundColor", 0xFFFFE082},
          {"errorCorrectionLevel", "low"}},
         QSizeF(260, 400)},
    };
    for (const auto &c : cases) {
        auto view = std::make_unique<QrCodeView>(qr(c.own));
        // Renders on white. The decoded text must equal the content exactly, because zbarimg's
        // output is trimmed.
        const QImage shot = test::renderView(*view, c.box, Qt::white);
        EXPECT_EQ(decode(shot), QString::fromStdString(c.own["content"].get<std::string>()));
    }
}

// In a 500 by 200 box, the code is the 200-pixel square centred across the width. The modules sit
// 8 pixels inside that square on each side, which leaves 184.
TEST(QrCodeView, CodeFillsTheShorterSideInsideAQuietMargin)
{
    auto view = std::make_unique<QrCodeView>(qr({{"content", "side"}, {"backgroundColor", 0xFFFFFFFF}}));
    view->setSize(QSizeF(500, 200));
    EXPECT_EQ(view->codeRect(), QRectF(150, 0, 200, 200));
    EXPECT_EQ(view->modulesRect(), QRectF(158, 8, 184, 184));
    // Rendered on a black background, so any white pixel comes from the view's own background
    // fill, including at x 20, outside the code.
    const QImage shot = test::renderView(*view, QSizeF(500, 200), Qt::black);
    // The box is filled with the background; the margin holds no module.
    EXPECT_EQ(shot.pixel(20, 100), qRgb(255, 255, 255));
    EXPECT_EQ(test::inkShare(shot, QRect(150, 0, 200, 8), Qt::white), 0);
    // The top-left finder pattern is dark.
    EXPECT_EQ(shot.pixel(160, 10), qRgb(0, 0, 0));

    // At least 40 pixels; a smaller box gets the 40-pixel code scaled down into it.
    view->setSize(QSizeF(30, 100));
    // A 30 by 100 box gets the 40-pixel code, with its 8-pixel margin, scaled by 30/40. The square
    // is 30 pixels, centred down the height at 35, and the margin becomes 6.
    EXPECT_EQ(view->codeRect(), QRectF(0, 35, 30, 30));
    EXPECT_EQ(view->modulesRect(), QRectF(6, 41, 18, 18));
    view->setSize(QSizeF(100, 40));
    // A box exactly 40 pixels high gets a 40-pixel square, centred across the width at 30.
    EXPECT_EQ(view->codeRect(), QRectF(30, 0, 40, 40));
}

TEST(QrCodeView, ContentThatCannotBeEncodedShowsOnlyTheBackground)
{
    // 8000 characters is more than a QR symbol can hold, and the empty content is the other case
    // with nothing to encode.
    const QString tooLong(8000, QLatin1Char('x'));
    for (const QString &content : {QString(), tooLong}) {
        auto view = std::make_unique<QrCodeView>(qr({{"content", content.toStdString()}, {"backgroundColor", 0xFF00FF00}}));
        // No symbol is made, and the rendered box shows only the green background.
        EXPECT_TRUE(view->symbol().isNull());
        const QImage shot = test::renderView(*view, QSizeF(200, 200));
        EXPECT_EQ(test::inkShare(shot, QRect(0, 0, 200, 200), QColor(0, 255, 0)), 0);
    }
    // The level changes the symbol: more correction, more modules.
    EXPECT_LT(QrCodeView::encode("https://example.com", Level::L, Qt::black).width(),
              QrCodeView::encode("https://example.com", Level::H, Qt::black).width());
}
