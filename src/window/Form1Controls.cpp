// SPDX-License-Identifier: GPL-3.0-or-later
// The window's controls, placed as designed.

#include "window/Form1.h"

#include "app/StoredOptions.h"
#include "controls/PropertyBag.h"
#include "controls/button/Button.h"
#include "controls/dialogs/cmdopen.h"
#include "window/ControlTexts.h"
#include "window/DetailsDialog.h"
#include "window/EditableCombo.h"
#include "window/ElidedLabel.h"
#include "window/FileListModel.h"
#include "window/Form1Geometry.h"
#include "window/GroupFrame.h"
#include "window/LinkLabel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace Form1Geometry;

namespace {

// The design settings of the owner-drawn buttons, as their stored properties.
struct OwnerDrawnDesign {
    // Becomes the button's object name; the other fields go into the property bag under the keys
    // that buildOwnerDrawnButtons writes.
    const char *name;
    int type;
    const char *caption;
    const char *fontFamily;
    int scheme;
    // back is stored under both bcol and bcolo and fore under both fcol and fcolo, so each pair
    // starts out equal.
    ColorValue back, fore, mask;
};
// The order is fixed: buildOwnerDrawnButtons uses one index for this table and for its parents,
// rectangles and member pointers. Moving a row here alone would give a button another one's place
// and member.
constexpr OwnerDrawnDesign kOwnerDrawn[] = {
    {"Command1", 3, "Convert", "Arial", 1, 0x00C8D0D4, 0x00000000, 0x00C0C0C0},
    {"Command2", 3, "...", "Arial Black", 1, 0x00C8D0D4, 0x00000000, 0x00C0C0C0},
    {"Command3", 3, "Cancel", "Arial", 1, 0x00C8D0D4, 0x00000000, 0x00C0C0C0},
    {"Button2", 4, "View it", "Arial", 2, 0x00FFFFFF, 0x00FF0000, 0x00FFFFFF},
};

// Grows a box to what its caption needs, from its designed corner, so that no
// font cuts the caption off.
void fitCaption(QWidget *box)
{
    // The hint depends on the caption and the font in use, so this has to run after the text is
    // set.
    const QSize need = box->sizeHint();
    QRect r = box->geometry();
    // The left edge stays and the box only ever widens to the right. Check1 ends at 360 + 1215 =
    // 1575 twips and Check2 starts at 1800, so there are 225 twips, or 15 pixels, to grow into
    // before the two meet.
    r.setWidth(qMax(r.width(), need.width()));
    // Extra height is split above and below to keep the caption on its row, with the odd pixel
    // going below. A box 14 high that needs 17 lacks 3: the top moves up by 3 / 2 = 1, the bottom
    // down by (3 + 1) / 2 = 2, and the height is 17.
    if (need.height() > r.height())
        r.adjust(0, -(need.height() - r.height()) / 2, 0, (need.height() - r.height() + 1) / 2);
    box->setGeometry(r);
}

// The text boxes are designed in "MS Sans Serif". Where it is not installed,
// they take the window's own face, as near to it as the font matching's pick
// and no further font to load.
QFont textBoxFont()
{
    const QString designed = QStringLiteral("MS Sans Serif");
    QFont f = QFontDatabase::hasFamily(designed) ? QFont(designed) : arial();
    f.setPointSizeF(8.25);
    return f;
}

// A label as wide as its text needs in the font in use, at least its
// designed width; one of no size (a mnemonic's carrier) stays so.
QLabel *label(QWidget *parent, const char *name, const QString &text, QRect r,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    l->setAlignment(alignment);
    if (!r.isEmpty())
        fitWidthToText(l, alignment);
    return l;
}

QLineEdit *lineEdit(QWidget *parent, const char *name, QRect r, bool locked)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(r);
    e->setAlignment(Qt::AlignCenter);
    e->setReadOnly(locked);
    e->setAcceptDrops(false);
    e->setFont(textBoxFont());
    return e;
}

QPushButton *push(QWidget *parent, const char *name, const QString &text, QRect r)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(r);
    // Enter on a focused button presses it, as Space does.
    b->setAutoDefault(true);
    return b;
}

QComboBox *combo(QWidget *parent, const char *name, QRect r, bool editable)
{
    QComboBox *c = editable ? new EditableCombo(parent) : new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(r);
    if (editable) {
        c->setInsertPolicy(QComboBox::NoInsert); // the lists never change
        c->lineEdit()->setAcceptDrops(false);
        c->setEditText(QLatin1String(name));
    }
    return c;
}

template <typename Box> Box *box(QWidget *parent, const char *name, const QString &text, QRect r)
{
    auto *b = new Box(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(r);
    return b;
}

} // namespace

// In the order the window was designed: the order of making is the order
// of the focus chain underneath the tab order set at the end.
void Form1::buildControls()
{
    buildFrames();
    buildInputAndOutput();
    buildConvertGroup();
    buildVideoSettings();
    QLabel *channelsLabel = buildAudioSettings();
    buildSwitches(channelsLabel);

    // The always-on-top box: designed checked, never shown.
    Check3 = box<QCheckBox>(this, "Check3", QStringLiteral("On Top"), twipsRect(6960, 6120, 915, 735));
    Check3->setChecked(true);
    Check3->hide();
    connect(Check3, &QCheckBox::stateChanged, this, &Form1::onCheck3Changed);

    buildOwnerDrawnButtons();
    buildFeedbackLine();
    fileList_ = new FileListModel(this); // its panel is made when a list is loaded
    buildFitBox();
    Command3->installEventFilter(this);

    CD1_ = new cmdopen(this);
    CD1_->setObjectName(QStringLiteral("CD1"));
    CD1_->hide();

    ControlTexts::apply(this);
    connectCommands();
    setTabOrder();
}

void Form1::buildFrames()
{
    auto frame = [this](const char *name, const QString &title, int edges, QRect r) {
        auto *f = new GroupFrame(title, edges, this);
        f->setObjectName(QLatin1String(name));
        f->setGeometry(r);
        return f;
    };
    Frame3 = frame("Frame3", tr("Input"), GroupFrame::All, twipsRect(120, 120, 4215, 1095));
    Frame4 = frame("Frame4", tr("Output"), GroupFrame::All, twipsRect(120, 1320, 4215, 1215));
    Frame5 = frame("Frame5", tr("Convert"), GroupFrame::All, twipsRect(120, 2640, 4215, 1695));
    // Video and Audio stand one on the other with no line between them.
    Frame1 = frame("Frame1", tr("Video"), GroupFrame::Top | GroupFrame::Left | GroupFrame::Right,
                   twipsRect(4440, 120, 3135, 2415));
    Frame2 = frame("Frame2", tr("Audio"), GroupFrame::Left | GroupFrame::Right | GroupFrame::Bottom,
                   twipsRect(4440, 2520, 3135, 1815));
}

// The Input and Output groups: the two paths, the input's "..." and how many
// files of a list convert at once.
void Form1::buildInputAndOutput()
{
    // Each label names its control to a screen reader and takes the focus
    // there with its underlined letter.
    // The two field labels stand in the window beside the boxes they name
    // (a screen reader finds a label among its control's siblings), where
    // their groups would put them.
    QLabel *inputLabel = label(this, "Label11", tr("Input &Video"), twipsRect(120 + 240, 120 + 360, 1215, 255));
    QLabel *outputLabel = label(this, "Label10", tr("Output Director&y"), twipsRect(120 + 240, 1320 + 360, 1335, 255));
    // Beside the folder's caption: how many files of a list convert at the same time.
    QLabel *atOnceLabel = label(Frame4, "AtOnceLabel", tr("&Jobs at once"), twipsRect(2160, 360, 975, 255),
                                Qt::AlignRight | Qt::AlignVCenter);
    atOnce_ = new QSpinBox(Frame4);
    atOnce_->setObjectName(QStringLiteral("AtOnce"));
    atOnce_->setGeometry(twipsRect(3240, 315, 855, 300));
    atOnce_->setRange(0, StoredOptions::kMaxAtOnce);
    atOnce_->setSpecialValueText(tr("Auto"));
    atOnceLabel->setBuddy(atOnce_);

    // A path can be typed or pasted into the input box; a list locks it.
    Text1 = lineEdit(this, "Text1", twipsRect(360, 720, 3255, 285), false);
    // The output box leaves room for its folder chooser, as the input's does.
    Text2 = lineEdit(this, "Text2", twipsRect(360, 1920, 3255, 285), false);
    inputLabel->setBuddy(Text1);
    outputLabel->setBuddy(Text2);
    Command8 = push(Frame3, "Command8", QStringLiteral("..."), twipsRect(3600, 600, 495, 255));
    outputBrowse_ = push(Frame4, "OutputBrowse", QStringLiteral("..."), twipsRect(3600, 600, 495, 255));
    // Where the Output group has its "At once": a folder's media files join the list.
    addFolderButton_ = push(Frame3, "AddFolder", tr("Folder..."), twipsRect(3240, 315, 855, 270));
}

// The Convert group: its buttons, the status line and the profile list.
void Form1::buildConvertGroup()
{
    Command4 = push(Frame5, "Command4", QStringLiteral("..."), twipsRect(240, 1080, 615, 375));
    Command5 = push(Frame5, "Command5", tr("&Convert"), twipsRect(960, 1080, 975, 375));
    Command6 = push(Frame5, "Command6", tr("C&ancel"), twipsRect(2040, 1080, 975, 375));
    Command7 = push(Frame5, "Command7", tr("Vie&w"), twipsRect(3120, 1080, 855, 375));

    Label9 = new ElidedLabel(Frame5);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setGeometry(twipsRect(480, 360, 3255, 255));
    Label9->setAlignment(Qt::AlignCenter);
    Label9->setFont(arial(true));
    Label9->setAccessiblePrefix(tr("Status: "));
    // Whole, on as many lines as it needs: a cause is never cut.
    Label9->setWrapping(true);
    connect(Label9, &ElidedLabel::clicked, this, &Form1::ShowDetails);

    Combo1 = combo(Frame5, "Combo1", twipsRect(240, 720, 3735, 330), false);
    // The group's title says what the list is for; this label, of no size,
    // says it to a screen reader, which names a list by its label, and
    // takes the focus there with its underlined letter (a hidden label's
    // letter does nothing).
    QLabel *profileLabel = label(Frame5, "ProfileLabel", tr("O&utput profile"), QRect());
    profileLabel->setBuddy(Combo1);
}

// The Video group's lists, each under its label.
void Form1::buildVideoSettings()
{
    const char *videoLabels[] = {QT_TR_NOOP("Co&dec"), QT_TR_NOOP("&Bitrate"), QT_TR_NOOP("&Framerate"),
                                 QT_TR_NOOP("Si&ze"), QT_TR_NOOP("E&xtension")};
    const char *videoNames[] = {"Combo2", "Combo3", "Combo7", "Combo8", "Combo9"};
    QComboBox **videoCombos[] = {&Combo2, &Combo3, &Combo7, &Combo8, &Combo9};
    for (int i = 0; i < 5; ++i) {
        const int top = 360 + i * 360;
        QLabel *l = label(Frame1, "", tr(videoLabels[i]), twipsRect(240, top, 900, 255));
        *videoCombos[i] = combo(Frame1, videoNames[i], twipsRect(1200, top, 1695, 330), true);
        l->setBuddy(*videoCombos[i]);
    }
}

// The Audio group's lists; the label of the channels, whose buttons come later.
QLabel *Form1::buildAudioSettings()
{
    const char *audioLabels[] = {QT_TR_NOOP("Cod&ec"), QT_TR_NOOP("Bi&trate"), QT_TR_NOOP("Sam&ples"),
                                 QT_TR_NOOP("C&hannels")};
    QLabel *channelsLabel = nullptr;
    const char *audioNames[] = {"Combo4", "Combo5", "Combo6"};
    QComboBox **audioCombos[] = {&Combo4, &Combo5, &Combo6};
    for (int i = 0; i < 4; ++i) {
        const int top = 360 + i * 360;
        QLabel *l = label(Frame2, "", tr(audioLabels[i]), twipsRect(240, top, 900, 255));
        if (i < 3) {
            *audioCombos[i] = combo(Frame2, audioNames[i], twipsRect(1200, top, 1695, 330), true);
            l->setBuddy(*audioCombos[i]);
        } else {
            channelsLabel = l;
        }
    }
    return channelsLabel;
}

// The Video group's two switches and the Audio group's channels.
void Form1::buildSwitches(QLabel *channelsLabel)
{
    Check1 = box<QCheckBox>(Frame1, "Check1", QStringLiteral("Same&Quality"), twipsRect(360, 2160, 1215, 210));
    Check2 = box<QCheckBox>(Frame1, "Check2", QStringLiteral("DeInter&lace"), twipsRect(1800, 2160, 1215, 210));
    Option1 = box<QRadioButton>(Frame2, "Option1", QStringLiteral("Mo&no"), twipsRect(1200, 1440, 855, 210));
    Option2 = box<QRadioButton>(Frame2, "Option2", QStringLiteral("&Stereo"), twipsRect(2160, 1440, 855, 210));
    channelsLabel->setBuddy(Option1);
    // One choice: a click on the chosen one keeps it. Neither (the input's
    // channels) comes only from a stored value or a profile's preview.
    channels_ = new QButtonGroup(this);
    channels_->addButton(Option1);
    channels_->addButton(Option2);
    for (QWidget *b : {static_cast<QWidget *>(Check1), static_cast<QWidget *>(Check2), static_cast<QWidget *>(Option1),
                       static_cast<QWidget *>(Option2)})
        fitCaption(b);
    Option2->setChecked(true);
}

void Form1::connectCommands()
{
    connect(Command8, &QPushButton::clicked, this, &Form1::Browse);
    connect(Command2, &Button::Click, this, &Form1::Browse);
    connect(Command5, &QPushButton::clicked, this, &Form1::Convert);
    connect(Command1, &Button::Click, this, &Form1::Convert);
    connect(Command6, &QPushButton::clicked, this, &Form1::Cancel);
    connect(Command3, &Button::Click, this, &Form1::Cancel);
    connect(Command7, &QPushButton::clicked, this, &Form1::View);
    connect(Button2, &Button::Click, this, &Form1::View);
    connect(Command4, &QPushButton::clicked, this, &Form1::Explore);
    connect(outputBrowse_, &QPushButton::clicked, this, &Form1::ChooseOutputFolder);
    connect(addFolderButton_, &QPushButton::clicked, this, &Form1::AddFolder);
    connect(Text1, &QLineEdit::textEdited, this, &Form1::onInputTyped);
}

void Form1::buildOwnerDrawnButtons()
{
    QWidget *ownerParents[] = {Frame5, Frame3, Frame5, this};
    const QRect ownerRects[] = {twipsRect(1440, 120, 1335, 375), twipsRect(3000, 240, 495, 255),
                                twipsRect(2880, 120, 1335, 375), twipsRect(5760, 6120, 1215, 735)};
    Button **owners[] = {&Command1, &Command2, &Command3, &Button2};
    for (int i = 0; i < 4; ++i) {
        const OwnerDrawnDesign &d = kOwnerDrawn[i];
        auto *b = new Button(ownerParents[i]);
        b->setObjectName(QLatin1String(d.name));
        b->setGeometry(ownerRects[i]);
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
        b->hide();
        // The twins are never shown: no stop of the tab order, whatever
        // shows them. The owner-drawn Cancel takes the focus while it is shown.
        if (owners[i] != &Command3)
            b->setFocusPolicy(Qt::NoFocus);
        *owners[i] = b;
    }
}

void Form1::buildFeedbackLine()
{
    // Below the buttons: the progress while a conversion runs, then what came of it.
    const QRect line(16, 98, 249, 14);
    progress_ = new QProgressBar(Frame5);
    progress_->setObjectName(QStringLiteral("Progress"));
    progress_->setGeometry(line);
    progress_->setFont(arial());
    progress_->setAlignment(Qt::AlignCenter);
    progress_->hide();

    const int linkWidth = 52;
    outcome_ = new ElidedLabel(Frame5);
    outcome_->setObjectName(QStringLiteral("Outcome"));
    outcome_->setGeometry(line.adjusted(0, 0, -linkWidth, 0));
    outcome_->setAlignment(Qt::AlignCenter);
    outcome_->setAccessiblePrefix(tr("Result: "));
    outcome_->hide();

    detailsLink_ = new LinkLabel(Frame5);
    detailsLink_->setObjectName(QStringLiteral("DetailsLink"));
    detailsLink_->setGeometry(QRect(line.right() - linkWidth + 1, line.top(), linkWidth, line.height()));
    detailsLink_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    detailsLink_->hide();
    connect(detailsLink_, &QLabel::linkActivated, this, &Form1::ShowDetails);
}
