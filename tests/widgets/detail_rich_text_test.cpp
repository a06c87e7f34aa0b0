/*
 * Tests buildDetailRichSpans, which splits tagged text into runs of one style each, starting from
 * a base style, and tests parseDetailHexColor. The cases fix how nested, unknown, stray and
 * unclosed tags behave, and which colour and size values a tag accepts.
 */
#include "widgets/component_system/views/detail/detail_rich_text.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// The base style for every case; fields not named here keep the DetailTextStyle defaults.
const DetailTextStyle kBase{.fontSize = 15, .weight = 400, .color = QColor(0xFF1F2937)};

QStringList texts(const QList<DetailTextRun> &runs)
{
    QStringList out;
    for (const DetailTextRun &run : runs)
        out << run.text;
    return out;
}

TEST(DetailRichSpansTest, NestedTagsGiveOneRunPerStyleChange)
{
    const auto runs = buildDetailRichSpans("a<b>b<i>c</i>d</b>e", kBase);
    ASSERT_EQ(texts(runs), QStringList({"a", "b", "c", "d", "e"}));
    // Weight and italic of each run in turn: b sets 700, i adds italic, and each close returns to
    // the style that was in force before its open.
    const std::vector<std::pair<int, bool>> styles{{400, false}, {700, false}, {700, true}, {700, false}, {400, false}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(runs[i].style.weight, styles[i].first) << i;
        EXPECT_EQ(runs[i].style.italic, styles[i].second) << i;
    }
    EXPECT_TRUE(buildDetailRichSpans("<u>x</u>", kBase).first().style.underline);
}

TEST(DetailRichSpansTest, ColourTagsApplyOnlyParsableValuesButAlwaysNeedTheirClose)
{
    struct Case
    {
        const char *text;
        QRgb inner;
    };
    // Only six or eight hex digits, with an optional hash and surrounding spaces, change the
    // colour. Named, three-digit, empty and 0x values keep the base colour, yet the tag still
    // opens and must still be closed.
    const Case cases[] = {
        {"<color=#FF0000>x</color>y", 0xFFFF0000},
        {"<color=80FF0000>x</color>y", 0x80FF0000},
        {"<color= #00ff00 >x</color>y", 0xFF00FF00},
        {"<color=red>x</color>y", kBase.color.rgba()},
        {"<color=#F00>x</color>y", kBase.color.rgba()},
        {"<color>x</color>y", kBase.color.rgba()},
        {"<color=0x123456>x</color>y", kBase.color.rgba()},
    };
    for (const Case &c : cases) {
        const auto runs = buildDetailRichSpans(c.text, kBase);
        ASSERT_EQ(texts(runs), QStringList({"x", "y"})) << c.text;
        EXPECT_EQ(runs[0].style.color.rgba(), c.inner) << c.text;
        EXPECT_EQ(runs[1].style, kBase) << c.text << ": the closing tag pops the pushed style";
    }
}

TEST(DetailRichSpansTest, SizeTagsTakeWholeNumbersAboveZeroUpTo200)
{
    struct Case
    {
        const char *text;
        QStringList runs;
        double size;
    };
    // A size of 0 keeps the base 15, and huge values, even ones beyond integer range, clamp to
    // 200. A size that is not a whole number leaves the opening tag as plain text, while its
    // closing tag drops out.
    const Case cases[] = {
        {"<size=24>x</size>", {"x"}, 24},
        {"<size=0>x</size>", {"x"}, 15},
        {"<size=999999999>x</size>", {"x"}, 200},
        {"<size=99999999999999999999999999999999999999999999>x</size>", {"x"}, 200},
        {"<size=12.5>x</size>", {"<size=12.5>x"}, 15},
    };
    for (const Case &c : cases) {
        const auto runs = buildDetailRichSpans(c.text, kBase);
        ASSERT_EQ(texts(runs), c.runs) << c.text;
        EXPECT_EQ(runs[0].style.fontSize, c.size) << c.text;
    }
}

TEST(DetailRichSpansTest, UnknownTagsStayTextAndStrayClosingTagsDropOut)
{
    // Tags match case-sensitively, and a tag with an empty value stays plain text.
    EXPECT_EQ(texts(buildDetailRichSpans("<B>x</B>", kBase)), QStringList({"<B>x</B>"}));
    EXPECT_EQ(texts(buildDetailRichSpans("<p>x", kBase)), QStringList({"<p>x"}));
    EXPECT_EQ(texts(buildDetailRichSpans("<color=>x<size=>y", kBase)), QStringList({"<color=>x<size=>y"}));

    const auto stray = buildDetailRichSpans("a</b>b", kBase);
    ASSERT_EQ(texts(stray), QStringList({"a", "b"}));
    EXPECT_EQ(stray[1].style, kBase);

    // An unclosed tag styles the rest; a closing tag of another name closes it.
    const auto open = buildDetailRichSpans("a<b>b<i>c</b>d", kBase);
    ASSERT_EQ(texts(open), QStringList({"a", "b", "c", "d"}));
    // Here </b> pops only the innermost open style, the italic one, so d keeps weight 700 but not
    // italic.
    EXPECT_EQ(open[3].style.weight, 700);
    EXPECT_FALSE(open[3].style.italic);

    EXPECT_TRUE(buildDetailRichSpans("", kBase).isEmpty());
    // A tag pair around nothing yields no run at all, so no run ever has empty text.
    EXPECT_TRUE(buildDetailRichSpans("<b></b>", kBase).isEmpty());
}

TEST(DetailHexColorTest, ReadsSixAndEightDigitsWithOneOptionalHash)
{
    // Eight digits are read as alpha first, then red, green and blue.
    EXPECT_EQ(parseDetailHexColor(" #FF0000 ")->rgba(), 0xFFFF0000u);
    EXPECT_EQ(parseDetailHexColor("80ff0000")->rgba(), 0x80FF0000u);
    EXPECT_EQ(parseDetailHexColor("#80FF0000")->rgba(), 0x80FF0000u);
    for (const char *bad : {"", "#", "red", "#F00", "##FF0000", "FF00000", "GG000000", "+1234567"})
        EXPECT_FALSE(parseDetailHexColor(bad).has_value()) << bad;
}

} // namespace
} // namespace orv
