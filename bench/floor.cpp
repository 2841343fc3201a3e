// SPDX-License-Identifier: MIT
// The floor for bench/startup: the least a Qt Widgets program does to show a
// window of the game's size. Whatever the game costs above this is its own.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    // Not the game's title, so the benchmark can never mistake one for the other.
    window.setWindowTitle(QStringLiteral("Bench Floor"));
    window.setFixedSize(478, 398);
    window.show();
    return QApplication::exec();
}
