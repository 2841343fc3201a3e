// SPDX-License-Identifier: MIT
// The second floor for bench/startup: the game's main window form with the
// same widgets (menu bar, time bar, status bar with its seven panels and
// twelve 105-pixel pictures), built and shown with nothing else: no Top 10,
// no single-instance check, no timers, no window icon. What the game costs
// above this is its own start-up work.
#include "platform/widgets/imagecontrol.h"
#include "platform/widgets/statusbar.h"
#include "ui_twinglimpseform.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    Ui::TTwinGlimpseForm ui;
    ui.setupUi(&window);
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Not the game's title, so the benchmark can never mistake one for the other.
    window.setWindowTitle(QStringLiteral("Bench Widgets Floor"));

    using Bevel = Platform::StatusBar::Bevel;
    for (const char *label : {"Fouten:", "Punten:", "Niveau:"}) {
        ui.StatusBar->addPanel(QString::fromLatin1(label), 50, Qt::AlignRight, Bevel::None);
        ui.StatusBar->addPanel(QString(), 50, Qt::AlignLeft, Bevel::Lowered);
    }
    ui.StatusBar->addPanel(QString(), 50, Qt::AlignLeft, Bevel::None);

    const Platform::ImageControl *pictures[] = {ui.Image1, ui.Image2, ui.Image3,
                                                ui.Image4, ui.Image5, ui.Image6};
    for (int i = 0; i < 12; ++i) {
        auto *card = new Platform::ImageControl(ui.MainPanel);
        card->setStretch(true);
        card->assignPicture(*pictures[i / 2]);
        card->setGeometry(10 + (i / 3) * 115, 5 + (i % 3) * 115, 105, 105);
        card->lower();
    }

    // The game's client area and fixed size: 468 by 369 inside a 5-pixel border.
    ui.MainPanel->setFixedSize(468, 369);
    const int menuHeight = window.menuBar()->sizeHint().height();
    window.setFixedSize(468 + 10, menuHeight + 369 + 10);
    window.show();
    return QApplication::exec();
}
