// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A label that is one link and one stop of the tab order: tabbed to, the
// link itself has the focus and shows it, and Enter or Space follows it as
// a click does. A plain rich-text label stops twice, the first time with no
// link shown, and lets Enter through to the window.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);

    // Shows text as the link to href; linkActivated(href) when followed.
    void setLink(const QString &href, const QString &text);
    const QString &href() const { return href_; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString href_;
};
