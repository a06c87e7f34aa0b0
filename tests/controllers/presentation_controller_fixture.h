/*
 * Shared fixture for the presentation controller tests. It builds programs with given pages and
 * settings and hands them to the project controller that the presentation controller watches. It
 * records every diagnostic line, schedule notice and page index change, so tests can check them
 * after driving the fake clock.
 */
#pragma once

#include "controllers/presentation_controller.h"
#include "controllers/project_controller.h"
#include "core/debug_print.h"
#include "support/fake_clock.h"
#include "support/program_builders.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace orv::test {

// A presentation controller over a ProjectController and a FakeClock standing at
// Monday 2026-01-05 10:00, with the diagnostic lines and the notices it gives.
class PresentationControllerTest : public ::testing::Test
{
protected:
    PresentationControllerTest()
    {
        // A null message is recorded as the text "null", so log holds one entry per diagnostic
        // line.
        setDebugPrintFunction([this](const std::optional<QString> &message, std::optional<int>) {
            log.append(message.value_or(QStringLiteral("null")));
        });
        QObject::connect(&controller, &PresentationController::scheduleNotice,
                         [this](const QString &text) { notices.append(text); });
        QObject::connect(&controller, &PresentationController::currentIndexChanged,
                         [this](int index) { shownIndexes.append(index); });
    }
    // Removes the hook, so later code does not write into this fixture's log after it is
    // destroyed.
    ~PresentationControllerTest() override { setDebugPrintFunction({}); }

    // Makes a program with the given pages (the first is home) and settings current.
    void load(std::initializer_list<QString> pageIds, const AppSettings &settings = {})
    {
        auto program = makeProgram(QStringLiteral("prog"), pageIds);
        program->programSettings = std::make_shared<const AppSettings>(settings);
        projects.setProject(program);
    }
    // Rotation on with a fixed interval; the rotation tests use an interval of 0 to make each page
    // use its own duration.
    static AppSettings rotation(int intervalSeconds)
    {
        AppSettings settings;
        settings.autoRotateEnabled = true;
        settings.autoRotateIntervalSeconds = intervalSeconds;
        return settings;
    }
    static AppSettings schedule(std::vector<ScheduleRule> rules)
    {
        AppSettings settings;
        settings.scheduleRules = std::move(rules);
        return settings;
    }
    // By default the rule has no target page and a weekday mask of 0.
    static ScheduleRule rule(int start, int end, const QString &target = {}, std::int64_t weekdays = 0)
    {
        ScheduleRule rule;
        rule.startMinutes = start;
        rule.endMinutes = end;
        rule.targetPageId = target;
        rule.weekdays = weekdays;
        return rule;
    }
    // Runs the calls queued for the next event-loop turn.
    static void flush() { QCoreApplication::sendPostedEvents(); }

    // Gives an empty id when no page is current, for example without a program.
    QString shownId() const
    {
        const PagePtr page = controller.currentPage();
        return page ? page->id : QString();
    }

    FakeClock clock{QDateTime(QDate(2026, 1, 5), QTime(10, 0))};
    ProjectController projects;
    PresentationController controller{projects, clock};
    QStringList log;
    QStringList notices;
    QList<int> shownIndexes;
};

} // namespace orv::test
