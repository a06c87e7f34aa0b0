#pragma once

#include "models/enums/model_enums.h"
#include "models/page_model.h"
#include "widgets/component_system/component_build_context.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

class QScrollArea;
class QTimer;
class QToolButton;

namespace orv {

class EditorCommands;
class GeometryCommands;
class ProjectController;
class SelectionController;

// A tile of the page strip: a tap, or a press held 500 ms without moving (a long press).
class PageStripTile : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 500;

    explicit PageStripTile(QWidget *parent = nullptr);

    // Shows the page at this position; repaints only when something shown changed.
    void setPage(const PagePtr &page, int index, bool selected, bool home);
    const PagePtr &page() const { return m_page; }
    int index() const { return m_index; }
    bool isSelected() const { return m_selected; }
    bool isHome() const { return m_home; }

    std::function<void()> onTap;
    std::function<void()> onLongPress;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The page value changed.
    virtual void pageChanged() {}
    // The page, its number or its home mark changed.
    virtual void labelChangedEvent() {}

    PagePtr m_page;
    int m_index = 0;
    bool m_selected = false;
    bool m_home = false;

private:
    QTimer *m_hold = nullptr;
    QPoint m_pressAt;
    bool m_pressed = false;
    bool m_longPressed = false;
};

// The compact chip: "<number>. <name>" and, on the home page, a home icon.
class PageNameTile : public PageStripTile
{
    Q_OBJECT
public:
    PageNameTile(const ColorScheme &colors, QWidget *parent = nullptr);
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The chip's width follows its text.
    void labelChangedEvent() override { updateGeometry(); }

private:
    ColorScheme m_colors;
};

// The thumbnail tile: the page's miniature with its number and, on the home page, the
// "首页" chip. The miniature is painted when the tile is first shown and kept until the
// page value, the design size or the orientation changes.
class PageTile : public PageStripTile
{
    Q_OBJECT
public:
    PageTile(const ComponentBuildContext &context, QWidget *parent = nullptr);

    void setThumbnailLayout(const QSizeF &designSize, DesignOrientation orientation, const QSize &thumbnailSize);
    QSize thumbnailSize() const { return m_thumbnailSize; }
    QSize sizeHint() const override;
    // How many times the miniature was painted.
    int thumbnailRenders() const { return m_renders; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void pageChanged() override { m_cache = {}; }

private:
    const ComponentBuildContext &m_context;
    QSizeF m_designSize{1920, 1080};
    DesignOrientation m_orientation = DesignOrientation::landscape;
    QSize m_thumbnailSize{176, 99};
    QPixmap m_cache;
    PagePtr m_cachedPage;
    int m_renders = 0;
};

// The strip of the program's pages between the canvas and the page actions: name chips or
// thumbnails, the selected and the home page marked. A tap selects a page, a long press
// selects it and opens the rename dialog; the selected page is scrolled into view and the
// vertical wheel scrolls the strip sideways.
class PagePanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kChipBandHeight = 42;
    static constexpr int kLandscapeBandHeight = 126;
    static constexpr int kPortraitBandHeight = 202;
    static constexpr int kRevealMs = 200;

    PagePanel(ProjectController &projects, SelectionController &selection, GeometryCommands &geometry,
              EditorCommands &commands, ComponentBuildContext context, QWidget *parent = nullptr);
    ~PagePanel() override;

    bool detailMode() const { return m_detailMode; }
    void setDetailMode(bool detail);
    QToolButton *detailToggle() const { return m_toggle; }
    QScrollArea *strip() const { return m_strip; }
    QList<PageStripTile *> tiles() const { return m_order; }
    QSize thumbnailSize() const;
    // The running (or last) reveal animation; null before the first.
    QPropertyAnimation *revealAnimation() const { return m_reveal; }

    void buildList();
    void ensureSelectedVisible(const QString &pageId, int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PageStripTile *makeTile();
    void reveal(int index);
    void longPress(const QString &pageId);

    ProjectController &m_projects;
    SelectionController &m_selection;
    GeometryCommands &m_geometry;
    EditorCommands &m_commands;
    ComponentBuildContext m_context;
    bool m_detailMode = false;
    QScrollArea *m_strip = nullptr;
    QWidget *m_row = nullptr;
    QHBoxLayout *m_rowLayout = nullptr;
    QToolButton *m_toggle = nullptr;
    QHash<QString, PageStripTile *> m_tiles;
    QList<PageStripTile *> m_order;
    std::optional<QString> m_lastRevealedPageId;
    QPointer<QPropertyAnimation> m_reveal;
};

} // namespace orv
