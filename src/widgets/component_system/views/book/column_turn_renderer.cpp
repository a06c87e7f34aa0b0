#include "widgets/component_system/views/book/column_turn_renderer.h"

#include "core/utils/drained_thread_pool.h"

#include <QPolygonF>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv {

namespace {

// Columns a worker takes at least: below that, handing them out costs more than it saves.
constexpr int kColumnsPerWorker = 128;

// Workers that help the UI thread draw a frame; the UI thread waits for them, so nothing of
// theirs is left running when it goes on. Apart from the decoders' pools: a frame must not
// wait behind a decode.
QThreadPool &drawPool()
{
    static QThreadPool *pool = newDrainedThreadPool(std::max(1, QThread::idealThreadCount() - 1), 5000);
    return *pool;
}

// One screen column: which face column pair it samples, how its samples move down the face
// row by row (16.16 fixed point), the rows that reach the face, and its shading.
struct Column
{
#if defined(__SSE2__)
    __m128i weights; // 256 - fx four times, then fx four times
    __m128i shade;   // the shading's four channels, 16 bits each
    __m128i keep;    // 256 - the shading's alpha, four times
#endif
    qint64 v0 = 0;
    qint64 dv = 0;
    int x0 = 0;
    int fromRow = 0;
    int toRow = 0;
    quint32 fx = 0;
    QRgb shade32 = 0;
    quint32 keep32 = 256;
};

inline QRgb scaled(QRgb pixel, quint32 by256)
{
    const quint32 rb = ((pixel & 0x00ff00ff) * by256) >> 8;
    const quint32 ag = (((pixel >> 8) & 0x00ff00ff) * by256) >> 8;
    return (rb & 0x00ff00ff) | ((ag & 0x00ff00ff) << 8);
}

// A sample near the face's edges: texels outside it are transparent and carry no shading,
// so the edge is as soft as the sampling.
QRgb edgeSample(const Column &c, const quint32 *src, qsizetype stride, int width, int height, int y0, quint32 fy)
{
    const quint32 wx[2] = {256 - c.fx, c.fx};
    const quint32 wy[2] = {256 - fy, fy};
    quint32 channels[4] = {0, 0, 0, 0};
    quint32 coverage = 0;
    for (int dy = 0; dy < 2; ++dy) {
        const int y = y0 + dy;
        if (y < 0 || y >= height)
            continue;
        for (int dx = 0; dx < 2; ++dx) {
            const int x = c.x0 + dx;
            if (x < 0 || x >= width)
                continue;
            const quint32 weight = wx[dx] * wy[dy];
            const QRgb texel = src[y * stride + x];
            for (int k = 0; k < 4; ++k)
                channels[k] += ((texel >> (8 * k)) & 0xff) * weight;
            coverage += weight;
        }
    }
    QRgb face = 0;
    for (int k = 0; k < 4; ++k)
        face |= (channels[k] >> 16) << (8 * k);
    return scaled(c.shade32, coverage >> 8) + scaled(face, c.keep32);
}

void renderColumns(const std::vector<Column> &columns, int from, int to, const quint32 *src, qsizetype stride,
                   int width, int height, quint32 *dst, qsizetype dstStride, int rows)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
#endif
    for (int row = 0; row < rows; ++row) {
        quint32 *line = dst + row * dstStride;
        for (int i = from; i < to; ++i) {
            const Column &c = columns[size_t(i)];
            if (row < c.fromRow || row >= c.toRow) {
                line[i] = 0;
                continue;
            }
            const qint64 v = c.v0 + c.dv * row;
            const int y0 = int(v >> 16);
            const quint32 fy = quint32(v >> 8) & 0xff;
            if (quint32(c.x0) >= quint32(width - 1) || quint32(y0) >= quint32(height - 1)) {
                line[i] = edgeSample(c, src, stride, width, height, y0, fy);
                continue;
            }
            const quint32 *p = src + y0 * stride + c.x0;
#if defined(__SSE2__)
            const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)), zero);
            const __m128i bottom =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p + stride)), zero);
            const __m128i down = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(256 - fy))),
                                                              _mm_mullo_epi16(bottom, _mm_set1_epi16(short(fy)))),
                                                8);
            __m128i across = _mm_mullo_epi16(down, c.weights);
            across = _mm_srli_epi16(_mm_add_epi16(across, _mm_srli_si128(across, 8)), 8);
            across = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(across, c.keep), 8), c.shade);
            line[i] = quint32(_mm_cvtsi128_si32(_mm_packus_epi16(across, across)));
#else
            auto lerp = [](QRgb a, QRgb b, quint32 t) { return scaled(a, 256 - t) + scaled(b, t); };
            const QRgb face = lerp(lerp(p[0], p[1], c.fx), lerp(p[stride], p[stride + 1], c.fx), fy);
            line[i] = c.shade32 + scaled(face, c.keep32);
#endif
        }
    }
}

// Runs work(from, to) over [0, count) in a few parts at once, one of them on this thread.
template <class Work>
void shareOut(int count, const Work &work)
{
    QThreadPool &pool = drawPool();
    const int parts = std::clamp(count / kColumnsPerWorker, 1, pool.maxThreadCount() + 1);
    if (parts == 1) {
        work(0, count);
        return;
    }
    QSemaphore done;
    for (int part = 1; part < parts; ++part) {
        const int from = int(qint64(count) * part / parts);
        const int to = int(qint64(count) * (part + 1) / parts);
        pool.start([&work, &done, from, to] {
            work(from, to);
            done.release();
        });
    }
    work(0, int(count / parts));
    done.acquire(parts - 1);
}

} // namespace

bool ColumnTurnRenderer::canDraw(const QTransform &map)
{
    const double scale = std::abs(map.m11()) + std::abs(map.m22());
    return map.m22() > 0 && std::isfinite(scale) && scale > 0 && std::abs(map.m21()) <= 1e-9 * scale
           && std::abs(map.m23()) <= 1e-12;
}

QRect ColumnTurnRenderer::deviceRect(const Job &job, const QRect &bounds)
{
    const double left = std::max(job.visibleLeft, -1.0);
    const double right = std::min(job.visibleRight, double(job.face.width()) + 1);
    if (job.face.isNull() || !(right > left))
        return {};
    // Lines stay lines: the corners bound the drawn face (the soft edge adds a pixel).
    const QRectF part(left, -1, right - left, job.face.height() + 2);
    for (const QPointF &corner : {part.topLeft(), part.topRight()}) {
        if (!(job.map.m13() * corner.x() + job.map.m33() > 0))
            return {};
    }
    return job.map.map(QPolygonF(part)).boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1).intersected(bounds);
}

void ColumnTurnRenderer::render(const Job &job, QImage &out, QPoint origin)
{
    const int width = job.face.width();
    const int height = job.face.height();
    const int columnsOut = out.width();
    const QTransform &m = job.map;
    // The face's own edges fade over a texel; a cut inside the face is hard.
    const double visibleLeft = job.visibleLeft > 0 ? job.visibleLeft : -1.0;
    const double visibleRight = job.visibleRight < width ? job.visibleRight : width + 1.0;

    std::vector<Column> columns(size_t(std::max(0, columnsOut)));
    for (int i = 0; i < columnsOut; ++i) {
        Column &c = columns[size_t(i)];
        const double x = origin.x() + i + 0.5;
        const double px = (m.m31() - x * m.m33()) / (x * m.m13() - m.m11());
        const double w = m.m13() * px + m.m33();
        const double u = px - 0.5;
        if (!std::isfinite(px) || !(w > 0) || px < visibleLeft || px > visibleRight || !(u > -1) || !(u < width))
            continue; // fromRow == toRow: the column stays transparent
        const double x0 = std::floor(u);
        c.x0 = int(x0);
        c.fx = std::min(255u, quint32((u - x0) * 256));
        // Down a column the face is scaled by w / m22: v = a * row + b.
        const double a = w / m.m22();
        const double b = a * (origin.y() + 0.5) - (m.m12() * px + m.m32()) / m.m22() - 0.5;
        c.v0 = std::llround(b * 65536);
        c.dv = std::llround(a * 65536);
        const double rows = out.height();
        c.fromRow = int(std::clamp(std::floor((-1 - b) / a), 0.0, rows));
        c.toRow = int(std::clamp(std::ceil((height - b) / a) + 1, double(c.fromRow), rows));
        if (job.shade) {
            c.shade32 = job.shade(px);
            const quint32 alpha = qAlpha(c.shade32);
            c.keep32 = 256 - (alpha + (alpha >> 7));
        }
#if defined(__SSE2__)
        const short fx = short(c.fx);
        const short fx0 = short(256 - c.fx);
        c.weights = _mm_setr_epi16(fx0, fx0, fx0, fx0, fx, fx, fx, fx);
        c.shade = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(c.shade32)), _mm_setzero_si128());
        c.keep = _mm_set1_epi16(short(c.keep32));
#endif
    }

    const auto *src = reinterpret_cast<const quint32 *>(job.face.constBits());
    const qsizetype stride = job.face.bytesPerLine() / 4;
    auto *dst = reinterpret_cast<quint32 *>(out.bits()); // detached here, before the workers
    const qsizetype dstStride = out.bytesPerLine() / 4;
    const int rows = out.height();
    shareOut(columnsOut, [&](int from, int to) {
        renderColumns(columns, from, to, src, stride, width, height, dst, dstStride, rows);
    });
}

} // namespace orv
