// SPDX-License-Identifier: MIT
// The game's windows on the platform QT_QPA_PLATFORM names, driven as a
// compositor's user would where a test has no input devices: the main window
// and the About box are asked to maximise, as Qt's own title bar asks when
// its button is clicked, then the Top 10 window opens from the menu, a
// message box and the name prompt follow, and the game's window closes. Exits with 0 once it got through all of it;
// --platform-check only loads the platform.
#include "about/cvlviewabout.h"
#include "game/twinglimpseform.h"
#include "highscore/highscoreform.h"
#include "platform/widgets/application.h"
#include "platform/widgets/dialogs.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

// How long a compositor gets to answer a request before the next step.
constexpr int SettleMs = 2000;

template<typename Window>
Window *shownWindow()
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

void maximise(QWidget *window)
{
    window->windowHandle()->setWindowStates(Qt::WindowMaximized);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Only whether the platform loads.
    if (QCoreApplication::arguments().contains(QLatin1String("--platform-check")))
        return 0;
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("TwinGlimpse"));
    Platform::setApplicationTitle(QStringLiteral("Twin Glimpse"));
    TTwinGlimpseForm form;
    form.show();
    // Each step in a timer of its own: the About box and the Top 10 window
    // wait in loops of their own, inside the step that opened them.
    int step = 0;
    std::function<void()> next = [&] {
        QTimer::singleShot(SettleMs, &form, [&] {
            switch (step++) {
            case 0:
                maximise(&form);
                break;
            case 1:
                next();
                form.HandleInfo(nullptr);
                return;
            case 2:
                if (TfrmAbout *about = shownWindow<TfrmAbout>())
                    maximise(about);
                break;
            case 3:
                if (TfrmAbout *about = shownWindow<TfrmAbout>())
                    about->setModalResult(1);
                break;
            case 4:
                next();
                form.HandleViewHighscore(nullptr);
                return;
            case 5:
                if (THighScoreForm *topTen = shownWindow<THighScoreForm>())
                    topTen->HandleClose();
                break;
            case 6:
                next();
                Platform::dialogs().information(QStringLiteral("Je gaat nu naar niveau 2"));
                return;
            case 7:
            case 9:
                if (QWidget *box = QApplication::activeModalWidget())
                    box->close();
                break;
            case 8:
                next();
                Platform::dialogs().inputBox(QStringLiteral("Je komt op plaats 1 in de Top 10"),
                                             QStringLiteral("Geef je voornaam"), QString());
                return;
            default:
                form.close();
                return;
            }
            next();
        });
    };
    next();
    return QApplication::exec() == 0 && step > 10 ? 0 : 1;
}
