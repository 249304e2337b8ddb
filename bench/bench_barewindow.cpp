// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up bench: an empty Qt window of the main
// window's size, with nothing of ours in it.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(513, 297);
    window.show();
    return QApplication::exec();
}
