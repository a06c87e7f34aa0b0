/*
 * Builds the page property panel: a centered prompt when no page is selected, otherwise three
 * groups for the background, the page transition and the particle effect. The constructor lays out
 * both parts and calls refresh. The first refresh creates one RefreshedControl per row and the
 * groups. Later calls only pass new values to those controls and to the background thumbnail slot.
 * Every edit goes through a PropertyController update, and editor.markChanged runs only when that
 * update reports success. Background edits copy the page's stored background, change one part and
 * write the whole background back.
 */
#include "editor/property/page_property_form.h"

#include "controllers/editor_controller.h"
#include "controllers/project_controller.h"
#include "controllers/selection_controller.h"
#include "models/page_model.h"
#include "widgets/property/media_source_controls.h"
#include "widgets/property/property_slider.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orv {

namespace {

// A wrapped hint line in the palette's placeholder colour at 90% of the label's default point
// size, used under the transition and effect controls.
QLabel *helpLine(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    return label;
}

// The option lists are function-local statics, so the references handed to the dropdowns stay
// valid for the whole run. Their keys are the texts that enumFromText parses back when an option
// is picked.
const PropertyDropdown::Options &backgroundTypes()
{
    static const PropertyDropdown::Options types{{QStringLiteral("color"), QStringLiteral("纯色")},
                                                 {QStringLiteral("image"), QStringLiteral("图片")},
                                                 {QStringLiteral("video"), QStringLiteral("视频（预留）")},
                                                 {QStringLiteral("gradient"), QStringLiteral("渐变（预留）")}};
    return types;
}

const PropertyDropdown::Options &transitions()
{
    // "global" is not a PageTransitionEffect value: it stands for a page with no transition of its
    // own, which refresh shows for an empty optional and the picker turns back into one.
    static const PropertyDropdown::Options items{{QStringLiteral("global"), QStringLiteral("跟随全局")},
                                                 {QStringLiteral("none"), QStringLiteral("无动画")},
                                                 {QStringLiteral("fade"), QStringLiteral("淡入淡出")},
                                                 {QStringLiteral("slideLeft"), QStringLiteral("向左滑入")},
                                                 {QStringLiteral("slideRight"), QStringLiteral("向右滑入")},
                                                 {QStringLiteral("slideUp"), QStringLiteral("向上滑入")},
                                                 {QStringLiteral("slideDown"), QStringLiteral("向下滑入")},
                                                 {QStringLiteral("scale"), QStringLiteral("缩放淡入")},
                                                 {QStringLiteral("rotate"), QStringLiteral("旋转进入")}};
    return items;
}

const PropertyDropdown::Options &effects()
{
    static const PropertyDropdown::Options items{{QStringLiteral("none"), QStringLiteral("无特效")},
                                                 {QStringLiteral("rain"), QStringLiteral("下雨")},
                                                 {QStringLiteral("snow"), QStringLiteral("下雪")},
                                                 {QStringLiteral("redPacket"), QStringLiteral("红包雨")},
                                                 {QStringLiteral("star"), QStringLiteral("星星")},
                                                 {QStringLiteral("confetti"), QStringLiteral("彩带纸片")}};
    return items;
}

} // namespace

PagePropertyForm::PagePropertyForm(PropertyPanelServices services, QWidget *parent)
    : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("pagePropertyForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // m_noPage and m_body are never visible together; refresh toggles them on whether a page is
    // selected.
    m_noPage = new QLabel(QStringLiteral("请选择页面"), this);
    m_noPage->setAlignment(Qt::AlignCenter);
    m_noPage->setContentsMargins(0, 24, 0, 24);
    column->addWidget(m_noPage);
    m_body = new QWidget(this);
    // refresh later fetches this layout with a static_cast to QVBoxLayout, so m_body's layout must
    // stay a QVBoxLayout.
    auto *groups = new QVBoxLayout(m_body);
    groups->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_body);
    // Called here so that the controls and groups exist as soon as the form is built.
    refresh();
}

QWidget *PagePropertyForm::control(const QString &label) const
{
    // Linear search by exact caption, returning the first match. It returns null for an unknown
    // label, and also before the first refresh has filled m_controls.
    for (const auto &[caption, slot] : m_controls) {
        if (caption == label)
            return slot.control;
    }
    return nullptr;
}

PropertyThumbnailPreview *PagePropertyForm::backgroundImage() const
{
    // Null while the slot is missing; otherwise whatever control the slot currently holds.
    return m_image ? m_image->control() : nullptr;
}

void PagePropertyForm::writeBackground(const std::function<void(PageBackgroundModel &)> &change,
                                       const std::optional<PropertyTarget> &target)
{
    // The background as stored now on the page written to; fit and gradient always stay.
    const PagePtr page = target ? m_services.projects.findPage(target->pageId) : m_services.properties.page();
    if (!page)
        return;
    // Changing a copy of the stored background keeps every field the change does not touch, such
    // as colour and fit, as they are now.
    PageBackgroundModel background = page->background;
    change(background);
    if (m_services.properties.updatePageBackground(background, target))
        m_services.editor.markChanged();
}

void PagePropertyForm::pickBackgroundImage()
{
    // Without an asset service or a selected page the pick does nothing.
    if (!m_services.assets)
        return;
    const std::optional<PropertyTarget> target = m_services.properties.capturePage();
    if (!target)
        return;
    // The write outlives the form (it is rebuilt while the import runs): it is bound to the
    // editor and goes to the page the pick started on.
    PropertyPanelServices services = m_services;
    pickAndImport(
        *m_services.assets, {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp")},
        &m_services.editor,
        [services, target](const std::optional<QString> &path) {
            // An empty result (no file imported) leaves the page unchanged.
            if (!path)
                return;
            // The page is looked up again after the import, and nothing is written if it no longer
            // exists.
            const PagePtr page = services.projects.findPage(target->pageId);
            if (!page)
                return;
            PageBackgroundModel background = page->background;
            // A successful import also switches the background to image, keeping the rest of the
            // stored background.
            background.type = PageBackgroundType::image;
            background.source = *path;
            if (services.properties.updatePageBackground(background, target))
                services.editor.markChanged();
        },
        this);
}

void PagePropertyForm::setBackgroundSource(const QString &source)
{
    writeBackground([&](PageBackgroundModel &b) {
        b.source = source;
        // The type follows the text: "" gives colour and clears the image, while "bg.png" gives
        // image with that source.
        b.type = source.isEmpty() ? PageBackgroundType::color : PageBackgroundType::image;
    });
}

void PagePropertyForm::clearBackgroundSource()
{
    writeBackground([](PageBackgroundModel &b) {
        b.source.clear();
        b.type = PageBackgroundType::color;
    });
}

void PagePropertyForm::refresh()
{
    // Both visibilities are set before the early return, so an empty selection still swaps to the
    // prompt.
    const PagePtr page = m_services.properties.page();
    m_noPage->setVisible(!page);
    m_body->setVisible(bool(page));
    if (!page)
        return;
    const PageBackgroundModel &background = page->background;
    using Make = std::function<QWidget *(const Json &)>;
    struct Row
    {
        QString label;
        Json value;
        Make make;
    };
    // Each row carries its label, its current value as Json and a factory that builds the control
    // from that value. Labels double as the keys control() looks up.
    const QList<Row> rows{
        {QStringLiteral("背景类型"), enumName(background.type).toStdString(),
         [this](const Json &v) -> QWidget * {
             return new PropertyDropdown(QStringLiteral("背景类型"), QVariant(jsonString(v)), backgroundTypes(),
                                         [this](const QVariant &picked) {
                                             writeBackground([&](PageBackgroundModel &b) {
                                                 // enumFromText is given the current type as its
                                                 // fallback, so an option text it cannot parse keeps
                                                 // the existing type.
                                                 b.type = enumFromText(picked.toString(), b.type);
                                             });
                                         });
         }},
        {QStringLiteral("背景颜色"), background.color,
         [this](const Json &v) -> QWidget * {
             return new PropertyColorField(QStringLiteral("背景颜色"), v.get<Argb>(), [this](Argb color) {
                 // Picking a colour also makes the background a plain colour, even if it was
                 // showing an image.
                 writeBackground([&](PageBackgroundModel &b) {
                     b.color = color;
                     b.type = PageBackgroundType::color;
                 });
             });
         }},
        {QStringLiteral("自动轮播停留时长（秒）"), page->durationSeconds,
         [this](const Json &v) -> QWidget * {
             return new PropertyNumberField(QStringLiteral("自动轮播停留时长（秒）"), v.get<double>(), [this](double s) {
                 // Duration is a page field, not part of the background, so it bypasses
                 // writeBackground.
                 if (m_services.properties.updatePageDuration(s))
                     m_services.editor.markChanged();
             });
         }},
        {QStringLiteral("切换效果"),
         page->transitionEffect ? enumName(*page->transitionEffect).toStdString() : std::string("global"),
         [this](const Json &v) -> QWidget * {
             return new PropertyDropdown(
                 QStringLiteral("切换效果"), QVariant(jsonString(v)), transitions(), [this](const QVariant &picked) {
                     const QString name = picked.toString();
                     std::optional<PageTransitionEffect> effect;
                     // "global" writes an empty optional, clearing the page's own transition. Any
                     // other key is parsed with none as the fallback.
                     if (name != QStringLiteral("global"))
                         effect = enumFromText(name, PageTransitionEffect::none);
                     if (m_services.properties.updatePageTransitionEffect(effect))
                         m_services.editor.markChanged();
                 });
         }},
        {QStringLiteral("特效类型"), enumName(page->effect).toStdString(),
         [this](const Json &v) -> QWidget * {
             return new PropertyDropdown(QStringLiteral("特效类型"), QVariant(jsonString(v)), effects(),
                                         [this](const QVariant &picked) {
                                             // The page is read again at pick time so the effect
                                             // is written together with the intensity stored now.
                                             // The intensity slider below does the same with the
                                             // effect.
                                             const PagePtr now = m_services.properties.page();
                                             if (!now)
                                                 return;
                                             const auto effect = enumFromText(picked.toString(), now->effect);
                                             if (m_services.properties.updatePageEffect(effect, now->effectIntensity))
                                                 m_services.editor.markChanged();
                                         });
         }},
        {QStringLiteral("强度"), page->effectIntensity,
         [this](const Json &v) -> QWidget * {
             // Intensity is an integer from 1 to 10, shown as the bare number.
             return new PropertySlider(
                 QStringLiteral("强度"), 1, 10, v.get<int>(), [](int step) { return QString::number(step); },
                 [this](int step) {
                     const PagePtr now = m_services.properties.page();
                     if (now && m_services.properties.updatePageEffect(now->effect, step))
                         m_services.editor.markChanged();
                 });
         }},
    };
    // Slots are paired with rows by position, so the order of `rows` must stay the same on every
    // call.
    const bool first = m_controls.isEmpty();
    if (first) {
        for (const Row &row : rows)
            m_controls.append({row.label, RefreshedControl{}});
    }
    // Every refresh passes each slot the row's current value and its factory together with m_made.
    for (int i = 0; i < rows.size(); ++i)
        m_controls[i].second.show(rows[i].value, rows[i].make, m_made);

    if (first) {
        // Created only on the first run, after the row slots above, because the groups below pick
        // their controls out of m_controls via control().
        m_image = new ThumbnailPreviewSlot;
        m_image->setObjectName(QStringLiteral("backgroundImage"));
        auto *layout = static_cast<QVBoxLayout *>(m_body->layout());
        // The image slot sits between the colour and duration controls in the background group.
        m_groups << new PropertyGroup(QStringLiteral("页面背景"),
                                      {control(QStringLiteral("背景类型")), control(QStringLiteral("背景颜色")), m_image,
                                       control(QStringLiteral("自动轮播停留时长（秒）"))})
                 << new PropertyGroup(QStringLiteral("页面切换效果"),
                                      {control(QStringLiteral("切换效果")),
                                       helpLine(QStringLiteral("选中后该页面使用独立切换动画；\"跟随全局\"则使用设置页中的默认效果。"))})
                 << new PropertyGroup(QStringLiteral("页面动态特效"),
                                      {control(QStringLiteral("特效类型")), control(QStringLiteral("强度")),
                                       helpLine(QStringLiteral("全屏粒子动画（下雨/下雪/红包/星星/彩带），编辑与展示页实时预览。"))});
        for (PropertyGroup *group : m_groups)
            layout->addWidget(group);
    }
    // Runs on every refresh, after the first run has created m_image, so the thumbnail follows the
    // stored background source.
    showBackgroundImage(background.source);
}

void PagePropertyForm::showBackgroundImage(const QString &source)
{
    m_image->showSource(source, [this](const QString &shown) {
        // One pick handler is passed for both pick arguments. Typed text goes through
        // setBackgroundSource and clearing through clearBackgroundSource, so each of these edits
        // also sets the background type.
        const auto pick = [this] { pickBackgroundImage(); };
        return new PropertyThumbnailPreview(
            shown, pick, [this](const QString &text) { setBackgroundSource(text); },
            QStringLiteral("选择并导入背景图片"), MaterialLibraryType::background, pick,
            [this] { clearBackgroundSource(); });
    });
}

} // namespace orv
