// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/SourcePreview.h"

#include "window/Form1Geometry.h"
#include "window/SourceFacts.h"
#include "window/SourceSummary.h"

#include <QLabel>
#include <QPixmap>

using namespace Form1Geometry;

namespace {

constexpr int kLeft = 16, kTop = 18, kGap = 8;

} // namespace

// Builds the fixed parts. The summary gets no geometry here, because its width depends on the
// widget's and is set in resizeEvent().
SourcePreview::SourcePreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SourcePreview"));
    auto *title = new QLabel(tr("Source"), this);
    title->setObjectName(QStringLiteral("SourceTitle"));
    title->setGeometry(kLeft, 0, 200, 16);
    title->setFont(arial(true));
    QPalette titleColours = title->palette();
    titleColours.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xC0));
    title->setPalette(titleColours);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("SourcePicture"));
    picture_->setGeometry(kLeft, kTop, kPictureWidth, kPictureHeight);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFrameShape(QFrame::Box);
    picture_->setAccessibleName(tr("Picture of the source"));
    // Black around a picture of another shape, as a player shows it.
    picture_->setAutoFillBackground(true);
    // Besides the black fill, the light grey WindowText keeps the words "No picture" readable on
    // it.
    QPalette pictureColours = picture_->palette();
    pictureColours.setColor(QPalette::Window, Qt::black);
    pictureColours.setColor(QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
    picture_->setPalette(pictureColours);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("SourceSummary"));
    summary_->setWordWrap(true);
    summary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    summary_->setFont(arial());
}

// The summary takes the width right of the picture, less the same margin as on the left. It starts
// at 16 + 160 + 8 = 184, so a widget 400 wide leaves it 200; qMax keeps the width from going
// negative in a narrow one.
void SourcePreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int left = kLeft + kPictureWidth + kGap;
    summary_->setGeometry(left, kTop, qMax(0, width() - left - kLeft), kPictureHeight);
}

// A QLabel shows either text or a pixmap, and setting one replaces the other, so nothing of the
// previous file stays. The description is set in both cases, for screen readers.
void SourcePreview::showPicture(const QImage &picture, const QString &description)
{
    if (picture.isNull()) {
        picture_->setPixmap(QPixmap());
        picture_->setText(tr("No picture"));
    } else {
        // Two pixels less each way leave room for the frame's line on both sides. A 640x480
        // picture is fitted into 158x88 and comes out 117x88.
        picture_->setPixmap(QPixmap::fromImage(
            picture.scaled(kPictureWidth - 2, kPictureHeight - 2, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    picture_->setAccessibleDescription(description);
}

// showPicture() writes "No picture" for a null image, so the text is cleared after that call; in
// the other order the box would claim there is no picture while the file is still being read.
void SourcePreview::showReading(const QString &name)
{
    summary_->setText(tr("Reading %1...").arg(name));
    showPicture({}, summary_->text());
    picture_->setText(QString());
}

// The picture shown is the one passed in, not facts.picture. The name goes into the summary only;
// the picture's description holds just the facts.
void SourcePreview::showFacts(const QString &name, const SourceFacts &facts, const QImage &picture)
{
    summary_->setText(name + u'\n' + SourceSummary::text(facts));
    showPicture(picture, SourceSummary::text(facts));
}

void SourcePreview::showUnreadable(const QString &name)
{
    summary_->setText(name + u'\n' + tr("Not a file this program can read"));
    showPicture({}, summary_->text());
}

QString SourcePreview::summary() const
{
    return summary_->text();
}
