#pragma once

#include "models/json_readers.h"

#include <QDate>
#include <QStringList>
#include <QTime>

#include <optional>

class QWidget;

namespace orv {

// The modal choosers the property controls and forms open: date, time, colour and local
// files. The application uses the dialogs below; tests put in their own answers.
class PropertyPickers
{
public:
    virtual ~PropertyPickers() = default;

    // None when cancelled. `initial` lies within first..last.
    virtual std::optional<QDate> pickDate(QWidget *parent, const QDate &initial, const QDate &first,
                                          const QDate &last, const QString &help) = 0;
    virtual std::optional<QTime> pickTime(QWidget *parent, const QTime &initial, const QString &help) = 0;
    // The chosen colour with its opacity; none when cancelled or dismissed.
    virtual std::optional<Argb> pickColor(QWidget *parent, Argb initial, const QString &title) = 0;
    // Local files with one of the extensions (no dots); empty when cancelled.
    virtual QStringList pickFiles(QWidget *parent, const QStringList &extensions, bool multiple) = 0;

    // The pickers in use: the dialogs unless a test set others.
    static PropertyPickers &current();
    // Null restores the dialogs.
    static void setCurrent(PropertyPickers *pickers);
};

// The application's pickers: small modal dialogs, the colour-picker dialog and the
// platform's file dialog.
class DialogPropertyPickers : public PropertyPickers
{
public:
    std::optional<QDate> pickDate(QWidget *parent, const QDate &initial, const QDate &first, const QDate &last,
                                  const QString &help) override;
    std::optional<QTime> pickTime(QWidget *parent, const QTime &initial, const QString &help) override;
    std::optional<Argb> pickColor(QWidget *parent, Argb initial, const QString &title) override;
    QStringList pickFiles(QWidget *parent, const QStringList &extensions, bool multiple) override;
};

} // namespace orv
