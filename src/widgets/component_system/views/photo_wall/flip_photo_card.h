#pragma once

#include "models/enums/model_enums.h"
#include "widgets/component_system/component_view.h"

#include <memory>

namespace orv {

struct ComponentBuildContext;
class ClockSource;
class ClockTimer;

// A photo card that turns over, in perspective about its vertical centre line, to a
// gradient back with its label; each tap turns it the other way from where it stands
// (380 ms for a whole turn, ease-in-out).
class FlipPhotoCard : public ComponentView
{
    Q_OBJECT
public:
    static constexpr int kTurnMs = 380;
    static constexpr double kPerspective = 0.0012;
    static constexpr double kRadius = 6;

    FlipPhotoCard(const ComponentBuildContext &context, const QString &source, ComponentFit fit, QString label,
                  bool interactive);
    ~FlipPhotoCard() override;

    const QString &label() const { return m_label; }
    bool turned() const { return m_turned; }
    // The animation's value 0..1 and whether it runs.
    double value() const { return m_value; }
    bool turning() const;
    bool showsBack() const;

    void toggle();

    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

protected:
    void resized() override;

private:
    class Back;

    void step();
    void apply();

    ClockSource &m_clock;
    std::unique_ptr<ClockTimer> m_timer;
    QString m_label;
    bool m_interactive;
    bool m_turned = false;
    double m_value = 0;
    double m_target = 0;
    qint64 m_last = 0;
    ComponentView *m_face = nullptr;
    ComponentView *m_front = nullptr;
    ComponentView *m_back = nullptr;
};

} // namespace orv
