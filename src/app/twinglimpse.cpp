// SPDX-License-Identifier: MIT
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "app/language.h"
#include "app/shutdownsignals.h"
#include "app/singleinstance.h"
#include "game/twinglimpseform.h"
#include "platform/version.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLocale>

namespace {

// Last line of defence: an error that escaped a handler's own guard is shown
// in the default error box instead of ending the program.
class Application : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        bool result = false;
        Platform::guarded([&] { result = QApplication::notify(receiver, event); });
        return result;
    }
};

void bringToFront(QWidget &window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    // While the About box or a modal box is open, the main window takes no
    // input: the keyboard goes to the window on top.
    QWidget *top = Platform::topWindow();
    if (!top)
        top = &window;
    top->raise();
    top->activateWindow();
}

// The small embedded sizes are all a title bar or a window list takes from
// the window. Launchers, docks and task switchers find the large icon through
// the desktop entry (the app id and window class name it), so start-up
// neither searches the icon theme nor decodes and sends the 256-pixel one.
QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {32, 48})
        icon.addFile(QStringLiteral(":/pictures/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("TwinGlimpse"));
    QApplication::setApplicationVersion(QLatin1String(Platform::ProgramVersionText));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.corvane.TwinGlimpse"));

    SingleInstance instance(QCoreApplication::applicationFilePath());
    if (!instance.tryBecomePrimary())
        return 0;

    // Before any window: forms take their texts when they are built.
    Language::install(Language::choose(QLocale::system().uiLanguages()));
    Platform::setApplicationTitle(QStringLiteral("Twin Glimpse"));
    int result = 0;
    {
        TTwinGlimpseForm form;
        QObject::connect(&instance, &SingleInstance::activationRequested, &form, [&form] { bringToFront(form); });

        ShutdownSignals signals_;
        QObject::connect(&signals_, &ShutdownSignals::terminationRequested, &form, [&form] { form.close(); });

        form.show();
        // After the first show: decoding the icon is no reason to map the window later.
        QApplication::setWindowIcon(applicationIcon());
        result = QApplication::exec();
    }
    // The main window's destroy handler has handed the Top 10 window over for
    // deferred release; no event loop runs any more to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
