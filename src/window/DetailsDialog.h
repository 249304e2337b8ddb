// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QPlainTextEdit;

// Shows a whole message, such as a failure and the encoder's last lines, as
// text that can be selected and copied.
class DetailsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DetailsDialog(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    // Puts the whole text on the clipboard.
    void copy();

private:
    QPlainTextEdit *text_;
};
