// SPDX-License-Identifier: MIT
#include "about/cvlviewabout.h"

#include "about/aboutsettings.h"
#include "abouttesthelpers.h"
#include "about/abouttext.h"
#include "platform/system/versioninfo.h"
#include "platform/widgets/application.h"
#include "about/cvlhyperlink.h"
#include "about/cvlvieweastereggs.h"

#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// Runs the About dialog through ShowAbout() and checks its contents, the ways to dismiss it and
// what goes on around it meanwhile. ShowAbout() returns only after the dialog is dismissed, so the
// showAbout() helper first starts a polling timer. That timer fires inside the call, finds the
// visible dialog among the top-level widgets, waits for it to be opaque and hands it to the test's
// own function. init() makes a fresh main window, fake dialogs and link handlers for each run, and
// cleanup() checks that no About dialog is left.
TfrmAbout *openAboutDialog()
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        if (auto *dialog = qobject_cast<TfrmAbout *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// The opacity of the About dialog each time it is drawn.
class PaintRecorder : public QObject
{
public:
    // In drawing order, so the first entry belongs to the first frame.
    QList<int> alphas;

protected:
    // Installed on the application, this sees the events of other objects too, hence the cast:
    // paints of the dialog's child widgets are not recorded. Returning false lets the event go on
    // to its receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            if (const auto *dialog = qobject_cast<const TfrmAbout *>(watched))
                alphas << dialog->AlphaBlendValue();
        }
        return false;
    }
};

// Counts hidden dialogs as well, unlike openAboutDialog(), so that cleanup() notices one that was
// closed but not deleted.
int aboutDialogCount()
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    return int(std::count_if(widgets.cbegin(), widgets.cend(),
                             [](const QWidget *widget) { return qobject_cast<const TfrmAbout *>(widget); }));
}

} // namespace

class tst_CvlViewAbout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { silenceHeadlessPlatformNotes(); }
    void init();
    void cleanup();

    void showsTheFilledDialog_data();
    void showsTheFilledDialog();
    void dismissal_data();
    void dismissal();
    void timersTickWhileOpen();
    void fadeInIsDrawn();
    void keyboardComesBackFromTheDisabledMainWindow();
    void reopeningStartsAfresh();

private:
    // Runs ShowAbout; `whileOpen` runs inside its wait and has to dismiss the
    // dialog. A failed check inside dismisses it too, so that nothing hangs.
    void showAbout(int startYear, const std::function<void(TfrmAbout *)> &whileOpen);

    QWidget *m_mainForm = nullptr;
    std::unique_ptr<FakeDialogs> m_dialogs;
    // The dialog's links record what they would open.
    std::unique_ptr<TLabelToLinkEventHandlers> m_links;
    QStringList m_opened;
};

void tst_CvlViewAbout::showAbout(int startYear, const std::function<void(TfrmAbout *)> &whileOpen)
{
    // Tells a test that ran its checks from one where ShowAbout() came back before the dialog was
    // ever ready.
    bool ran = false;
    // Events are handled already while the dialog waits to be on the screen;
    // its wait for dismissal begins once it has faded in.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        TfrmAbout *dialog = openAboutDialog();
        // 255 is fully opaque, the end of the fade-in; until then the timer just fires again.
        if (!dialog || dialog->AlphaBlendValue() < 255)
            return;
        // Stopped before whileOpen runs, because the checks in there may run the event loop
        // themselves, and the timer would then enter this function again.
        poll.stop();
        ran = true;
        whileOpen(dialog);
        // 0 means not dismissed yet. A failed QVERIFY leaves whileOpen early, before its own
        // dismissal, and ShowAbout() would wait on; 2 is also the result of the close box.
        if (dialog->ModalResult() == 0)
            dialog->setModalResult(2);
    });
    poll.start(0);
    // Blocks until the dialog is dismissed; poll fires from the events handled in here.
    ShowAbout(m_mainForm, startYear, m_links.get());
    QVERIFY(ran);
}

void tst_CvlViewAbout::init()
{
    m_dialogs = std::make_unique<FakeDialogs>();
    m_opened.clear();
    m_links = std::make_unique<TLabelToLinkEventHandlers>([this](const QString &address) { m_opened << address; });
    // Set again for each run, since showsTheFilledDialog() changes this application-wide title.
    Platform::setApplicationTitle(QStringLiteral("Twin Glimpse"));
    m_mainForm = new QWidget;
    m_mainForm->resize(300, 200);
    m_mainForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_mainForm));
}

void tst_CvlViewAbout::cleanup()
{
    // The hidden-panel form is released after ShowAbout returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(aboutDialogCount(), 0);
    // A message box that a test did not expect ends up in this list, and its text becomes the
    // failure message.
    QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->shown().join(QLatin1Char('\n'))));
    delete m_mainForm;
    m_dialogs.reset();
    m_links.reset();
}

void tst_CvlViewAbout::showsTheFilledDialog_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("mail");
    QTest::newRow("this program") << QStringLiteral("Twin Glimpse") << 14 << QStringLiteral("info+twinglimpse@example.com");
    // Ten characters still get 18 points; the next row has eleven and gets 14. The mail name is
    // the title in lower case without the space and the apostrophe: "Pair O'Mix" gives "pairomix".
    QTest::newRow("10 characters") << QStringLiteral("Pair O'Mix") << 18 << QStringLiteral("info+pairomix@example.com");
    QTest::newRow("11 characters") << QStringLiteral("Pairs Match") << 14 << QStringLiteral("info+pairsmatch@example.com");
    // With no title nothing follows the plus sign, and the address is still filled in.
    QTest::newRow("empty title") << QString() << 18 << QStringLiteral("info+@example.com");
}

void tst_CvlViewAbout::showsTheFilledDialog()
{
    QFETCH(QString, title);
    QFETCH(int, points);
    QFETCH(QString, mail);
    // Replaces the title from init(), and has to come before the dialog is opened.
    Platform::setApplicationTitle(title);
    const int year = QDate::currentDate().year();

    showAbout(2001, [&](TfrmAbout *dialog) {
        QVERIFY(!m_mainForm->isEnabled());
        QCOMPARE(dialog->AlphaBlendValue(), 255);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("About"));
        QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);

        // Looks labels up by object name, so renaming one in the dialog breaks these checks; the
        // result is used without a null check.
        auto label = [dialog](const char *name) { return dialog->findChild<QLabel *>(QLatin1String(name)); };
        QCOMPARE(label("ProductName")->text(), title);
        QCOMPARE(label("ProductName")->font().pointSize(), points);
        QCOMPARE(label("Version")->text(), AboutText::versionText(Platform::executableVersion()));
        QCOMPARE(label("Version")->x(), 197);
        // QRect::bottom() is top + height - 1, so adding 1 gives the true lower edge. Name and
        // version share the edge at 41, whichever of the two font sizes the name has.
        QCOMPARE(label("Version")->geometry().bottom() + 1, 41);
        QCOMPARE(label("ProductName")->geometry().bottom() + 1, 41);
        // Compares just the first line of the label; 2001 is the start year passed to showAbout().
        QCOMPARE(label("CopyrightLabel")->text().section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("Copyright \u00A9 2001-%1 Corvane").arg(year));
        QVERIFY(label("Copyright")->text().isEmpty());
        QVERIFY(label("Copyright")->isHidden());

        QCOMPARE(label("lblEmail")->text(), mail);
        // The right edge stays at 332 for each of the mail addresses in the table, long or short.
        QCOMPARE(label("lblEmail")->geometry().right() + 1, 332);
        QCOMPARE(labelHint(label("lblEmail")), QStringLiteral("mailto:") + mail);
        QCOMPARE(label("lblSite")->text(), AboutSettings::SiteCaption());
        QCOMPARE(labelHint(label("lblSite")), AboutSettings::SiteUrl());
        QCOMPARE(labelHint(label("lblSoftware")), AboutSettings::SoftwareUrl());

        // The hidden panels were filled with the same URL-safe name.
        const auto *memo = dialog->EasterEggsForm()->findChild<QPlainTextEdit *>(QStringLiteral("UrlMemo"));
        // Index 8 is the ninth line. value() gives an empty string if the memo is shorter, so the
        // comparison fails instead of reading past the end.
        QCOMPARE(memo->toPlainText().split(QLatin1Char('\n')).value(8),
                 AboutSettings::SoftwareUrl() + QStringLiteral("/download/")
                     + AboutText::urlAppName(title) + QStringLiteral(".zip"));

        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                          centreInWindow(dialog->findChild<QPushButton *>(QStringLiteral("OKButton"))));
    });
    QVERIFY(m_mainForm->isEnabled());
}

enum class Dismissal { OkButton, Enter, CloseBox, OtherWindowActivated, EscapeThenOk };
// Lets the enum be a column type in the test table; it has to stand before the first
// addColumn<Dismissal>().
Q_DECLARE_METATYPE(Dismissal)

void tst_CvlViewAbout::dismissal_data()
{
    QTest::addColumn<Dismissal>("way");
    QTest::addColumn<int>("result");
    QTest::newRow("OK clicked") << Dismissal::OkButton << 1;
    QTest::newRow("Enter") << Dismissal::Enter << 1;
    QTest::newRow("close box or Alt+F4") << Dismissal::CloseBox << 2;
    QTest::newRow("another window of the program activated") << Dismissal::OtherWindowActivated << 2;
    QTest::newRow("Escape does not close") << Dismissal::EscapeThenOk << 1;
}

void tst_CvlViewAbout::dismissal()
{
    QFETCH(Dismissal, way);
    QFETCH(int, result);
    // Turns null by itself when the dialog is deleted, which is how the test sees that the dialog
    // is gone once showAbout() returns.
    QPointer<TfrmAbout> seen;
    QWidget other;
    // -1 is no result of the dialog, so a function that never got to its end is noticed.
    int resultSeen = -1;

    showAbout(2001, [&](TfrmAbout *dialog) {
        seen = dialog;
        // The dialog has to be active first, or activating the other window below would take
        // nothing away from it.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QWindow *window = dialog->windowHandle();
        switch (way) {
        case Dismissal::OkButton:
            QTest::mouseClick(window, Qt::LeftButton, {},
                              centreInWindow(dialog->findChild<QPushButton *>(QStringLiteral("OKButton"))));
            break;
        case Dismissal::Enter:
            QTest::keyClick(window, Qt::Key_Return);
            break;
        case Dismissal::CloseBox:
            // What the window manager does for the close box and Alt+F4.
            window->close();
            // Closing sets the result, but the dialog is still on the screen at this point.
            QVERIFY(dialog->isVisible());
            break;
        case Dismissal::OtherWindowActivated:
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            break;
        case Dismissal::EscapeThenOk:
            QTest::keyClick(window, Qt::Key_Escape);
            // Escape leaves the result at 0, so the 1 expected for this row can come only from the
            // Return key after it.
            QCOMPARE(dialog->ModalResult(), 0);
            QVERIFY(dialog->isVisible());
            QTest::keyClick(window, Qt::Key_Return);
            break;
        }
        // Read before showAbout() falls back to 2; otherwise a way that dismisses nothing would
        // pass for a close.
        resultSeen = dialog->ModalResult();
    });
    QCOMPARE(resultSeen, result);
    QVERIFY(seen.isNull());
    QVERIFY(m_mainForm->isEnabled());
    // The keyboard goes back to the main window, unless another window took it.
    if (way != Dismissal::OtherWindowActivated)
        QTRY_VERIFY(m_mainForm->isActiveWindow());
}

void tst_CvlViewAbout::timersTickWhileOpen()
{
    // A running game's timer goes on while the dialog waits.
    QTimer gameTimer;
    int ticks = 0;
    connect(&gameTimer, &QTimer::timeout, this, [&] { ++ticks; });
    gameTimer.start(5);
    showAbout(2001, [&](TfrmAbout *dialog) {
        // The timer has been ticking since before the dialog opened, so only ticks beyond this
        // count show that it runs while the dialog is up.
        const int before = ticks;
        QTRY_VERIFY(ticks >= before + 3);
        QVERIFY(!m_mainForm->isEnabled());
        dialog->setModalResult(1);
    });
}

void tst_CvlViewAbout::fadeInIsDrawn()
{
    // The fade-in starts once the window is on the screen, so its first
    // step is drawn, however soon the fade is cut short.
    PaintRecorder recorder;
    // On the application, because the dialog does not exist until ShowAbout() makes it.
    qApp->installEventFilter(&recorder);
    showAbout(2001, [&](TfrmAbout *dialog) {
        // 3 is the opacity expected at the first step of the fade. On failure the message gives
        // the first opacity drawn, or -1 if the dialog was not drawn at all.
        QVERIFY2(recorder.alphas.contains(3), qPrintable(QString::number(recorder.alphas.value(0, -1))));
        QCOMPARE(dialog->AlphaBlendValue(), 255);
        dialog->setModalResult(1);
    });
    qApp->removeEventFilter(&recorder);
}

void tst_CvlViewAbout::keyboardComesBackFromTheDisabledMainWindow()
{
    // Noted from the signal, as the focus may have gone back to the dialog before a polling check
    // could see it on the main window.
    bool mainFormFocused = false;
    const QMetaObject::Connection seen = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
                                                 [&](QWindow *window) {
                                                     if (window && window == m_mainForm->windowHandle())
                                                         mainFormFocused = true;
                                                 });
    showAbout(2001, [&](TfrmAbout *dialog) {
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // What a click on the disabled main window or a second start does under X11.
        m_mainForm->activateWindow();
        // Without this the next check could pass at once, as the dialog was active to begin with.
        QTRY_VERIFY(mainFormFocused);
        QTRY_VERIFY(dialog->isActiveWindow());
        // Focus passing to the disabled main window must not dismiss the dialog, whereas
        // activating another window of the program does, with result 2.
        QCOMPARE(dialog->ModalResult(), 0);
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        QCOMPARE(dialog->ModalResult(), 1);
    });
    // The application outlives this test, and the connected function refers to a local variable of
    // it.
    disconnect(seen);
}

void tst_CvlViewAbout::reopeningStartsAfresh()
{
    showAbout(2001, [&](TfrmAbout *dialog) {
        typeInto(dialog->windowHandle(), QStringLiteral("urlco"));
        QCOMPARE(dialog->CurrentPanel()->objectName(), QStringLiteral("UrlPanel"));
        // Five letters were typed, but the key holds the last two, in capitals, with the panel
        // already switched to UrlPanel.
        QCOMPARE(dialog->EasterEggsKey(), QStringLiteral("CO"));
        dialog->setModalResult(1);
    });
    // Opened a second time in the same run, so a panel or typed key kept from the first dialog
    // would show here.
    showAbout(2001, [&](TfrmAbout *dialog) {
        QCOMPARE(dialog->CurrentPanel()->objectName(), QStringLiteral("AboutPanel"));
        QVERIFY(dialog->EasterEggsKey().isEmpty());
        dialog->setModalResult(1);
    });
}

QTEST_MAIN(tst_CvlViewAbout)
#include "tst_cvlviewabout.moc"
