/*
 * Shows a material's video as one VideoSurface in a graphics scene, driven by a player that the
 * environment makes. The file is opened at construction and reopened only when setItem gets a
 * different path. Each resize sets the scene rect and the surface to the viewport size, so the
 * picture fills the view.
 */
#include "widgets/material_library/material_video_preview.h"

#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/views/media/video_surface.h"

#include <QGraphicsScene>
#include <QResizeEvent>

namespace orv {

MaterialVideoPreview::MaterialVideoPreview(const MaterialLibraryItem &item, const MaterialDialogEnvironment &environment,
                                           QWidget *parent)
    : QGraphicsView(parent), m_player(environment.makePlayer())
{
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(Qt::black);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With top-left alignment and a scene rect equal to the viewport, scene coordinates match view
    // coordinates.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *scene = new QGraphicsScene(this);
    setScene(scene);
    ComponentBuildContext context;
    m_surface = new VideoSurface(context, *m_player, true);
    scene->addItem(m_surface);
    m_path = item.absolutePath;
    m_player->open(m_path, true);
}

MaterialVideoPreview::~MaterialVideoPreview()
{
    // The surface draws from the player: it goes first.
    delete m_surface;
    m_surface = nullptr;
}

void MaterialVideoPreview::setItem(const MaterialLibraryItem &item)
{
    // The same path does not reopen the file, so the player keeps its position.
    if (item.absolutePath == m_path)
        return;
    m_path = item.absolutePath;
    m_player->open(m_path, true);
}

void MaterialVideoPreview::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    const QSizeF size = viewport()->size();
    scene()->setSceneRect(QRectF(QPointF(), size));
    m_surface->setSize(size);
}

} // namespace orv
