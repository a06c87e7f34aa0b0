#include "core/media/media_frame_renderer.h"

#include "core/media/mpv_library.h"

#include <cstdlib>

namespace orv {

namespace {

// mpv fills 4-byte pixels fastest when rows and the buffer start on 64-byte boundaries.
constexpr qsizetype kAlignment = 64;

QImage allocateFrame(QSize size)
{
    const qsizetype stride = (qsizetype(size.width()) * 4 + kAlignment - 1) & ~(kAlignment - 1);
    void *data = std::aligned_alloc(kAlignment, stride * size.height());
    if (!data)
        return {};
    return QImage(static_cast<uchar *>(data), size.width(), size.height(), stride,
                  QImage::Format_RGB32, [](void *p) { std::free(p); }, data);
}

// mpv leaves the padding byte of "bgr0" undefined; QImage::Format_RGB32 wants it at 0xff,
// or the frame turns transparent where it is copied into an image with alpha.
void makeOpaque(QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xff000000u;
    }
}

} // namespace

MediaFrameRenderer::MediaFrameRenderer() = default;

MediaFrameRenderer::~MediaFrameRenderer()
{
    shutdown();
}

bool MediaFrameRenderer::create(mpv_handle *core)
{
    char apiType[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, apiType},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv().render_context_create(&m_context, core, params) < 0) {
        m_context = nullptr;
        return false;
    }
    mpv().render_context_set_update_callback(m_context, &MediaFrameRenderer::onUpdate, this);
    return true;
}

void MediaFrameRenderer::shutdown()
{
    if (!m_context)
        return;
    mpv().render_context_set_update_callback(m_context, nullptr, nullptr);
    mpv().render_context_free(m_context);
    m_context = nullptr;
}

// Runs on an mpv thread: only posts, so that the frame is drawn on the renderer's thread.
void MediaFrameRenderer::onUpdate(void *self)
{
    auto *renderer = static_cast<MediaFrameRenderer *>(self);
    if (!renderer->m_updatePosted.exchange(true))
        QMetaObject::invokeMethod(renderer, &MediaFrameRenderer::renderFrame, Qt::QueuedConnection);
}

void MediaFrameRenderer::setTargetSize(QSize size)
{
    if (size == m_size)
        return;
    m_size = size;
    // Redraws the frame already shown at the new size (mpv repeats it when no new one waits).
    if (m_context && !m_size.isEmpty())
        draw(false);
}

void MediaFrameRenderer::renderFrame()
{
    m_updatePosted.store(false);
    if (!m_context)
        return;
    if (mpv().render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME)
        draw(m_size.isEmpty());
}

// A waiting frame must always be taken, or mpv stalls its video output; before the size is
// known it is taken without drawing.
void MediaFrameRenderer::draw(bool consumeOnly)
{
    if (consumeOnly) {
        int skip = 1;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpv().render_context_render(m_context, params);
        return;
    }
    if (!prepareBuffer())
        return;
    int size[2] = {m_buffer.width(), m_buffer.height()};
    char format[] = "bgr0";
    size_t stride = size_t(m_buffer.bytesPerLine());
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, format},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, m_buffer.bits()},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv().render_context_render(m_context, params) < 0)
        return;
    makeOpaque(m_buffer);
    emit frameRendered(m_buffer);
}

// Reuses the last buffer once every receiver has let go of it, so that bits() does not copy;
// a new one otherwise.
bool MediaFrameRenderer::prepareBuffer()
{
    if (m_buffer.size() != m_size || !m_buffer.isDetached())
        m_buffer = allocateFrame(m_size);
    return !m_buffer.isNull();
}

} // namespace orv
