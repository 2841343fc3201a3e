// SPDX-License-Identifier: MIT
#include "about/cvlvieweastereggs.h"

#include "about/aboutsettings.h"
#include "abouttesthelpers.h"
#include "platform/widgets/application.h"
#include "about/cvlhyperlink.h"
#include "about/cvlviewabout.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Collects the text of every key press a control receives.
class KeyRecorder : public QObject
{
public:
    QString typed;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            typed += static_cast<QKeyEvent *>(event)->text();
        // False passes the event on, so the watched control still handles the key as it would
        // without the recorder.
        return false;
    }
};

// Blank lines stay in the list, because split() keeps empty parts, and fillInfo() counts on them.
// The panel must hold a UrlMemo, as the search result is used unchecked.
QStringList memoLines(const QFrame *urlPanel)
{
    return urlPanel->findChild<QPlainTextEdit *>(QStringLiteral("UrlMemo"))->toPlainText().split(QLatin1Char('\n'));
}

} // namespace

// Apart from fillInfo(), the tests work on the new dialog that init() builds and shows, typing
// into its native window as a player would. They then read which panel lies in the dialog, what is
// left of the typed key or which addresses were opened.
class tst_CvlViewEasterEggs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { silenceHeadlessPlatformNotes(); }
    void init();
    void cleanup();

    void fillInfo_data();
    void fillInfo();
    void codeWords_data();
    void codeWords();
    void focusedControlReceivesCapitals();
    void keyOfATakenOutControlGoesNowhere();
    void borrowedPanelFillsTheDialog();
    void downloadLabelOpensTheUpdate();
    void panelsAreDestroyedOnce_data();
    void panelsAreDestroyedOnce();

private:
    QFrame *panel(const QString &name) const;

    std::unique_ptr<FakeDialogs> m_dialogs;
    // A plain pointer, because panelsAreDestroyedOnce() deletes the dialog itself and then sets
    // this to null, which turns the delete in cleanup() into a no-op.
    TfrmAbout *m_dialog = nullptr;
    // The dialog's links record what they would open.
    std::unique_ptr<TLabelToLinkEventHandlers> m_links;
    QStringList m_opened;
};

// Searches the form's component list and not its child widgets, so a panel is still found after
// the dialog has taken it out. Null when no component has the name, or when the one that has it is
// not a QFrame.
QFrame *tst_CvlViewEasterEggs::panel(const QString &name) const
{
    const QList<QWidget *> components = m_dialog->EasterEggsForm()->Components();
    for (QWidget *component : components) {
        if (component->objectName() == name)
            return qobject_cast<QFrame *>(component);
    }
    return nullptr;
}

void tst_CvlViewEasterEggs::init()
{
    m_dialogs = std::make_unique<FakeDialogs>();
    m_opened.clear();
    m_links = std::make_unique<TLabelToLinkEventHandlers>([this](const QString &address) { m_opened << address; });
    Platform::setApplicationTitle(QStringLiteral("Twin Glimpse"));
    // The dialog gets a plain pointer to the handlers, so m_links has to be made first and must
    // outlive it; cleanup() keeps the reverse order.
    m_dialog = new TfrmAbout(nullptr, m_links.get());
    m_dialog->EasterEggsForm()->FillInfo(AboutSettings::SiteUrl(), AboutSettings::SoftwareUrl(),
                                         QStringLiteral("twinglimpse"));
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
}

void tst_CvlViewEasterEggs::cleanup()
{
    delete m_dialog;
    m_dialog = nullptr;
    // Deleting the dialog leaves its form waiting for deferred deletion, as
    // panelsAreDestroyedOnce() shows. No event loop runs here to carry that out, so it is done by
    // hand before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Also proves that the author's picture loaded.
    QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->shown().join(QLatin1Char('\n'))));
    m_dialogs.reset();
    m_links.reset();
}

// The last three columns are the bare file names that FillInfo() should derive from urlAppName. An
// alias may touch just one of them: pixelpeek becomes peek for the information page alone, while
// QuickCalc becomes calc in all three.
void tst_CvlViewEasterEggs::fillInfo_data()
{
    QTest::addColumn<QString>("urlAppName");
    QTest::addColumn<QString>("information");
    QTest::addColumn<QString>("screenshot");
    QTest::addColumn<QString>("download");
    QTest::newRow("this program") << QStringLiteral("twinglimpse") << QStringLiteral("twinglimpse")
                                  << QStringLiteral("twinglimpse") << QStringLiteral("twinglimpse");
    QTest::newRow("capitals") << QStringLiteral("TwinGlimpse") << QStringLiteral("twinglimpse")
                              << QStringLiteral("twinglimpse") << QStringLiteral("twinglimpse");
    QTest::newRow("alias for the information page")
        << QStringLiteral("pixelpeek") << QStringLiteral("peek") << QStringLiteral("pixelpeek") << QStringLiteral("pixelpeek");
    QTest::newRow("one shared name") << QStringLiteral("QuickCalc") << QStringLiteral("calc") << QStringLiteral("calc")
                                     << QStringLiteral("calc");
}

void tst_CvlViewEasterEggs::fillInfo()
{
    QFETCH(QString, urlAppName);
    QFETCH(QString, information);
    QFETCH(QString, screenshot);
    QFETCH(QString, download);
    Platform::setApplicationTitle(QStringLiteral("Twin Glimpse"));
    TEasterEggsForm form;
    // The site address comes with a closing slash and the software address without one. For
    // pixelpeek the results end in software/peek.htm, images/software_pixelpeek.jpg and
    // software/download/pixelpeek.zip.
    form.FillInfo(QStringLiteral("https://site.test/"), QStringLiteral("https://site.test/software"), urlAppName);

    const QString updateUrl = QStringLiteral("https://site.test/software/download/") + download + QStringLiteral(".zip");
    const QStringList expected = {
        QString(),
        QStringLiteral("Information:"),
        QStringLiteral("https://site.test/software/") + information + QStringLiteral(".htm"),
        QString(),
        QStringLiteral("Screenshot:"),
        QStringLiteral("https://site.test/images/software_") + screenshot + QStringLiteral(".jpg"),
        QString(),
        QStringLiteral("Download:"),
        updateUrl,
    };
    QCOMPARE(memoLines(form.findChild<QFrame *>(QStringLiteral("UrlPanel"))), expected);
    QCOMPARE(form.updateUrl(), updateUrl);
    // The label names the program as its title reads, not its URL-safe name.
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("DownloadNowLabel"))->text(),
             QStringLiteral("Click here to download the latest version of Twin Glimpse."));
}

// Each row gives the input, the panel shown at the end and the letters the dialog still holds as
// its key. Letters are collected in capitals, and a full code word shows its panel and empties the
// key. An accented letter, digit, Backspace or space empties the key too and brings the About
// content back.
void tst_CvlViewEasterEggs::codeWords_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("key");
    QTest::newRow("url") << QStringLiteral("url") << QStringLiteral("UrlPanel") << QString();
    QTest::newRow("UPDAT: nothing yet") << QStringLiteral("UPDAT") << QStringLiteral("AboutPanel") << QStringLiteral("UPDAT");
    QTest::newRow("UPDATE") << QStringLiteral("UPDATE") << QStringLiteral("UpdatePanel") << QString();
    // The key is compared as a whole and not by its ending: XURL ends in URL, yet shows nothing,
    // and the two letters after it are simply added.
    QTest::newRow("XURL matches nothing") << QStringLiteral("XURLUR") << QStringLiteral("AboutPanel") << QStringLiteral("XURLUR");
    QTest::newRow("XURL, space, URL") << QStringLiteral("XURL URL") << QStringLiteral("UrlPanel") << QString();
    QTest::newRow("URL then CORVIN") << QStringLiteral("URLCORVIN") << QStringLiteral("CorvinPanel") << QString();
    QTest::newRow("the shown panel's own word") << QStringLiteral("corvincorvin") << QStringLiteral("CorvinPanel") << QString();
    QTest::newRow("ABOUT belongs to the dialog") << QStringLiteral("ABOUT") << QStringLiteral("AboutPanel") << QStringLiteral("ABOUT");
    QTest::newRow("accented letter") << QStringLiteral("url\u00E9") << QStringLiteral("AboutPanel") << QString();
    // The key goes U, empty, R, RL: the accented letter drops the U, so the rest cannot complete
    // URL.
    QTest::newRow("accented letter inside") << QStringLiteral("u\u00E9rl") << QStringLiteral("AboutPanel") << QStringLiteral("RL");
    QTest::newRow("digit") << QStringLiteral("update1") << QStringLiteral("AboutPanel") << QString();
    QTest::newRow("Backspace") << QStringLiteral("corvin\b") << QStringLiteral("AboutPanel") << QString();
    QTest::newRow("space on the About content") << QStringLiteral(" ") << QStringLiteral("AboutPanel") << QString();
    QTest::newRow("URL, space, URL again") << QStringLiteral("url url") << QStringLiteral("UrlPanel") << QString();
}

void tst_CvlViewEasterEggs::codeWords()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, key);
    const QStringList urlLines = memoLines(panel(QStringLiteral("UrlPanel")));

    typeInto(m_dialog->windowHandle(), typed);

    QFrame *current = m_dialog->CurrentPanel();
    QCOMPARE(current->objectName(), shown);
    QCOMPARE(m_dialog->EasterEggsKey(), key);
    // Exactly one panel lies in HostPanel, and it is the current one.
    QWidget *host = m_dialog->findChild<QWidget *>(QStringLiteral("HostPanel"));
    QCOMPARE(current->parentWidget(), host);
    QVERIFY(current->isVisible());
    // QLabel and QPlainTextEdit are QFrames too, so a search that went deeper would also count the
    // contents of the panel.
    QCOMPARE(host->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    // Borrowed panels leave their tab sheet for good and are not copied.
    for (const QString &name : {QStringLiteral("CorvinPanel"), QStringLiteral("UrlPanel"), QStringLiteral("UpdatePanel")}) {
        QFrame *candidate = panel(name);
        QVERIFY(candidate);
        // Chopping five letters drops the word Panel, so CorvinPanel gives the code word Corvin
        // and the sheet CorvinTabSheet. A panel whose word occurs in the input may have been taken
        // out and is passed over, even where the word did not match, as in XURLUR.
        if (candidate != current && !typed.contains(name.chopped(5), Qt::CaseInsensitive))
            QCOMPARE(candidate->parentWidget()->objectName(), name.chopped(5) + QStringLiteral("TabSheet"));
    }
    if (shown == QLatin1String("UrlPanel"))
        QCOMPARE(memoLines(current), urlLines);
}

// Letters are turned into capitals before the focused control gets them. The L that completes URL
// must reach OK as well, although the panel changes on that key; the digit arrives as it is.
void tst_CvlViewEasterEggs::focusedControlReceivesCapitals()
{
    auto *ok = m_dialog->findChild<QPushButton *>(QStringLiteral("OKButton"));
    ok->setFocus();
    KeyRecorder recorder;
    ok->installEventFilter(&recorder);
    typeInto(m_dialog->windowHandle(), QStringLiteral("uRl1"));
    QCOMPARE(recorder.typed, QStringLiteral("URL1"));
}

void tst_CvlViewEasterEggs::keyOfATakenOutControlGoesNowhere()
{
    // Clicked into the address list, Space brings the About content back
    // and does not press OK, where the focus moves on to.
    auto *ok = m_dialog->findChild<QPushButton *>(QStringLiteral("OKButton"));
    typeInto(m_dialog->windowHandle(), QStringLiteral("url"));
    auto *memo = m_dialog->CurrentPanel()->findChild<QPlainTextEdit *>(QStringLiteral("UrlMemo"));
    QTest::mouseClick(m_dialog->windowHandle(), Qt::LeftButton, {}, centreInWindow(memo->viewport()));
    QCOMPARE(QApplication::focusWidget(), memo);
    KeyRecorder recorder;
    ok->installEventFilter(&recorder);

    typeInto(m_dialog->windowHandle(), QStringLiteral(" "));
    QCOMPARE(m_dialog->CurrentPanel()->objectName(), QStringLiteral("AboutPanel"));
    // Space clicks a focused QPushButton, so a key that slipped through to OK could end the
    // dialog; a result of 0 shows that it did not.
    QCOMPARE(m_dialog->ModalResult(), 0);
    QVERIFY(recorder.typed.isEmpty());
}

void tst_CvlViewEasterEggs::borrowedPanelFillsTheDialog()
{
    QFrame *corvin = panel(QStringLiteral("CorvinPanel"));
    const QRect label1 = corvin->findChild<QLabel *>(QStringLiteral("Label1"))->geometry();
    const QRect label2 = corvin->findChild<QLabel *>(QStringLiteral("Label2"))->geometry();
    const QSize before = corvin->size();

    typeInto(m_dialog->windowHandle(), QStringLiteral("corvin"));
    QCOMPARE(m_dialog->CurrentPanel(), corvin);
    QCOMPARE(corvin->geometry(), m_dialog->findChild<QWidget *>(QStringLiteral("HostPanel"))->rect());

    // Label1 keeps its distance to the right edge, Label2 to the left and bottom.
    const QRect moved1 = corvin->findChild<QLabel *>(QStringLiteral("Label1"))->geometry();
    const QRect moved2 = corvin->findChild<QLabel *>(QStringLiteral("Label2"))->geometry();
    // QRect::right() is left + width - 1, so both sides come out one more than the real gap: a
    // label over pixels 10 to 99 in a panel 120 wide gives 120 - 99 = 21 for a gap of 20. The
    // surplus cancels out, and likewise for bottom().
    QCOMPARE(corvin->width() - moved1.right(), before.width() - label1.right());
    QCOMPARE(moved2.left(), label2.left());
    QCOMPARE(corvin->height() - moved2.bottom(), before.height() - label2.bottom());
    QVERIFY(!corvin->findChild<QLabel *>(QStringLiteral("Image1"))->pixmap().isNull());
}

void tst_CvlViewEasterEggs::downloadLabelOpensTheUpdate()
{
    typeInto(m_dialog->windowHandle(), QStringLiteral("update"));
    auto *label = m_dialog->CurrentPanel()->findChild<QLabel *>(QStringLiteral("DownloadNowLabel"));
    QVERIFY(label && label->isVisible());
    // Double-clicked, as a player may: the address opens once.
    QTest::mouseDClick(m_dialog->windowHandle(), Qt::LeftButton, {}, centreInWindow(label));
    // Comparing the whole list checks the address and the count at once, since a second opening
    // would add a second entry.
    QCOMPARE(m_opened, QStringList{AboutSettings::SoftwareUrl() + QStringLiteral("/download/twinglimpse.zip")});
}

// The typed text decides where the panels lie when destruction starts. After "url corvinupdate",
// UrlPanel and CorvinPanel have been taken out and UpdatePanel is shown; after "url ", UrlPanel is
// out but no longer shown.
void tst_CvlViewEasterEggs::panelsAreDestroyedOnce_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("dialogFirst");
    QTest::newRow("panel shown, dialog first") << QStringLiteral("url") << true;
    QTest::newRow("panels taken out and shown, dialog first") << QStringLiteral("url corvinupdate") << true;
    QTest::newRow("panel taken out, form first") << QStringLiteral("url ") << false;
    QTest::newRow("panel shown, form first") << QStringLiteral("urlcorvin") << false;
}

void tst_CvlViewEasterEggs::panelsAreDestroyedOnce()
{
    QFETCH(QString, typed);
    QFETCH(bool, dialogFirst);
    QPointer<QFrame> aboutPanel = m_dialog->findChild<QFrame *>(QStringLiteral("AboutPanel"));
    typeInto(m_dialog->windowHandle(), typed);

    QList<QPointer<QObject>> everything;
    const QList<QWidget *> components = m_dialog->EasterEggsForm()->Components();
    for (QWidget *component : components)
        everything << component;
    QPointer<TEasterEggsForm> form = m_dialog->EasterEggsForm();
    everything << form.data() << aboutPanel.data();
    // Twelve components, the form and AboutPanel. The count keeps the final loop from passing on a
    // list that is too short.
    QCOMPARE(everything.size(), 14);

    if (dialogFirst) {
        delete m_dialog;
        m_dialog = nullptr;
        QVERIFY(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else {
        // In the urlcorvin row CorvinPanel still lies in the dialog at this moment, and the dialog
        // must remain deletable afterwards.
        delete form.data();
        delete m_dialog;
        m_dialog = nullptr;
    }
    for (const QPointer<QObject> &object : std::as_const(everything))
        QVERIFY(object.isNull());
}

QTEST_MAIN(tst_CvlViewEasterEggs)
#include "tst_cvlvieweastereggs.moc"
