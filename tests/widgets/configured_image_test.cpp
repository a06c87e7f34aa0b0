#include "render_support.h"

#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/configured_image_view.h"
#include "widgets/component_system/image_loader.h"
#include "widgets/component_system/rendering_helpers.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// A storage folder with a few pictures; sources resolve inside it.
struct ImageFixture : ::testing::Test
{
    QTemporaryDir dir;
    ImageLoader loader; // a fresh cache per test
    ComponentBuildContext context;

    ImageFixture()
    {
        context.imageLoader = &loader;
        context.isNetworkSource = [](const QString &s) {
            return s.startsWith(QStringLiteral("http")) || s.startsWith(QStringLiteral("av://"));
        };
        context.resolveAssetPath = [this](const QString &s) {
            if (s.startsWith(QStringLiteral("..")))
                throw std::runtime_error("outside the storage root");
            return dir.filePath(s);
        };
    }

    // Left half red, right half blue.
    QString writeImage(const QString &name, QSize size = QSize(400, 200))
    {
        QImage image(size, QImage::Format_RGB32);
        QPainter p(&image);
        p.fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::red);
        p.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), Qt::blue);
        p.end();
        image.save(dir.filePath(name));
        return name;
    }

    ConfiguredImageView *settle(ComponentViewPtr &view)
    {
        auto *image = dynamic_cast<ConfiguredImageView *>(view.get());
        if (image) {
            test::waitUntil([&] { return image->state() != ConfiguredImageView::State::loading; });
        }
        return image;
    }

    static QString placeholderMessage(ComponentView *view)
    {
        if (auto *p = dynamic_cast<ComponentPlaceholder *>(view))
            return p->message();
        if (auto *image = dynamic_cast<ConfiguredImageView *>(view))
            return image->placeholder() ? image->placeholder()->message() : QString();
        return {};
    }
};

// Answers every HTTP request with the given body; counts the requests.
class TinyHttpServer : public QTcpServer
{
public:
    explicit TinyHttpServer(QByteArray body) : m_body(std::move(body)) { listen(QHostAddress::LocalHost); }
    int requests = 0;
    QString url(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QLatin1String(path));
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            ++requests;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: no-store\r\n"
                          "Content-Length: " + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n");
            socket->write(m_body);
            socket->disconnectFromHost();
        });
    }

private:
    QByteArray m_body;
};

} // namespace

TEST_F(ImageFixture, BlankAndMissingSourcesShowTheirPlaceholders)
{
    struct Case
    {
        QString source;
        const char *message;
    };
    const Case cases[] = {
        {QString(), "请选择图片"},
        {QStringLiteral("   \t"), "请选择图片"},
        {QStringLiteral("assets/images/gone.png"), "图片文件不存在"},
        {QStringLiteral("../outside.png"), "图片文件不存在"}, // the storage refuses it
    };
    for (const Case &c : cases) {
        ComponentViewPtr view = buildConfiguredImage(context, 12, ComponentFit::cover, c.source);
        settle(view);
        EXPECT_EQ(placeholderMessage(view.get()), QString::fromUtf8(c.message)) << c.source.toStdString();
    }
    // A file that exists but does not decode counts as missing too.
    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an image");
    junk.close();
    ComponentViewPtr view = buildConfiguredImage(context, 0, ComponentFit::fill, QStringLiteral("junk.png"));
    settle(view);
    EXPECT_EQ(placeholderMessage(view.get()), "图片文件不存在");
}

TEST_F(ImageFixture, LoadsOffTheUiThreadThenDrawsWithTheFit)
{
    writeImage("a.png");
    ComponentViewPtr view = buildConfiguredImage(context, 0, ComponentFit::contain, QStringLiteral("a.png"));
    auto *image = dynamic_cast<ConfiguredImageView *>(view.get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->state(), ConfiguredImageView::State::loading); // nothing decoded yet
    settle(view);
    ASSERT_EQ(image->state(), ConfiguredImageView::State::loaded);

    // Contain: a 2:1 picture in a 200x200 box lies in the middle 100 rows.
    const QImage shot = test::renderView(*view, QSizeF(200, 200), Qt::black);
    EXPECT_EQ(shot.pixel(50, 100), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(150, 100), qRgb(0, 0, 255));
    EXPECT_EQ(shot.pixel(50, 40), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(50, 160), qRgb(0, 0, 0));
}

// The picture is kept at its drawn size with its corners cut, so no clip is set; it must
// still follow the box, the fit and a part shown through a window.
TEST_F(ImageFixture, DrawnPictureFollowsCornersBoxAndShownPart)
{
    // Four stripes of 100 columns: red, green, blue, white.
    QImage stripes(400, 200, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    for (int i = 0; i < 4; ++i) {
        QPainter p(&stripes);
        p.fillRect(QRect(i * 100, 0, 100, 200), QColor(colours[i]));
    }
    stripes.save(dir.filePath("s.png"));

    ComponentViewPtr view = buildConfiguredImage(context, 20, ComponentFit::cover, QStringLiteral("s.png"));
    ConfiguredImageView *image = settle(view);
    ASSERT_NE(image, nullptr);
    // Cover in a square: the middle two stripes; the rounded corner shows the background.
    QImage shot = test::renderView(*view, QSizeF(200, 200), Qt::black);
    EXPECT_EQ(shot.pixel(50, 100), colours[1]);
    EXPECT_EQ(shot.pixel(150, 100), colours[2]);
    EXPECT_EQ(shot.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(198, 198), qRgb(0, 0, 0));

    // A wider box shows all four stripes: not the square's picture stretched.
    shot = test::renderView(*view, QSizeF(400, 200), Qt::black);
    EXPECT_EQ(shot.pixel(50, 100), colours[0]);
    EXPECT_EQ(shot.pixel(350, 100), colours[3]);

    // Drawn four times larger than its pixels: the picture is made at that size, the stripes
    // still where the fit puts them.
    shot = test::renderView(*view, QSizeF(1600, 800), Qt::black);
    EXPECT_EQ(shot.pixel(200, 400), colours[0]);
    EXPECT_EQ(shot.pixel(600, 400), colours[1]);
    EXPECT_EQ(shot.pixel(1000, 400), colours[2]);
    EXPECT_EQ(shot.pixel(1400, 400), colours[3]);

    // Only the shown part is drawn, its content where the whole would put it.
    image->setShownPart(QRectF(200, 0, 200, 200));
    shot = test::renderView(*view, QSizeF(400, 200), Qt::black);
    EXPECT_EQ(shot.pixel(50, 100), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(150, 100), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(250, 100), colours[2]);
    EXPECT_EQ(shot.pixel(350, 100), colours[3]);
}

TEST_F(ImageFixture, DecodedImagesAreSharedUntilTheFileChanges)
{
    writeImage("a.png");
    ComponentViewPtr first = buildConfiguredImage(context, 0, ComponentFit::fill, QStringLiteral("a.png"));
    settle(first);
    // A second view of the same file shows it at once, from memory.
    ComponentViewPtr second = buildConfiguredImage(context, 0, ComponentFit::fill, QStringLiteral("a.png"));
    auto *image = dynamic_cast<ConfiguredImageView *>(second.get());
    EXPECT_EQ(image->state(), ConfiguredImageView::State::loaded);

    // Rewritten with another size: decoded anew.
    writeImage("a.png", QSize(300, 300));
    ComponentViewPtr third = buildConfiguredImage(context, 0, ComponentFit::fill, QStringLiteral("a.png"));
    EXPECT_EQ(dynamic_cast<ConfiguredImageView *>(third.get())->state(), ConfiguredImageView::State::loading);
    settle(third);
    EXPECT_EQ(dynamic_cast<ConfiguredImageView *>(third.get())->image().size(), QSize(300, 300));
}

TEST_F(ImageFixture, WideImagesAreDecodedAtTheDecodeWidth)
{
    writeImage("wide.png", QSize(3840, 1000));
    writeImage("small.png", QSize(640, 480));
    ComponentViewPtr wide = buildConfiguredImage(context, 0, ComponentFit::fill, QStringLiteral("wide.png"));
    ComponentViewPtr small = buildConfiguredImage(context, 0, ComponentFit::fill, QStringLiteral("small.png"));
    EXPECT_EQ(settle(wide)->image().size(), QSize(1920, 500));
    EXPECT_EQ(settle(small)->image().size(), QSize(640, 480));
}

TEST_F(ImageFixture, ManyViewsOfOneFileShareOneDecode)
{
    writeImage("a.png");
    std::vector<ComponentViewPtr> views;
    for (int i = 0; i < 20; ++i)
        views.push_back(buildConfiguredImage(context, 0, ComponentFit::fill, QStringLiteral("a.png")));
    EXPECT_EQ(loader.pendingCount(), 1);
    for (auto &v : views)
        EXPECT_EQ(settle(v)->state(), ConfiguredImageView::State::loaded);
}

TEST_F(ImageFixture, AViewGoneBeforeTheDecodeEndsIsLeftAlone)
{
    writeImage("a.png");
    {
        ComponentViewPtr gone = buildConfiguredImage(context, 0, ComponentFit::fill, QStringLiteral("a.png"));
    }
    ComponentViewPtr kept = buildConfiguredImage(context, 0, ComponentFit::fill, QStringLiteral("a.png"));
    EXPECT_EQ(settle(kept)->state(), ConfiguredImageView::State::loaded);
}

TEST_F(ImageFixture, NetworkImagesShowProgressThenTheImageOrTheFailure)
{
    QImage png(64, 32, QImage::Format_RGB32);
    png.fill(Qt::green);
    QByteArray body;
    {
        QBuffer buffer(&body);
        buffer.open(QIODevice::WriteOnly);
        png.save(&buffer, "PNG");
    }
    TinyHttpServer server(body);

    ComponentViewPtr view = buildConfiguredImage(context, 8, ComponentFit::fill, server.url("/a.png"));
    auto *image = dynamic_cast<ConfiguredImageView *>(view.get());
    ASSERT_TRUE(image->isNetwork());
    EXPECT_EQ(image->state(), ConfiguredImageView::State::loading);
    // The progress ring is drawn in the primary colour while it loads.
    const QImage loading = test::renderView(*view, QSizeF(200, 200), Qt::black);
    EXPECT_GT(test::inkShare(loading, QRect(80, 80, 40, 40), Qt::black), 0.05);
    settle(view);
    EXPECT_EQ(image->state(), ConfiguredImageView::State::loaded);
    EXPECT_EQ(image->image().size(), QSize(64, 32));

    // Loaded once: another view of the address comes from memory.
    ComponentViewPtr again = buildConfiguredImage(context, 8, ComponentFit::fill, server.url("/a.png"));
    EXPECT_EQ(dynamic_cast<ConfiguredImageView *>(again.get())->state(), ConfiguredImageView::State::loaded);
    EXPECT_EQ(server.requests, 1);

    // A closed port fails: "图片加载失败".
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    ComponentViewPtr failed = buildConfiguredImage(
        context, 0, ComponentFit::fill, QStringLiteral("http://127.0.0.1:%1/x.png").arg(port));
    settle(failed);
    EXPECT_EQ(placeholderMessage(failed.get()), "图片加载失败");

    // A capture-device address cannot be downloaded either.
    ComponentViewPtr device = buildConfiguredImage(context, 0, ComponentFit::fill,
                                                   QStringLiteral("av://dshow:video=Camera"));
    settle(device);
    EXPECT_EQ(placeholderMessage(device.get()), "图片加载失败");
}

TEST(ConfiguredImageFit, SourceAndTargetRects)
{
    const QSizeF image(400, 200);
    const QRectF box(0, 0, 200, 200);
    using V = ConfiguredImageView;
    EXPECT_EQ(V::fitRects(ComponentFit::fill, image, box), std::make_pair(QRectF(0, 0, 400, 200), box));
    EXPECT_EQ(V::fitRects(ComponentFit::contain, image, box),
              std::make_pair(QRectF(0, 0, 400, 200), QRectF(0, 50, 200, 100)));
    EXPECT_EQ(V::fitRects(ComponentFit::cover, image, box),
              std::make_pair(QRectF(100, 0, 200, 200), box));
    EXPECT_EQ(V::fitRects(ComponentFit::none, image, box),
              std::make_pair(QRectF(100, 0, 200, 200), QRectF(0, 0, 200, 200)));
    EXPECT_EQ(V::fitRects(ComponentFit::none, QSizeF(50, 20), box),
              std::make_pair(QRectF(0, 0, 50, 20), QRectF(75, 90, 50, 20)));

    // Cut to a part: the source shrinks in step with the target; apart, nothing is drawn.
    const QRectF source(0, 0, 400, 200);
    const QRectF target(0, 50, 200, 100);
    EXPECT_EQ(V::cutRects(source, target, QRectF(100, 0, 100, 200)),
              std::make_pair(QRectF(200, 0, 200, 200), QRectF(100, 50, 100, 100)));
    EXPECT_EQ(V::cutRects(source, target, QRectF(0, 0, 50, 75)),
              std::make_pair(QRectF(0, 0, 100, 50), QRectF(0, 50, 50, 25)));
    EXPECT_TRUE(V::cutRects(source, target, QRectF(0, 160, 200, 40)).second.isEmpty());
}
