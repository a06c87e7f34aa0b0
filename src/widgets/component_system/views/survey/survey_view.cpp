/*
 * Hosts a survey in the page scene: a SurveyPanel widget sits in a graphics proxy sized to the
 * component box and is driven by a SurveyAttempt. build() tears everything down, then shows either
 * a placeholder for a survey without questions or creates the attempt, panel and proxy. It wires
 * the attempt's changed signal to the panel's refresh. updateComponent keeps the attempt when the
 * same component value comes back and calls build() only when the placeholder and panel must swap;
 * other edits restart the existing attempt in place.
 */
#include "widgets/component_system/views/survey/survey_view.h"

#include "models/components/survey_component.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/image_loader.h"
#include "widgets/component_system/views/survey/survey_panel.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>

namespace orv {

SurveyView::SurveyView(const ComponentBuildContext &context, std::shared_ptr<const SurveyComponent> component,
                       bool interactive, SurveyAttempt::Shuffle shuffle)
    : m_context(context)
    , m_component(std::move(component))
    , m_interactive(interactive)
    , m_shuffle(std::move(shuffle))
{
    build();
}

SurveyView::~SurveyView()
{
    // The panel goes first: it reads the attempt while it is torn down.
    delete m_proxy;
    m_proxy = nullptr;
}

void SurveyView::build()
{
    // Deleting the proxy also deletes the panel embedded in it, so m_panel is only cleared. The
    // attempt is reset afterwards because the panel reads it while it is torn down.
    delete m_proxy;
    m_proxy = nullptr;
    m_panel = nullptr;
    delete m_placeholder;
    m_placeholder = nullptr;
    m_attempt.reset();
    // Clearing the remembered source makes loadBackground apply the image to the new panel even
    // when the source did not change.
    m_backgroundSource.clear();
    if (m_component->questions.isEmpty()) {
        m_placeholder = addFillingChild(std::make_unique<ComponentPlaceholder>(
            m_context, AppIconGlyph::quiz, QStringLiteral("请添加问卷题目")));
        return;
    }
    // The attempt exists only when there are questions, so attempt() is null while the placeholder
    // shows.
    m_attempt = std::make_unique<SurveyAttempt>(m_context.clockSource(), m_shuffle);
    m_attempt->begin(m_component);
    m_panel = new SurveyPanel(*m_attempt, m_interactive, [this] { return hostWindow(); });
    m_proxy = new QGraphicsProxyWidget(this);
    m_proxy->setWidget(m_panel);
    // With no accepted buttons in the editor, presses are not taken by the panel's proxy.
    m_proxy->setAcceptedMouseButtons(m_interactive ? Qt::AllButtons : Qt::NoButton);
    m_proxy->setGeometry(boxRect());
    connect(m_attempt.get(), &SurveyAttempt::changed, m_panel, &SurveyPanel::refresh);
    loadBackground();
}

bool SurveyView::updateComponent(const std::shared_ptr<const BaseComponent> &component,
                                 const ComponentRenderContext &renderContext)
{
    auto survey = std::dynamic_pointer_cast<const SurveyComponent>(component);
    if (!survey)
        return false;
    m_interactive = renderContext.interactive();
    // The same pointer means the same component value: only interactivity is refreshed, and the
    // running attempt, its answers and its countdown are kept.
    if (survey == m_component) {
        if (m_panel) {
            m_panel->setInteractive(m_interactive);
            m_proxy->setAcceptedMouseButtons(m_interactive ? Qt::AllButtons : Qt::NoButton);
        }
        return true;
    }
    const bool hadQuestions = !m_component->questions.isEmpty();
    m_component = std::move(survey);
    // A full build is needed when there is no panel or when questions appear or vanish, because
    // placeholder and panel swap. An edit from zero to three questions rebuilds; an edit from
    // three to four restarts the existing attempt below.
    if (!m_panel || !hadQuestions || m_component->questions.isEmpty()) {
        build();
        return true;
    }
    m_panel->setInteractive(m_interactive);
    m_proxy->setAcceptedMouseButtons(m_interactive ? Qt::AllButtons : Qt::NoButton);
    m_attempt->begin(m_component);
    loadBackground();
    m_panel->update();
    return true;
}

void SurveyView::loadBackground()
{
    const QString source = m_component->backgroundImage.trimmed();
    // An unchanged source keeps the current image, so repeated updates do not load it again.
    if (source == m_backgroundSource)
        return;
    m_backgroundSource = source;
    // The old image is cleared first, so a slow or failed load never leaves the previous
    // background on screen.
    m_panel->setBackground({});
    if (source.isEmpty())
        return;
    // A load may finish after the source has changed; comparing with m_backgroundSource drops such
    // results.
    auto apply = [this, source](const QImage &image) {
        if (m_panel && source == m_backgroundSource)
            m_panel->setBackground(image);
    };
    ImageLoader &images = m_context.images();
    if (m_context.networkSource(source)) {
        // A cached image is applied at once, without going through the loader.
        if (const auto cached = images.cachedNetwork(source))
            return apply(*cached);
        images.loadNetwork(source, this, apply);
        return;
    }
    // A source the storage refuses leaves the plain background colour.
    const QString path = m_context.resolvedPath(source);
    if (path.isEmpty())
        return;
    if (const auto cached = images.cachedFile(path))
        return apply(*cached);
    images.loadFile(path, this, apply);
}

void SurveyView::resized()
{
    if (m_proxy)
        m_proxy->setGeometry(boxRect());
}

QWidget *SurveyView::hostWindow() const
{
    // The panel receives this lookup as a callback, so the window is found when it is needed, not
    // at build time; there is none until a view shows the scene.
    if (!scene() || scene()->views().isEmpty())
        return nullptr;
    return scene()->views().first()->window();
}

} // namespace orv
