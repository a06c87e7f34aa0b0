#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>

namespace orv::test {

// The bytes of an .xlsx workbook written with libzip: the sheet XML and, when given, the
// shared string table XML.
QByteArray xlsxBytes(const QByteArray &sheetXml, const std::optional<QByteArray> &sharedXml = std::nullopt);
// A workbook whose rows hold the texts as shared strings in columns A, B, ... (cells with
// empty text are left out).
QByteArray xlsxFromRows(const QList<QStringList> &rows);

} // namespace orv::test
