// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
struct SourceFacts;

// The look of the file the window is about to convert: a picture of it and
// its facts in a line. Neither takes the focus; a screen reader reads the
// picture by its name and the facts as text.
class SourcePreview : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPictureWidth = 160, kPictureHeight = 90;
    static constexpr int kHeight = kPictureHeight + 22;

    explicit SourcePreview(QWidget *parent = nullptr);

    // While the probe reads it.
    void showReading(const QString &name);
    // What it read; `picture` may be null (sound alone, no frame decoded).
    void showFacts(const QString &name, const SourceFacts &facts, const QImage &picture);
    void showUnreadable(const QString &name);

    QString summary() const;
    QLabel *pictureLabel() const { return picture_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPicture(const QImage &picture, const QString &description);

    QLabel *picture_ = nullptr;
    QLabel *summary_ = nullptr;
};
