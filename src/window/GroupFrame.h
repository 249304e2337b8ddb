// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QLabel>

// A white group box with a bold blue title and a light outline along the
// edges it is asked to draw.
class GroupFrame : public QFrame
{
    Q_OBJECT
public:
    enum Edge { Top = 1, Left = 2, Right = 4, Bottom = 8, All = 15 };

    GroupFrame(const QString &title, int edges, QWidget *parent);
    QLabel *title() const { return title_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QLabel *title_;
    int edges_;
};
