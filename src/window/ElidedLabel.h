// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A one-line label that never loses both ends of a long text: what does not
// fit is cut from the middle, and the whole text is the tool tip and what a
// screen reader reads. Set to wrap, it cuts nothing: the text takes the lines
// it needs, between words where it can. A click is reported, for showing more.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    // Hides QLabel::setText so that the tool tip and the accessible name follow.
    void setText(const QString &text);
    // A short text shown, and the whole one as tool tip and description.
    void setText(const QString &text, const QString &whole);
    // What the accessible name starts with, e.g. "Status: ".
    void setAccessiblePrefix(const QString &prefix);

    // The text as drawn at the current width.
    QString shownText() const;
    // Wrapped to the lines it needs instead of cut.
    void setWrapping(bool on);
    bool hasHeightForWidth() const override { return wrapping_; }
    int heightForWidth(int width) const override;

signals:
    void clicked();
    // After each setText: a wrapped text may need another height.
    void textSet();

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString accessiblePrefix_;
    bool wrapping_ = false;
};
