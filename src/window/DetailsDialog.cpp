// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/DetailsDialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Lays out a read-only text box above a row of buttons and keeps no copy of the message: setText()
// fills the box, and text() and copy() read it back from there. The widgets are children of the
// dialog and are deleted with it.
DetailsDialog::DetailsDialog(QWidget *parent) : QDialog(parent), text_(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("Details"));
    setWindowTitle(tr("Details"));
    text_->setObjectName(QStringLiteral("DetailsText"));
    text_->setReadOnly(true);
    // Has to follow setReadOnly(), which sets the interaction flags itself and would drop
    // selection by keyboard.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_->setAccessibleName(tr("Details"));
    // Encoder lines line up in a fixed-width face.
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // With the action role a click neither accepts nor rejects, so the dialog stays open after a
    // copy.
    QPushButton *copyButton = buttons->addButton(tr("Copy"), QDialogButtonBox::ActionRole);
    copyButton->setObjectName(QStringLiteral("DetailsCopy"));
    copyButton->setToolTip(tr("Copy the whole text"));
    copyButton->setAccessibleName(tr("Copy the whole text"));
    connect(copyButton, &QPushButton::clicked, this, &DetailsDialog::copy);
    // Close has the reject role, so its click arrives as rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);
    resize(520, 300);
}

void DetailsDialog::setText(const QString &text)
{
    text_->setPlainText(text);
}

QString DetailsDialog::text() const
{
    return text_->toPlainText();
}

void DetailsDialog::copy()
{
    QGuiApplication::clipboard()->setText(text());
}
