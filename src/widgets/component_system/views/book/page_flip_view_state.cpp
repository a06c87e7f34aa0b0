/*
 * Loads a page list into flip items and runs the turns of the book. A load walks the list in a
 * LoadRun that pauses at each backend callback. When resumed, it goes on only if the state still
 * exists and no newer load has started; otherwise it releases the documents it opened. Turning
 * moves m_value from 0 to 1 (or back) on a single-shot frame timer timed by the clock.
 * onFlipStatus() settles each end: at 1 the spread advances and the value returns to 0. Every
 * change reaches the view through changed().
 */
#include "widgets/component_system/views/book/page_flip_view_state.h"

#include "core/debug_print.h"
#include "core/services/media_service.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"
#include "core/ui/easing_curves.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// Near these ends a drag's sign chooses the turn's direction. A release above kCommitAbove
// completes the turn; anything else runs it back.
constexpr double kNearStart = 0.001;
constexpr double kNearEnd = 0.999;
constexpr double kCommitAbove = 0.5;

void releaseAll(PdfBookBackend &pdf, const QList<PdfBookDocumentPtr> &documents)
{
    for (const PdfBookDocumentPtr &document : documents)
        pdf.release(document);
}

QList<PdfBookDocumentPtr> documentsOf(const FlipItems &items)
{
    QList<PdfBookDocumentPtr> documents;
    // Duplicates are found by pointer, so a document shared by many items appears once, in
    // first-seen order.
    QSet<PdfBookDocument *> seen;
    for (const FlipItem &item : items) {
        if (item.document && !seen.contains(item.document.get())) {
            seen.insert(item.document.get());
            documents.append(item.document);
        }
    }
    return documents;
}

} // namespace

// One walk over the page list; its waiting points are the renderer's initialisation and
// each document opening.
struct PageFlipViewState::LoadRun
{
    int generation = 0;
    QStringList pages;
    qsizetype next = 0;
    bool initializeAsked = false;
    FlipItems items;
    QList<PdfBookDocumentPtr> opened;
};

PageFlipViewState::PageFlipViewState(PageFlipConfig config, Services services)
    : m_config(std::move(config)), m_services(std::move(services)), m_frame(m_services.clock.createTimer()),
      m_autoFlip(m_services.clock.createTimer())
{
    m_frame->setSingleShot(true);
    connect(m_frame.get(), &ClockTimer::timeout, this, [this] { runGuarded("book turn", [this] { frame(); }); });
    connect(m_autoFlip.get(), &ClockTimer::timeout, this,
            [this] { runGuarded("book auto-flip", [this] { autoFlipTick(); }); });
    load();
    startAutoFlip();
}

PageFlipViewState::~PageFlipViewState()
{
    // Expiring m_alive first makes any backend callback that arrives later release its documents
    // instead of touching this state.
    m_alive.reset();
    m_autoFlip->stop();
    m_frame->stop();
    disposeItems();
}

void PageFlipViewState::update(const PageFlipConfig &config)
{
    // isSharedWith compares the list's identity, not its contents, so any newly built list
    // reloads.
    const bool reload = !config.pages.isSharedWith(m_config.pages) || config.doublePage != m_config.doublePage;
    const bool autoFlipChanged =
        config.autoFlipIntervalMs != m_config.autoFlipIntervalMs || config.interactive != m_config.interactive;
    m_config = config;
    if (reload) {
        stopAnimation();
        m_value = 0;
        m_dragging = false;
        m_currentSpread = 0;
        // load() raises the generation, so a run still waiting is dropped when it resumes.
        load();
    }
    if (reload || autoFlipChanged)
        startAutoFlip();
    emit changed();
}

void PageFlipViewState::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    if (running) {
        // Restarting the frame clock here keeps the hidden time from counting as one huge step in
        // frame().
        m_lastFrameMs = m_services.clock.elapsedMs();
        if (m_animating)
            scheduleFrame();
        startAutoFlip();
    } else {
        m_frame->stop();
        m_autoFlip->stop();
    }
}

double PageFlipViewState::pageProgress() const
{
    return easeInOutCubicCurve().valueForProgress(m_value);
}

double PageFlipViewState::remainingMs() const
{
    return m_animating ? std::abs(m_target - m_value) * kTurnMs : 0;
}

bool PageFlipViewState::autoFlipActive() const
{
    return m_autoFlip->isActive();
}

int PageFlipViewState::spreadCount(int itemCount, bool doublePage)
{
    // Double page rounds up: 5 items make 3 spreads, the last holding one page.
    return doublePage ? (itemCount + 1) / 2 : itemCount;
}

int PageFlipViewState::targetSpread(bool forward) const
{
    const int count = spreadCount();
    if (count <= 1)
        return m_currentSpread;
    return forward ? (m_currentSpread + 1) % count : (m_currentSpread + count - 1) % count;
}

QString PageFlipViewState::pageLabel(int spread, int itemCount, bool doublePage)
{
    if (!doublePage)
        return QStringLiteral("%1/%2").arg(spread + 1).arg(itemCount);
    const int a = 2 * spread + 1;
    // A last spread with a single page shows one number: spread 4 of 9 items gives 9/9, while
    // spread 0 of 10 gives 1-2/10.
    const int b = 2 * spread + 2 <= itemCount ? 2 * spread + 2 : a;
    if (b != a)
        return QStringLiteral("%1-%2/%3").arg(a).arg(b).arg(itemCount);
    return QStringLiteral("%1/%2").arg(a).arg(itemCount);
}

// Loading ---------------------------------------------------------------------------------

void PageFlipViewState::load()
{
    auto run = std::make_shared<LoadRun>();
    run->generation = ++m_loadGeneration;
    run->pages = m_config.pages;
    m_loading = true;
    continueLoad(run);
}

void PageFlipViewState::continueLoad(const std::shared_ptr<LoadRun> &run)
{
    PdfBookBackend *pdf = &m_services.pdf;
    const std::weak_ptr<int> alive = m_alive;
    // After a waiting point: whether the load may go on; a gone book or a newer load
    // leaves the state alone and releases what this load opened.
    auto resumed = [this, pdf, alive, run](const PdfBookDocumentPtr &justOpened) {
        // this is dereferenced only after the alive check, so a callback arriving after
        // destruction never reads the state.
        if (!alive.expired() && run->generation == m_loadGeneration)
            return true;
        if (justOpened)
            pdf->release(justOpened);
        releaseAll(*pdf, run->opened);
        run->opened.clear();
        return false;
    };

    while (run->next < run->pages.size()) {
        const QString source = run->pages[run->next];
        if (MediaService::detectKind(source) != MediaKind::pdf) {
            run->items.append(FlipItem{std::nullopt, source, nullptr, 0});
            ++run->next;
            continue;
        }
        auto failed = [run, source] {
            // A failed PDF item also keeps its source in the first field, which image items leave
            // empty.
            run->items.append(FlipItem{source, source, nullptr, 0});
            ++run->next;
        };
        // The renderer is initialised at most once per run, on the first PDF. A failed
        // initialisation marks only that source failed, and later PDFs still go on to open.
        if (!run->initializeAsked) {
            run->initializeAsked = true;
            pdf->initialize([this, run, resumed, failed](bool ok) {
                if (!resumed(nullptr))
                    return;
                if (!ok)
                    failed();
                continueLoad(run);
            });
            return;
        }
        const QString trimmed = source.trimmed();
        QString path = trimmed;
        // Network sources are opened by their trimmed text. Any other source is resolved through
        // storage, and a missing resolver, an empty result or a throw fails that source.
        if (!(m_services.isNetworkSource && m_services.isNetworkSource(trimmed))) {
            try {
                path = m_services.resolvePath ? m_services.resolvePath(trimmed) : QString();
            } catch (const std::exception &) {
                path.clear();
            }
            if (path.isEmpty()) {
                failed();
                continue;
            }
        }
        pdf->open(path, [this, run, resumed, failed](PdfBookDocumentPtr document, const QString &) {
            if (!resumed(document))
                return;
            if (!document) {
                failed();
            } else {
                run->opened.append(document);
                for (int page = 1; page <= document->pageCount(); ++page)
                    run->items.append(FlipItem{std::nullopt, QString(), document, page});
                ++run->next;
            }
            continueLoad(run);
        });
        return;
    }
    finishLoad(run);
}

void PageFlipViewState::finishLoad(const std::shared_ptr<LoadRun> &run)
{
    // The old list's documents are released only after changed() has gone out, and only those not
    // kept in the new list.
    const QList<PdfBookDocumentPtr> before = documentsOf(m_items);
    m_items = run->items;
    ++m_itemsVersion;
    m_loading = false;
    m_currentSpread = std::clamp(m_currentSpread, 0, std::max(0, spreadCount() - 1));
    const QList<PdfBookDocumentPtr> kept = documentsOf(m_items);
    emit changed();
    for (const PdfBookDocumentPtr &document : before) {
        if (!kept.contains(document))
            m_services.pdf.release(document);
    }
}

void PageFlipViewState::disposeItems()
{
    const QList<PdfBookDocumentPtr> documents = documentsOf(m_items);
    m_items.clear();
    releaseAll(m_services.pdf, documents);
}

// Turning ---------------------------------------------------------------------------------

void PageFlipViewState::startAutoFlip()
{
    // Each call restarts the full interval. The timer runs only with a positive interval,
    // interactive input and a shown view.
    m_autoFlip->stop();
    if (m_config.autoFlipIntervalMs > 0 && m_config.interactive && m_running)
        m_autoFlip->start(m_config.autoFlipIntervalMs);
}

void PageFlipViewState::autoFlipTick()
{
    if (m_loading || m_animating || m_dragging || spreadCount() <= 1)
        return;
    flip(true);
}

void PageFlipViewState::flip(bool forward)
{
    if (m_animating || m_dragging || m_loading || spreadCount() <= 1)
        return;
    m_flipForward = forward;
    m_value = 0;
    animateTo(1);
}

void PageFlipViewState::onDragStart()
{
    if (!m_config.interactive || m_loading)
        return;
    stopAnimation();
    m_dragging = true;
    emit changed();
}

void PageFlipViewState::onDragUpdate(double dx, double width)
{
    if (!m_config.interactive || !m_dragging || !(width > 0) || spreadCount() <= 1)
        return;
    const double v = m_value;
    double d = dx / width;
    // Only at the ends does the sign pick the direction: at rest a leftward drag turns forward,
    // and at the far end a rightward one does.
    if (v <= kNearStart && d != 0)
        m_flipForward = d < 0;
    if (v >= kNearEnd && d != 0)
        m_flipForward = d > 0;
    if (m_flipForward)
        d = -d;
    // Example: width 400, dx -20 from rest. d is -0.05 and turns forward, is negated to 0.05, and
    // gives 0.05 x 1.45 = 0.0725.
    m_value = std::clamp(v + d * kDragGain, 0.0, 1.0);
    // Dragged all the way, the turn completes at once, without an animation.
    if (m_value == 1) {
        onFlipStatus(1);
        return;
    }
    // Dragged back to 0, the drag ends; later updates and the release are then ignored.
    if (m_value == 0 && v > 0)
        m_dragging = false;
    emit changed();
}

void PageFlipViewState::onDragEnd()
{
    if (!m_config.interactive || !m_dragging)
        return;
    animateTo(m_value > kCommitAbove ? 1 : 0);
}

void PageFlipViewState::cancelDrag()
{
    if (!m_dragging)
        return;
    animateTo(0);
}

void PageFlipViewState::onTap(double x, double width)
{
    if (!m_config.interactive || m_animating)
        return;
    // The right half turns forward: x 250 of 400 goes forward, 150 goes back.
    flip(x >= width / 2);
}

void PageFlipViewState::animateTo(double target)
{
    m_target = target;
    // Already at the target (for example, released at 0): settle at once instead of animating.
    if (m_value == target) {
        stopAnimation();
        onFlipStatus(target);
        return;
    }
    m_animating = true;
    m_lastFrameMs = m_services.clock.elapsedMs();
    if (m_running)
        scheduleFrame();
    emit changed();
}

void PageFlipViewState::scheduleFrame()
{
    // The last frame falls on the end of the run.
    const double remaining = remainingMs();
    // For example, 585 ms left waits 16, while 5.2 left waits 6, so the final frame lands on the
    // end.
    m_frame->start(std::clamp(int(std::ceil(remaining - 1e-6)), 1, kFrameMs));
}

void PageFlipViewState::frame()
{
    if (!m_animating || !m_running)
        return;
    const qint64 now = m_services.clock.elapsedMs();
    // Steps follow real elapsed time, not the frame count: 16 ms moves 16/780, about 0.0205.
    const double step = double(now - m_lastFrameMs) / kTurnMs;
    m_lastFrameMs = now;
    m_value = m_target > m_value ? std::min(m_target, m_value + step) : std::max(m_target, m_value - step);
    if (std::abs(m_target - m_value) * kTurnMs < 1e-6)
        m_value = m_target; // rounding of the steps
    if (m_value == m_target) {
        m_animating = false;
        onFlipStatus(m_target);
        return;
    }
    scheduleFrame();
    emit changed();
}

void PageFlipViewState::stopAnimation()
{
    m_animating = false;
    m_frame->stop();
}

void PageFlipViewState::onFlipStatus(double value)
{
    // At 1 the target spread becomes current and the value returns to 0, ready for the next turn;
    // a run back only ends the drag.
    if (value >= 1) {
        m_currentSpread = targetSpread(m_flipForward);
        m_dragging = false;
        m_value = 0;
        stopAnimation();
    } else if (m_dragging) {
        m_dragging = false;
    }
    emit changed();
}

} // namespace orv
