/*
 * A fake PdfBookBackend for tests. files maps a path to its page count, and open answers with a
 * Document of that many pages or fails with "damaged". When holdOpens is set, open queues its
 * answer until answerHeld runs it, so a test can change state before a slow open returns. Counters
 * and lists record every initialize, open, release and render.
 */
#pragma once

#include "widgets/component_system/views/book/pdf_book_backend.h"

#include <QHash>
#include <QList>

#include <functional>

namespace orv::test {

// PDFs by path with their page counts; any other path fails to open. Opens may be held
// back and answered later; every open, release and render is counted.
class FakePdfBackend : public PdfBookBackend
{
public:
    struct Document : PdfBookDocument
    {
        explicit Document(int pages) : pages(pages) {}
        int pages;
        int pageCount() const override { return pages; }
        QSizeF pagePointSize(int) const override { return QSizeF(595, 842); }
        // Every page renders as solid red at the requested pixel size, whatever its index.
        QImage render(int, const QSize &pixels) override
        {
            QImage image(pixels, QImage::Format_RGB32);
            image.fill(Qt::red);
            return image;
        }
    };

    void initialize(Initialized done) override
    {
        ++initializations;
        done(true);
    }

    void open(const QString &path, Opened done) override
    {
        openedPaths << path;
        // The lambda checks files when it runs, not when open is called, so a held open sees files
        // as they are at answer time. opens counts only the opens that succeed.
        auto answer = [this, path, done] {
            if (!files.contains(path)) {
                done(nullptr, QStringLiteral("damaged"));
                return;
            }
            ++opens;
            done(std::make_shared<Document>(files.value(path)), {});
        };
        if (holdOpens)
            held << answer;
        else
            answer();
    }

    void release(const PdfBookDocumentPtr &document) override
    {
        ++releases;
        released << document.get();
    }

    void render(const PdfBookDocumentPtr &document, int index, const QSize &pixels, Rendered done) override
    {
        ++renders;
        renderedSizes << pixels;
        done(document->render(index, pixels));
    }

    // Answers the opens held back, in order.
    void answerHeld()
    {
        // held is emptied before any answer runs, so an answer that opens again queues into the
        // new list and does not change the one being walked.
        const auto answers = std::exchange(held, {});
        for (const auto &answer : answers)
            answer();
    }

    QHash<QString, int> files;
    bool holdOpens = false;
    QList<std::function<void()>> held;
    QStringList openedPaths;
    QList<PdfBookDocument *> released;
    QList<QSize> renderedSizes;
    int initializations = 0;
    int opens = 0;
    int releases = 0;
    int renders = 0;
};

} // namespace orv::test
