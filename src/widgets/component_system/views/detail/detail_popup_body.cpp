/*
 * Builds the popup's content: a header in the accent colour holding an eliding title and a close
 * button, and below it either the article or an empty notice. The body owns a state object with
 * two clock timers: one steps the article down on each tick, and one single-shot timer lifts the
 * pause that the article's pointer-down signal sets. Block button actions go through the state to
 * the registered presentation controller, and a change it reports emits the body's closeRequested.
 * The body paints a white rounded box and masks itself to that box.
 */
#include "widgets/component_system/views/detail/detail_popup_body.h"

#include "controllers/presentation_controller.h"
#include "core/debug_print.h"
#include "core/service_registry.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"
#include "core/ui/app_icons.h"
#include "core/ui/argb_color.h"
#include "models/components/image_text_detail_component.h"
#include "widgets/component_system/views/detail/detail_article_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv {

namespace {

constexpr int kHeaderHeight = 56;
constexpr double kCornerRadius = 16;

// A cover counts only when it is to be shown and its source is not blank; with no blocks and no
// such cover the body shows the empty notice.
bool isEmptyDetail(const ImageTextDetailComponent &component)
{
    const bool cover = component.showCover && !component.cover.trimmed().isEmpty();
    return component.blocks.isEmpty() && !cover;
}

// A one-line label that cuts its text with an ellipsis to the width it gets.
class ElidedLabel : public QLabel
{
public:
    using QLabel::QLabel;
    void setFullText(const QString &text)
    {
        m_full = text;
        refresh();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        refresh();
    }
    // A minimum width of 0 lets the layout narrow the title below its text width, so a long title
    // is elided instead of pushing the close button out.
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

private:
    // Elides against the current width, so it must run again both when the text changes and on
    // every resize.
    void refresh() { setText(fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(0, width()))); }
    QString m_full;
};

} // namespace

DetailPopupBodyState::DetailPopupBodyState(DetailPopupBody &body, ClockSource &clock,
                                           const ServiceRegistry *services)
    : m_body(body), m_services(services), m_scroll(clock.createTimer()), m_resume(clock.createTimer())
{
    m_scroll->setInterval(kTickMs);
    connect(m_scroll.get(), &ClockTimer::timeout, this, [this] { tick(); });
    m_resume->setSingleShot(true);
    m_resume->setInterval(kResumeMs);
    // If the resume fires while the body is hidden, the pause stays in force.
    connect(m_resume.get(), &ClockTimer::timeout, this, [this] {
        if (m_body.isVisible())
            m_paused = false;
    });
}

DetailPopupBodyState::~DetailPopupBodyState() = default;

bool DetailPopupBodyState::isAutoScrolling() const
{
    // Checks only the scroll timer, so a paused scroll still reports true.
    return m_scroll->isActive();
}

void DetailPopupBodyState::startAutoScroll(bool enabled)
{
    // Clears any pending resume and any pause, so an earlier finger does not carry over into the
    // new start.
    m_scroll->stop();
    m_resume->stop();
    m_paused = false;
    if (enabled)
        m_scroll->start();
}

void DetailPopupBodyState::pauseAutoScroll()
{
    // A pending resume from an earlier lift is cancelled, so it cannot unpause while a finger is
    // down.
    m_resume->stop();
    m_paused = true;
}

void DetailPopupBodyState::resumeAutoScroll()
{
    // Restarting makes the 800 ms count from the latest lift.
    m_resume->stop();
    m_resume->start();
}

void DetailPopupBodyState::stop()
{
    m_scroll->stop();
    m_resume->stop();
}

void DetailPopupBodyState::tick()
{
    DetailArticleView *article = m_body.article();
    // A tick does nothing while the body is hidden or paused, when there is no article (empty
    // content), or before the article has a position.
    if (!m_body.isVisible() || m_paused || !article || !article->hasPosition())
        return;
    const double extent = article->maxExtent();
    if (extent <= 0)
        return;
    double next = article->offset() + kStep;
    // Reaching the end jumps back to the top: at extent 100 and offset 99 the next value, 100.5,
    // becomes 0.
    if (next >= extent)
        next = 0;
    article->jumpTo(next);
}

void DetailPopupBodyState::handleBlockAction(const ButtonActionModel &action)
{
    if (action.type == ButtonActionType::none)
        return;
    auto *presentation = m_services ? m_services->find<PresentationController>() : nullptr;
    if (!presentation)
        return;
    bool changed = false;
    // The controller call runs through runGuarded under a label, and only a true result closes the
    // popup.
    runGuarded(QStringLiteral("图文详情按钮: "), [&] { changed = presentation->handleButtonAction(action); });
    if (changed)
        emit m_body.closeRequested();
}

DetailPopupBody::DetailPopupBody(const ComponentBuildContext &context,
                                 std::shared_ptr<const ImageTextDetailComponent> component, QWidget *parent)
    : QWidget(parent), m_component(std::move(component))
{
    setObjectName(QStringLiteral("detailPopupBody"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("detailPopupHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setFixedHeight(kHeaderHeight);
    const QColor accent = argbColor(m_component->accentColor);
    header->setStyleSheet(QStringLiteral("#detailPopupHeader{background:rgba(%1,%2,%3,%4)}")
                              .arg(accent.red())
                              .arg(accent.green())
                              .arg(accent.blue())
                              .arg(accent.alpha()));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 0, 8, 0);
    auto *title = new ElidedLabel;
    title->setStyleSheet(QStringLiteral("color:white;font-size:18px;font-weight:bold;background:transparent"));
    title->setFullText(m_component->title);
    m_title = title;
    row->addWidget(m_title, 1);
    m_close = new QToolButton;
    m_close->setToolTip(QStringLiteral("关闭"));
    m_close->setIcon(appIcon(AppIconGlyph::close, Qt::white));
    m_close->setIconSize(QSize(24, 24));
    m_close->setFixedSize(40, 40);
    m_close->setAutoRaise(true);
    m_close->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent}"));
    connect(m_close, &QToolButton::clicked, this, &DetailPopupBody::closeRequested);
    row->addWidget(m_close);
    column->addWidget(header);

    // The state must exist before the article, because the connections below take its pointer at
    // once.
    m_state = std::make_unique<DetailPopupBodyState>(*this, context.clockSource(), context.services);
    if (isEmptyDetail(*m_component)) {
        m_empty = new QLabel(QStringLiteral("暂无内容，请在编辑器中添加图文段落"));
        m_empty->setAlignment(Qt::AlignCenter);
        m_empty->setWordWrap(true);
        m_empty->setStyleSheet(QStringLiteral("color:#757575;font-size:15px;background:transparent"));
        column->addWidget(m_empty, 1);
    } else {
        m_article = new DetailArticleView(context, m_component, [this](const ButtonActionModel &action) {
            m_state->handleBlockAction(action);
        });
        connect(m_article, &DetailArticleView::pointerDown, m_state.get(), &DetailPopupBodyState::pauseAutoScroll);
        connect(m_article, &DetailArticleView::pointerUp, m_state.get(), &DetailPopupBodyState::resumeAutoScroll);
        column->addWidget(m_article, 1);
    }
    // Started last, once the article exists, so the first tick can find it.
    m_state->startAutoScroll(m_component->autoScroll);
}

DetailPopupBody::~DetailPopupBody()
{
    m_state->stop();
}

void DetailPopupBody::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(box, Qt::white);
}

void DetailPopupBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The header and the article keep inside the rounded box.
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // A region takes integer points, so the rounded curve is flattened to a polygon; clipping to
    // it keeps the children's square corners out of the rounded box.
    setMask(QRegion(box.toFillPolygon().toPolygon()));
}

} // namespace orv
