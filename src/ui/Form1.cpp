/*
 * Builds the main window in code, keeps its settings between sessions and drives one conversion at
 * a time. Convert gathers the control values into a request for the starter; from then on the
 * job's signals move the status label and progress bar, and its ending brings the window back to
 * idle. Construction order matters: controls first, then the job, the lists, the stored options
 * and the on-top marker, and finally the designed size. Closing lets go of the job and saves the
 * options once, after which the convert and cancel commands do nothing.
 */
#include "Form1.h"

#include "AVC.h"
#include "Button.h"
#include "ConversionStarter.h"
#include "GroupFrame.h"
#include "OnTop.h"
#include "OptionLists.h"
#include "ProfileCatalogue.h"
#include "ProgressText.h"
#include "PropertyBag.h"
#include "ShellLaunch.h"
#include "StoredOptions.h"
#include "cmdopen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>

// The window's pictures live in a static library: register them once.
static void initUiResources()
{
    // A static local runs its initialiser once, however many windows are made. The function stands
    // outside any namespace because Q_INIT_RESOURCE does not work inside one.
    static const bool done = [] {
        Q_INIT_RESOURCE(ui);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// Integer division: a remainder is dropped, so sizes that are not whole multiples of
// kTwipsPerPixel come out slightly smaller.
constexpr int px(int twips)
{
    return twips / Form1::kTwipsPerPixel;
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// The size is set as a floating-point value because setPointSize takes whole points only.
QFont arial(bool bold = false, const char *family = "Arial")
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(8.25);
    f.setBold(bold);
    return f;
}

// The status texts of the converting animation, by phase.
constexpr const char *kAnimation[] = {
    "Please Wait Converting...",
    "Please Wait Converting>..",
    "Please Wait Converting.>.",
    "Please Wait Converting..>",
};

// Each row is a label and its patterns, separated by semicolons; filterText flattens the rows in
// this order.
constexpr const char *kFilterPairs[][2] = {
    {"All Graphic", "*.wmv;*.flv;*.avi;*.mpg;*.mpeg;*.mov;*.wav;*.mp3"},
    {"AVI (*.avi)", "*.avi"},
    {"WMV (*.wmv)", "*.wmv"},
    {"FLV (*.flv)", "*.flv"},
    {"MPG (*.mpg)", "*.mpg"},
    {"MPEG (*.mpeg)", "*.mpeg"},
    {"MOV (*.mov)", "*.mov"},
    {"WAVE (*.wav)", "*.wav"},
    {"MP3 (*.mp3)", "*.mp3"},
};

// The design settings of the owner-drawn buttons, as their stored properties.
struct OwnerDrawnDesign {
    const char *name;
    int type;
    const char *caption;
    const char *fontFamily;
    int scheme;
    // buildControls writes back and fore twice each, under the plain key and the one ending in
    // "o", so both properties start with the same colour.
    ColorValue back, fore, mask;
    const char *toolTip;
};
// The rows are matched by position with the parents, rectangles and member pointers in
// buildControls: adding or moving a row means changing those arrays too.
constexpr OwnerDrawnDesign kOwnerDrawn[] = {
    {"Command1", 3, "Convert", "Arial", 1, 0x00C8D0D4, 0x00000000, 0x00C0C0C0, ""},
    {"Command2", 3, "...", "Arial Black", 1, 0x00C8D0D4, 0x00000000, 0x00C0C0C0, "Browse For Video"},
    {"Command3", 3, "Cancel", "Arial", 1, 0x00C8D0D4, 0x00000000, 0x00C0C0C0, ""},
    {"Button2", 4, "View it", "Arial", 2, 0x00FFFFFF, 0x00FF0000, 0x00FFFFFF, "View Converted Video"},
};

// One handler shared by all windows, created on first use. While it is empty, Convert shows a real
// message box.
Form1::MessageBoxHandler &messageBoxHandler()
{
    static Form1::MessageBoxHandler handler;
    return handler;
}

} // namespace

// Replaces the modal warning for every window in the process; passing an empty handler brings
// QMessageBox back.
void Form1::setMessageBoxHandler(MessageBoxHandler handler)
{
    messageBoxHandler() = std::move(handler);
}

// Joins labels and patterns with NUL characters: 9 rows give 18 texts with 17 separators, and none
// after the last. QString carries embedded NULs, but a conversion to a C string would stop at the
// first.
QString Form1::filterText()
{
    QStringList texts;
    for (const auto &pair : kFilterPairs)
        texts << QString::fromLatin1(pair[0]) << QString::fromLatin1(pair[1]);
    return texts.join(QChar(0));
}

// An empty programFolder means the folder of the running executable, so a QCoreApplication must
// already exist. Settings restored here never start a conversion; they only fill controls.
Form1::Form1(QString programFolder, QWidget *parent)
    : QWidget(parent)
    , programFolder_(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : std::move(programFolder))
{
    initUiResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Reelwise"));
    setWindowIcon(QIcon(QStringLiteral(":/reelwise/reelwise.png")));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(arial());
    setAutoFillBackground(false);
    setAcceptDrops(true);
    // Only the window's corner of the picture is ever seen: decode just that.
    QImageReader reader(QStringLiteral(":/reelwise/background.jpg"));
    reader.setClipRect(QRect(0, 0, px(kClientWidthTwips), px(kClientHeightTwips)));
    background_ = reader.read();
    buildControls();

    // Load steps.
    AVC1_ = new AVC(programFolder_, this);
    // The starter works on this same job, so closeEvent drops both together.
    starter_ = new ConversionStarter(*AVC1_, this);
    connect(AVC1_, &AVC::Converting, this, &Form1::onConverting);
    connect(AVC1_, &AVC::Complete, this, [this] { onEnded(tr("Done")); });
    connect(AVC1_, &AVC::ErrorEvent, this, [this](const QString &message) { onEnded(message); });
    connect(AVC1_, &AVC::Progress, this, &Form1::onProgress);
    Button2->setBackColor(0x00FFFFFF);
    Button2->setBackOver(0x00FFFFFF);
    ConvertPhase_ = 0;
    // Must come before restoreOptions, which can select a stored profile only if its name is
    // already in the list.
    FillOptionLists();
    // The output folder is not among the stored options, so each new window starts with Media
    // under the program folder.
    Text2->setText(programFolder_ + QStringLiteral("/Media/"));
    if (!QFileInfo(Text2->text()).isDir())
        QDir().mkpath(Text2->text());
    restoreOptions();
    // Called by hand because Combo1 is connected only at the end of the constructor, so restoring
    // the profile did not trigger it.
    UpdateCustomControls();
    applyOnTopMarker();
    if (!QFileInfo::exists(programFolder_ + QStringLiteral("/Media")))
        QDir().mkpath(programFolder_ + QStringLiteral("/Media"));

    // The designed size, over anything the load steps did; centred.
    setFixedSize(px(kClientWidthTwips), px(kClientHeightTwips));
    // Without a screen the window stays where the platform puts it. The available area leaves out
    // panels and docks.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    // The profile choice enables the custom settings at once.
    connect(Combo1, &QComboBox::currentTextChanged, this, &Form1::UpdateCustomControls);
}

Form1::~Form1() = default;

void Form1::buildControls()
{
    auto frame = [this](const char *name, const QString &title, int edges, QRect r) {
        auto *f = new GroupFrame(title, edges, this);
        f->setObjectName(QLatin1String(name));
        f->setGeometry(r);
        return f;
    };
    // The frames are made before the line edits that lie over them: among sibling widgets, a later
    // one is stacked on top.
    Frame3 = frame("Frame3", tr("Input"), GroupFrame::All, twipsRect(120, 120, 4215, 1095));
    Frame4 = frame("Frame4", tr("Output"), GroupFrame::All, twipsRect(120, 1320, 4215, 1215));
    Frame5 = frame("Frame5", tr("Convert"), GroupFrame::All, twipsRect(120, 2640, 4215, 1695));
    // Video and Audio stand one on the other with no line between them.
    Frame1 = frame("Frame1", tr("Video"), GroupFrame::Top | GroupFrame::Left | GroupFrame::Right,
                   twipsRect(4440, 120, 3135, 2415));
    Frame2 = frame("Frame2", tr("Audio"), GroupFrame::Left | GroupFrame::Right | GroupFrame::Bottom,
                   twipsRect(4440, 2520, 3135, 1815));

    auto label = [](QWidget *parent, const char *name, const QString &text, QRect r) {
        auto *l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(r);
        return l;
    };
    label(Frame3, "Label11", tr("Input Video"), twipsRect(240, 360, 1215, 255));
    label(Frame4, "Label10", tr("Output Directory"), twipsRect(240, 360, 1335, 255));

    // The parent is the window and not a frame, so these rectangles are in window coordinates,
    // unlike those of the labels and buttons inside the frames.
    auto lineEdit = [this](const char *name, QRect r, bool locked) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(r);
        e->setAlignment(Qt::AlignCenter);
        e->setReadOnly(locked);
        // A line edit would otherwise take a dropped file as text; refusing it lets the drop reach
        // the window's own dropEvent.
        e->setAcceptDrops(false);
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSizeF(8.25);
        e->setFont(f);
        return e;
    };
    // Read-only: the input path comes from the file dialog or a dropped file, never from typing.
    Text1 = lineEdit("Text1", twipsRect(360, 720, 3255, 285), true);
    Text2 = lineEdit("Text2", twipsRect(360, 1920, 3735, 285), false);

    auto push = [](QWidget *parent, const char *name, const QString &text, QRect r) {
        auto *b = new QPushButton(text, parent);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(r);
        b->setAutoDefault(false);
        return b;
    };
    Command8 = push(Frame3, "Command8", QStringLiteral("..."), twipsRect(3600, 600, 495, 255));
    Command4 = push(Frame5, "Command4", QStringLiteral("..."), twipsRect(240, 1080, 615, 375));
    Command5 = push(Frame5, "Command5", tr("Convert"), twipsRect(960, 1080, 975, 375));
    Command6 = push(Frame5, "Command6", tr("Cancel"), twipsRect(2040, 1080, 975, 375));
    Command7 = push(Frame5, "Command7", tr("View"), twipsRect(3120, 1080, 855, 375));

    // The single status line: load messages, the animation, the final result and notices about
    // stored options all replace each other here.
    Label9 = label(Frame5, "Label9", QString(), twipsRect(480, 360, 3255, 255));
    Label9->setAlignment(Qt::AlignCenter);
    Label9->setFont(arial(true));

    auto combo = [](QWidget *parent, const char *name, QRect r, bool editable) {
        auto *c = new QComboBox(parent);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(r);
        c->setEditable(editable);
        if (editable) {
            c->setInsertPolicy(QComboBox::NoInsert); // the lists never change
            c->lineEdit()->setAcceptDrops(false);
            // The control's name is only an initial text; restoreOptions later writes the edit
            // text of each editable box.
            c->setEditText(QLatin1String(name));
        }
        return c;
    };
    Combo1 = combo(Frame5, "Combo1", twipsRect(240, 720, 3735, 330), false);
    const char *videoLabels[] = {"Codec", "Bitrate", "Framerate", "Size", "Extension"};
    const char *videoNames[] = {"Combo2", "Combo3", "Combo7", "Combo8", "Combo9"};
    // Pointers to the members, so the loop can fill them in. The three arrays share one index: row
    // 4 is "Extension", Combo9, at top 360 + 4 * 360 = 1800.
    QComboBox **videoCombos[] = {&Combo2, &Combo3, &Combo7, &Combo8, &Combo9};
    for (int i = 0; i < 5; ++i) {
        const int top = 360 + i * 360;
        label(Frame1, "", tr(videoLabels[i]), twipsRect(240, top, 900, 255));
        *videoCombos[i] = combo(Frame1, videoNames[i], twipsRect(1200, top, 1695, 330), true);
    }
    const char *audioLabels[] = {"Codec", "Bitrate", "Samples", "Channels"};
    const char *audioNames[] = {"Combo4", "Combo5", "Combo6"};
    QComboBox **audioCombos[] = {&Combo4, &Combo5, &Combo6};
    // Four labels but three boxes: the last row, at top 360 + 3 * 360 = 1440, is left for the Mono
    // and Stereo buttons, which are placed at that same height.
    for (int i = 0; i < 4; ++i) {
        const int top = 360 + i * 360;
        label(Frame2, "", tr(audioLabels[i]), twipsRect(240, top, 900, 255));
        if (i < 3)
            *audioCombos[i] = combo(Frame2, audioNames[i], twipsRect(1200, top, 1695, 330), true);
    }

    auto check = [](QWidget *parent, const char *name, const QString &text, QRect r) {
        auto *c = new QCheckBox(text, parent);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(r);
        return c;
    };
    Check1 = check(Frame1, "Check1", QStringLiteral("SameQuality"), twipsRect(360, 2160, 1215, 210));
    Check2 = check(Frame1, "Check2", QStringLiteral("DeInterlace"), twipsRect(1800, 2160, 1215, 210));
    auto option = [](QWidget *parent, const char *name, const QString &text, QRect r) {
        auto *o = new QRadioButton(text, parent);
        o->setObjectName(QLatin1String(name));
        o->setGeometry(r);
        // Both may be off (a stored state): exclusivity is kept by hand.
        o->setAutoExclusive(false);
        return o;
    };
    Option1 = option(Frame2, "Option1", QStringLiteral("Mono"), twipsRect(1200, 1440, 855, 210));
    Option2 = option(Frame2, "Option2", QStringLiteral("Stereo"), twipsRect(2160, 1440, 855, 210));
    // Set before the connections below are made. It is also the state that remains when the stored
    // values cannot be read as booleans.
    Option2->setChecked(true);
    // Each button reacts only to being switched on. Clearing the other sends toggled(false), which
    // is ignored, so the two handlers do not call each other endlessly.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option2->setChecked(false);
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option1->setChecked(false);
    });

    // The always-on-top box: designed checked, never shown.
    Check3 = check(this, "Check3", QStringLiteral("On Top"), twipsRect(6960, 6120, 915, 735));
    Check3->setToolTip(QStringLiteral("Set Top-Most Window"));
    // Checked before the connection, so building the window does not run onCheck3Changed, which
    // would write the marker file and resize the window.
    Check3->setChecked(true);
    Check3->hide();
    connect(Check3, &QCheckBox::stateChanged, this, &Form1::onCheck3Changed);

    // Parents, rectangles and member pointers follow the order of kOwnerDrawn. Each rectangle is
    // relative to its own parent, so Button2's is in window coordinates.
    QWidget *ownerParents[] = {Frame5, Frame3, Frame5, this};
    const QRect ownerRects[] = {twipsRect(1440, 120, 1335, 375), twipsRect(3000, 240, 495, 255),
                                twipsRect(2880, 120, 1335, 375), twipsRect(5760, 6120, 1215, 735)};
    Button **owners[] = {&Command1, &Command2, &Command3, &Button2};
    for (int i = 0; i < 4; ++i) {
        const OwnerDrawnDesign &d = kOwnerDrawn[i];
        auto *b = new Button(ownerParents[i]);
        b->setObjectName(QLatin1String(d.name));
        b->setGeometry(ownerRects[i]);
        // The design goes through loadProperties, the way stored properties are read, and not
        // through separate setters.
        PropertyBag bag;
        bag.write(QStringLiteral("btype"), d.type);
        bag.write(QStringLiteral("tx"), QString::fromLatin1(d.caption));
        bag.write(QStringLiteral("font"), arial(true, d.fontFamily));
        bag.write(QStringLiteral("coltype"), d.scheme);
        bag.write(QStringLiteral("bcol"), qint64(d.back));
        bag.write(QStringLiteral("bcolo"), qint64(d.back));
        bag.write(QStringLiteral("fcol"), qint64(d.fore));
        bag.write(QStringLiteral("fcolo"), qint64(d.fore));
        bag.write(QStringLiteral("mcol"), qint64(d.mask));
        bag.write(QStringLiteral("mptr"), 1);
        b->loadProperties(bag);
        b->setToolTip(QString::fromLatin1(d.toolTip));
        // They start hidden. Convert shows Command3 for the length of a run and returnToIdle hides
        // it again.
        b->hide();
        *owners[i] = b;
    }

    progress_ = new QProgressBar(Frame5);
    progress_->setObjectName(QStringLiteral("Progress"));
    // These are pixels within Frame5, not twips, so they must not go through twipsRect.
    progress_->setGeometry(16, 99, 249, 12);
    QFont small = arial();
    small.setPointSizeF(7);
    progress_->setFont(small);
    progress_->setAlignment(Qt::AlignCenter);
    progress_->hide();

    CD1_ = new cmdopen(this);
    CD1_->setObjectName(QStringLiteral("CD1"));
    CD1_->hide();

    // Plain and owner-drawn buttons with the same job share one slot, so the guards belong in the
    // slots and not in the buttons.
    connect(Command8, &QPushButton::clicked, this, &Form1::Browse);
    connect(Command2, &Button::Click, this, &Form1::Browse);
    connect(Command5, &QPushButton::clicked, this, &Form1::Convert);
    connect(Command1, &Button::Click, this, &Form1::Convert);
    connect(Command6, &QPushButton::clicked, this, &Form1::Cancel);
    connect(Command3, &Button::Click, this, &Form1::Cancel);
    connect(Command7, &QPushButton::clicked, this, &Form1::View);
    connect(Button2, &Button::Click, this, &Form1::View);
    connect(Command4, &QPushButton::clicked, this, &Form1::Explore);
}

void Form1::FillOptionLists()
{
    Combo1->addItems(ProfileCatalogue::listOrder());
    Combo2->addItems(OptionLists::videoCodecs());
    Combo4->addItems(OptionLists::audioCodecs());
    Combo3->addItems(OptionLists::videoBitrates());
    Combo7->addItems(OptionLists::frameRates());
    Combo8->addItems(OptionLists::frameSizes());
    Combo5->addItems(OptionLists::audioBitrates());
    Combo6->addItems(OptionLists::sampleRates());
    Combo9->addItems(OptionLists::extensions());
    // Adding items to an empty box selects the first one; this takes the selection away again, so
    // no profile is chosen until one is restored or picked.
    Combo1->setCurrentIndex(-1);
}

// Reads the options by position, in the order saveOptions writes them; a change to one function
// needs the same change in the other. An unknown profile name gives index -1, hence no selection,
// and the custom controls end up disabled.
void Form1::restoreOptions()
{
    std::unique_ptr<QSettings> settings(StoredOptions::openSettings());
    const auto &o = StoredOptions::options();
    auto text = [&](int i) { return StoredOptions::read(*settings, o[i]); };
    // The profile list takes only one of its own entries.
    Combo1->setCurrentIndex(Combo1->findText(text(0), Qt::MatchExactly | Qt::MatchCaseSensitive));
    QComboBox *editable[] = {Combo2, Combo3, Combo4, Combo5, Combo6, Combo7, Combo8};
    // Option i belongs to box i - 1 of the array: option 4 is Combo5, for example. Option 0 is the
    // profile and was handled above.
    for (int i = 1; i <= 7; ++i)
        editable[i - 1]->setEditText(text(i));
    for (auto [box, i] : {std::pair{Check1, 8}, std::pair{Check2, 9}}) {
        const int value = StoredOptions::parseCheckValue(text(i));
        // 1 is checked and 2 is partially checked; any other number counts as unchecked.
        box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    // Setting one on clears the other; setting one off clears only itself.
    for (auto [button, i] : {std::pair{Option1, 10}, std::pair{Option2, 11}}) {
        // A negative result leaves the button as it is. If both values come back as 1, Option2
        // wins, because it is set last and clears Option1.
        const int value = StoredOptions::parseBoolean(text(i));
        if (value >= 0)
            button->setChecked(value == 1);
    }
    Combo9->setEditText(text(12));
    // An empty extension, whether stored or missing, becomes ".avi", so the box is never left
    // blank after loading.
    if (Combo9->currentText().isEmpty())
        Combo9->setEditText(QStringLiteral(".avi"));
    // Notices replace the status text only when there are some, joined into one line.
    if (const QStringList notices = StoredOptions::takeNotices(); !notices.isEmpty())
        Label9->setText(notices.join(u' '));
}

// Writes 13 values whose positions are their meaning: index 0 is the profile, 8 and 9 the check
// boxes, 10 and 11 the channel buttons, 12 the extension.
void Form1::saveOptions()
{
    std::unique_ptr<QSettings> settings(StoredOptions::openSettings());
    const auto &o = StoredOptions::options();
    auto checkText = [](const QCheckBox *b) {
        // Three states need a number, not a boolean; restoreOptions maps the same 0, 1 and 2 back.
        return QString::number(b->checkState() == Qt::Checked ? 1 : b->checkState() == Qt::PartiallyChecked ? 2 : 0);
    };
    auto boolText = [](bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); };
    const QString values[13] = {
        Combo1->currentText(), Combo2->currentText(), Combo3->currentText(), Combo4->currentText(),
        Combo5->currentText(), Combo6->currentText(), Combo7->currentText(), Combo8->currentText(),
        checkText(Check1),     checkText(Check2),     boolText(Option1->isChecked()),
        boolText(Option2->isChecked()), Combo9->currentText()};
    for (int i = 0; i < 13; ++i)
        StoredOptions::write(*settings, o[i], values[i]);
    // Writes the values out now, without waiting for the settings object to be destroyed.
    settings->sync();
}

// The state lives in the existence of a file named OnTop in the program folder, not in the stored
// options.
void Form1::applyOnTopMarker()
{
    if (QFileInfo(programFolder_ + QStringLiteral("/OnTop")).isFile()) {
        OnTop::SetTopMost(this, true);
        // The box is already checked at this point, so no change is signalled and onCheck3Changed
        // does not run; that is why SetTopMost is called directly.
        Check3->setChecked(true);
    } else {
        OnTop::SetTopMost(this, false);
        Check3->setChecked(false); // runs the handler: the box was designed checked
    }
}

void Form1::onCheck3Changed()
{
    const QString marker = programFolder_ + QStringLiteral("/OnTop");
    if (Check3->isChecked()) {
        OnTop::SetTopMost(this, true);
        // Only the file's existence counts, so it is created empty. If it cannot be opened, the
        // window still goes on top for this session.
        QFile f(marker);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.close();
    } else {
        OnTop::SetTopMost(this, false);
        QFile::remove(marker);
    }
    // The outer size in twips, less the window frame, then centred on the whole screen.
    const QMargins frame = isVisible() ? QMargins(geometry().left() - frameGeometry().left(),
                                                  geometry().top() - frameGeometry().top(),
                                                  frameGeometry().right() - geometry().right(),
                                                  frameGeometry().bottom() - geometry().bottom())
                                       : QMargins(px(kOuterWidthTwips - kClientWidthTwips) / 2,
                                                  px(kOuterHeightTwips - kClientHeightTwips) - 3, 3, 3);
    // setFixedSize takes the size without the frame, so the margins come off the outer size.
    // Before the window is shown there is no real frame to measure, and the margins are worked out
    // from the designed sizes.
    setFixedSize(px(kOnTopOuterWidthTwips) - frame.left() - frame.right(),
                 px(kOnTopOuterHeightTwips) - frame.top() - frame.bottom());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect whole = screen->geometry();
        const int outerW = px(kOnTopOuterWidthTwips), outerH = px(kOnTopOuterHeightTwips);
        // For a window, move() places the outer frame, hence the outer size here. On a screen 1920
        // wide starting at 0, an outer width of 600 would give a left edge of 660.
        move(whole.left() + (whole.width() - outerW) / 2, whole.top() + (whole.height() - outerH) / 2);
    }
}

// The controls that count only for the custom format. A new custom setting must be added here to
// be enabled and disabled with the others.
QList<QWidget *> Form1::customControls() const
{
    return {Combo9, Combo2, Combo3, Combo4, Combo5, Combo6, Combo7, Combo8, Check1, Check2, Option1, Option2};
}

void Form1::UpdateCustomControls()
{
    // An exact comparison with the name that the profile list offers. With no profile selected the
    // text is empty, so the controls are disabled.
    const bool custom = Combo1->currentText() == QLatin1String(ProfileCatalogue::kCustomFormat);
    for (QWidget *w : customControls())
        w->setEnabled(custom);
}

// Takes a snapshot of the controls as they stand, without checking the texts. Convert passes it
// along with fixed profiles too.
CustomSettings Form1::customSettings() const
{
    auto checkValue = [](const QCheckBox *b) {
        return b->checkState() == Qt::Checked ? 1 : b->checkState() == Qt::PartiallyChecked ? 2 : 0;
    };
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

// --- commands ---------------------------------------------------------------

void Form1::Browse()
{
    CD1_->DialogTitle = tr("Select File To Convert");
    CD1_->Filter = filterText();
    CD1_->FilterIndex = 1;
    try {
        CD1_->ShowOpen();
        // A cancelled dialog or an empty title leaves the current input and status untouched.
        if (!CD1_->hasResults() || CD1_->cFileTitle(1).isEmpty())
            return;
        loadInput(CD1_->cFileName(1), CD1_->cFileTitle(1));
    } catch (const std::exception &) {
        // A dialog that fails leaves everything as it was.
    }
}

// Shared by the file dialog and by drops. It only records the path for the next Convert; nothing
// is opened or started.
void Form1::loadInput(const QString &path, const QString &title)
{
    Text1->setText(path);
    Label9->setText(tr("Loaded ") + title);
}

void Form1::Convert()
{
    // The job is null once the window has been closed, and starter_ with it, so this check guards
    // both.
    if (!AVC1_)
        return;
    // One conversion at a time: a second Convert leaves the running one alone.
    if (AVC1_->isRunning())
        return;
    // A missing input or output folder opens the file dialog instead. The conversion does not
    // follow by itself: the user has to press Convert again.
    if (Text1->text().isEmpty() || Text2->text().isEmpty()) {
        Browse();
        return;
    }
    // The busy state is set up before the start, so that an ending reported during StartConversion
    // would not be overwritten by it.
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    Command3->setVisible(true);
    Command3->setEnabled(true);
    runClock_.start();
    // A range of 0 to 0 makes the bar show a moving busy indicator until onProgress brings a known
    // fraction.
    progress_->setRange(0, 0);
    progress_->setFormat(QString());
    progress_->show();

    const QString profile = Combo1->currentText();
    const StartOutcome outcome =
        starter_->StartConversion({profile, Text1->text(), Text2->text(), customSettings()});
    // An outcome without a path keeps the previous one, so View still opens the last result.
    if (!outcome.outputPath.isEmpty())
        LastOutputFile_ = outcome.outputPath;
    // This outcome resets the window here, after the message is dismissed; for other outcomes the
    // reset is left to onEnded.
    if (outcome.kind == StartOutcome::NotSupported) {
        const QString title = ConversionStarter::notSupportedTitle();
        const QString text = ConversionStarter::notSupportedText(profile);
        if (messageBoxHandler())
            messageBoxHandler()(title, text);
        else
            QMessageBox::warning(this, title, text);
        returnToIdle();
    }
}

void Form1::Cancel()
{
    if (!AVC1_)
        return;
    AVC1_->CancelConvert();
    // Stops repeated clicks while the job winds down. The window is not reset here: onEnded does
    // that when the job reports its end.
    Command3->setEnabled(false);
}

void Form1::View()
{
    // Does nothing until a start has supplied an output path; a path of blanks counts as none.
    if (!LastOutputFile_.trimmed().isEmpty())
        ShellLaunch::OpenDocument(LastOutputFile_, QString());
}

void Form1::Explore()
{
    // Opens Media under the program folder, whatever folder Text2 names.
    ShellLaunch::Explore(programFolder_ + QStringLiteral("/Media"));
}

// --- the job's events ---------------------------------------------------------

void Form1::onConverting()
{
    if (ConvertPhase_ < 0 || ConvertPhase_ > 3)
        return;
    const int shown = ConvertPhase_;
    // Advances to the next text and wraps: phase 3 shows "..>", then (3 + 1) % 4 gives 0 and the
    // cycle starts over.
    ConvertPhase_ = (ConvertPhase_ + 1) % 4;
    Label9->setText(QLatin1String(kAnimation[shown]));
}

// Success and failure end the same way and differ only in the text, which is "Done" or the job's
// error message.
void Form1::onEnded(const QString &status)
{
    Label9->setText(status);
    returnToIdle();
}

// Undoes what Convert set up. The status text is left alone, so the result stays readable until
// something replaces it.
void Form1::returnToIdle()
{
    Command1->setEnabled(true);
    Command2->setEnabled(true);
    Command3->setEnabled(true);
    Command3->setVisible(false);
    // The next run then starts its animation from the first text.
    ConvertPhase_ = 0;
    progress_->hide();
}

void Form1::onProgress(double fraction, bool known)
{
    if (!known) {
        // Returns to the busy indicator, even if an earlier call had shown a fraction.
        progress_->setRange(0, 0);
        return;
    }
    // A thousand steps move the bar in tenths of a percent: a fraction of 0.456 becomes 456.
    progress_->setRange(0, 1000);
    progress_->setValue(int(fraction * 1000));
    // The clock counts milliseconds and the text takes seconds, so 2500 becomes 2.5. Zero is
    // passed if no run has started the clock.
    progress_->setFormat(ProgressText::format(fraction, runClock_.isValid() ? runClock_.elapsed() / 1000.0 : 0));
}

// --- window events ------------------------------------------------------------

void Form1::closeEvent(QCloseEvent *event)
{
    // A window can receive more than one close event; the flag keeps the second from using the
    // released job or saving again.
    if (!optionsSaved_) {
        // A running conversion finishes on its own, checked and renamed.
        AVC1_->release();
        // After release() the window must not touch the job; the null pointer makes later Convert
        // and Cancel calls return at once.
        AVC1_ = nullptr;
        // Deleted along with the job pointer, since it was built on that job.
        delete starter_;
        starter_ = nullptr;
        saveOptions();
        optionsSaved_ = true;
    }
    event->accept();
}

void Form1::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Automatic background filling is switched off in the constructor, so the window paints its
    // own ground. White also shows if the picture could not be decoded.
    p.fillRect(rect(), Qt::white);
    if (!background_.isNull())
        p.drawImage(0, 0, background_);
}

void Form1::dragEnterEvent(QDragEnterEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Accepts exactly one existing local file; folders, web links and multiple selections are
    // refused while still being dragged.
    if (urls.size() == 1 && urls.first().isLocalFile() && QFileInfo(urls.first().toLocalFile()).isFile())
        event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Checked again at the drop itself, since the file may have gone since the drag entered.
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return;
    const QString path = urls.first().toLocalFile();
    if (!QFileInfo(path).isFile())
        return;
    loadInput(QDir::toNativeSeparators(path), QFileInfo(path).fileName());
    // Accepted only after the file has been loaded, so the source of the drag is not told that a
    // refused drop succeeded.
    event->acceptProposedAction();
}
