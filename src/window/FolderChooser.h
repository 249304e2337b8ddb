// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <deque>
#include <optional>

class QWidget;

// Asks for one folder in Qt's own dialog (a desktop's native one cannot be
// driven by tests).
class FolderChooser
{
public:
    // The chosen folder, or nullopt when the dialog was cancelled.
    static std::optional<QString> choose(QWidget *parent, const QString &title, const QString &start);

    // Test seam: the next dialogs return these answers without being shown;
    // nullopt stands for a cancel.
    static void setNextAnswer(std::optional<QString> folder);
    static void clearAnswers();
    // The title and starting folder the last dialog was asked for.
    static QString lastTitle();
    static QString lastStart();

private:
    static std::deque<std::optional<QString>> &answers();
};
