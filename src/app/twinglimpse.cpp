// SPDX-License-Identifier: MIT
#include "app/appicon.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/application.h"
#include "app/commandline.h"
#include "platform/widgets/dialogs.h"
#include "platform/core/guard.h"
#include "app/language.h"
#include "platform/system/launchfeedback.h"
#include "platform/system/librarysearch.h"
#include "platform/system/shutdownsignals.h"
#include "platform/system/singleinstance.h"
#include "platform/system/workarounds.h"
#include "game/twinglimpseform.h"
#include "platform/core/version.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLocale>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>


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
    Platform::bringForward(&window);
    // While the About box or a modal box is open, the main window takes no
    // input: the keyboard goes to the window on top, minimised or not.
    if (QWidget *top = Platform::topWindow(); top && top != &window)
        Platform::bringForward(top);
}

// Runs work once, behind the first frame of a shown window: the first expose
// of its native window paints it, and the work is posted after that. A
// window that is never exposed (started minimised) gets it a little later.
class AfterFirstFrame : public QObject
{
public:
    AfterFirstFrame(QWindow *window, std::function<void()> work)
        : QObject(window)
        , m_work(std::move(work))
    {
        window->installEventFilter(this);
        QTimer::singleShot(NeverExposedMs, this, [this] { run(); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed())
            QTimer::singleShot(0, this, [this] { run(); });
        return false;
    }

private:
    // Well within the time a later start keeps trying to reach this one.
    static constexpr int NeverExposedMs = 500;

    void run()
    {
        if (!m_work)
            return;
        const std::function<void()> work = std::exchange(m_work, nullptr);
        Platform::guarded(work);
        deleteLater();
    }

    std::function<void()> m_work;
};

void setApplicationNames()
{
    QCoreApplication::setOrganizationName(QLatin1String(Platform::OrganizationName));
    QCoreApplication::setApplicationName(QLatin1String(Platform::ApplicationName));
    QCoreApplication::setApplicationVersion(QLatin1String(Platform::ProgramVersionText));
}

} // namespace

int main(int argc, char *argv[])
{
    Platform::restrictLibrarySearch();
    ShutdownSignals::reportFileSizeLimit();
    // Help and version are printed without a display to connect to.
    if (CommandLine::asksForText(argc, argv)) {
        QCoreApplication core(argc, argv);
        setApplicationNames();
        CommandLine::parse(core);
        return 0;
    }
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // Qt takes the launch's id out of the environment when it connects to X11.
    const QByteArray startupId = launchId();
    Application app(argc, argv);
    setApplicationNames();
    QGuiApplication::setDesktopFileName(QLatin1String(Platform::ApplicationId));
    const CommandLine options = CommandLine::parse(app);

    SingleInstance instance(QCoreApplication::applicationFilePath());
    if (!instance.tryBecomePrimary(SingleInstance::Listening::Later)) {
        endLaunchFeedback(startupId);
        return 0;
    }

    if (Workaround::atspiDeliversAltAfterItsMenu())
        Platform::keepMenusOpenOnLateAlt();
    // Before any window: forms take their texts when they are built.
    Language::install(Language::choose(QLocale::system().uiLanguages()));
    Platform::setApplicationTitle(QStringLiteral("Twin Glimpse"));
    int result = 0;
    {
        TTwinGlimpseForm form;
        if (!options.photos.isEmpty())
            form.usePhotos(options.photos);
        QObject::connect(&instance, &SingleInstance::activationRequested, &form, [&form] { bringToFront(form); });

        ShutdownSignals signals_;
        QObject::connect(&signals_, &ShutdownSignals::terminationRequested, &form, [&form] { form.close(); });
        QObject::connect(&signals_, &ShutdownSignals::sessionEnding, &form, [&form] {
            // The process may be ended once this returns, and a box would hold
            // up the logout: what fails from here on goes to the debug log.
            Platform::setErrorReporter(nullptr);
            form.endSession();
        }, Qt::DirectConnection);

        form.show();
        // Without a window manager nobody else gives it the keyboard.
        if (Workaround::noWindowManagerHandsOverKeyboard())
            form.activateWindow();
        // The first frame needs neither the icon (decoded and sent to the X
        // server) nor the socket a later start asks through (its note is
        // synced to disk).
        new AfterFirstFrame(form.windowHandle(), [&instance, &form] {
            QApplication::setWindowIcon(applicationIcon());
            instance.listen(form.windowHandle());
        });
        result = QApplication::exec();
    }
    // The main window's destroy handler has handed the Top 10 window over for
    // deferred release; no event loop runs any more to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
