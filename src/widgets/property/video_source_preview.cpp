/*
 * Shows a video source in a modal overlay, with a player that lives only for the duration of the
 * call. previewVideoSource checks the source, opens it on a fresh player and waits in a local
 * event loop for loaded or errorOccurred, throwing on failure. It then places a VideoPreviewBox, a
 * rounded graphics view holding a VideoSurface bound to that player, into a material dialog and
 * waits on it. The box deletes its surface itself, and the overlay is deleted before the player
 * goes.
 */
#include "widgets/property/video_source_preview.h"

#include "core/repositories/asset_repository.h"
#include "core/media/media_source_policy.h"
#include "core/ui/app_icons.h"
#include "models/errors/app_exception.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/views/media/video_surface.h"
#include "widgets/material_library/material_dialog_environment.h"
#include "widgets/property/media_source_controls.h"

#include <QEventLoop>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QToolButton>

#include <memory>

namespace orv {

namespace {

// A 16:9 size, passed as the dialog size.
constexpr QSize kVideoSize(720, 405);

// The black, rounded video area with its close button; the surface is deleted before the
// player it draws from.
class VideoPreviewBox : public QGraphicsView
{
public:
    VideoPreviewBox(AbstractMediaPlayer &player, QWidget *parent = nullptr) : QGraphicsView(parent)
    {
        setObjectName(QStringLiteral("videoSourcePreview"));
        setFrameShape(QFrame::NoFrame);
        setBackgroundBrush(Qt::black);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setScene(new QGraphicsScene(this));
        ComponentBuildContext context;
        m_surface = new VideoSurface(context, player, true);
        scene()->addItem(m_surface);
        m_close = new QToolButton(this);
        m_close->setToolTip(QStringLiteral("关闭"));
        m_close->setAccessibleName(QStringLiteral("关闭"));
        m_close->setIcon(appIcon(AppIconGlyph::close, Qt::white));
        m_close->setFixedSize(32, 32);
        m_close->setStyleSheet(
            QStringLiteral("QToolButton { background: rgba(0,0,0,120); border: none; border-radius: 16px; }"));
    }
    // The surface is deleted in the box's own destructor, before the view base and its child scene
    // go, so it never outlives the player.
    ~VideoPreviewBox() override { delete m_surface; }

    QToolButton *closeButton() const { return m_close; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QGraphicsView::resizeEvent(event);
        const QSizeF size = viewport()->size();
        // The scene and surface follow the viewport size. The close button stays 8 px from the top
        // right: at 720 wide, x = 720 - 8 - 32 = 680.
        scene()->setSceneRect(QRectF(QPointF(), size));
        m_surface->setSize(size);
        m_close->move(width() - 8 - m_close->width(), 8);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        // The mask clips the view to a 12 px rounded rectangle and has to be rebuilt at every
        // size.
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

private:
    VideoSurface *m_surface = nullptr;
    QToolButton *m_close = nullptr;
};

} // namespace

void previewVideoSource(QWidget *context, const QString &source)
{
    // The players' one rule for sources: allowed network and capture addresses as written,
    // stored files inside the storage root; engine addresses such as filter graphs refused.
    const ComponentBuildContext media = mediaControlBuildContext();
    // Non-network sources need resolveAssetPath; without it the call throws before any player is
    // made.
    if (!AssetRepository::isNetworkSource(source) && !media.resolveAssetPath)
        throw AppException(QStringLiteral("AppException"), QStringLiteral("存储未就绪，无法预览视频"));
    const QString target = media.mediaSources().playable(source);

    // Owned here for the whole call, so every way out releases it.
    std::unique_ptr<AbstractMediaPlayer> player = MaterialDialogEnvironment::current().makePlayer();
    // Tracked, because the wait below may let the context widget be destroyed.
    QPointer<QWidget> caller(context);
    std::optional<QString> failure;
    bool opened = false;
    {
        QEventLoop loop;
        QObject::connect(player.get(), &AbstractMediaPlayer::loaded, &loop, [&] {
            opened = true;
            loop.quit();
        });
        QObject::connect(player.get(), &AbstractMediaPlayer::errorOccurred, &loop, [&](const QString &message) {
            failure = message;
            loop.quit();
        });
        player->open(target, true);
        // open may signal before returning, so the flags are checked first, and the loop only runs
        // when neither result has come yet.
        if (!opened && !failure)
            loop.exec();
    }
    // Later loaded or error signals must not reach lambdas that captured locals of the finished
    // scope.
    QObject::disconnect(player.get(), nullptr, nullptr, nullptr);
    if (failure)
        throw AppException(QStringLiteral("AppException"), QStringLiteral("视频打开失败：") + *failure);
    // When the caller is gone or hidden, returning here releases the player through the
    // unique_ptr.
    if (!caller || !caller->isVisible())
        return;

    auto *box = new VideoPreviewBox(*player);
    // A QPointer, because the overlay may be deleted on its own while the dialog is waited on.
    QPointer<ModalOverlay> overlay = openMaterialDialog(caller, box, kVideoSize, 0, true);
    QObject::connect(box->closeButton(), &QToolButton::clicked, overlay, &ModalOverlay::closeOverlay);
    waitForMaterialDialog(overlay);
    // The surface goes with the box before the player it draws from.
    if (overlay)
        delete overlay;
}

} // namespace orv
