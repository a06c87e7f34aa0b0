#pragma once

#include "models/shared_records.h"
#include "widgets/component_system/component_build_context.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QToolButton;

namespace orv {

struct ImageTextDetailComponent;
class ClockTimer;
class DetailArticleView;
class DetailPopupBody;

// The popup body's moving parts: the auto-scroll (1.5 pixels per 80 ms, back to the top at
// the end), its pause while a finger is down and its resume 800 ms after the finger left,
// and the block buttons' actions, which go to the registered presentation controller and
// close the popup when the page changed.
class DetailPopupBodyState : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 80;
    static constexpr double kStep = 1.5;
    static constexpr int kResumeMs = 800;

    DetailPopupBodyState(DetailPopupBody &body, ClockSource &clock, const ServiceRegistry *services);
    ~DetailPopupBodyState() override;

    bool isPaused() const { return m_paused; }
    bool isAutoScrolling() const;

    void startAutoScroll(bool enabled);
    void pauseAutoScroll();
    void resumeAutoScroll();
    void handleBlockAction(const ButtonActionModel &action);
    // Cancels both timers (the popup is closing).
    void stop();

private:
    void tick();

    DetailPopupBody &m_body;
    const ServiceRegistry *m_services;
    std::unique_ptr<ClockTimer> m_scroll;
    std::unique_ptr<ClockTimer> m_resume;
    bool m_paused = false;
};

// The popup's content: a header bar in the accent colour with the title and a close button,
// and below it the article, or "暂无内容，请在编辑器中添加图文段落" when there is nothing to show.
class DetailPopupBody : public QWidget
{
    Q_OBJECT
public:
    DetailPopupBody(const ComponentBuildContext &context, std::shared_ptr<const ImageTextDetailComponent> component,
                    QWidget *parent = nullptr);
    ~DetailPopupBody() override;

    const ImageTextDetailComponent &component() const { return *m_component; }
    // Null when the component is empty.
    DetailArticleView *article() const { return m_article; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *emptyNotice() const { return m_empty; }
    QToolButton *closeButton() const { return m_close; }
    DetailPopupBodyState &state() const { return *m_state; }

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::shared_ptr<const ImageTextDetailComponent> m_component;
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    QLabel *m_empty = nullptr;
    DetailArticleView *m_article = nullptr;
    std::unique_ptr<DetailPopupBodyState> m_state;
};

} // namespace orv
