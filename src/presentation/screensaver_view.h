#pragma once

#include "models/enums/model_enums.h"
#include "widgets/component_system/component_build_context.h"

#include <QGraphicsView>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace orv {

class ClockSource;
class ClockTimer;
class ComponentView;
struct AppSettings;

// The screensaver: a black screen showing the configured images one after the other at the
// configured interval, fitted to the screen, or a hint when there are none. Videos are left
// out. It takes every pointer event; a press anywhere calls the activity callback. Values
// not given are read from the program settings at every use, so a change of the settings
// is followed while it is shown (refresh() redraws at once).
class ScreensaverView : public QGraphicsView
{
    Q_OBJECT
public:
    static constexpr int kMinIntervalSeconds = 1;
    static constexpr int kMaxIntervalSeconds = 3600;

    struct Options
    {
        // Called on every press; required.
        std::function<void()> onActivity;
        // Overrides of the program settings (the settings dialog's preview).
        std::optional<QStringList> sources;
        std::optional<int> intervalSeconds;
        std::optional<ComponentFit> fit;
        // The program settings now in force; empty means the built-in defaults.
        std::function<std::shared_ptr<const AppSettings>()> settings;
        // How images are found and loaded.
        ComponentBuildContext context;
        // The slide timer's clock; null means the build context's clock.
        ClockSource *clock = nullptr;
    };

    explicit ScreensaverView(Options options, QWidget *parent = nullptr);
    ~ScreensaverView() override;

    // "尚未添加屏保内容\n请在节目设置-播放控制中添加屏保图片"
    static QString hintText();

    // The given or configured sources without videos, in order.
    QStringList sources() const;
    // The given or configured interval, clamped to 1..3600 seconds.
    int intervalSeconds() const;
    ComponentFit fit() const;

    int slideIndex() const { return m_index; }
    // The source on screen (or loading); empty while the hint is shown.
    const QString &shownSource() const { return m_shownSource; }
    bool showsHint() const { return m_shownSource.isEmpty(); }
    // The image item on screen, or null while the hint is shown.
    ComponentView *imageItem() const { return m_item; }
    bool isSlideTimerActive() const;

    // Shows the slide of the settings now in force and restarts the slide timer.
    void refresh();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    std::shared_ptr<const AppSettings> settings() const;
    void prepareItem();
    void next();
    void showSlide();
    void placeItem(ComponentView *item) const;
    void replaceItem(ComponentView *item);

    Options m_options;
    QGraphicsScene *m_scene;
    std::unique_ptr<ClockTimer> m_timer;
    int m_index = 0;
    QString m_shownSource;
    ComponentFit m_shownFit = ComponentFit::cover;
    ComponentView *m_item = nullptr;
    // A new slide still loading, shown in place of the old one once it has settled.
    ComponentView *m_pending = nullptr;
};

} // namespace orv
