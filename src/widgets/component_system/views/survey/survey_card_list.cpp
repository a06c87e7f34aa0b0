/*
 * Builds question cards on demand into a padded column inside a frameless scroll area. fill()
 * builds cards in index order through the build callback until the estimated built height reaches
 * the scroll position plus the viewport and kMarginScreens viewport heights below it. fill() runs
 * on construction, on scrolling, on a range change, on resize and on show. ensureBuilt builds in
 * order up to an index, whatever the viewport shows.
 */
#include "widgets/component_system/views/survey/survey_card_list.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace orv {

namespace {
constexpr int kSpacing = 12;
constexpr int kPadding = 16;
} // namespace

SurveyCardList::SurveyCardList(int count, std::function<QWidget *(int index)> build, QWidget *parent)
    : QScrollArea(parent)
    , m_count(count)
    , m_build(std::move(build))
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_content = new QWidget;
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_column->setSpacing(kSpacing);
    // The stretch stays last, because each card is inserted at its own index ahead of it, which
    // keeps the cards packed at the top.
    m_column->addStretch(1);
    setWidget(m_content);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fill(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fill(); });
    fill();
}

void SurveyCardList::buildNext()
{
    const int index = int(m_cards.size());
    QWidget *card = m_build(index);
    m_column->insertWidget(index, card);
    m_cards.append(card);
    // Width the card will get: the viewport minus padding on both sides, at least 1.
    const int width = qMax(1, viewport()->width() - 2 * kPadding);
    const int height = card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
    // Each card counts at least one pixel plus spacing, so even zero-height cards move the total
    // on and the loop ends.
    m_builtHeight += qMax(height, 1) + kSpacing;
}

void SurveyCardList::fill()
{
    // Inserting cards can change the scroll range and call fill again through rangeChanged; the
    // flag stops that nesting.
    if (m_filling)
        return;
    m_filling = true;
    // The height the built cards must reach: the bottom of the viewport plus the margin.
    const int viewportHeight = qMax(viewport()->height(), 1);
    // Example: scrolled to 300 in a 600-pixel viewport with a margin of 1.0, cards are built until
    // the estimate reaches 300 + 1200 = 1500.
    const int wanted = verticalScrollBar()->value() + int(viewportHeight * (1.0 + kMarginScreens));
    while (m_cards.size() < m_count && m_builtHeight < wanted)
        buildNext();
    m_filling = false;
}

void SurveyCardList::ensureBuilt(int index)
{
    // Stops at the card count, so an index past the end builds every card and no more.
    while (m_cards.size() <= index && m_cards.size() < m_count)
        buildNext();
}

void SurveyCardList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The viewport size changes here, so more cards may now be wanted.
    fill();
}

void SurveyCardList::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    fill();
}

} // namespace orv
