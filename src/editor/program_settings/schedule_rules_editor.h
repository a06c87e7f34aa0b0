#pragma once

#include "models/settings/schedule_rule.h"

#include <QList>
#include <QPair>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QPushButton;

namespace orv {

// The list of time-of-day schedule rules: one card per rule (switch, start and end time,
// weekday chips, target page) and the button "添加排程". It keeps no rules of its own: every
// edit reports a complete new list (a copy with one rule replaced, removed or added); the
// owner stores it and rebuilds the editor.
class ScheduleRulesEditor : public QWidget
{
    Q_OBJECT
public:
    // The program's pages as (id, name), in order.
    using PageChoices = QList<QPair<QString, QString>>;
    static inline const QStringList kWeekdayLabels{
        QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
        QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日")};

    ScheduleRulesEditor(std::vector<ScheduleRule> rules, PageChoices pages,
                        std::function<void(const std::vector<ScheduleRule> &)> onChanged,
                        QWidget *parent = nullptr);

    // Minute of the day as "HH:mm".
    static QString format(int minutes);
    // The time picker on a minute of the day: hour * 60 + minute of the chosen time, none when
    // cancelled.
    std::optional<int> pickTime(int minutes);

    // The controls of rule `index`, for the owner's tests.
    QPushButton *startButton(int index) const;
    QPushButton *endButton(int index) const;
    QPushButton *dayChip(int index, int day) const;
    QComboBox *targetBox(int index) const;
    QPushButton *addButton() const { return m_add; }

private:
    QWidget *buildRule(int index);
    void report(std::vector<ScheduleRule> rules);
    void replace(int index, const ScheduleRuleChanges &changes);

    std::vector<ScheduleRule> m_rules;
    PageChoices m_pages;
    std::function<void(const std::vector<ScheduleRule> &)> m_onChanged;
    QList<QWidget *> m_cards;
    QPushButton *m_add = nullptr;
};

} // namespace orv
