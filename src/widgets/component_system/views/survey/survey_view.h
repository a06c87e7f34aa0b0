#pragma once

#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_view.h"
#include "widgets/component_system/views/survey/survey_attempt.h"

#include <memory>

class QGraphicsProxyWidget;

namespace orv {

class SurveyPanel;
struct SurveyComponent;

// A survey component: a questionnaire or, when a question has a key, a quiz. It runs one
// attempt at a time and keeps it while the page is rebuilt with the same component; an
// edited component (a new value) starts a new attempt. In the editor nothing can be
// answered, but a quiz's countdown still runs. Answers stay in memory only.
class SurveyView : public ComponentView
{
    Q_OBJECT
public:
    SurveyView(const ComponentBuildContext &context, std::shared_ptr<const SurveyComponent> component,
               bool interactive, SurveyAttempt::Shuffle shuffle = {});
    ~SurveyView() override;

    const SurveyComponent &component() const { return *m_component; }
    bool interactive() const { return m_interactive; }
    // Null while the component has no questions (the placeholder shows).
    SurveyAttempt *attempt() const { return m_attempt.get(); }
    SurveyPanel *panel() const { return m_panel; }

    bool updateComponent(const std::shared_ptr<const BaseComponent> &component,
                         const ComponentRenderContext &renderContext) override;

protected:
    void resized() override;

private:
    void build();
    void loadBackground();
    QWidget *hostWindow() const;

    ComponentBuildContext m_context;
    std::shared_ptr<const SurveyComponent> m_component;
    bool m_interactive;
    SurveyAttempt::Shuffle m_shuffle;
    std::unique_ptr<SurveyAttempt> m_attempt;
    ComponentView *m_placeholder = nullptr;
    QGraphicsProxyWidget *m_proxy = nullptr;
    SurveyPanel *m_panel = nullptr;
    QString m_backgroundSource;
};

} // namespace orv
