#pragma once

#include "core/utils/xlsx_reader.h"
#include "models/components/survey_question.h"

#include <QFuture>

#include <optional>

namespace orv {

// Survey questions from an .xlsx workbook, one row per question, with or without a header
// row. Never fails: a file that cannot be read gives no questions.
namespace SurveyXlsxImport {

struct Layout
{
    int titleColumn = 1;
    int typeColumn = 0;
    bool hasHeader = false;
};

QList<SurveyQuestion> parseSurveyQuestionsFromXlsxBytes(const QByteArray &bytes);
// The same on a worker thread.
QFuture<QList<SurveyQuestion>> parseAsync(const QByteArray &bytes);
// The questions of rows already read.
QList<SurveyQuestion> questionsFromRows(const XlsxRows &rows);

Layout detectLayout(const XlsxRow &firstRow);
bool looksLikeType(const QString &text);
SurveyQuestionType parseType(const QString &text);
QString normalizeAnswer(const QString &text, SurveyQuestionType type);
bool isNo(const QString &text);

} // namespace SurveyXlsxImport

} // namespace orv
