/*
 * Builds a table, once, that maps Windows font family names to families installed here, and
 * registers it with QFont's substitution lists. Each named family gets its own entry, whose
 * replacement list is tried in order.
 */
#include "core/ui/font_substitutions.h"

#include <QFont>

namespace orv {

namespace {

QList<FontSubstitution> buildTable()
{
    // The last entries of each list are the fallbacks should the first be missing.
    const QStringList sansSc{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans")};
    // Traditional-script faces fall back to the simplified-script face of the same style before
    // any Latin face.
    const QStringList sansTc{QStringLiteral("Noto Sans CJK TC"), QStringLiteral("Noto Sans CJK SC"),
                             QStringLiteral("DejaVu Sans")};
    // This serif CJK list keeps a sans CJK face ahead of the Latin serif, so CJK text can still
    // find glyphs when the serif face is missing.
    const QStringList serifSc{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                              QStringLiteral("DejaVu Serif")};
    const QStringList serifTc{QStringLiteral("Noto Serif CJK TC"), QStringLiteral("Noto Serif CJK SC"),
                              QStringLiteral("DejaVu Serif")};
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    const QStringList serif{QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};
    const QStringList mono{QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};

    QList<FontSubstitution> table;
    // Takes UTF-8 literals because several family names are written in CJK characters. Every
    // family in one call gets the same replacement list.
    const auto add = [&table](std::initializer_list<const char *> families, const QStringList &to) {
        for (const char *family : families)
            table.append({QString::fromUtf8(family), to});
    };
    add({"微软雅黑", "Microsoft YaHei", "Microsoft YaHei UI", "黑体", "SimHei", "等线", "DengXian",
         "幼圆", "YouYuan"},
        sansSc);
    add({"微软正黑体", "Microsoft JhengHei", "Microsoft JhengHei UI"}, sansTc);
    // No Kai or FangSong face is installed; the serif face is the nearest in shape.
    add({"宋体", "SimSun", "新宋体", "NSimSun", "仿宋", "FangSong", "楷体", "KaiTi"}, serifSc);
    add({"新细明体", "PMingLiU", "细明体", "MingLiU", "标楷体", "DFKai-SB"}, serifTc);
    add({"Arial", "Helvetica", "Segoe UI", "Tahoma", "Verdana", "Calibri"}, sans);
    add({"Times New Roman", "Cambria", "Georgia"}, serif);
    add({"Consolas", "Courier New", "Courier", "Lucida Console"}, mono);
    return table;
}

} // namespace

const QList<FontSubstitution> &fontSubstitutionTable()
{
    // Built on the first call; every later call returns the same object.
    static const QList<FontSubstitution> table = buildTable();
    return table;
}

void installFontSubstitutions()
{
    for (const FontSubstitution &entry : fontSubstitutionTable()) {
        // Replaced, not appended, so a second run leaves the same lists.
        QFont::removeSubstitutions(entry.family);
        // The list is inserted best first, which is the order in which QFont tries the
        // replacements.
        QFont::insertSubstitutions(entry.family, entry.replacements);
    }
}

} // namespace orv
