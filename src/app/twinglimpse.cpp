// SPDX-License-Identifier: MIT
#include "app/appicon.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "app/launchfeedback.h"
#include "app/shutdownsignals.h"
#include "app/singleinstance.h"
#include "game/twinglimpseform.h"
#include "platform/version.h"

#include <QApplication>
#include <QEvent>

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

} // namespace

int main(int argc, char *argv[])
{
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#ifdef TG_LAUNCH_FEEDBACK
    // Qt takes the launch's id out of the environment when it connects to X11.
    const QByteArray startupId = qgetenv("DESKTOP_STARTUP_ID");
#endif
    Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("TwinGlimpse"));
    QApplication::setApplicationVersion(QLatin1String(Platform::ProgramVersionText));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.corvane.TwinGlimpse"));

    SingleInstance instance(QCoreApplication::applicationFilePath());
    if (!instance.tryBecomePrimary()) {
#ifdef TG_LAUNCH_FEEDBACK
        endLaunchFeedback(startupId);
#endif
        return 0;
    }

    Platform::setApplicationTitle(QStringLiteral("Twin Glimpse"));
    int result = 0;
    {
        TTwinGlimpseForm form;
        QObject::connect(&instance, &SingleInstance::activationRequested, &form, [&form] { bringToFront(form); });

        ShutdownSignals signals_;
        QObject::connect(&signals_, &ShutdownSignals::terminationRequested, &form, [&form] { form.close(); });

        form.show();
        // After the first show: sending the icon is no reason to map the window later.
        QApplication::setWindowIcon(applicationIcon());
        result = QApplication::exec();
    }
    // The main window's destroy handler has handed the Top 10 window over for
    // deferred release; no event loop runs any more to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
