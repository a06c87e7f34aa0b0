/*
 * Finds a push button in a dialog by its exact text, returning nullptr when no button matches.
 */
#pragma once

#include "support/when_dialog_opens.h"

#include <QDialog>
#include <QPushButton>

namespace orv::test {

inline QPushButton *buttonWithText(QDialog &dialog, const QString &text)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace orv::test
