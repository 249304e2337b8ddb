// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ControlTexts.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

namespace ControlTexts {

namespace {

// Gives a window's controls their tool tips and accessible names from one fixed table. Each row
// ties an object name to two English source texts, and apply() walks the rows, looks up the
// widget, translates both texts and sets them. Inner text boxes of editable lists and spin boxes
// are given the name too, since they are separate widgets. The table holds only constant literals,
// so nothing is kept between calls and the translated strings live in the widgets alone.
struct Entry {
    // Compared whole and case-sensitively with QObject::objectName(), so renaming a control means
    // changing its row as well. Kept to Latin-1, because the lookup wraps it in QLatin1String.
    const char *objectName;
    // English source text, not yet translated. QT_TRANSLATE_NOOP leaves the literal as it is and
    // only marks it for the translation tools; the lookup happens in apply().
    const char *toolTip;
    // Also a source text. It may differ from the tool tip: "Option1" explains itself at length
    // when pointed at, but is named just "Mono".
    const char *accessibleName;
};

// The owner-drawn twins and the On Top box keep their designed tool tips.
constexpr Entry kEntries[] = {
    {"Text1",
     QT_TRANSLATE_NOOP("ControlTexts", "The file to convert: type its path, or choose files with the button beside it"),
     QT_TRANSLATE_NOOP("ControlTexts", "Input file")},
    {"Command8", QT_TRANSLATE_NOOP("ControlTexts", "Choose files to convert; more than one makes a list"),
     QT_TRANSLATE_NOOP("ControlTexts", "Choose the input file")},
    {"Command2", "Browse For Video", QT_TRANSLATE_NOOP("ControlTexts", "Choose the input file")},
    {"Text2", QT_TRANSLATE_NOOP("ControlTexts", "The folder the converted file is written to"),
     QT_TRANSLATE_NOOP("ControlTexts", "Output folder")},
    {"OutputBrowse", QT_TRANSLATE_NOOP("ControlTexts", "Choose the output folder"),
     QT_TRANSLATE_NOOP("ControlTexts", "Choose the output folder")},
    {"AddFiles", QT_TRANSLATE_NOOP("ControlTexts", "Add files to the list"),
     QT_TRANSLATE_NOOP("ControlTexts", "Add files")},
    {"AddFolder", QT_TRANSLATE_NOOP("ControlTexts", "Add the media files of a folder and the folders in it"),
     QT_TRANSLATE_NOOP("ControlTexts", "Add a folder")},
    {"AtOnce",
     QT_TRANSLATE_NOOP("ControlTexts", "How many files of a list convert at the same time; Auto: one per core when "
                                       "the profile's encoder uses one core, else one more whenever the running "
                                       "encoders leave a core idle"),
     QT_TRANSLATE_NOOP("ControlTexts", "Files converted at once")},
    {"FitInto",
     QT_TRANSLATE_NOOP("ControlTexts", "Make each output at most this size: the picture's rate is worked out from "
                                       "the input's length, in two passes where the encoder has them"),
     QT_TRANSLATE_NOOP("ControlTexts", "Fit into a size")},
    {"FitIntoSize", QT_TRANSLATE_NOOP("ControlTexts", "The size each output is made to fit, in MB"),
     QT_TRANSLATE_NOOP("ControlTexts", "Size to fit into, in MB")},
    {"SizeEstimate", QT_TRANSLATE_NOOP("ControlTexts", "What the outputs are expected to weigh with this profile"),
     QT_TRANSLATE_NOOP("ControlTexts", "Expected size")},
    {"Combo1", QT_TRANSLATE_NOOP("ControlTexts", "The output profile: the player or format to convert to"),
     QT_TRANSLATE_NOOP("ControlTexts", "Output profile")},
    {"Command4", QT_TRANSLATE_NOOP("ControlTexts", "Open the output folder"),
     QT_TRANSLATE_NOOP("ControlTexts", "Open the output folder")},
    {"Command5", QT_TRANSLATE_NOOP("ControlTexts", "Convert the input file with the chosen profile"),
     QT_TRANSLATE_NOOP("ControlTexts", "Convert")},
    {"Command1", QT_TRANSLATE_NOOP("ControlTexts", "Convert the input file with the chosen profile"),
     QT_TRANSLATE_NOOP("ControlTexts", "Convert")},
    {"Command6", QT_TRANSLATE_NOOP("ControlTexts", "Stop the running conversion"),
     QT_TRANSLATE_NOOP("ControlTexts", "Cancel the conversion")},
    {"Command3", QT_TRANSLATE_NOOP("ControlTexts", "Stop the running conversion"),
     QT_TRANSLATE_NOOP("ControlTexts", "Cancel the conversion")},
    {"Command7", QT_TRANSLATE_NOOP("ControlTexts", "Open the last converted file"),
     QT_TRANSLATE_NOOP("ControlTexts", "View the converted file")},
    {"Button2", "View Converted Video", QT_TRANSLATE_NOOP("ControlTexts", "View the converted file")},
    {"Check3", "Set Top-Most Window", QT_TRANSLATE_NOOP("ControlTexts", "Keep the window on top")},
    {"Progress", QT_TRANSLATE_NOOP("ControlTexts", "How far the conversion is, and the time it still needs"),
     QT_TRANSLATE_NOOP("ControlTexts", "Conversion progress")},
    {"DetailsLink", QT_TRANSLATE_NOOP("ControlTexts", "Show the whole message and the encoder's last lines"),
     QT_TRANSLATE_NOOP("ControlTexts", "Show details")},
    {"Combo2", QT_TRANSLATE_NOOP("ControlTexts", "Video codec (used by Custom Format)"),
     QT_TRANSLATE_NOOP("ControlTexts", "Video codec")},
    {"Combo3", QT_TRANSLATE_NOOP("ControlTexts", "Video bit rate in kbit/s (used by Custom Format)"),
     QT_TRANSLATE_NOOP("ControlTexts", "Video bit rate")},
    {"Combo7", QT_TRANSLATE_NOOP("ControlTexts", "Frames per second (used by Custom Format)"),
     QT_TRANSLATE_NOOP("ControlTexts", "Frame rate")},
    {"Combo8", QT_TRANSLATE_NOOP("ControlTexts", "Frame size, width x height in pixels (used by Custom Format)"),
     QT_TRANSLATE_NOOP("ControlTexts", "Frame size")},
    {"Combo9", QT_TRANSLATE_NOOP("ControlTexts", "Extension of the converted file (used by Custom Format)"),
     QT_TRANSLATE_NOOP("ControlTexts", "Output extension")},
    {"Check1", QT_TRANSLATE_NOOP("ControlTexts", "Encode at a fixed high quality instead of the bit rate"),
     QT_TRANSLATE_NOOP("ControlTexts", "Same quality")},
    {"Check2", QT_TRANSLATE_NOOP("ControlTexts", "Remove the interlacing of the picture"),
     QT_TRANSLATE_NOOP("ControlTexts", "Deinterlace")},
    {"Combo4", QT_TRANSLATE_NOOP("ControlTexts", "Audio codec (used by Custom Format)"),
     QT_TRANSLATE_NOOP("ControlTexts", "Audio codec")},
    {"Combo5", QT_TRANSLATE_NOOP("ControlTexts", "Audio bit rate in kbit/s (used by Custom Format)"),
     QT_TRANSLATE_NOOP("ControlTexts", "Audio bit rate")},
    {"Combo6", QT_TRANSLATE_NOOP("ControlTexts", "Samples per second (used by Custom Format)"),
     QT_TRANSLATE_NOOP("ControlTexts", "Sample rate")},
    {"Option1",
     QT_TRANSLATE_NOOP("ControlTexts",
                       "One sound channel (used by Custom Format); with neither chosen, the input's channels are kept"),
     QT_TRANSLATE_NOOP("ControlTexts", "Mono")},
    {"Option2",
     QT_TRANSLATE_NOOP(
         "ControlTexts",
         "Two sound channels (used by Custom Format); with neither chosen, the input's channels are kept"),
     QT_TRANSLATE_NOOP("ControlTexts", "Stereo")},
};

} // namespace

// Must run after the controls exist and have their object names. The texts are translated at the
// moment of the call, so a translator installed later has no effect on them until apply() runs
// again; a repeated call simply overwrites the earlier texts.
void apply(QWidget *window)
{
    for (const Entry &e : kEntries) {
        // The search goes through all levels below window, not just its direct children, and
        // leaves out window itself. It yields a single widget, so with a duplicated object name
        // only one of the controls gets the texts.
        auto *w = window->findChild<QWidget *>(QLatin1String(e.objectName));
        // A row with no matching widget is skipped, so the table may name controls that a given
        // window lacks.
        if (!w)
            continue;
        // The context "ControlTexts" has to equal the one in the table's QT_TRANSLATE_NOOP marks,
        // otherwise the translation is not found and the English source text comes back. Kept in a
        // variable because an inner text box may need the same name below.
        const QString name = QCoreApplication::translate("ControlTexts", e.accessibleName);
        w->setToolTip(QCoreApplication::translate("ControlTexts", e.toolTip));
        w->setAccessibleName(name);
        // An editable list's own text box is what takes the focus.
        if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
            combo->lineEdit()->setAccessibleName(name);
        // QAbstractSpinBox::lineEdit() is protected, so the box's editor is reached as a child
        // object instead.
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            if (auto *edit = spin->findChild<QLineEdit *>()) {
                edit->setAccessibleName(name);
                // Reads back the tip set on the spin box above, so this has to come after that
                // call; both then show the same translated text.
                edit->setToolTip(w->toolTip());
            }
    }
}

} // namespace ControlTexts
