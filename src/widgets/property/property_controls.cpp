/*
 * Builds the small editing controls that make up a property panel: collapsible groups, switches,
 * dropdowns, text, number, date/time and colour fields, plus read-only date and time inputs that
 * open pickers. Each field shows a value handed in by its owner and passes user edits to an
 * onChanged callback through runGuarded. It does not keep the edit as its new value. The owner
 * rebuilds a fresh control, and adoptFrom copies that control's label, callback and value into the
 * one already on screen, so focus and widget identity survive a refresh. Pickers come from
 * PropertyPickers::current(), and QPointer guards drop the result when the field went away or was
 * hidden meanwhile.
 */
#include "widgets/property/property_controls.h"

#include "core/debug_print.h"
#include "widgets/common/follow_theme.h"
#include "widgets/property/property_pickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEasingCurve>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace orv {

namespace {

// Captions use the placeholder colour role and a fixed 12-pixel font, so they stay smaller and
// quieter than the control below them.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setForegroundRole(QPalette::PlaceholderText);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

// A caption over the control, both stretched to the width.
QVBoxLayout *labelledColumn(QWidget *owner, QLabel *label)
{
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(2);
    column->addWidget(label);
    return column;
}

// Keeps only digits, "." and "-" of what is typed or pasted.
class NumberFilter : public QValidator
{
public:
    using QValidator::QValidator;
    // Drops every character other than ASCII digits, '.' and '-', and moves the caret back by one
    // for each character dropped before it. Typing "1a2" with the caret at 2 leaves "12" with the
    // caret at 1. The result is always Acceptable; whether the text is a number is decided later
    // by PropertyNumberFieldState::parse.
    State validate(QString &input, int &pos) const override
    {
        QString kept;
        int caret = pos;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (c.isDigit() && c.unicode() < 128 ? true : (c == u'.' || c == u'-')) {
                kept += c;
            } else if (i < pos) {
                --caret;
            }
        }
        input = kept;
        pos = std::max(0, caret);
        return Acceptable;
    }
};

// Both the main Return key and the keypad Enter key count as committing an edit.
bool isCommitKey(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// ---- Group ----

PropertyGroup::PropertyGroup(const QString &title, const QList<QWidget *> &children, bool flat, QWidget *parent)
    : QWidget(parent), m_title(title), m_flat(flat)
{
    setObjectName(QStringLiteral("propertyGroup"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Only a non-flat group gets a checkable header; a flat group is a plain column that cannot be
    // collapsed.
    if (!flat) {
        m_header = new QToolButton(this);
        m_header->setText(title);
        m_header->setCheckable(true);
        m_header->setChecked(true);
        m_header->setArrowType(Qt::DownArrow);
        m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_header->setAutoRaise(true);
        m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(m_header);
        // Opening through the header also schedules a scroll after kScrollDelayMs, once the body's
        // new height has been laid out.
        connect(m_header, &QToolButton::toggled, this, [this](bool open) {
            setOpen(open);
            if (open) {
                // The group may be deleted or hidden before the timer fires; the weak pointer and
                // the visibility check make the callback do nothing then.
                QPointer<PropertyGroup> self(this);
                QTimer::singleShot(kScrollDelayMs, this, [self] {
                    if (self && self->isVisible())
                        self->autoScrollIntoView();
                });
            }
        });
    }
    m_body = new QWidget(this);
    m_bodyLayout = new QVBoxLayout(m_body);
    // A non-flat group indents its body by 8 pixels on the left and adds 8 pixels below; a flat
    // group adds no margins.
    m_bodyLayout->setContentsMargins(flat ? 0 : 8, 0, 0, flat ? 0 : 8);
    m_bodyLayout->setSpacing(6);
    column->addWidget(m_body);
    setChildren(children);
}

// Appends the widgets to the body layout and remembers them in order; adoptFrom later matches
// children by this position.
void PropertyGroup::setChildren(const QList<QWidget *> &children)
{
    m_children = children;
    for (QWidget *child : children)
        m_bodyLayout->addWidget(child);
}

bool PropertyGroup::isOpen() const
{
    // Uses isHidden rather than isVisible, so a group reports open while it or an ancestor is
    // hidden, as long as its body was not collapsed.
    return !m_body->isHidden();
}

void PropertyGroup::setOpen(bool open)
{
    m_body->setVisible(open);
    if (m_header) {
        // setChecked would emit toggled and re-enter the header lambda, which would call setOpen
        // again and schedule a scroll; blocking signals avoids both.
        const QSignalBlocker blocker(m_header);
        m_header->setChecked(open);
        m_header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    }
}

// Merges a freshly built group into this one, position by position. Each old child either adopts
// its counterpart, takes a plain label's text, or is replaced by the incoming widget. Old children
// past the incoming count are deleted. Returns false, changing nothing, when the other widget is
// not a group or differs in flatness.
bool PropertyGroup::adoptFrom(QWidget &fresh)
{
    auto *other = qobject_cast<PropertyGroup *>(&fresh);
    if (!other || other->m_flat != m_flat)
        return false;
    m_title = other->m_title;
    if (m_header)
        m_header->setText(m_title);
    QList<QWidget *> kept;
    const QList<QWidget *> incoming = other->m_children;
    for (int i = 0; i < incoming.size(); ++i) {
        QWidget *present = i < m_children.size() ? m_children[i] : nullptr;
        auto *adopting = dynamic_cast<AdoptingControl *>(present);
        // Adoption is tried only when both widgets have exactly the same class, so a subclass
        // never adopts its base or the other way round.
        const bool sameClass = present && present->metaObject() == incoming[i]->metaObject();
        if (sameClass && adopting && adopting->adoptFrom(*incoming[i])) {
            kept << present;
            continue;
        }
        // Plain captions and notices only carry their text.
        auto *label = qobject_cast<QLabel *>(present);
        // Only exact QLabel instances take this path; a QLabel subclass would keep only its text
        // and lose its own state.
        if (sameClass && label && label->metaObject() == &QLabel::staticMetaObject) {
            label->setText(static_cast<QLabel *>(incoming[i])->text());
            // The incoming label is no longer needed once its text is copied.
            delete incoming[i];
            kept << present;
            continue;
        }
        if (present) {
            m_bodyLayout->removeWidget(present);
            present->deleteLater();
        }
        // The incoming widget moves into this group's body at the same index, replacing the old
        // child that was scheduled for deletion.
        incoming[i]->setParent(m_body);
        m_bodyLayout->insertWidget(i, incoming[i]);
        kept << incoming[i];
    }
    // Old children beyond the incoming count have no counterpart. With 5 old and 3 incoming, the
    // children at 3 and 4 are removed and deleted later.
    for (int i = incoming.size(); i < m_children.size(); ++i) {
        m_bodyLayout->removeWidget(m_children[i]);
        m_children[i]->deleteLater();
    }
    m_children = kept;
    // Emptying the other group's list keeps it from claiming widgets that now belong to this
    // group.
    other->m_children.clear();
    return true;
}

// Finds the nearest enclosing QScrollArea and, if the group is not already shown well, animates
// the vertical scroll bar toward it. Without such an area, or with a zero height, it does nothing.
void PropertyGroup::autoScrollIntoView()
{
    QScrollArea *area = nullptr;
    for (QWidget *w = parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QScrollArea *>(w);
    if (!area || !area->widget() || !area->viewport() || height() <= 0)
        return;
    QScrollBar *bar = area->verticalScrollBar();
    const int groupTop = mapTo(area->widget(), QPoint(0, 0)).y();
    const double top = groupTop;
    // bottom is the scroll value that puts the group's lower edge at the viewport's lower edge.
    // When the group fits, values from bottom to top keep it fully visible. When it is taller,
    // values in that span keep the viewport inside it. In both cases lo..hi is the span that needs
    // no scrolling.
    const double bottom = groupTop + height() - area->viewport()->height();
    const double lo = std::min(top, bottom);
    const double hi = std::max(top, bottom);
    const double current = bar->value();
    // Half a pixel of slack absorbs rounding in the mapped positions. Example: group top 400,
    // height 200, viewport 300 gives the span 300..400, so a bar at 350 stays put.
    if (current >= lo - 0.5 && current <= hi + 0.5)
        return;
    // The first choice puts the group's top 12 pixels below the viewport's top. If the bar is
    // already there, the lower edge is aligned instead. Example: with the numbers above and the
    // bar at 100, the target is 388.
    double target = std::clamp(top - 12, 0.0, double(bar->maximum()));
    if (std::abs(target - current) <= 0.5) {
        target = std::clamp(bottom, 0.0, double(bar->maximum()));
        if (std::abs(target - current) <= 0.5)
            return;
    }
    // The animation is parented to the scroll bar and deletes itself when it stops, so repeated
    // opens leave nothing behind.
    auto *animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(250);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setEndValue(int(std::lround(target)));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- Switch ----

void SwitchToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track is inset by one pixel so the antialiased outline and focus ring are not clipped at
    // the widget's edge.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    const bool on = isChecked();
    QColor accent = palette().color(QPalette::Highlight);
    QColor quiet = palette().color(QPalette::PlaceholderText);
    if (!isEnabled()) {
        accent.setAlphaF(0.38f);
        quiet.setAlphaF(0.38f);
    }
    painter.setPen(on ? Qt::NoPen : QPen(quiet, 1.5));
    painter.setBrush(on ? accent : Qt::transparent);
    painter.drawRoundedRect(track, radius, radius);
    // When on, the knob is 6 pixels shorter than the track and sits at the right end. When off, it
    // is 10 pixels shorter and sits at the left end. With a 22-pixel track that gives 16 and 12
    // pixels.
    const qreal knob = on ? track.height() - 6 : track.height() - 10;
    const qreal centreX = on ? track.right() - radius : track.left() + radius;
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? palette().color(QPalette::HighlightedText) : quiet);
    painter.drawEllipse(QPointF(centreX, track.center().y()), knob / 2, knob / 2);
    // The focus ring is drawn just outside the track, using the accent colour dimmed in the same
    // way when disabled.
    if (hasFocus()) {
        painter.setPen(QPen(accent, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius + 1, radius + 1);
    }
}

PropertySwitch::PropertySwitch(const QString &label, bool value, std::function<void(bool)> onChanged, QWidget *parent)
    : QWidget(parent), m_label(label), m_value(value), m_onChanged(std::move(onChanged))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    m_caption = new QLabel(label, this);
    row->addWidget(m_caption, 1);
    m_toggle = new SwitchToggle(this);
    m_toggle->setChecked(value);
    row->addWidget(m_toggle);
    // The clicked value goes only to the callback; the visible state stays m_value until adoptFrom
    // brings a new value.
    connect(m_toggle, &QCheckBox::clicked, this, [this](bool checked) {
        // The owner shows the new state when it passes it back.
        const QSignalBlocker blocker(m_toggle);
        m_toggle->setChecked(m_value);
        if (m_onChanged)
            runGuarded(QStringLiteral("属性开关处理失败: "), [&] { m_onChanged(checked); });
    });
}

// Takes the fresh switch's label, value and callback; the toggle is updated with signals blocked
// so that no click handling runs.
bool PropertySwitch::adoptFrom(QWidget &fresh)
{
    auto *other = qobject_cast<PropertySwitch *>(&fresh);
    if (!other)
        return false;
    m_label = other->m_label;
    m_caption->setText(m_label);
    m_value = other->m_value;
    m_onChanged = other->m_onChanged;
    const QSignalBlocker blocker(m_toggle);
    m_toggle->setChecked(m_value);
    return true;
}

// ---- Dropdowns ----

PropertyDropdown::PropertyDropdown(const QString &label, const std::optional<QVariant> &value, const Options &options,
                                   std::function<void(const QVariant &)> onChanged, QWidget *parent)
    : QWidget(parent), m_label(label), m_onChanged(std::move(onChanged))
{
    m_caption = caption(label, this);
    QVBoxLayout *column = labelledColumn(this, m_caption);
    m_combo = new QComboBox(this);
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_combo);
    show(value, options);
    // Only items that carry data are reported; activated fires for user choices, not for the
    // programmatic selection in show.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        const QVariant key = m_combo->itemData(index);
        if (!key.isValid() || !m_onChanged)
            return;
        runGuarded(QStringLiteral("属性选项处理失败: "), [&] { m_onChanged(key); });
    });
}

// Shows options and a selected key with the combo's signals blocked.
void PropertyDropdown::show(const std::optional<QVariant> &value, const Options &options)
{
    const QSignalBlocker blocker(m_combo);
    // Items are rebuilt only when the option list actually differs, so an unchanged list keeps the
    // open popup and its items.
    if (options != m_options) {
        m_options = options;
        m_combo->clear();
        for (const auto &[key, text] : options)
            m_combo->addItem(text, key);
    }
    // A missing value, or a key not among the options, leaves index -1, so the combo shows no
    // selection.
    int selected = -1;
    for (int i = 0; value && i < m_options.size(); ++i) {
        if (m_options[i].first == *value) {
            selected = i;
            break;
        }
    }
    m_combo->setCurrentIndex(selected);
}

bool PropertyDropdown::adoptFrom(QWidget &fresh)
{
    auto *other = qobject_cast<PropertyDropdown *>(&fresh);
    if (!other)
        return false;
    m_label = other->m_label;
    m_caption->setText(m_label);
    m_onChanged = other->m_onChanged;
    // The fresh dropdown's choice is read back from its combo, since it keeps the value only as
    // the selected item.
    const int index = other->m_combo->currentIndex();
    show(index >= 0 ? std::optional<QVariant>(other->m_combo->itemData(index)) : std::nullopt, other->m_options);
    return true;
}

// The first entry is the empty family, which the dropdown shows under its own label instead of a
// family name.
const QStringList &PropertyFontField::fontFamilies()
{
    static const QStringList families{QString(),
                                      QStringLiteral("微软雅黑"),
                                      QStringLiteral("宋体"),
                                      QStringLiteral("黑体"),
                                      QStringLiteral("楷体"),
                                      QStringLiteral("仿宋"),
                                      QStringLiteral("Arial"),
                                      QStringLiteral("Times New Roman"),
                                      QStringLiteral("Consolas"),
                                      QStringLiteral("sans-serif"),
                                      QStringLiteral("serif"),
                                      QStringLiteral("monospace"),
                                      QStringLiteral("Noto Sans SC"),
                                      QStringLiteral("Noto Serif SC")};
    return families;
}

// A value not in the fixed list is put first as its own option, so a stored family that is not
// listed still shows as selected. With the value "Courier" the options start with "Courier",
// followed by the fixed families.
PropertyDropdown::Options PropertyFontField::optionsFor(const QString &value)
{
    Options options;
    if (!fontFamilies().contains(value))
        options.append({value, value});
    for (const QString &family : fontFamilies())
        options.append({family, family.isEmpty() ? QStringLiteral("系统默认") : family});
    return options;
}

PropertyFontField::PropertyFontField(const QString &label, const QString &value,
                                     std::function<void(const QString &)> onChanged, QWidget *parent)
    : PropertyDropdown(label, QVariant(value), optionsFor(value),
                       [onChanged = std::move(onChanged)](const QVariant &key) {
                           // The dropdown reports a QVariant key; this wrapper turns it back into
                           // the family string for the caller's callback.
                           if (onChanged)
                               onChanged(key.toString());
                       },
                       parent)
{
}

// ---- Text field ----

PropertyTextField::PropertyTextField(const QString &label, const QString &value,
                                     std::function<void(const QString &)> onChanged, PropertyTextFieldOptions options,
                                     QWidget *parent)
    : QWidget(parent), m_value(value), m_onChanged(std::move(onChanged)), m_options(options)
{
    m_caption = caption(label, this);
    QVBoxLayout *column = labelledColumn(this, m_caption);
    // The multiline editor's height is held between three and six lines of text plus its frame and
    // document margins.
    if (options.multiline) {
        m_lines = new QPlainTextEdit(this);
        m_lines->setPlainText(value);
        m_lines->setTabChangesFocus(true);
        const int line = m_lines->fontMetrics().lineSpacing();
        const int frame = 2 * (m_lines->frameWidth() + int(m_lines->document()->documentMargin()));
        m_lines->setMinimumHeight(3 * line + frame);
        m_lines->setMaximumHeight(6 * line + frame);
        m_editor = m_lines;
        connect(m_lines, &QPlainTextEdit::textChanged, this, [this] {
            // The plain-text editor has no length limit of its own, so text past maxLength is cut
            // here, inside a signal block so the cut does not trigger this handler again.
            if (m_options.maxLength && m_lines->toPlainText().size() > *m_options.maxLength) {
                // Refuses what goes beyond the limit, keeping the caret where it was.
                QTextCursor cursor = m_lines->textCursor();
                const int position = std::min(cursor.position(), *m_options.maxLength);
                const QSignalBlocker blocker(m_lines);
                m_lines->setPlainText(m_lines->toPlainText().left(*m_options.maxLength));
                cursor = m_lines->textCursor();
                cursor.setPosition(position);
                m_lines->setTextCursor(cursor);
            }
            // In live mode every change is reported at once, but report still skips text that
            // equals the stored value.
            if (m_options.live)
                report(true);
        });
    } else {
        m_line = new QLineEdit(value, this);
        // The single-line editor enforces the limit itself through setMaxLength.
        if (options.maxLength)
            m_line->setMaxLength(*options.maxLength);
        m_editor = m_line;
        // textEdited fires only for user edits, so setText from setShownText does not report
        // anything.
        connect(m_line, &QLineEdit::textEdited, this, [this] {
            if (m_options.live)
                report(true);
        });
    }
    // Focus loss and Enter reach eventFilter through this filter, which commits edits in non-live
    // mode.
    m_editor->installEventFilter(this);
    column->addWidget(m_editor);
}

QString PropertyTextField::text() const
{
    // Exactly one of m_line and m_lines exists, chosen by options.multiline in the constructor.
    return m_line ? m_line->text() : m_lines->toPlainText();
}

void PropertyTextField::setShownText(const QString &text)
{
    if (m_line) {
        m_line->setText(text);
    } else {
        const QSignalBlocker blocker(m_lines);
        m_lines->setPlainText(text);
    }
}

// With onlyWhenChanged, text equal to the stored m_value is not reported. Enter in a single-line
// field passes false, so it reports even unchanged text.
void PropertyTextField::report(bool onlyWhenChanged)
{
    const QString current = text();
    if ((onlyWhenChanged && current == m_value) || !m_onChanged)
        return;
    runGuarded(QStringLiteral("属性文本处理失败: "), [&] { m_onChanged(current); });
}

// Losing focus commits only a changed text. Enter commits only in a single-line field, since in
// the multiline editor it inserts a new line.
bool PropertyTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor) {
        if (event->type() == QEvent::FocusOut)
            report(true);
        else if (m_line && isCommitKey(event))
            report(false);
    }
    return QWidget::eventFilter(watched, event);
}

// Adoption needs the same multiline mode, because the editor widget cannot switch between the two
// kinds.
bool PropertyTextField::adoptFrom(QWidget &fresh)
{
    auto *other = qobject_cast<PropertyTextField *>(&fresh);
    if (!other || other->m_options.multiline != m_options.multiline)
        return false;
    m_caption->setText(other->m_caption->text());
    m_onChanged = other->m_onChanged;
    m_options.maxLength = other->m_options.maxLength;
    // Without a limit the line edit goes back to QLineEdit's default maximum length of 32767.
    if (m_line)
        m_line->setMaxLength(m_options.maxLength.value_or(32767));
    m_value = other->m_value;
    // Text the user is still editing is left alone. The shown text is replaced only when the field
    // has no focus and differs from the new value.
    if (!m_editor->hasFocus() && text() != m_value)
        setShownText(m_value);
    return true;
}

// ---- Number field ----

QString PropertyNumberFieldState::format(double value)
{
    // Whole numbers show without decimals, others with two. 0 and -0 give "0", 3.0 gives "3",
    // 2.345 gives "2.35".
    if (value == 0)
        return QStringLiteral("0");
    if (std::isfinite(value) && value == std::trunc(value))
        return QString::number(value, 'f', 0);
    return QString::number(value, 'f', 2);
}

std::optional<double> PropertyNumberFieldState::parse(const QString &text)
{
    // Accepts an optional minus sign followed by digits with an optional point and fraction, or by
    // a point and digits. "-12", "12." and ".5" pass; "", "1-2" and "-" fail.
    static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // A digit string beyond the range of doubles counts as no number at all.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// A missing bound means no limit on that side; the value is first capped at high and then raised
// to low.
double PropertyNumberFieldState::clamp(double value, std::optional<double> min, std::optional<double> max)
{
    const double low = min.value_or(-std::numeric_limits<double>::infinity());
    const double high = max.value_or(std::numeric_limits<double>::infinity());
    return std::max(low, std::min(value, high));
}

// Reacts to each typed text. Text that is not a number gives an empty step. Otherwise the step
// carries the number, possibly capped, to report. It also carries new text when the shown text is
// not in canonical form. Example: with max 100, typing "180" rewrites the text to "100" and
// reports 100.
PropertyNumberFieldState::Step PropertyNumberFieldState::handleChanged(const QString &text, std::optional<double> min,
                                                                       std::optional<double> max)
{
    const std::optional<double> parsed = parse(text);
    if (!parsed)
        return {};
    double limited = *parsed;
    if (max && limited > *max)
        limited = *max;
    else if (limited < 0 && min)
        limited = *min; // without a minimum a negative entry stays as typed
    Step step;
    // Text is replaced only when it differs from the canonical form; a text already canonical is
    // left as typed so the caret is not moved.
    if (format(limited) != text.trimmed())
        step.text = format(limited);
    step.report = limited;
    return step;
}

PropertyNumberFieldState::Step PropertyNumberFieldState::commitClamped(const QString &text, double value,
                                                                       std::optional<double> min,
                                                                       std::optional<double> max)
{
    // The text of a value inside the range as shown (a clamp while typing put it there,
    // rounded to two decimals) is no new number: committing it would store the rounded value.
    if (text.trimmed() == format(value) && clamp(value, min, max) == value)
        return {};
    // Commits a text that is not a number without changing it or reporting anything.
    const std::optional<double> parsed = parse(text);
    if (!parsed)
        return {};
    const double result = clamp(*parsed, min, max);
    Step step;
    if (format(result) != text.trimmed())
        step.text = format(result);
    // The clamped result is reported only when it differs from the stored value; committing the
    // same number only tidies the text.
    if (result != value)
        step.report = result;
    return step;
}

PropertyNumberField::PropertyNumberField(const QString &label, double value, std::function<void(double)> onChanged,
                                         std::optional<double> min, std::optional<double> max, QWidget *parent)
    : QWidget(parent), m_value(value), m_onChanged(std::move(onChanged)), m_min(min), m_max(max)
{
    m_caption = caption(label, this);
    QVBoxLayout *column = labelledColumn(this, m_caption);
    // The validator is parented to the line edit, so it is destroyed with it.
    m_edit = new QLineEdit(PropertyNumberFieldState::format(value), this);
    m_edit->setValidator(new NumberFilter(m_edit));
    m_edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_edit->installEventFilter(this);
    column->addWidget(m_edit);
    // The filter may leave the text as it was (a letter typed): that is no change.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        // m_shownText keeps the previous text, so a filter pass that leaves the text unchanged can
        // be told apart from a real edit.
        const QString before = std::exchange(m_shownText, text);
        // Skipped: text this field writes in apply, unchanged text, and setText from outside
        // (which clears isModified).
        if (m_applying || m_edit->text() == before || !m_edit->isModified())
            return;
        PropertyNumberFieldState::Step step = PropertyNumberFieldState::handleChanged(text, m_min, m_max);
        // Without reporting while typing, only the text rewrite is applied, and the number is
        // reported on commit.
        if (!m_reportWhileTyping)
            step.report.reset();
        apply(step);
    });
    m_shownText = m_edit->text();
}

// Writes a step's text with m_applying raised so the textChanged handler ignores it, puts the
// caret at the end, then reports the number if the step has one.
void PropertyNumberField::apply(const PropertyNumberFieldState::Step &step)
{
    if (step.text) {
        const QScopedValueRollback applying(m_applying, true);
        m_edit->setText(*step.text);
        // setText clears the modified flag; setting it again keeps the field treated as
        // user-edited for the next keystroke.
        m_edit->setModified(true);
        m_edit->setCursorPosition(int(step.text->size()));
    }
    if (step.report && m_onChanged)
        runGuarded(QStringLiteral("属性数值处理失败: "), [&] { m_onChanged(*step.report); });
}

// Compares the shown text against the stored m_value, clamps it to the bounds and applies the
// resulting step.
void PropertyNumberField::commit()
{
    apply(PropertyNumberFieldState::commitClamped(m_edit->text(), m_value, m_min, m_max));
}

// Both focus loss and Enter commit, so leaving the field clamps and reports a number typed out of
// range.
bool PropertyNumberField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusOut || isCommitKey(event)))
        commit();
    return QWidget::eventFilter(watched, event);
}

// Takes over the fresh field's caption, callback, bounds and reporting mode. The shown text is
// replaced only while unfocused, and setText clears isModified, so the textChanged handler does
// not report it.
bool PropertyNumberField::adoptFrom(QWidget &fresh)
{
    auto *other = qobject_cast<PropertyNumberField *>(&fresh);
    if (!other)
        return false;
    m_caption->setText(other->m_caption->text());
    m_onChanged = other->m_onChanged;
    m_min = other->m_min;
    m_max = other->m_max;
    m_reportWhileTyping = other->m_reportWhileTyping;
    // Without focus the field shows the value, also after a typed text that the owner
    // stored differently ("180" kept as 120).
    if (!m_edit->hasFocus() && m_edit->text() != PropertyNumberFieldState::format(other->m_value))
        m_edit->setText(PropertyNumberFieldState::format(other->m_value));
    m_value = other->m_value;
    return true;
}

// ---- Date and time ----

QDateTime PropertyDateTimeField::parseMoment(const QString &value)
{
    // A space between date and time at position 10 is turned into the ISO 'T', so both separators
    // parse.
    QString text = value.trimmed();
    if (text.size() > 10 && text.at(10) == u' ')
        text[10] = u'T';
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        // A text with only a date is taken as the start of that day.
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            moment = date.startOfDay();
    }
    // Unreadable text gives an invalid QDateTime, which refresh shows as the placeholder label.
    return moment.isValid() ? moment.toLocalTime() : QDateTime();
}

QString PropertyDateTimeField::isoText(const QDateTime &local)
{
    // Writes local time with milliseconds and no zone offset.
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

PropertyDateTimeField::PropertyDateTimeField(const QString &label, const QString &value,
                                             std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent), m_label(label), m_value(value), m_onChanged(std::move(onChanged))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    m_button = new QPushButton(this);
    m_button->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    // An ignored horizontal size policy lets the button shrink below its text's width; elideText
    // then shortens the text to fit.
    m_button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 6px 10px; }"));
    row->addWidget(m_button, 1);
    connect(m_button, &QPushButton::clicked, this, [this] { pick(); });
    refresh();
}

// Shows the stored moment to the minute, or the label with a hint when no valid moment is stored.
// It also adds or removes the clear button to match.
void PropertyDateTimeField::refresh()
{
    const QDateTime moment = parseMoment(m_value);
    const QString text = moment.isValid() ? moment.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                          : m_label + QStringLiteral("（点击选择）");
    m_button->setToolTip(text);
    m_button->setProperty("fullText", text);
    elideText();
    // The clear button is created once and then reused while a valid moment stays stored.
    if (moment.isValid() && !m_clear) {
        m_clear = new QToolButton(this);
        m_clear->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
        m_clear->setToolTip(QStringLiteral("清除（恢复默认 1 天后）"));
        m_clear->setAutoRaise(true);
        layout()->addWidget(m_clear);
        // Clearing reports an empty string; the button disappears only when the owner hands back a
        // value that does not parse.
        connect(m_clear, &QToolButton::clicked, this, [this] {
            if (m_onChanged)
                runGuarded(QStringLiteral("属性时间处理失败: "), [&] { m_onChanged(QString()); });
        });
    } else if (!moment.isValid() && m_clear) {
        // The button is deleted at once, which also takes it out of the layout.
        delete m_clear;
        m_clear = nullptr;
    }
}

void PropertyDateTimeField::elideText()
{
    const QString text = m_button->property("fullText").toString();
    // The room beside the icon and the padding.
    const int room = m_button->width() - m_button->iconSize().width() - 32;
    // The width given to the elision never drops below 40 pixels, so a narrow button still shows a
    // few characters.
    m_button->setText(m_button->fontMetrics().elidedText(text, Qt::ElideRight, std::max(40, room)));
}

void PropertyDateTimeField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    elideText();
}

// Opens a date picker and then a time picker. A chosen moment is reported as ISO text, and
// cancelling either picker reports nothing.
void PropertyDateTimeField::pick()
{
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime initial = parseMoment(m_value);
    // Without a stored moment the pickers start at now plus kDefaultOffsetSeconds.
    if (!initial.isValid())
        initial = now.addSecs(kDefaultOffsetSeconds);
    // Dates can be picked from one year back to about ten years ahead of today.
    const QDate first = now.date().addDays(-365);
    const QDate last = now.date().addDays(3650);
    // A stored moment outside the range opens the picker at the nearest allowed date.
    const QDate initialDate = std::clamp(initial.date(), first, last);
    QPointer<PropertyDateTimeField> self(this);
    PropertyPickers &pickers = PropertyPickers::current();
    const std::optional<QDate> date =
        pickers.pickDate(this, initialDate, first, last, QStringLiteral("选择目标日期"));
    // Each picker may run its own event loop; the field may have been deleted or hidden by the
    // time it returns, so the result is dropped then.
    if (!date || !self || !self->isVisible())
        return;
    const std::optional<QTime> time =
        pickers.pickTime(this, QTime(initial.time().hour(), initial.time().minute()), QStringLiteral("选择目标时间"));
    if (!time || !self || !self->isVisible())
        return;
    // Only hours and minutes are kept, so a reported moment always has zero seconds and
    // milliseconds.
    const QDateTime chosen(*date, QTime(time->hour(), time->minute()));
    if (m_onChanged)
        runGuarded(QStringLiteral("属性时间处理失败: "), [&] { m_onChanged(isoText(chosen)); });
}

// Copies label, value and callback, then refresh redraws the text and the clear button for the new
// value.
bool PropertyDateTimeField::adoptFrom(QWidget &fresh)
{
    auto *other = qobject_cast<PropertyDateTimeField *>(&fresh);
    if (!other)
        return false;
    m_label = other->m_label;
    m_value = other->m_value;
    m_onChanged = other->m_onChanged;
    refresh();
    return true;
}

QString DatePickerInputField::defaultFormat(const QDate &date)
{
    // Pads month and day to two digits, giving year-month-day text that QDate::fromString with
    // Qt::ISODate can read back in pick.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

DatePickerInputField::DatePickerInputField(const QString &label, const QString &hint,
                                           std::function<QString(const QDate &)> format, QWidget *parent)
    : QLineEdit(parent), m_label(label), m_format(std::move(format))
{
    // The field can only be filled through the picker; the trailing icon is decoration.
    setReadOnly(true);
    setPlaceholderText(hint);
    setToolTip(label);
    addAction(style()->standardIcon(QStyle::SP_FileDialogInfoView), QLineEdit::TrailingPosition);
}

void DatePickerInputField::pick()
{
    const QDate first(2000, 1, 1);
    const QDate last(2100, 1, 1);
    // The picker starts at the date shown if it parses as ISO, otherwise today, clamped into the
    // field's fixed range.
    QDate initial = QDate::fromString(text().trimmed(), Qt::ISODate);
    if (!initial.isValid())
        initial = QDate::currentDate();
    QPointer<DatePickerInputField> self(this);
    const std::optional<QDate> date = PropertyPickers::current().pickDate(
        this, std::clamp(initial, first, last), first, last, QStringLiteral("选择") + m_label);
    if (!date || !self || !self->isVisible())
        return;
    // A caller-supplied format replaces the default text; text in that format that is not ISO
    // makes the next pick start from today.
    setText(m_format ? m_format(*date) : defaultFormat(*date));
}

void DatePickerInputField::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // The picker is opened after the press has been handled, not from inside the mouse event.
    QMetaObject::invokeMethod(this, [this] { pick(); }, Qt::QueuedConnection);
}

// Reads hours and minutes at the start of the text; anything after the minutes is ignored. "7:05"
// gives 07:05, while "7:5" does not match.
std::optional<QTime> TimePickerInputField::parse(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{2})"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // Out-of-range parts are capped rather than rejected, so "25:70" gives 23:59.
    return QTime(std::clamp(match.captured(1).toInt(), 0, 23), std::clamp(match.captured(2).toInt(), 0, 59));
}

TimePickerInputField::TimePickerInputField(const QString &label, const QString &hint, QWidget *parent)
    : QLineEdit(parent), m_label(label)
{
    setReadOnly(true);
    setPlaceholderText(hint);
    setToolTip(label);
    addAction(style()->standardIcon(QStyle::SP_BrowserReload), QLineEdit::TrailingPosition);
}

void TimePickerInputField::pick()
{
    const QTime now = QTime::currentTime();
    // An empty or unreadable text starts the picker at the current time, to the minute.
    const QTime initial = parse(text()).value_or(QTime(now.hour(), now.minute()));
    QPointer<TimePickerInputField> self(this);
    const std::optional<QTime> time =
        PropertyPickers::current().pickTime(this, initial, QStringLiteral("选择") + m_label);
    if (!time || !self || !self->isVisible())
        return;
    setText(time->toString(QStringLiteral("HH:mm")));
}

void TimePickerInputField::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    QMetaObject::invokeMethod(this, [this] { pick(); }, Qt::QueuedConnection);
}

// ---- Colour ----

QString formatArgbColor(Argb color)
{
    // Always eight uppercase hex digits, alpha first, zero-padded: 0x80FF0000 becomes "#80FF0000",
    // and 0xFF gives "#000000FF".
    return QStringLiteral("#") + QString::number(quint32(color), 16).toUpper().rightJustified(8, u'0');
}

Argb parseArgbColor(const QString &text, Argb fallback)
{
    // Invalid text returns the fallback unchanged, which lets commitHex fall back to the stored
    // colour.
    QString rest = text.trimmed();
    // Only the first '#' and the first "0x" are removed, wherever they stand in the text.
    const qsizetype hash = rest.indexOf(u'#');
    if (hash >= 0)
        rest.remove(hash, 1);
    const qsizetype prefix = rest.indexOf(QStringLiteral("0x"));
    if (prefix >= 0)
        rest.remove(prefix, 2);
    // Six digits are taken as RGB and made opaque: "ff8800" becomes 0xFFFF8800.
    if (rest.size() == 6)
        rest.prepend(QStringLiteral("FF"));
    // The pattern allows a sign, but a negative number is turned away by the range check below.
    static const QRegularExpression hex(QStringLiteral("^[+-]?[0-9A-Fa-f]+$"));
    if (!hex.match(rest).hasMatch())
        return fallback;
    bool ok = false;
    // A number too large for a long long makes ok false, and anything above 32 bits is refused, so
    // the fallback is returned in both cases.
    const qlonglong value = rest.toLongLong(&ok, 16);
    // Colours are 32-bit ARGB: a negative or wider number is no colour.
    if (!ok || value < 0 || value > 0xFFFFFFFFLL)
        return fallback;
    return Argb(value);
}

PropertyColorField::PropertyColorField(const QString &label, Argb value, std::function<void(Argb)> onChanged,
                                       QWidget *parent)
    : QWidget(parent), m_label(label), m_value(value), m_onChanged(std::move(onChanged))
{
    m_caption = caption(label, this);
    QVBoxLayout *column = labelledColumn(this, m_caption);
    // The swatch, the hex text and the picker button share one row under the caption.
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    m_swatch = new QToolButton(this);
    m_swatch->setObjectName(QStringLiteral("colorSwatch"));
    m_swatch->setFixedSize(36, 36);
    m_swatch->setIconSize(QSize(36, 36));
    row->addWidget(m_swatch);
    m_edit = new QLineEdit(formatArgbColor(value), this);
    m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_edit->installEventFilter(this);
    row->addWidget(m_edit, 1);
    m_picker = new QToolButton(this);
    m_picker->setIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    m_picker->setToolTip(QStringLiteral("选择") + label);
    m_picker->setAutoRaise(true);
    row->addWidget(m_picker);
    column->addLayout(row);
    followTheme(this, [this] { paintSwatch(); }); // its outline takes the theme's colour
    connect(m_swatch, &QToolButton::clicked, this, [this] { pickColor(); });
    connect(m_picker, &QToolButton::clicked, this, [this] { pickColor(); });
}

void PropertyColorField::paintSwatch()
{
    // A checker under the colour, so that a transparent colour reads as such.
    QPixmap pixmap(36, 36);
    // The pixmap starts transparent so the corners outside the rounded shape stay clear.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0.5, 0.5, 35, 35), 6, 6);
    painter.setClipPath(shape);
    // Six-pixel squares alternate light grey and white, chosen by the parity of their row and
    // column.
    for (int y = 0; y < 36; y += 6) {
        for (int x = 0; x < 36; x += 6)
            painter.fillRect(x, y, 6, 6, ((x + y) / 6) % 2 ? QColor(0xCC, 0xCC, 0xCC) : Qt::white);
    }
    // The colour is painted over the checker with its own alpha, so a half-transparent colour
    // shows the squares through it.
    painter.fillRect(pixmap.rect(), QColor::fromRgba(QRgb(quint32(m_value))));
    painter.setClipping(false);
    // The outline is drawn with clipping off, in the palette's Mid colour, which is why
    // followTheme repaints the swatch on theme changes.
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawPath(shape);
    painter.end();
    m_swatch->setIcon(QIcon(pixmap));
    // The icon carries the whole look, so the button's own border and padding are removed.
    m_swatch->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
}

// Invalid text falls back to the stored colour. The text is rewritten in canonical form in every
// case, and only a different colour is reported.
void PropertyColorField::commitHex()
{
    const Argb parsed = parseArgbColor(m_edit->text(), m_value);
    m_edit->setText(formatArgbColor(parsed));
    if (parsed != m_value && m_onChanged)
        runGuarded(QStringLiteral("属性颜色处理失败: "), [&] { m_onChanged(parsed); });
}

void PropertyColorField::pickColor()
{
    Argb initial = m_value;
    // A fully transparent colour is offered to the picker as opaque, keeping its RGB, so the
    // picker does not start on an invisible colour.
    if ((quint32(initial) >> 24) == 0)
        initial = Argb(quint32(initial) | 0xFF000000u);
    QPointer<PropertyColorField> self(this);
    const std::optional<Argb> chosen = PropertyPickers::current().pickColor(this, initial, m_label);
    // Cancelling reports nothing, also for a transparent colour.
    if (!chosen || !self || !self->isVisible() || *chosen == m_value)
        return;
    m_edit->setText(formatArgbColor(*chosen));
    if (m_onChanged)
        runGuarded(QStringLiteral("属性颜色处理失败: "), [&] { m_onChanged(*chosen); });
}

// Enter always commits and normalises the text. Focus loss commits only when the text differs from
// the stored colour's canonical form.
bool PropertyColorField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        if (isCommitKey(event))
            commitHex();
        else if (event->type() == QEvent::FocusOut && m_edit->text() != formatArgbColor(m_value))
            commitHex();
    }
    return QWidget::eventFilter(watched, event);
}

// Copies label, tooltip, callback and colour, and repaints the swatch. The hex text is replaced
// only while the user is not editing it.
bool PropertyColorField::adoptFrom(QWidget &fresh)
{
    auto *other = qobject_cast<PropertyColorField *>(&fresh);
    if (!other)
        return false;
    m_label = other->m_label;
    m_caption->setText(m_label);
    m_picker->setToolTip(QStringLiteral("选择") + m_label);
    m_onChanged = other->m_onChanged;
    m_value = other->m_value;
    paintSwatch();
    if (!m_edit->hasFocus() && m_edit->text() != formatArgbColor(m_value))
        m_edit->setText(formatArgbColor(m_value));
    return true;
}

} // namespace orv
