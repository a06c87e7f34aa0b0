/*
 * Builds the component palette: the registry's definitions are grouped by category, and each group
 * becomes a titled two-column grid of ToolButton tiles inside a scroll area wrapped in an
 * EditorSection. groupDefinitions runs once in the constructor's initialiser list, so m_groups and
 * the tiles are fixed at construction. A tile click calls addComponent through runGuarded with a
 * failure-message prefix. addComponent picks a z-index one above the page's topmost component and
 * hands the registry's new component to EditorCommands.
 */
#include "editor/tool_panel.h"

#include "controllers/editor_commands.h"
#include "controllers/selection_controller.h"
#include "core/debug_print.h"
#include "editor/editor_section.h"
#include "models/page_model.h"
#include "widgets/component_system/component_registry.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace orv {

namespace {

// Gap between tiles of a group's grid; setSpacing applies it both across and down.
constexpr int kTileSpacing = 6;
constexpr double kTileRadius = 8;
constexpr int kIconSize = 24;

// Used both for tile labels and for group titles, so the two stay the same size and weight.
QFont smallLabelFont(const QFont &base)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * 0.85);
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

// ---- ToolButton ----

ToolButton::ToolButton(ComponentDefinition definition, QWidget *parent)
    : QAbstractButton(parent), m_definition(std::move(definition))
{
    // The label doubles as tooltip because paintEvent may elide it to fit the tile.
    setText(m_definition.label);
    setToolTip(m_definition.label);
    setFixedHeight(kHeight);
    // Fixed height with expanding width lets the grid's two equally stretched columns decide each
    // tile's width.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // Without WA_Hover, entering or leaving the tile would not repaint it, and the hover wash
    // would not appear or go away.
    setAttribute(Qt::WA_Hover);
}

QSize ToolButton::sizeHint() const
{
    return {96, kHeight};
}

void ToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the antialiased rounded edge inside the widget rect instead of
    // being clipped.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath tile;
    tile.addRoundedRect(box, kTileRadius, kTileRadius);
    painter.fillPath(tile, palette().color(QPalette::Light));
    // The touch feedback: the primary colour over the tile while pressed or hovered.
    if (isDown() || underMouse()) {
        QColor wash = palette().color(QPalette::Highlight);
        // Pressed is tested first because a pressed tile is usually also under the mouse; it gets
        // the stronger wash.
        wash.setAlphaF(isDown() ? 0.24f : 0.10f);
        painter.fillPath(tile, wash);
    }
    const QColor ink = palette().color(QPalette::WindowText);
    const QFont font = smallLabelFont(this->font());
    const QFontMetrics metrics(font);
    // Icon, a 4 px gap, then one text line; e.g. with a 16 px line the block is 44 px tall, so top
    // = (72 - 44) / 2 = 14 centres it.
    const double contentHeight = kIconSize + 4 + metrics.height();
    const double top = (height() - contentHeight) / 2;
    paintAppIcon(painter, QRectF(0, top, width(), kIconSize), m_definition.icon, kIconSize, ink);
    painter.setFont(font);
    painter.setPen(ink);
    // Elided to width - 8 to match the text rect, which starts at x = 4 and leaves 4 px on each
    // side.
    const QString label = metrics.elidedText(m_definition.label, Qt::ElideRight, width() - 8);
    painter.drawText(QRectF(4, top + kIconSize + 4, width() - 8, metrics.height()), Qt::AlignCenter, label);
}

// ---- ToolPanel ----

const QStringList &ToolPanel::categoryOrder()
{
    static const QStringList order{QStringLiteral("基础"), QStringLiteral("信息"), QStringLiteral("媒体"),
                                   QStringLiteral("数据"), QStringLiteral("内容"), QStringLiteral("扩展")};
    return order;
}

std::vector<ToolPanel::Group> ToolPanel::groupDefinitions(const std::vector<ComponentDefinition> &definitions)
{
    std::vector<Group> groups;
    for (const ComponentDefinition &definition : definitions) {
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [&](const Group &group) { return group.category == definition.category; });
        // A category seen for the first time opens a new group at the end, so groups start in
        // first-appearance order.
        if (found == groups.end())
            found = groups.insert(groups.end(), Group{definition.category, {}});
        found->definitions.push_back(definition);
    }
    const QStringList &order = categoryOrder();
    const auto rank = [&](const QString &category) {
        const qsizetype index = order.indexOf(category);
        // Categories missing from the fixed list all share rank order.size(), which puts them
        // after every listed one.
        return index < 0 ? order.size() : index;
    };
    std::stable_sort(groups.begin(), groups.end(), [&](const Group &a, const Group &b) {
        const qsizetype ra = rank(a.category), rb = rank(b.category);
        if (ra != rb)
            return ra < rb;
        // Listed categories each have their own rank, so ties only occur among unlisted ones,
        // which are ordered by text; e.g. "Z", "基础", "A" come out as "基础", "A", "Z".
        return ra == order.size() && a.category < b.category;
    });
    return groups;
}

ToolPanel::ToolPanel(const ComponentRegistry &registry, SelectionController &selection,
                     EditorCommands &commands, QWidget *parent)
    : QWidget(parent), m_registry(registry), m_selection(selection), m_commands(commands),
      m_groups(groupDefinitions(registry.definitions()))
{
    // body holds every title and grid and becomes the scroll area's widget.
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(0);
    for (const Group &group : m_groups) {
        auto *title = new QLabel(group.category, body);
        title->setObjectName(QStringLiteral("toolGroupTitle"));
        title->setFont(smallLabelFont(title->font()));
        title->setForegroundRole(QPalette::Highlight);
        title->setContentsMargins(4, 8, 4, 6);
        column->addWidget(title);
        auto *grid = new QGridLayout;
        grid->setSpacing(kTileSpacing);
        grid->setContentsMargins(0, 0, 0, 0);
        int index = 0;
        for (const ComponentDefinition &definition : group.definitions) {
            auto *button = new ToolButton(definition, body);
            // The slot reads the definition back from the clicked tile; the bool returned by
            // addComponent is dropped here.
            connect(button, &ToolButton::clicked, this, [this, button] {
                runGuarded(QStringLiteral("添加组件失败: "), [&] { addComponent(button->definition()); });
            });
            // Tiles fill row by row, two per row; e.g. index 4 lands at row 2, column 0.
            grid->addWidget(button, index / 2, index % 2);
            ++index;
        }
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        column->addLayout(grid);
    }
    // The trailing stretch keeps the groups packed at the top when the viewport is taller than the
    // content.
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setWidget(body);
    // A resizable widget follows the viewport's width; with the horizontal bar off, tiles narrow
    // instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_section = new EditorSection(QStringLiteral("组件工具"), scroll, {}, true, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_section);
}

QList<ToolButton *> ToolPanel::buttons() const
{
    // findChildren searches recursively, so it reaches the tiles nested inside the scroll area's
    // body.
    return findChildren<ToolButton *>();
}

bool ToolPanel::addComponent(const ComponentDefinition &definition)
{
    const PagePtr page = m_selection.selectedPage();
    if (!page)
        return false;
    // Starting at -1 gives the first component on an empty page zIndex 0; existing z-indices 0, 3
    // and 1 give 4.
    int top = -1;
    for (const ComponentPtr &component : page->components)
        top = std::max(top, component->zIndex);
    const ComponentPtr component = m_registry.create(page->id, definition.type, top + 1);
    return m_commands.addComponent(component);
}

} // namespace orv
