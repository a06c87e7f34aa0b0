/*
 * Builds the dark question-list card and keeps its own copy of the questions in step with the rows
 * shown. Every change (add, edit, single remove, delete all, import) builds a new list and goes
 * through setQuestions. setQuestions refocuses the card, rebuilds the rows through refresh and
 * passes the whole list to the change callback. Editing runs the modal SurveyQuestionDialog.
 * Import reads the picked workbook on the UI thread and parses it on a worker through a
 * QFutureWatcher; when parsing ends, it asks whether to append or replace before applying the
 * result, and importFinished fires at every end of an import once a file has been picked.
 */
#include "widgets/property/survey_question_list_dialog.h"

#include "core/debug_print.h"
#include "core/ui/app_icons.h"
#include "core/utils/survey_xlsx_import.h"
#include "core/utils/xlsx_reader.h"
#include "models/errors/app_exception.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/dialog_parts.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/material_library/material_dialog_environment.h"
#include "widgets/property/dark_outlined_button.h"
#include "widgets/property/property_pickers.h"
#include "widgets/property/survey_question_dialog.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv {

namespace {

// Whether the overlay holding the card is going away.
bool overlayClosing(const QWidget *card)
{
    // Walks up the parent chain, so the nearest ModalOverlay ancestor decides; a card that lies in
    // no overlay counts as not closing.
    for (const QObject *up = card; up; up = up->parent()) {
        if (const auto *overlay = qobject_cast<const ModalOverlay *>(up))
            return overlay->isClosing();
    }
    return false;
}

// Gives the row subtitle's type word; any type not listed, single included, falls to the
// single-choice label.
QString typeLabel(SurveyQuestionType type)
{
    switch (type) {
    case SurveyQuestionType::multiple:
        return QStringLiteral("多选题");
    case SurveyQuestionType::judge:
        return QStringLiteral("判断题");
    case SurveyQuestionType::text:
        return QStringLiteral("文字题");
    default:
        return QStringLiteral("单选题");
    }
}

// The file's bytes; empty when it cannot be read or is larger than the reader takes.
QByteArray readWorkbook(const QString &path)
{
    QFile file(path);
    // The size check rejects an oversized file before anything is read, and a file that cannot be
    // opened also gives empty bytes, which import reports as unreadable.
    if (QFileInfo(path).size() > XlsxReader::kMaxBytes || !file.open(QIODevice::ReadOnly))
        return {};
    // Reading kMaxBytes + 1 lets a file that grew after the size check come back longer than the
    // limit instead of cut exactly at it.
    return file.read(XlsxReader::kMaxBytes + 1);
}

} // namespace

// open builds the card without a parent and hands it to openMaterialDialog; the list and callback
// are moved in, so the card works on its own copy.
SurveyQuestionListDialog::SurveyQuestionListDialog(QList<SurveyQuestion> questions, ChangeCallback onChanged,
                                                   QWidget *parent)
    : QWidget(parent), m_questions(std::move(questions)), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("surveyQuestionListDialog"));
    // Without WA_StyledBackground, a plain QWidget subclass would not paint the
    // #surveyQuestionListDialog background and radius from the style sheet.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#surveyQuestionListDialog { background: #24252B; border-radius: 16px; }"
                                 " QLabel { color: white; }"
                                 " QListWidget { background: transparent; border: none; color: white; }"
                                 " QListWidget::item { border-bottom: 1px solid rgba(255,255,255,0.12); }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);

    auto *heading = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(appIcon(AppIconGlyph::quiz, Qt::white).pixmap(22, 22));
    heading->addWidget(icon);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("questionListTitle"));
    QFont font = m_title->font();
    font.setPixelSize(18);
    m_title->setFont(font);
    heading->addWidget(m_title, 1);
    layout->addLayout(heading);

    auto *content = new QWidget(this);
    // The fixed 360 x 420 content keeps the card's size hint, which open uses as the dialog size,
    // the same for an empty list and a long one.
    content->setFixedSize(360, 420);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 0);
    // Page 0 of the stack is the empty-state label and page 1 the list; refresh picks the page.
    m_stack = new QStackedWidget(content);
    auto *empty = new QLabel(QStringLiteral("暂无题目，点击下方按钮添加或导入"), m_stack);
    empty->setObjectName(QStringLiteral("emptyQuestions"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.6);"));
    m_stack->addWidget(empty);
    m_list = new QListWidget(m_stack);
    m_list->setObjectName(QStringLiteral("questionList"));
    // With no selection, a click on a row only opens its editor through itemClicked.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_stack->addWidget(m_list);
    column->addWidget(m_stack, 1);
    // The row number equals the question index, because refresh adds exactly one item per question
    // in list order.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { edit(m_list->row(item)); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new DarkOutlinedButton(appIcon(AppIconGlyph::add, QColor(255, 255, 255, 178)),
                                              QStringLiteral("添加题目"), [this] { add(); }, false, content), 1);
    buttons->addWidget(new DarkOutlinedButton(appIcon(AppIconGlyph::tableChart, QColor(255, 255, 255, 178)),
                                              QStringLiteral("从 Excel 导入"), [this] { import(); }, false, content), 1);
    column->addLayout(buttons);
    column->addWidget(new DarkOutlinedButton(appIcon(AppIconGlyph::deleteSweep, QColor::fromRgba(DarkOutlinedButton::kDestructiveColor)),
                                             QStringLiteral("删除所有题目"), [this] { deleteAll(); }, true, content));
    layout->addWidget(content);
    // The first fill makes the title, rows and stack page match the starting questions.
    refresh();
}

ModalOverlay *SurveyQuestionListDialog::open(QWidget *context, QList<SurveyQuestion> questions,
                                             ChangeCallback onChanged)
{
    auto *card = new SurveyQuestionListDialog(std::move(questions), std::move(onChanged));
    return openMaterialDialog(context, card, card->sizeHint(), 16, true);
}

QString SurveyQuestionListDialog::titleText() const
{
    // For example, three questions give "题目列表（3 题）".
    return QStringLiteral("题目列表（%1 题）").arg(m_questions.size());
}

void SurveyQuestionListDialog::refresh()
{
    m_title->setText(titleText());
    // Every change rebuilds all rows from scratch, so each row's captured index holds only for
    // this build.
    m_list->clear();
    for (int i = 0; i < m_questions.size(); ++i) {
        const SurveyQuestion &question = m_questions[i];
        auto *item = new QListWidgetItem(m_list);
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(4, 6, 4, 6);
        // The badge is 1-based: the question at index 0 shows "1".
        auto *badge = new QLabel(QString::number(i + 1), row);
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedSize(24, 24);
        badge->setStyleSheet(QStringLiteral("background: #2E7CF6; color: white; border-radius: 12px;"));
        line->addWidget(badge);
        auto *texts = new QVBoxLayout;
        auto *title = new QLabel(row);
        // Long titles are cut on the right at 260 px, so they never widen the fixed-width row.
        title->setText(title->fontMetrics().elidedText(question.title, Qt::ElideRight, 260));
        texts->addWidget(title);
        QString subtitle = typeLabel(question.type);
        // An answer of only whitespace counts as unset.
        if (!question.correctAnswer.trimmed().isEmpty())
            subtitle += QStringLiteral(" · 已设答案");
        if (question.required)
            subtitle += QStringLiteral(" · 必答");
        auto *sub = new QLabel(subtitle, row);
        sub->setObjectName(QStringLiteral("questionSubtitle"));
        sub->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.55); font-size: 11px;"));
        texts->addWidget(sub);
        line->addLayout(texts, 1);
        auto *removeButton = new QToolButton(row);
        removeButton->setObjectName(QStringLiteral("removeQuestion"));
        removeButton->setIcon(appIcon(AppIconGlyph::close, QColor(255, 255, 255, 160)));
        removeButton->setToolTip(QStringLiteral("删除该题"));
        removeButton->setAutoRaise(true);
        // The captured i is this build's index; remove checks the range again because the list may
        // change before the queued call runs.
        connect(removeButton, &QToolButton::clicked, this, [this, i] {
            // The row goes away with the list it lies in: act after the click is done.
            QMetaObject::invokeMethod(this, [this, i] { remove(i); }, Qt::QueuedConnection);
        });
        line->addWidget(removeButton);
        // The item takes its height from the row widget's size hint; without it, the row would not
        // be sized to its contents.
        item->setSizeHint(row->sizeHint());
        m_list->setItemWidget(item, row);
    }
    // With zero questions, the empty-state label shows instead of an empty list.
    m_stack->setCurrentIndex(m_questions.isEmpty() ? 0 : 1);
}

// This is the one place m_questions changes: store, rebuild, then notify. The callback sees the
// list after the view already shows it, and it runs inside runGuarded with the save-failure
// prefix.
void SurveyQuestionListDialog::setQuestions(QList<SurveyQuestion> questions)
{
    // Back from a dialog of its own: the card takes the keys again, so Escape closes it.
    setFocus();
    m_questions = std::move(questions);
    refresh();
    if (m_onChanged)
        runGuarded(QStringLiteral("题目保存失败: "), [&] { m_onChanged(m_questions); });
}

void SurveyQuestionListDialog::add()
{
    // Passing nullopt opens the question dialog in its add mode.
    const std::optional<SurveyQuestion> question = SurveyQuestionDialog::edit(this, std::nullopt);
    setFocus();
    if (!question)
        return;
    // Works on a copy and hands the whole new list on, so a cancelled dialog leaves m_questions
    // untouched.
    QList<SurveyQuestion> next = m_questions;
    next << *question;
    setQuestions(std::move(next));
}

void SurveyQuestionListDialog::edit(int index)
{
    if (index < 0 || index >= m_questions.size())
        return;
    const std::optional<SurveyQuestion> question = SurveyQuestionDialog::edit(this, m_questions[index]);
    setFocus();
    // The index is checked again after the modal dialog, because its nested event loop may have
    // let the list shrink.
    if (!question || index >= m_questions.size())
        return;
    QList<SurveyQuestion> next = m_questions;
    next[index] = *question;
    setQuestions(std::move(next));
}

void SurveyQuestionListDialog::remove(int index)
{
    // Out-of-range indices are ignored, such as a queued removal whose row a later rebuild
    // dropped.
    if (index < 0 || index >= m_questions.size())
        return;
    QList<SurveyQuestion> next = m_questions;
    next.removeAt(index);
    setQuestions(std::move(next));
}

void SurveyQuestionListDialog::deleteAll()
{
    // With nothing to delete, a toast shows instead of a confirmation.
    if (m_questions.isEmpty()) {
        AppToast::show(QStringLiteral("提示：暂无题目"));
        return;
    }
    const QString text =
        QStringLiteral("确定要删除全部 %1 道题目吗？\n此操作不可恢复。").arg(m_questions.size());
    // Anything but confirming leaves the list as it is.
    if (!askConfirmation(this, QStringLiteral("删除所有题目"), text, QStringLiteral("取消"), QStringLiteral("删除")))
        return;
    setQuestions({});
}

void SurveyQuestionListDialog::import()
{
    const QStringList picked = PropertyPickers::current().pickFiles(this, {QStringLiteral("xlsx")}, false);
    // When no usable path comes back, the import ends without emitting importFinished.
    if (picked.isEmpty() || picked.first().isEmpty())
        return;
    const QByteArray bytes = readWorkbook(picked.first());
    if (bytes.isEmpty()) {
        AppToast::show(QStringLiteral("提示：无法读取文件内容"));
        emit importFinished();
        return;
    }
    // The watcher is a child of the card, so it goes with the card if the card is deleted before
    // parsing ends.
    auto *watcher = new QFutureWatcher<QList<SurveyQuestion>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // deleteLater is used because the watcher is still inside its own finished signal.
        watcher->deleteLater();
        QList<SurveyQuestion> parsed;
        // Any exception surfacing from the result is logged and leaves parsed empty, so it ends in
        // the same toast as a workbook with no questions.
        try {
            parsed = watcher->future().result();
        } catch (...) {
            debugPrint(QStringLiteral("题目导入失败: ") + describeCurrentException());
        }
        if (parsed.isEmpty())
            AppToast::show(QStringLiteral("提示：未解析到有效题目，请检查表头与列格式"));
        else if (isVisible() && !overlayClosing(this))
            takeImported(parsed);
        emit importFinished();
    });
    // The future is set after connecting, so finished cannot be missed.
    watcher->setFuture(SurveyXlsxImport::parseAsync(bytes));
}

SurveyQuestionListDialog::ImportChoice SurveyQuestionListDialog::askImportChoice(QWidget *parent, int count)
{
    // A QPointer is used because exec runs a nested loop in which the dialog may be deleted with
    // its parent; it is checked after exec.
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("importChoiceDialog"));
    QVBoxLayout *layout = beginDialogCard(dialog, QStringLiteral("导入题目"), false);
    auto *text = new QLabel(QStringLiteral("成功解析 %1 道题目。\n是否追加到现有题目？").arg(count), dialog);
    text->setObjectName(QStringLiteral("confirmationText"));
    text->setAlignment(Qt::AlignCenter);
    text->setMinimumWidth(300);
    layout->addWidget(text);
    const DialogButtons buttons = addDialogButtons(dialog, layout, QStringLiteral("取消"), QStringLiteral("追加"));
    auto *replace = new QPushButton(QStringLiteral("替换现有"), dialog);
    replace->setAutoDefault(false);
    // "替换现有" stands between the two.
    if (auto *row = qobject_cast<QHBoxLayout *>(layout->itemAt(layout->count() - 1)->layout()))
        row->insertWidget(row->indexOf(buttons.confirm), replace);
    // choice starts as cancel, so any way of closing other than the two connected buttons returns
    // cancel.
    ImportChoice choice = ImportChoice::cancel;
    // choice is captured by reference; the lambdas can only fire inside exec, while choice is
    // alive.
    QObject::connect(replace, &QPushButton::clicked, dialog, [&choice, dialog] {
        choice = ImportChoice::replace;
        dialog->accept();
    });
    QObject::connect(buttons.confirm, &QPushButton::clicked, dialog, [&choice, dialog] {
        choice = ImportChoice::append;
        dialog->accept();
    });
    dialog->exec();
    if (!dialog)
        return ImportChoice::cancel;
    dialog->deleteLater();
    return choice;
}

void SurveyQuestionListDialog::takeImported(const QList<SurveyQuestion> &parsed)
{
    // The import question runs a nested event loop during which this card can be deleted; if it
    // was, nothing more is touched.
    const QPointer<SurveyQuestionListDialog> self(this);
    const ImportChoice choice = askImportChoice(this, int(parsed.size()));
    if (!self)
        return;
    setFocus();
    if (choice == ImportChoice::cancel)
        return;
    // Replace takes the parsed list alone, while append puts it after the current questions. For
    // example, 3 existing plus 2 parsed give 5, and the new ones are numbered 4 and 5.
    setQuestions(choice == ImportChoice::replace ? parsed : m_questions + parsed);
}

} // namespace orv
