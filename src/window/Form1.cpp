// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Form1.h"

#include "window/ElidedLabel.h"

#include "app/DefaultOutputFolder.h"
#include "app/OnTopMarker.h"
#include "app/OptionLists.h"
#include "app/StoredOptions.h"
#include "controls/button/Button.h"
#include "controls/button/ButtonAccessible.h"
#include "conversion/ListRunner.h"
#include "profiles/ProfileCatalogue.h"
#include "window/BrowseFilter.h"
#include "window/ColourRuns.h"
#include "window/Form1Geometry.h"
#include "window/LinkLabel.h"
#include "window/OnTop.h"
#include "window/OptionListModel.h"
#include "window/ProfilePreview.h"
#include "window/ShownChildrenAccessible.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>

using namespace Form1Geometry;

// The window's pictures live in a static library: register them once.
static void initUiResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(ui);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// Read as BMP, said outright: left to guess, Qt loads every image format
// plug-in (and the JPEG library) to ask each whether it knows the file. BMP
// is QtGui's own reader; a PNG would page in libpng and zlib for good.
QImage bmp(const QString &resource)
{
    QImageReader reader(resource, "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// A text that is one of the list's entries selects that entry, so that the
// pop-up and the arrow keys start from it; any other text stays as typed.
void setComboText(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index);
    combo->setEditText(text);
}

int checkValue(const QCheckBox *b)
{
    return b->checkState() == Qt::Checked ? 1 : b->checkState() == Qt::PartiallyChecked ? 2 : 0;
}

Qt::CheckState checkState(int value)
{
    return value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

} // namespace

QString Form1::filterText()
{
    return BrowseFilter::text();
}

Form1::Form1(QString programFolder, QWidget *parent)
    : QWidget(parent),
      programFolder_(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : std::move(programFolder))
{
    initUiResources();
    ButtonAccessible::install();
    ShownChildrenAccessible::install();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Reelwise"));
    setWindowIcon(QIcon(QPixmap::fromImage(bmp(QStringLiteral(":/reelwise/reelwise.bmp")))));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(arial());
    setAutoFillBackground(false);
    setAcceptDrops(true);
    // Only the window's corner of background.jpg is ever seen: that corner,
    // cut once, is all the window loads, so no JPEG decoder is loaded at all.
    // It has 39 colours, so it is kept as a palette picture, byte for byte
    // the same colours in a quarter of the memory (ffmpeg -i background.jpg
    // -vf "crop=513:297:0:0,split[a][b];[a]palettegen=reserve_transparent=0:
    // stats_mode=full[p];[b][p]paletteuse=dither=none" corner.png), then
    // run-length coded (tools/bmp-from-png corner.png background-corner.bmp).
    // Kept as its runs of one colour: a twentieth of its pixels' memory.
    background_ = ColourRuns(bmp(QStringLiteral(":/reelwise/background-corner.bmp")));
    buildControls();

    // Load steps.
    // One file or several, the runner converts them, each with a job of its own.
    runner_ = new ListRunner(programFolder_, this);
    connect(runner_, &ListRunner::itemStarted, this, &Form1::onFileStarted);
    // A file that ends while others run leaves them named.
    connect(runner_, &ListRunner::itemEnded, this, [this] {
        if (runner_->isActive() && !singleFile() && !runner_->wasCancelled() && !runningNames().isEmpty())
            showRunningFiles();
    });
    connect(runner_, &ListRunner::itemConverting, this, &Form1::onConverting);
    connect(runner_, &ListRunner::listProgress, this, &Form1::onProgress);
    connect(runner_, &ListRunner::finished, this, &Form1::onFinished);
    connect(runner_, &ListRunner::notSupported, this, &Form1::showNotSupported);
    connectList();
    keepList();
    buildPauseButton();
    Button2->setBackColor(0x00FFFFFF);
    Button2->setBackOver(0x00FFFFFF);
    ConvertPhase_ = 0;
    FillOptionLists();
    defaultOutputFolder_ = DefaultOutputFolder::ensure(programFolder_);
    Text2->setText(defaultOutputFolder_ + u'/');
    updateExploreTip();
    restoreOptions();
    onProfileChanged();
    applyOnTopMarker();

    connectAnnouncements();
    placeAtStart();
    designedHeight_ = px(kClientHeightTwips);
    setRunning(false);
    updateViewButton();

    // The profile choice enables the custom settings at once.
    connect(Combo1, &QComboBox::currentTextChanged, this, &Form1::onProfileChanged);
}

Form1::~Form1() = default;

void Form1::FillOptionLists()
{
    // Fixed lists: their entries are texts, not items of their own.
    const struct {
        QComboBox *combo;
        QStringList entries;
        OptionListModel::WhyUnusable whyUnusable;
    } lists[] = {
        {Combo1, ProfileCatalogue::listOrder(), nullptr},
        {Combo2, OptionLists::videoCodecs(), &OptionLists::whyVideoCodecUnusable},
        {Combo4, OptionLists::audioCodecs(), &OptionLists::whyAudioCodecUnusable},
        {Combo3, OptionLists::videoBitrates(), nullptr},
        {Combo7, OptionLists::frameRates(), nullptr},
        {Combo8, OptionLists::frameSizes(), nullptr},
        {Combo5, OptionLists::audioBitrates(), nullptr},
        {Combo6, OptionLists::sampleRates(), nullptr},
        {Combo9, OptionLists::extensions(), &OptionLists::whyExtensionUnusable},
    };
    for (const auto &l : lists) {
        const QColor grey = l.combo->palette().color(QPalette::Disabled, QPalette::Text);
        l.combo->setModel(new OptionListModel(l.entries, l.whyUnusable, grey, l.combo));
    }
    Combo1->setCurrentIndex(-1);
}

void Form1::restoreOptions()
{
    std::unique_ptr<QSettings> settings(StoredOptions::openSettings());
    const auto &o = StoredOptions::options();
    auto text = [&](int i) { return StoredOptions::read(*settings, o[i]); };
    restoreProfile(text(0));
    QComboBox *editable[] = {Combo2, Combo3, Combo4, Combo5, Combo6, Combo7, Combo8};
    for (int i = 1; i <= 7; ++i)
        setComboText(editable[i - 1], text(i));
    for (auto [box, i] : {std::pair{Check1, 8}, std::pair{Check2, 9}})
        box->setCheckState(checkState(StoredOptions::parseCheckValue(text(i))));
    // Setting one on clears the other; setting one off clears only itself.
    // Both off (the input's channels) can only come from the store.
    channels_->setExclusive(false);
    for (auto [button, i] : {std::pair{Option1, 10}, std::pair{Option2, 11}}) {
        const int value = StoredOptions::parseBoolean(text(i));
        if (value == 1)
            (button == Option1 ? Option2 : Option1)->setChecked(false);
        if (value >= 0)
            button->setChecked(value == 1);
    }
    channels_->setExclusive(true);
    setComboText(Combo9, text(12));
    if (Combo9->currentText().isEmpty())
        setComboText(Combo9, QStringLiteral(".avi"));
    atOnce_->setValue(StoredOptions::readAtOnce(*settings));
    restoreOutputFolder(*settings);
    restoreFitBox(*settings);
    // What the controls hold now is the user's own.
    showingCustom_ = true;
    QStringList notices = StoredOptions::takeNotices();
    if (!profileNotice_.isEmpty())
        notices << std::exchange(profileNotice_, QString());
    if (!notices.isEmpty())
        Label9->setText(notices.join(u' '));
}

void Form1::saveOptions()
{
    std::unique_ptr<QSettings> settings(StoredOptions::openSettings());
    const auto &o = StoredOptions::options();
    auto boolText = [](bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); };
    // The user's values, never those of a profile shown in their place.
    const CustomSettings c = customSettings();
    const QString values[13] = {Combo1->currentText(),
                                c.videoCodec,
                                c.videoBitrate,
                                c.audioCodec,
                                c.audioBitrate,
                                c.sampleRate,
                                c.frameRate,
                                c.frameSize,
                                QString::number(c.sameQuality),
                                QString::number(c.deInterlace),
                                boolText(c.mono),
                                boolText(c.stereo),
                                c.extension};
    for (int i = 0; i < 13; ++i)
        StoredOptions::write(*settings, o[i], values[i]);
    StoredOptions::writeAtOnce(*settings, atOnce_->value());
    saveOutputFolder(*settings);
    saveFitBox(*settings);
    settings->sync();
    saveRoom();
}

void Form1::applyOnTopMarker()
{
    if (QFileInfo(OnTopMarker::path(programFolder_)).isFile()) {
        OnTop::SetTopMost(this, true);
        Check3->setChecked(true);
    } else {
        OnTop::SetTopMost(this, false);
        Check3->setChecked(false); // runs the handler: the box was designed checked
    }
}

void Form1::onCheck3Changed()
{
    const QString marker = OnTopMarker::path(programFolder_);
    if (Check3->isChecked()) {
        OnTop::SetTopMost(this, true);
        QFile f(marker);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.close();
    } else {
        OnTop::SetTopMost(this, false);
        QFile::remove(marker);
    }
    // The outer size in twips, less the window frame, then centred on the whole screen.
    const QMargins frame =
        isVisible()
            ? QMargins(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                       frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom())
            : QMargins(px(kOuterWidthTwips - kClientWidthTwips) / 2, px(kOuterHeightTwips - kClientHeightTwips) - 3, 3,
                       3);
    setFixedSize(px(kOnTopOuterWidthTwips) - frame.left() - frame.right(),
                 px(kOnTopOuterHeightTwips) - frame.top() - frame.bottom());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect whole = screen->geometry();
        const int outerW = px(kOnTopOuterWidthTwips), outerH = px(kOnTopOuterHeightTwips);
        move(whole.left() + (whole.width() - outerW) / 2, whole.top() + (whole.height() - outerH) / 2);
    }
}

// --- the custom settings panel ----------------------------------------------------

QList<QWidget *> Form1::customControls() const
{
    return {Combo9, Combo2, Combo3, Combo4, Combo5, Combo6, Combo7, Combo8, Check1, Check2, Option1, Option2};
}

void Form1::UpdateCustomControls()
{
    // A running conversion locks what it uses.
    const bool custom = Combo1->currentText() == QLatin1String(ProfileCatalogue::kCustomFormat) && !running_;
    for (QWidget *w : customControls())
        w->setEnabled(custom);
}

void Form1::onProfileChanged()
{
    // The greyed panel shows what a fixed profile really uses; the user's own
    // values are kept aside and come back with "Custom Format".
    if (showingCustom_)
        customValues_ = readCustomControls();
    // A name saved with the last profile says nothing of the next.
    if (!running_ && outcome_->isVisible())
        setOutcomeLine(QString(), QString(), detailsLink_->isVisible());
    if (const Profile *profile = ProfileCatalogue::find(Combo1->currentText())) {
        writeCustomControls(ProfilePreview::settingsOf(*profile));
        showingCustom_ = false;
    } else {
        if (!showingCustom_)
            writeCustomControls(customValues_);
        showingCustom_ = true;
    }
    UpdateCustomControls();
}

CustomSettings Form1::readCustomControls() const
{
    CustomSettings c;
    c.videoCodec = Combo2->currentText();
    c.videoBitrate = Combo3->currentText();
    c.frameRate = Combo7->currentText();
    c.frameSize = Combo8->currentText();
    c.extension = Combo9->currentText();
    c.audioCodec = Combo4->currentText();
    c.audioBitrate = Combo5->currentText();
    c.sampleRate = Combo6->currentText();
    c.mono = Option1->isChecked();
    c.stereo = Option2->isChecked();
    c.sameQuality = checkValue(Check1);
    c.deInterlace = checkValue(Check2);
    return c;
}

void Form1::writeCustomControls(const CustomSettings &c)
{
    setComboText(Combo2, c.videoCodec);
    setComboText(Combo3, c.videoBitrate);
    setComboText(Combo7, c.frameRate);
    setComboText(Combo8, c.frameSize);
    setComboText(Combo9, c.extension);
    setComboText(Combo4, c.audioCodec);
    setComboText(Combo5, c.audioBitrate);
    setComboText(Combo6, c.sampleRate);
    // A profile that keeps the input's channels shows neither.
    channels_->setExclusive(false);
    Option1->setChecked(false);
    Option2->setChecked(false);
    Option1->setChecked(c.mono);
    Option2->setChecked(c.stereo && !c.mono);
    channels_->setExclusive(true);
    Check1->setCheckState(checkState(c.sameQuality));
    Check2->setCheckState(checkState(c.deInterlace));
}

CustomSettings Form1::customSettings() const
{
    return showingCustom_ ? readCustomControls() : customValues_;
}

// --- window events ------------------------------------------------------------

void Form1::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), Qt::white);
    background_.paint(p, event->rect());
}
