#pragma once

#include "widgets/component_system/live_component_view.h"

#include <QFont>

#include <memory>
#include <optional>
#include <vector>

namespace orv {

class ClockSource;
class TableViewState;
struct TableListComponent;

// A table component: a fixed header line of the column titles over the rows, which the
// visitor scrolls (speed 0) or which move up by themselves at the component's speed and
// start again from the top. Every line shares its width equally among its own cells.
// The auto-scroll timer runs only while the view is shown; a step repaints only the rows.
class TableView : public LiveComponentView
{
    Q_OBJECT
public:
    static constexpr double kCellPaddingY = 6;

    // interactive: presentation, where rows of a still table follow drags; in the editor
    // only the wheel scrolls them (drags belong to the canvas).
    TableView(std::shared_ptr<const TableListComponent> component, ClockSource &clock, bool interactive);
    ~TableView() override;

    static bool hasData(const TableListComponent &component);

    const TableListComponent &component() const { return *m_component; }
    TableViewState &state() const { return *m_state; }
    double headerHeight() const;
    double rowHeight() const;
    // The area under the header where the rows scroll.
    QRectF rowsRect() const;
    // The texts drawn in a row (cut to fit) and their boxes at offset 0.
    QStringList rowTexts(int row) const;
    QList<QRectF> rowCellRects(int row) const;

    bool updateComponent(const std::shared_ptr<const BaseComponent> &component,
                         const ComponentRenderContext &renderContext) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void resized() override;
    void runningChanged(bool running) override;
    bool hasWork() const override;

    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
    bool handScrolling() const;
    void relayout();
    void applyInputPolicy();
    // The cut texts of a row, made when it is first drawn at the current width.
    const QStringList &elidedRow(int row) const;

    std::shared_ptr<const TableListComponent> m_component;
    bool m_interactive;
    std::unique_ptr<TableViewState> m_state;
    QFont m_headerFont;
    QFont m_cellFont;
    double m_headerHeight = 0;
    double m_rowHeight = 0;
    mutable std::vector<std::optional<QStringList>> m_elided;
};

} // namespace orv
