#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

#include <atomic>

struct mpv_handle;
struct mpv_render_context;

namespace orv {

// Draws the video of one mpv core into QImages with mpv's software renderer. It lives on a
// thread of its own and calls nothing of libmpv but the render functions, as the render API
// requires. The owner passes the picture size it observes and receives frameRendered().
class MediaFrameRenderer : public QObject
{
    Q_OBJECT

public:
    MediaFrameRenderer();
    ~MediaFrameRenderer() override;

    // Creates the render context; must run before the core opens any video. False on failure.
    bool create(mpv_handle *core);

public slots:
    // The size frames are drawn at; an empty size draws nothing.
    void setTargetSize(QSize size);
    // Frees the render context, after which no frame is drawn. Run on the renderer's thread
    // before the core is destroyed.
    void shutdown();

signals:
    void frameRendered(const QImage &frame);

private:
    static void onUpdate(void *self);
    void renderFrame();
    void draw(bool consumeOnly);
    bool prepareBuffer();

    mpv_render_context *m_context = nullptr;
    QSize m_size;
    QImage m_buffer;
    std::atomic<bool> m_updatePosted{false};
};

} // namespace orv
