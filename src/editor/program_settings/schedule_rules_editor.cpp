/*
 * Shows a list of schedule rules as a column of cards, one per rule, with an add button below
 * them. The editor never changes its own rules or widgets after construction. Every control copies
 * m_rules, changes, removes or appends one rule, and passes the whole copy to report, which hands
 * it to the owner's callback. Each card's handlers capture the rule's position, so they match the
 * list that the cards were built from. The accessors find a card's controls by the object names
 * that buildRule assigns.
 */
#include "editor/program_settings/schedule_rules_editor.h"

#include "core/debug_print.h"
#include "core/ui/app_icons.h"
#include "widgets/property/property_controls.h"
#include "widgets/property/property_pickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv {

ScheduleRulesEditor::ScheduleRulesEditor(std::vector<ScheduleRule> rules, PageChoices pages,
                                         std::function<void(const std::vector<ScheduleRule> &)> onChanged,
                                         QWidget *parent)
    : QWidget(parent), m_rules(std::move(rules)), m_pages(std::move(pages)), m_onChanged(std::move(onChanged))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *hint = new QLabel(QStringLiteral("定时排程（展示模式每分钟检查一次）"), this);
    hint->setObjectName(QStringLiteral("scheduleHint"));
    column->addWidget(hint);
    // Cards are built and stored in rule order, so m_cards[i] belongs to m_rules[i]; the accessors
    // at the end depend on that pairing.
    for (int i = 0; i < int(m_rules.size()); ++i) {
        QWidget *card = buildRule(i);
        m_cards << card;
        column->addWidget(card);
    }
    m_add = new QPushButton(appIcon(AppIconGlyph::add), QStringLiteral("添加排程"), this);
    m_add->setObjectName(QStringLiteral("addScheduleRule"));
    // Only the reported copy gets the new rule; m_rules and the layout stay as they are here.
    connect(m_add, &QPushButton::clicked, this, [this] {
        std::vector<ScheduleRule> next = m_rules;
        next.push_back(ScheduleRule{}); // enabled, 09:00-18:00, every day, the home page
        report(std::move(next));
    });
    column->addWidget(m_add, 0, Qt::AlignLeft);
}

QString ScheduleRulesEditor::format(int minutes)
{
    // Integer division and remainder split the minute count, e.g. 545 gives 9 and 5, shown as
    // "09:05". Nothing is clamped here, so 1500 prints as "25:00".
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<int> ScheduleRulesEditor::pickTime(int minutes)
{
    // Clamping to 0..1439 keeps the hour and minute valid for QTime; e.g. -10 opens the picker at
    // 00:00 and 2000 opens it at 23:59.
    const QTime initial(std::clamp(minutes, 0, 1439) / 60, std::clamp(minutes, 0, 1439) % 60);
    const std::optional<QTime> chosen =
        PropertyPickers::current().pickTime(this, initial, QStringLiteral("选择时间"));
    if (!chosen)
        return std::nullopt;
    // The chosen time converts back to minutes, e.g. 18:30 gives 18 * 60 + 30 = 1110.
    return chosen->hour() * 60 + chosen->minute();
}

void ScheduleRulesEditor::report(std::vector<ScheduleRule> rules)
{
    // With no callback, every edit is silently dropped.
    if (!m_onChanged)
        return;
    // A local copy keeps the callable alive even if running it destroys or rebuilds this editor,
    // and m_onChanged with it.
    const auto callback = m_onChanged;
    runGuarded(QStringLiteral("排程修改失败: "), [&] { callback(rules); });
}

void ScheduleRulesEditor::replace(int index, const ScheduleRuleChanges &changes)
{
    // An index outside the list is ignored, so nothing is reported.
    if (index < 0 || index >= int(m_rules.size()))
        return;
    std::vector<ScheduleRule> next = m_rules;
    // Each caller fills exactly one field of changes through a designated initializer, and
    // copyWith builds the new rule from the old one.
    next[index] = next[index].copyWith(changes);
    report(std::move(next));
}

QWidget *ScheduleRulesEditor::buildRule(int index)
{
    const ScheduleRule &rule = m_rules[index];
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("scheduleRule%1").arg(index));
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(6);

    auto *top = new QHBoxLayout;
    auto *enabled = new SwitchToggle(card);
    enabled->setObjectName(QStringLiteral("ruleEnabled"));
    // The state is set before connect, so building the card does not report a change.
    enabled->setChecked(rule.enabled);
    connect(enabled, &QCheckBox::toggled, this, [this, index](bool on) { replace(index, {.enabled = on}); });
    top->addWidget(enabled);

    // A factory for both time buttons; `start` chooses whether the pick writes startMinutes or
    // endMinutes.
    const auto timeButton = [this, card, index](const QString &name, int minutes, bool start) {
        auto *button = new QPushButton(format(minutes), card);
        button->setObjectName(name);
        // `minutes` is captured by value, so the picker opens at the time this card was built
        // with.
        connect(button, &QPushButton::clicked, this, [this, index, minutes, start] {
            const std::optional<int> picked = pickTime(minutes);
            if (!picked)
                return;
            if (start)
                replace(index, {.startMinutes = *picked});
            else
                replace(index, {.endMinutes = *picked});
        });
        return button;
    };
    top->addWidget(timeButton(QStringLiteral("ruleStart"), rule.startMinutes, true));
    top->addWidget(new QLabel(QStringLiteral("—"), card));
    top->addWidget(timeButton(QStringLiteral("ruleEnd"), rule.endMinutes, false));
    top->addStretch(1);
    auto *remove = new QToolButton(card);
    remove->setIcon(appIcon(AppIconGlyph::trashCan));
    remove->setToolTip(QStringLiteral("删除"));
    remove->setAutoRaise(true);
    connect(remove, &QToolButton::clicked, this, [this, index] {
        std::vector<ScheduleRule> next = m_rules;
        // The bounds check stops erase from running with an index past the end of the list.
        if (index < int(next.size()))
            next.erase(next.begin() + index);
        report(std::move(next));
    });
    top->addWidget(remove);
    column->addLayout(top);

    auto *days = new QHBoxLayout;
    days->setSpacing(4);
    for (int day = 0; day < 7; ++day) {
        auto *chip = new QPushButton(kWeekdayLabels[day], card);
        chip->setObjectName(QStringLiteral("ruleDay%1").arg(day));
        chip->setCheckable(true);
        // Bit `day` of weekdays pairs with kWeekdayLabels[day]; e.g. weekdays 5 (binary 101)
        // checks chips 0 and 2.
        chip->setChecked(rule.weekdays & (std::int64_t(1) << day));
        chip->setFixedWidth(36);
        connect(chip, &QPushButton::toggled, this, [this, index, day](bool on) {
            const std::int64_t bit = std::int64_t(1) << day;
            // Only this day's bit changes; e.g. turning chip 1 off with mask 7 gives 7 & ~2 = 5,
            // and turning it on with mask 5 gives 5 | 2 = 7.
            const std::int64_t mask = m_rules[index].weekdays;
            replace(index, {.weekdays = on ? (mask | bit) : (mask & ~bit)});
        });
        days->addWidget(chip);
    }
    days->addStretch(1);
    column->addLayout(days);

    auto *targetRow = new QHBoxLayout;
    targetRow->addWidget(new QLabel(QStringLiteral("命中时跳转页面"), card));
    auto *target = new QComboBox(card);
    target->setObjectName(QStringLiteral("ruleTarget"));
    // The first entry carries an empty id. `selected` starts at 0, so an empty or unmatched
    // targetPageId shows this entry.
    target->addItem(QStringLiteral("首页（默认）"), QString());
    int selected = 0;
    for (const auto &[id, name] : m_pages) {
        QString line = name;
        // Page names may contain line breaks, so they are flattened to fit a single combo-box
        // line.
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        target->addItem(line, id);
        // `selected` holds the position of the entry just added; if several pages share the id,
        // the last one wins.
        if (!rule.targetPageId.isEmpty() && id == rule.targetPageId)
            selected = target->count() - 1;
    }
    target->setCurrentIndex(selected);
    // activated fires only when the user chooses an item, not on the setCurrentIndex above, so
    // building the card reports nothing.
    connect(target, &QComboBox::activated, this, [this, index, target](int i) {
        replace(index, {.targetPageId = target->itemData(i).toString()});
    });
    targetRow->addWidget(target, 1);
    column->addLayout(targetRow);
    return card;
}

QPushButton *ScheduleRulesEditor::startButton(int index) const
{
    // Looks the button up by the object name set in buildRule; an index past the last card gives
    // null.
    return index < m_cards.size() ? m_cards[index]->findChild<QPushButton *>(QStringLiteral("ruleStart")) : nullptr;
}

QPushButton *ScheduleRulesEditor::endButton(int index) const
{
    return index < m_cards.size() ? m_cards[index]->findChild<QPushButton *>(QStringLiteral("ruleEnd")) : nullptr;
}

QPushButton *ScheduleRulesEditor::dayChip(int index, int day) const
{
    return index < m_cards.size() ? m_cards[index]->findChild<QPushButton *>(QStringLiteral("ruleDay%1").arg(day))
                                  : nullptr;
}

QComboBox *ScheduleRulesEditor::targetBox(int index) const
{
    return index < m_cards.size() ? m_cards[index]->findChild<QComboBox *>(QStringLiteral("ruleTarget")) : nullptr;
}

} // namespace orv
