/*
 * Tests the presentation controller's schedule check. Each check logs a header with the rule
 * count, the time, the instance number and the current page index, then one line per rule, then
 * the outcome, and it may show a notice. A rule with a target page jumps there, and a rule with no
 * target or a missing target goes home. When no rule matches, nothing moves. Checks run on start,
 * on entering presentation, every 60000 ms of the fixture clock, and once on the next turn after
 * the program is republished.
 */
#include "controllers/presentation_controller_fixture.h"

using namespace orv;

namespace {

class PresentationSchedule : public orv::test::PresentationControllerTest
{
protected:
    // The route name given here is the one that appears in the jump and notice log lines as
    // 路由=/presentation.
    PresentationSchedule() { controller.setRouteNameSource([] { return QStringLiteral("/presentation"); }); }

    // The header line of a check at the fixture's time, Monday 10:00.
    QString header(int rules, int index) const
    {
        // The instance number is read from the controller rather than written out, so the header
        // matches whichever instance the fixture built; %3 is the index of the page shown when the
        // check starts.
        return QStringLiteral("==== 排程检查：规则 %1 条，当前时间 10:00 星期1 实例=%2 当前页索引=%3 ====")
            .arg(rules)
            .arg(controller.instanceNumber())
            .arg(index);
    }
    // Lines logged and notices given by one check.
    void check()
    {
        // Clearing both lists first means each assertion sees the output of this one check only,
        // not what loading or earlier checks logged.
        log.clear();
        notices.clear();
        controller.checkSchedule();
    }
};

TEST_F(PresentationSchedule, JumpToTargetLogsEveryStep)
{
    // Rule bounds are minutes of the day: 1320 is 22:00 and 360 is 06:00, so the first rule spans
    // midnight and misses 10:00; 540 to 1080 is 09:00 to 18:00, and mask 1 still matches on
    // Monday.
    load({"a", "b"}, schedule({rule(1320, 360), rule(540, 1080, "b", 1)}));
    projects.renamePage("b", "第二页");
    check();
    EXPECT_EQ(log, (QStringList{
                       header(2, 0),
                       "---- 规则：启用=true 22:00-06:00 星期掩码=0 目标=首页 命中=false",
                       "---- 规则：启用=true 09:00-18:00 星期掩码=1 目标=b 命中=true",
                       "==== 排程命中：跳转到页面 b 路由=/presentation ====",
                       "---- 跳转结果: true",
                       "==== 排程提示：路由=/presentation 页面=第二页 ====",
                   }));
    // The notice names the page by its renamed title, while the jump log line names it by id.
    EXPECT_EQ(notices, QStringList{"定时排程：排程切换：第二页"});
    EXPECT_EQ(shownId(), "b");
    EXPECT_TRUE(controller.pageHistory().isEmpty()) << "schedule jumps record no history";

    // At this point the shown page is already the target, so the check logs that no jump is needed
    // in place of the jump lines, and it gives no notice.
    check();
    EXPECT_EQ(log.mid(3), QStringList{"==== 排程命中：当前已在目标页，无需跳转 ===="});
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(PresentationSchedule, FirstActiveRuleDecides)
{
    ScheduleRule disabled = rule(0, 1439, "a");
    disabled.enabled = false;
    // The disabled rule covers the whole day but never hits; mask 64 misses on Monday even though
    // 10:00 lies inside 10:00 to 10:01.
    load({"a", "b", "c"}, schedule({disabled, rule(600, 601, "c", 64), rule(540, 1080, "b"),
                                    rule(0, 1439, "c")}));
    check();
    // Every rule is evaluated and logged, including the last one that also matches, but only the
    // first matching rule picks the page.
    EXPECT_EQ(log.mid(1, 4), (QStringList{
                                 "---- 规则：启用=false 00:00-23:59 星期掩码=0 目标=a 命中=false",
                                 "---- 规则：启用=true 10:00-10:01 星期掩码=64 目标=c 命中=false",
                                 "---- 规则：启用=true 09:00-18:00 星期掩码=0 目标=b 命中=true",
                                 "---- 规则：启用=true 00:00-23:59 星期掩码=0 目标=c 命中=true",
                             }));
    EXPECT_EQ(shownId(), "b");
}

TEST_F(PresentationSchedule, NoActiveRule)
{
    // A window from 540 to 540 is 09:00 to 09:00 and does not match at 10:00, so the outcome line
    // reports that no rule matched.
    load({"a", "b"}, schedule({rule(540, 540, "b")}));
    check();
    EXPECT_EQ(log, (QStringList{header(1, 0), "---- 规则：启用=true 09:00-09:00 星期掩码=0 目标=b 命中=false",
                                "==== 排程检查：当前无命中规则 ===="}));
    EXPECT_EQ(shownId(), "a");
}

TEST_F(PresentationSchedule, EmptyTargetGoesHomeAndAnnouncesItOnce)
{
    load({"a", "b", "c"}, schedule({rule(540, 1080)}));
    check();
    // The rule has no target, so it goes home; the result is false because home is already shown,
    // which is also why no notice appears.
    EXPECT_EQ(log.mid(2), (QStringList{"==== 排程命中：跳回首页 ====", "---- 跳回首页结果: false"}));
    EXPECT_TRUE(notices.isEmpty()) << "home shown already";

    controller.onStart();
    controller.navigateToPage("b");
    controller.navigateToPage("c");
    log.clear();
    notices.clear();
    // One 60000 ms step of the clock fires a scheduled check without a direct call; going home
    // here also clears the page history built by the two navigations.
    clock.advance(60000);
    EXPECT_EQ(log.mid(2), (QStringList{"==== 排程命中：跳回首页 ====", "---- 跳回首页结果: true"}));
    EXPECT_EQ(notices, QStringList{"定时排程：已按排程回到首页"});
    EXPECT_EQ(shownId(), "a");
    EXPECT_TRUE(controller.pageHistory().isEmpty());

    clock.advance(60000);
    // The next tick finds home already shown, so going home reports false again and adds no second
    // notice.
    EXPECT_EQ(notices.size(), 1) << "not again on the next tick";
}

TEST_F(PresentationSchedule, DeletedTargetCountsAsHome)
{
    // The first rule's target is not among the pages, so it is treated like an empty target and
    // sends the program home; the later rule for c is not used.
    load({"a", "b", "c"}, schedule({rule(540, 1080, "gone"), rule(540, 1080, "c")}));
    controller.navigateToPage("b");
    check();
    EXPECT_EQ(log.mid(3), (QStringList{"==== 排程命中：跳回首页 ====", "---- 跳回首页结果: true"}));
    EXPECT_EQ(notices, QStringList{"定时排程：已按排程回到首页"});
    EXPECT_EQ(shownId(), "a");
}

TEST_F(PresentationSchedule, OffOrWithoutRulesDoesNothing)
{
    AppSettings off = schedule({rule(540, 1080, "b")});
    // With the schedule switched off, or with an empty rule list, the check returns before logging
    // even its header.
    off.scheduleEnabled = false;
    load({"a", "b"}, off);
    check();
    load({"a", "b"}, schedule({}));
    check();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(shownId(), "a");
}

TEST_F(PresentationSchedule, StartLogsAndChecks)
{
    load({"a", "b"}, schedule({rule(540, 1080, "b")}));
    projects.setHomePage("b");
    controller.onStart();
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log[0], QStringLiteral("==== PresentationController 实例创建：%1 ====").arg(controller.instanceNumber()));
    EXPECT_EQ(log[1], "==== 排程监控已启动：现有规则 1 条 ====");
    // Setting home to b makes the first check run with index 1, which shows the current index is
    // taken from the home page before that check.
    EXPECT_EQ(log[2], header(1, 1)) << "home index set before the first check";
}

TEST_F(PresentationSchedule, TicksFollowTheClock)
{
    load({"a", "b"}, schedule({rule(600, 660, "b")}));
    // At 09:00 the 10:00 to 11:00 rule misses; after the time moves to 10:00, the switch waits
    // until a full 60000 ms has passed, since 59999 ms leaves page a shown.
    clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    controller.onStart();
    flush();
    EXPECT_EQ(shownId(), "a");
    clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
    clock.advance(59999);
    EXPECT_EQ(shownId(), "a");
    clock.advance(1);
    EXPECT_EQ(shownId(), "b");
}

TEST_F(PresentationSchedule, RepublishedProgramsAreCheckedOncePerTurn)
{
    load({"a", "b"}, schedule({rule(540, 1080, "b")}));
    controller.onStart();
    flush();
    controller.navigateToPage("a");
    log.clear();
    // Five republishes in a row are gathered into a single check, which runs only when the pending
    // work is flushed.
    for (int i = 0; i < 5; ++i)
        projects.renamePage("a", QStringLiteral("首页 %1").arg(i));
    EXPECT_TRUE(log.isEmpty()) << "checked on the next turn";
    flush();
    EXPECT_EQ(log.filter("==== 排程检查：").size(), 1);
    EXPECT_EQ(log.filter("==== 排程检查：")[0], header(1, 0));
    EXPECT_EQ(shownId(), "b");

    log.clear();
    projects.renamePage("a", "again");
    flush();
    // After the first check jumped to b, the header index is 1, and a new republish is checked
    // again instead of being suppressed.
    EXPECT_EQ(log.count(header(1, 1)), 1) << "a later republish is checked again";
}

TEST_F(PresentationSchedule, EnterPresentationChecksAfterGoingHome)
{
    load({"a", "b"}, schedule({rule(540, 1080, "b")}));
    // Entering presentation goes home first and then checks, so the matching rule moves the
    // display to b and a notice is shown.
    controller.enterPresentation();
    EXPECT_EQ(shownId(), "b");
    EXPECT_EQ(notices, QStringList{"定时排程：排程切换：b"});
}

} // namespace
