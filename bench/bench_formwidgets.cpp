// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the window-memory bench: Qt's own controls of the main
// window, of the same kinds and number, in the window's font and at its
// size, with nothing of ours (no pictures, no owner-drawn buttons, no
// conversion machinery). What the window holds above this is ours.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    QApplication::setFont(font);
    QWidget window;
    window.setFixedSize(513, 297);
    QFont bold = font;
    bold.setBold(true);
    const QRect frames[] = {
        {8, 8, 281, 73}, {8, 88, 281, 81}, {8, 176, 281, 113}, {296, 8, 209, 161}, {296, 168, 209, 121}};
    for (const QRect &r : frames) {
        auto *frame = new QFrame(&window);
        frame->setFrameShape(QFrame::Box);
        frame->setGeometry(r);
        auto *title = new QLabel(QStringLiteral("Frame"), frame);
        title->setFont(bold);
        title->adjustSize();
    }
    for (int i = 0; i < 12; ++i)
        (new QLabel(QStringLiteral("&Label %1").arg(i), &window))->setGeometry(312, 24 + i * 22, 60, 17);
    for (int i = 0; i < 2; ++i) {
        auto *box = new QLineEdit(&window);
        box->setGeometry(24, 48 + i * 80, 217, 19);
        box->setAlignment(Qt::AlignCenter);
        box->setText(QStringLiteral("/home/someone/Videos/Reelwise/"));
    }
    auto *profiles = new QComboBox(&window);
    profiles->setGeometry(24, 224, 249, 22);
    for (int i = 0; i < 38; ++i)
        profiles->addItem(QStringLiteral("Profile %1 (container)").arg(i));
    for (int k = 0; k < 8; ++k) {
        auto *list = new QComboBox(&window);
        list->setGeometry(376, 24 + k * 24, 113, 22);
        list->setLineEdit(new QLineEdit(list));
        for (int i = 0; i < 20; ++i)
            list->addItem(QString::number(i * 32));
    }
    auto *atOnce = new QSpinBox(&window);
    atOnce->setGeometry(216, 109, 57, 20);
    atOnce->setSpecialValueText(QStringLiteral("Auto"));
    // The Output group's size to fit, its size and the expected size.
    auto *fit = new QCheckBox(QStringLiteral("Fit into"), &window);
    fit->setGeometry(24, 149, 67, 16);
    auto *fitSize = new QSpinBox(&window);
    fitSize->setGeometry(89, 147, 69, 19);
    fitSize->setSuffix(QStringLiteral(" MB"));
    (new QLabel(QStringLiteral("about 48 MB"), &window))->setGeometry(162, 149, 119, 16);
    for (int i = 0; i < 7; ++i)
        (new QPushButton(QStringLiteral("&Push"), &window))->setGeometry(24 + i * 36, 256, 34, 25);
    for (int i = 0; i < 2; ++i) {
        auto *check = new QCheckBox(QStringLiteral("Check"), &window);
        check->setGeometry(320 + i * 90, 144, 81, 14);
        check->setChecked(true);
        auto *option = new QRadioButton(QStringLiteral("Option"), &window);
        option->setGeometry(376 + i * 64, 264, 57, 14);
        option->setChecked(i == 1);
    }
    window.show();
    return QApplication::exec();
}
