/*
 * Collects the media paths a program names, walking each page's image background and then its
 * components in list order and choosing what to take by component type. A SourceList trims, drops
 * repeats and applies the caller's exclusion as sources arrive. addChecked covers the types both
 * scopes share and reports whether it matched, so addPackaged tries its wider set only when
 * addChecked did not. collect picks one of the two per component from the scope and moves the
 * finished list out.
 */
#include "core/repositories/project_media_sources.h"

#include "core/errors/app_exceptions.h"
#include "models/components/audio_component.h"
#include "models/components/button_component.h"
#include "models/components/extension_component.h"
#include "models/components/hotspot_map_component.h"
#include "models/components/image_carousel_component.h"
#include "models/components/image_component.h"
#include "models/components/image_text_detail_component.h"
#include "models/components/mixed_carousel_component.h"
#include "models/components/page_flip_component.h"
#include "models/components/pdf_component.h"
#include "models/components/photo_wall_component.h"
#include "models/components/survey_component.h"
#include "models/components/timeline_component.h"
#include "models/components/video_carousel_component.h"
#include "models/components/video_component.h"
#include "models/components/video_wall_component.h"
#include "models/project_model.h"

#include <QSet>

namespace orv {

namespace {

// Keeps sources in the order first met while a set rejects repeats, so the output order follows
// pages and then components as they are walked.
class SourceList
{
public:
    explicit SourceList(const std::function<bool(const QString &)> &isExcluded) : m_isExcluded(isExcluded)
    {
    }

    void add(const QString &source)
    {
        const QString trimmed = source.trimmed();
        // Repeats are compared after trimming, so " a.png" and "a.png" count once; an empty
        // predicate excludes nothing, and an excluded source is not remembered, so the predicate
        // sees it again if it comes back.
        if (trimmed.isEmpty() || m_seen.contains(trimmed) || (m_isExcluded && m_isExcluded(trimmed)))
            return;
        m_seen.insert(trimmed);
        m_sources.append(trimmed);
    }
    void add(const QStringList &sources)
    {
        for (const QString &source : sources)
            add(source);
    }

    QStringList take() { return std::move(m_sources); }

private:
    // Held by reference, so the function given to the constructor must outlive the list, as the
    // argument of collect does.
    const std::function<bool(const QString &)> &m_isExcluded;
    QSet<QString> m_seen;
    QStringList m_sources;
};

// Matches on the exact type tag, not on inheritance, so a component whose type() is not T::kType
// is never cast to T.
template <class T>
const T *as(const BaseComponent &component)
{
    return component.type() == T::kType ? static_cast<const T *>(&component) : nullptr;
}

// The sources both scopes share.
bool addChecked(const BaseComponent &component, SourceList &out)
{
    // Image and video components add their source only when sourceType is local; PDFs and both
    // carousels add every entry.
    if (const auto *image = as<ImageComponent>(component)) {
        if (image->sourceType == MediaSourceType::local)
            out.add(image->source);
    } else if (const auto *video = as<VideoComponent>(component)) {
        if (video->sourceType == MediaSourceType::local)
            out.add(video->source);
    } else if (const auto *pdf = as<PdfComponent>(component)) {
        out.add(pdf->source);
    } else if (const auto *carousel = as<ImageCarouselComponent>(component)) {
        out.add(carousel->images);
    } else if (const auto *videos = as<VideoCarouselComponent>(component)) {
        out.add(videos->videos);
    } else {
        // No shared type matched; addPackaged uses this to go on to the types only the packaged
        // scope carries.
        return false;
    }
    return true;
}

void addDetail(const ImageTextDetailComponent &detail, SourceList &out)
{
    out.add(detail.cover);
    for (const DetailBlock &block : detail.blocks) {
        switch (block.type) {
        case DetailBlockType::image:
            // A blank imageSource (empty after trimming) falls back to the block's content:
            // imageSource "  " with content "assets/images/a.png" adds the content.
            out.add(block.imageSource.trimmed().isEmpty() ? block.content : block.imageSource);
            break;
        case DetailBlockType::images:
            out.add(block.images);
            break;
        case DetailBlockType::imageText:
            out.add(block.imageSource);
            break;
        case DetailBlockType::video:
            out.add(block.content);
            break;
        default:
            break;
        }
    }
}

void addExtension(const ExtensionComponent &extension, SourceList &out)
{
    const Json &configuration = extension.configuration();
    const auto found = configuration.find("source");
    if (found == configuration.end())
        return;
    // A configuration without "source" adds nothing, but a "source" that is a number or object
    // stops the whole collection with the extension's id in the message.
    if (!found->is_string())
        throw JsonDataException(QStringLiteral("组件资源路径不是文本：") + extension.id);
    out.add(QString::fromStdString(found->get<std::string>()));
}

void addPackaged(const BaseComponent &component, SourceList &out)
{
    if (addChecked(component, out))
        return;
    if (const auto *audio = as<AudioComponent>(component)) {
        out.add(audio->source);
    } else if (const auto *map = as<HotspotMapComponent>(component)) {
        out.add(map->source);
    } else if (const auto *button = as<ButtonComponent>(component)) {
        out.add(button->imageSource);
    } else if (const auto *survey = as<SurveyComponent>(component)) {
        out.add(survey->backgroundImage);
    } else if (const auto *detail = as<ImageTextDetailComponent>(component)) {
        addDetail(*detail, out);
    } else if (const auto *timeline = as<TimelineComponent>(component)) {
        for (const TimelineEntry &entry : timeline->entries)
            out.add(entry.image);
    } else if (const auto *wall = as<VideoWallComponent>(component)) {
        out.add(wall->videos);
    } else if (const auto *photos = as<PhotoWallComponent>(component)) {
        out.add(photos->images);
    } else if (const auto *flip = as<PageFlipComponent>(component)) {
        out.add(flip->pages);
    } else if (const auto *mixed = as<MixedCarouselComponent>(component)) {
        out.add(mixed->sources);
    } else if (const auto *extension = dynamic_cast<const ExtensionComponent *>(&component)) {
        addExtension(*extension, out);
    }
}

} // namespace

QStringList ProjectMediaSources::collect(const ProjectModel &project, Scope scope,
                                         const std::function<bool(const QString &)> &isExcluded)
{
    SourceList out(isExcluded);
    for (const PagePtr &page : project.pages) {
        // A background counts only when its type is image, in both scopes, and comes before the
        // components of its page.
        if (page->background.type == PageBackgroundType::image)
            out.add(page->background.source);
        for (const ComponentPtr &component : page->components) {
            // The scope is tested per component; addChecked's result is ignored here since an
            // unmatched type simply adds nothing.
            if (scope == Scope::checked)
                addChecked(*component, out);
            else
                addPackaged(*component, out);
        }
    }
    return out.take();
}

} // namespace orv
