/*
 * Builds the colour picker. Fixed swatch families come from main colours blended toward white and
 * black, next to a hue and saturation wheel. The dialog keeps the choice as an opaque QColor plus
 * a separate 0–255 alpha. Every input (swatch, shade, wheel, slider or typed code) writes one of
 * those two values and then calls refresh(), which rebuilds the shade row, moves the wheel mark
 * and rewrites the code field and preview. Tabs, stacked pages and the Tab enum are created in the
 * same order, so one Tab value indexes both.
 */
#include "widgets/property/color_picker_dialog.h"

#include "widgets/common/dialog_parts.h"
#include "widgets/property/property_controls.h"

#include <QApplication>
#include <QClipboard>
#include <QConicalGradient>
#include <QFontDatabase>
#include <QStyle>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

namespace orv {

namespace {

constexpr int kSwatchSize = 34;
constexpr int kShadeSize = 26;

// Linear blend per channel, rounded to the nearest integer; alpha is dropped, so the result is
// opaque. Example: a channel of 200 blended toward 255 with amount 0.5 gives 227.5, which lround
// turns into 228.
QColor mixed(QRgb from, QRgb to, double amount)
{
    const auto mix = [&](int a, int b) { return int(std::lround(a + (b - a) * amount)); };
    return QColor(mix(qRed(from), qRed(to)), mix(qGreen(from), qGreen(to)), mix(qBlue(from), qBlue(to)));
}

// Ten shades from light to dark with the main colour in the middle (the 500 of a palette).
ColorFamily primaryFamily(QRgb main)
{
    // Five lighter blends, then the main colour, then four darker ones, so the main colour lands
    // at index 5 of 10.
    ColorFamily family{main, {}};
    for (double light : {0.9, 0.75, 0.55, 0.35, 0.15})
        family.shades << mixed(main, 0xFFFFFFFF, light).rgb();
    family.shades << main;
    for (double dark : {0.1, 0.2, 0.3, 0.45})
        family.shades << mixed(main, 0xFF000000, dark).rgb();
    return family;
}

// Four accent shades: lighter, the main colour, two darker.
ColorFamily accentFamily(QRgb main)
{
    // The main colour sits second, between one lighter and two darker blends.
    return {main,
            {mixed(main, 0xFFFFFFFF, 0.35).rgb(), main, mixed(main, 0xFF000000, 0.12).rgb(),
             mixed(main, 0xFF000000, 0.25).rgb()}};
}

bool holds(const QList<ColorFamily> &families, QRgb rgb)
{
    // Alpha is forced to 255 on both sides, so a translucent colour matches the opaque swatch of
    // the same RGB.
    const QRgb opaque = rgb | 0xFF000000u;
    for (const ColorFamily &family : families) {
        // The main colour counts as well as each shade, and the first match ends the search.
        if ((family.main | 0xFF000000u) == opaque)
            return true;
        for (QRgb shade : family.shades) {
            if ((shade | 0xFF000000u) == opaque)
                return true;
        }
    }
    return false;
}

} // namespace

// ---- Wheel ----

ColorWheel::ColorWheel(QWidget *parent) : QWidget(parent)
{
    setFixedSize(kDiameter, kDiameter);
    setCursor(Qt::CrossCursor);
}

void ColorWheel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ColorWheel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QConicalGradient hues(box.center(), 0);
    // Seven stops from 0 to 1; the last wraps back to hue 0, so the ring closes on red without a
    // seam.
    for (int i = 0; i <= 6; ++i)
        hues.setColorAt(i / 6.0, QColor::fromHsvF(std::fmod(i / 6.0, 1.0), 1, 1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(hues);
    painter.drawEllipse(box);
    // The white-to-transparent radial blend lowers saturation toward the centre, matching pickAt's
    // radius-to-saturation mapping.
    QRadialGradient white(box.center(), box.width() / 2);
    white.setColorAt(0, Qt::white);
    white.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(white);
    painter.drawEllipse(box);

    if (m_color.isValid()) {
        // An achromatic colour reports hue -1 in Qt; clamping to 0 places its mark on the
        // right-hand axis at radius 0.
        const double hue = std::max(0.0, double(m_color.hsvHueF()));
        const double radius = m_color.hsvSaturationF() * box.width() / 2;
        // The conical gradient runs counter-clockwise from the right.
        const QPointF mark = box.center() + QPointF(std::cos(hue * 2 * M_PI), -std::sin(hue * 2 * M_PI)) * radius;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawEllipse(mark, 6, 6);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawEllipse(mark, 7.5, 7.5);
    }
}

void ColorWheel::mousePressEvent(QMouseEvent *event)
{
    pickAt(event->position());
}

void ColorWheel::mouseMoveEvent(QMouseEvent *event)
{
    // Drags count only while the left button is held; presses with any button pick.
    if (event->buttons() & Qt::LeftButton)
        pickAt(event->position());
}

void ColorWheel::pickAt(const QPointF &point)
{
    const QPointF offset = point - QRectF(rect()).center();
    const double radius = width() / 2.0;
    // A point outside the disc is capped at saturation 1, so dragging past the edge keeps the mark
    // on the rim.
    const double saturation = std::min(1.0, std::hypot(offset.x(), offset.y()) / radius);
    // The y offset is negated because screen y grows downward. Example: a point straight above the
    // centre gives atan2(+r, 0) = π/2, which is hue 0.25.
    double hue = std::atan2(-offset.y(), offset.x()) / (2 * M_PI);
    if (hue < 0)
        hue += 1;
    // The wheel always yields full brightness (value 1).
    m_color = QColor::fromHsvF(hue, saturation, 1);
    update();
    emit colorPicked(m_color);
}

// ---- Dialog ----

const QList<ColorFamily> &ColorPickerDialog::primaryFamilies()
{
    // Built once on first call and shared by every dialog, so the list is the same object each
    // time.
    static const QList<ColorFamily> families = [] {
        QList<ColorFamily> list;
        for (QRgb main : {0xFFF44336u, 0xFFE91E63u, 0xFF9C27B0u, 0xFF673AB7u, 0xFF3F51B5u, 0xFF2196F3u, 0xFF03A9F4u,
                          0xFF00BCD4u, 0xFF009688u, 0xFF4CAF50u, 0xFF8BC34Au, 0xFFCDDC39u, 0xFFFFEB3Bu, 0xFFFFC107u,
                          0xFFFF9800u, 0xFFFF5722u, 0xFF795548u, 0xFF9E9E9Eu, 0xFF607D8Bu})
            list << primaryFamily(main);
        return list;
    }();
    return families;
}

const QList<ColorFamily> &ColorPickerDialog::accentFamilies()
{
    static const QList<ColorFamily> families = [] {
        QList<ColorFamily> list;
        for (QRgb main : {0xFFFF5252u, 0xFFFF4081u, 0xFFE040FBu, 0xFF7C4DFFu, 0xFF536DFEu, 0xFF448AFFu, 0xFF40C4FFu,
                          0xFF18FFFFu, 0xFF64FFDAu, 0xFF69F0AEu, 0xFFB2FF59u, 0xFFEEFF41u, 0xFFFFFF00u, 0xFFFFD740u,
                          0xFFFFAB40u, 0xFFFF6E40u})
            list << accentFamily(main);
        return list;
    }();
    return families;
}

const QList<ColorFamily> &ColorPickerDialog::blackWhiteFamilies()
{
    // Written out by hand rather than blended; black and white each list four shades.
    static const QList<ColorFamily> families{
        {0xFF000000u, {0xFF616161u, 0xFF424242u, 0xFF212121u, 0xFF000000u}},
        {0xFFFFFFFFu, {0xFFFFFFFFu, 0xFFFAFAFAu, 0xFFF5F5F5u, 0xFFEEEEEEu}},
    };
    return families;
}

ColorPickerDialog::Tab ColorPickerDialog::tabFor(QRgb rgb)
{
    // The combined tab is checked first, so a colour in both the primary and the accent lists
    // opens on "主要与强调".
    if (holds(primaryFamilies() + accentFamilies(), rgb))
        return bothTab;
    if (holds(blackWhiteFamilies(), rgb))
        return blackWhiteTab;
    return wheelTab;
}

ColorPickerDialog::ColorPickerDialog(Argb initial, const QString &title, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("colorPickerDialog"));
    // The initial ARGB is split in two. Example: 0x80FF0000 becomes opaque red with m_alpha 128.
    const auto argb = QRgb(quint32(initial));
    m_color = QColor(argb | 0xFF000000u);
    m_alpha = qAlpha(argb);

    // The card's own title label is replaced by a one-line, elided one of the same look.
    QVBoxLayout *outer = beginDialogCard(this, title, true);
    // Relies on the title label being the first item of the card layout; the cast leaves the
    // original title untouched if it is not a QLabel.
    if (auto *heading = qobject_cast<QLabel *>(outer->itemAt(0)->widget())) {
        // Elided to kMaxWidth - 48 = 372 pixels; the full title stays available as the tooltip.
        heading->setText(heading->fontMetrics().elidedText(title, Qt::ElideRight, kMaxWidth - 48));
        heading->setToolTip(title);
    }
    setMaximumWidth(kMaxWidth);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    m_tabs = new QTabBar(body);
    m_tabs->setObjectName(QStringLiteral("colorPickerTabs"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    // This order must match the Tab enum and the page order below, since tab indices are used as
    // Tab values and page indices.
    for (const char *label : {"主要与强调", "主要", "强调", "黑白", "色轮"})
        m_tabs->addTab(QString::fromUtf8(label));
    column->addWidget(m_tabs);

    m_pages = new QStackedWidget(body);
    m_pages->addWidget(swatchPage(primaryFamilies() + accentFamilies()));
    m_pages->addWidget(swatchPage(primaryFamilies()));
    m_pages->addWidget(swatchPage(accentFamilies()));
    m_pages->addWidget(swatchPage(blackWhiteFamilies()));
    auto *wheelPage = new QWidget(m_pages);
    auto *wheelRow = new QHBoxLayout(wheelPage);
    m_wheel = new ColorWheel(wheelPage);
    wheelRow->addStretch();
    wheelRow->addWidget(m_wheel);
    wheelRow->addStretch();
    m_pages->addWidget(wheelPage);
    column->addWidget(m_pages);
    connect(m_wheel, &ColorWheel::colorPicked, this, [this](const QColor &color) {
        m_color = color;
        refresh();
    });

    m_shadeRow = new QWidget(body);
    m_shadeRow->setObjectName(QStringLiteral("colorShades"));
    auto *shades = new QHBoxLayout(m_shadeRow);
    shades->setContentsMargins(0, 0, 0, 0);
    shades->setSpacing(4);
    column->addWidget(m_shadeRow);

    auto *opacityRow = new QHBoxLayout;
    opacityRow->addWidget(new QLabel(QStringLiteral("不透明度"), body));
    m_opacity = new QSlider(Qt::Horizontal, body);
    m_opacity->setObjectName(QStringLiteral("colorOpacity"));
    m_opacity->setRange(0, 255);
    // Set before the valueChanged connection, so no refresh() runs while the preview and code
    // field do not exist yet.
    m_opacity->setValue(m_alpha);
    opacityRow->addWidget(m_opacity, 1);
    column->addLayout(opacityRow);
    connect(m_opacity, &QSlider::valueChanged, this, [this](int alpha) {
        m_alpha = alpha;
        refresh();
    });

    auto *codeRow = new QHBoxLayout;
    m_preview = new QLabel(body);
    m_preview->setFixedSize(28, 28);
    codeRow->addWidget(m_preview);
    m_code = new QLineEdit(body);
    m_code->setObjectName(QStringLiteral("colorCode"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_code->setFont(mono);
    codeRow->addWidget(m_code, 1);
    auto *copy = new QToolButton(body);
    copy->setObjectName(QStringLiteral("colorCopy"));
    copy->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    copy->setToolTip(QStringLiteral("复制"));
    codeRow->addWidget(copy);
    column->addLayout(codeRow);
    connect(copy, &QToolButton::clicked, this,
            [this] { QApplication::clipboard()->setText(formatArgbColor(selectedColor())); });
    connect(m_code, &QLineEdit::editingFinished, this, [this] { commitCode(); });

    const DialogButtons buttons = addDialogButtons(this, outer, QStringLiteral("Cancel"), QStringLiteral("OK"));
    m_cancel = buttons.cancel;
    m_ok = buttons.confirm;
    // Enter takes the chosen colour, as "OK" does.
    m_ok->setDefault(true);
    // Only accept is wired here; the cancel button's behaviour comes from addDialogButtons.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // Connected before the initial selection, and showTab is also called explicitly below, because
    // currentChanged does not fire when the chosen tab is already index 0.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { showTab(index); });
    m_tabs->setCurrentIndex(tabFor(m_color.rgb()));
    showTab(m_tabs->currentIndex());
    resize(kMaxWidth, 600);
}

QWidget *ColorPickerDialog::swatchPage(const QList<ColorFamily> &families)
{
    auto *page = new QWidget(m_pages);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    constexpr int kColumns = 8;
    for (int i = 0; i < families.size(); ++i) {
        QToolButton *button = swatch(families[i].main, kSwatchSize);
        const ColorFamily family = families[i];
        // The family is captured by value, so the button keeps its colours independent of the list
        // it came from.
        connect(button, &QToolButton::clicked, this, [this, family] {
            m_familiesShown = {family};
            m_color = QColor(family.main);
            refresh();
        });
        // Eight per row. Example: the 35 families of the combined tab fill rows 0–3 and put 3
        // swatches in row 4.
        grid->addWidget(button, i / kColumns, i % kColumns);
    }
    // Equal columns, so that a short family list stays at the left in the others' places.
    for (int column = 0; column < kColumns; ++column)
        grid->setColumnStretch(column, 1);
    // An extra stretching row below the last one keeps the swatches packed at the top of the page.
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

QToolButton *ColorPickerDialog::swatch(QRgb rgb, int size)
{
    auto *button = new QToolButton(this);
    button->setFixedSize(size, size);
    // Stores the colour on the button as a plain quint32 property.
    button->setProperty("swatch", QVariant::fromValue(quint32(rgb)));
    // A radius of half the size turns the square button into a circle; name() gives #rrggbb, so
    // swatches show no transparency.
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid palette(mid);"
                                         " border-radius: %2px; }")
                              .arg(QColor(rgb).name())
                              .arg(size / 2));
    return button;
}

void ColorPickerDialog::showTab(int index)
{
    // The index is used directly as the page index, which holds because tabs and pages were added
    // in the same order.
    m_pages->setCurrentIndex(index);
    // The code field takes typing on the wheel only, as the swatches are fixed.
    m_code->setReadOnly(index != wheelTab);
    refresh();
}

void ColorPickerDialog::selectColor(const QColor &rgb)
{
    // Forces the colour opaque; the opacity stays whatever the slider holds.
    m_color = QColor(rgb.rgb() | 0xFF000000u);
    refresh();
}

void ColorPickerDialog::setOpacity(int alpha)
{
    // Goes through the slider so its valueChanged handler updates m_alpha and refreshes; setting
    // the same value emits nothing.
    m_opacity->setValue(alpha);
}

Argb ColorPickerDialog::selectedColor() const
{
    // Example: m_alpha 128 with red gives 0x80FF0000.
    return Argb((quint32(m_alpha) << 24) | (m_color.rgb() & 0x00FFFFFFu));
}

void ColorPickerDialog::commitCode()
{
    // Swatch tabs make the field read-only, so text committed there is ignored.
    if (m_code->isReadOnly())
        return;
    // The current colour is passed as the second argument, next to the typed text.
    const Argb parsed = parseArgbColor(m_code->text(), selectedColor());
    m_color = QColor(QRgb(quint32(parsed)) | 0xFF000000u);
    // The alpha goes through the slider, whose handler updates m_alpha and refreshes; the refresh
    // below covers the case where alpha did not change.
    m_opacity->setValue(int((quint32(parsed) >> 24) & 0xFF));
    refresh();
}

void ColorPickerDialog::refresh()
{
    // The shades follow the family of the chosen colour; a free colour gets its own.
    const QList<ColorFamily> all = primaryFamilies() + accentFamilies() + blackWhiteFamilies();
    QList<QRgb> shades;
    for (const ColorFamily &family : all) {
        // The first family holding the colour wins, searching primary, then accent, then black and
        // white.
        if (holds({family}, m_color.rgb())) {
            shades = family.shades;
            break;
        }
    }
    if (shades.isEmpty())
        shades = primaryFamily(m_color.rgb()).shades;

    QLayout *row = m_shadeRow->layout();
    while (QLayoutItem *item = row->takeAt(0)) {
        // The old shade buttons are deleted at once; that is why their own clicks are handled
        // through the queued call below.
        delete item->widget();
        delete item;
    }
    for (QRgb shade : shades) {
        QToolButton *button = swatch(shade, kShadeSize);
        button->setParent(m_shadeRow);
        // The shade equal to the chosen colour, alpha ignored, gets a check mark.
        if ((shade | 0xFF000000u) == (m_color.rgb() | 0xFF000000u))
            button->setText(QStringLiteral("✓"));
        // Queued because refresh() deletes every shade button, including the one whose clicked
        // signal is still being delivered.
        connect(button, &QToolButton::clicked, this, [this, shade] { QMetaObject::invokeMethod(this, [this, shade] {
            m_color = QColor(shade);
            refresh();
        }, Qt::QueuedConnection); });
        row->addWidget(button);
    }
    static_cast<QHBoxLayout *>(row)->addStretch();

    m_wheel->setColor(m_color);
    // Skipped while the field has focus, so text being typed is not overwritten by each refresh.
    if (!m_code->hasFocus())
        m_code->setText(formatArgbColor(selectedColor()));
    m_preview->setStyleSheet(QStringLiteral("background: %1; border: 1px solid palette(mid); border-radius: 4px;")
                                 .arg(QColor::fromRgba(QRgb(quint32(selectedColor()))).name(QColor::HexArgb)));
}

} // namespace orv
