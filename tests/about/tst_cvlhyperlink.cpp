// SPDX-License-Identifier: MIT
#include "about/cvlhyperlink.h"

#include "abouttesthelpers.h"

#include <QAccessible>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Checks how linked labels look and act under the pointer, by sending mouse events to the native
// window of a shown form and letting Qt find the widget they fall on. init() builds that form
// afresh for each test run and cleanup() takes it down. In between, makeLink() ties labels to
// handlers that record an address in m_opened and open nothing. The look is read back from a
// label's font and palette: underlined and blue, or plain and black.
bool isHighlighted(const QLabel *label)
{
    return label->font().underline() && label->palette().color(QPalette::WindowText) == QColor(Qt::blue);
}

// Not the opposite of isHighlighted(): an underlined red label is neither, which
// resetForcesHintedLabelsToNormal() relies on to tell a forced reset from a label left alone.
bool isNormal(const QLabel *label)
{
    return !label->font().underline() && label->palette().color(QPalette::WindowText) == QColor(Qt::black);
}

} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around them and a _data slot
// filling the table for its namesake. The helpers sit in the plain private section so that they
// are not run as tests.
class tst_CvlHyperlink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void containerKind_data();
    void containerKind();
    void linkLabel();
    void threeLinksOnOnePanel();
    void linkInContainerThatIsNotHooked();
    void resetForcesHintedLabelsToNormal();
    void boldIsKept();
    void linkingTwiceReplacesTheAddress();
    void emptyAddressIsNeverReset();
    void clickResetsBeforeOpening();
    void doubleClickOpensOnce();

private:
    QLabel *addLabel(QWidget *parent, int x, int y, const QString &text);
    void moveOnto(const QWidget *widget, QPoint local);
    void moveOnto(const QWidget *widget) { moveOnto(widget, widget->rect().center()); }
    void click(const QWidget *widget);
    // A link served by this test's handlers, which open nothing.
    void makeLink(QLabel *label, const QString &address) { LabelToLink(label, address, m_handlers.get()); }

    // makeLink() hands this out as a raw pointer, so it has to exist before the first link is made
    // and outlive the labels.
    std::unique_ptr<TLabelToLinkEventHandlers> m_handlers;
    // Runs as each address is opened, after it is recorded.
    std::function<void()> m_whenOpened;
    // Owns the other widgets of the fixture through Qt's parents, so m_panel, m_links and
    // m_groupBox are valid only between init() and cleanup().
    QWidget *m_form = nullptr;
    QFrame *m_panel = nullptr;
    QList<QLabel *> m_links;
    QGroupBox *m_groupBox = nullptr;
    QStringList m_opened;
};

// The parent owns the label. The size is fixed and no layout is used, so tests can name points
// that are free of labels: on the panel the labels cover x 10 to 129 and y 10 to 89, and (250,
// 100) misses them.
QLabel *tst_CvlHyperlink::addLabel(QWidget *parent, int x, int y, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(x, y, 120, 20);
    return label;
}

// The event goes to the form's window, so the point is first mapped from widget to window
// coordinates. The form has to be shown already, as it has no window handle before.
void tst_CvlHyperlink::moveOnto(const QWidget *widget, QPoint local)
{
    QTest::mouseMove(m_form->windowHandle(), inWindow(widget, local));
}

void tst_CvlHyperlink::click(const QWidget *widget)
{
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {}, centreInWindow(widget));
}

void tst_CvlHyperlink::init()
{
    // A form holding a panel with three labels, a group box with two and one
    // label directly on the form.
    m_form = new QWidget;
    // Leaves room beside the children: (455, 295), where the pointer starts, and (400, 200) lie on
    // the bare form.
    m_form->resize(460, 300);
    m_panel = new QFrame(m_form);
    m_panel->setGeometry(10, 10, 300, 130);
    m_links = {addLabel(m_panel, 10, 10, QStringLiteral("first")), addLabel(m_panel, 10, 40, QStringLiteral("second")),
               addLabel(m_panel, 10, 70, QStringLiteral("third"))};
    m_groupBox = new QGroupBox(QStringLiteral("group"), m_form);
    m_groupBox->setGeometry(10, 150, 300, 130);
    addLabel(m_groupBox, 10, 30, QStringLiteral("grouped 1"));
    addLabel(m_groupBox, 10, 70, QStringLiteral("grouped 2"));
    // Has to stay the one label directly on the form, since threeLinksOnOnePanel() finds it by
    // that.
    addLabel(m_form, 320, 10, QStringLiteral("on the form"));
    m_opened.clear();
    // m_whenOpened is empty in most tests, and calling an empty std::function throws, hence the
    // check.
    m_handlers = std::make_unique<TLabelToLinkEventHandlers>([this](const QString &address) {
        m_opened << address;
        if (m_whenOpened)
            m_whenOpened();
    });
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    // Qt drops a move to where the pointer already is; start elsewhere.
    QTest::mouseMove(m_form->windowHandle(), QPoint(455, 295));
}

void tst_CvlHyperlink::cleanup()
{
    // The labels go before their handlers.
    delete m_form;
    m_form = nullptr;
    m_handlers.reset();
    // The function may hold references to a finished test's locals, as in
    // clickResetsBeforeOpening().
    m_whenOpened = {};
}

void tst_CvlHyperlink::containerKind_data()
{
    QTest::addColumn<QString>("widget");
    // The kind travels as an int, so the enum needs no registration as a metatype.
    QTest::addColumn<int>("kind");
    QTest::newRow("label") << QStringLiteral("label") << int(ContainerKind::None);
    QTest::newRow("frame") << QStringLiteral("frame") << int(ContainerKind::Panel);
    QTest::newRow("frame without parent") << QStringLiteral("loose frame") << int(ContainerKind::Panel);
    QTest::newRow("window") << QStringLiteral("window") << int(ContainerKind::Form);
    QTest::newRow("dialog") << QStringLiteral("dialog") << int(ContainerKind::Form);
    QTest::newRow("tab page") << QStringLiteral("tab page") << int(ContainerKind::TabSheet);
    QTest::newRow("group box") << QStringLiteral("group box") << int(ContainerKind::None);
    // QScrollArea derives from QFrame, as QLabel does, yet neither counts as a panel: being some
    // kind of QFrame is not enough.
    QTest::newRow("scroll area") << QStringLiteral("scroll area") << int(ContainerKind::None);
    QTest::newRow("plain child widget") << QStringLiteral("child") << int(ContainerKind::None);
}

// Builds the whole set of widgets for each row and picks one by the row's name; a row needs a
// matching key here, or value() yields null.
void tst_CvlHyperlink::containerKind()
{
    QFETCH(QString, widget);
    QFETCH(int, kind);
    QWidget window;
    QDialog dialog;
    QFrame looseFrame;
    auto *tabs = new QTabWidget(&window);
    auto *page = new QWidget;
    // addTab() gives the page its parent inside the tab widget, which is what sets it apart from
    // the plain child widget in the table.
    tabs->addTab(page, QStringLiteral("page"));
    const QHash<QString, QWidget *> widgets = {
        {QStringLiteral("label"), new QLabel(&window)},
        {QStringLiteral("frame"), new QFrame(&window)},
        {QStringLiteral("loose frame"), &looseFrame},
        {QStringLiteral("window"), &window},
        {QStringLiteral("dialog"), &dialog},
        {QStringLiteral("tab page"), page},
        {QStringLiteral("group box"), new QGroupBox(&window)},
        {QStringLiteral("scroll area"), new QScrollArea(&window)},
        {QStringLiteral("child"), new QWidget(&window)},
    };
    // The leading :: is needed because this slot has the same name as the free function and hides
    // it.
    QCOMPARE(int(::containerKind(widgets.value(widget))), kind);
}

void tst_CvlHyperlink::linkLabel()
{
    QLabel *label = m_links.at(0);
    makeLink(label, QStringLiteral("https://www.example.com/"));
    QCOMPARE(labelHint(label), QStringLiteral("https://www.example.com/"));
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    // The hint is storage only: no tooltip appears.
    QVERIFY(label->toolTip().isEmpty());
    // Two calls have to give the same handlers, not a new set per call.
    QCOMPARE(LinkHandlers(), LinkHandlers());

    // A link to assistive technology, named by its text, described by its
    // address, pressed like a click; a label never linked stays a label.
    QAccessibleInterface *link = QAccessible::queryAccessibleInterface(label);
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), label->text());
    QCOMPARE(link->text(QAccessible::Description), QStringLiteral("https://www.example.com/"));
    // The address is looked for right after this, without running the event loop, so pressing has
    // to open the link before doAction() returns.
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_opened, QStringList{QStringLiteral("https://www.example.com/")});
    QCOMPARE(QAccessible::queryAccessibleInterface(m_links.at(1))->role(), QAccessible::StaticText);
}

void tst_CvlHyperlink::threeLinksOnOnePanel()
{
    for (int i = 0; i < 3; ++i)
        makeLink(m_links.at(i), QStringLiteral("https://www.example.com/%1").arg(i));
    // The search stops at direct children, so it passes over the labels on the panel and in the
    // group box.
    QLabel *formLink = m_form->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    makeLink(formLink, QStringLiteral("https://www.example.com/form"));

    moveOnto(m_links.at(0));
    QVERIFY(isHighlighted(m_links.at(0)));
    // The pointer goes from one link straight to the next without touching the panel between them,
    // so entering the second has to reset the first.
    moveOnto(m_links.at(1));
    QVERIFY(isNormal(m_links.at(0)));
    QVERIFY(isHighlighted(m_links.at(1)));
    QVERIFY(isNormal(m_links.at(2)));

    // The form's free area resets only the form's own links.
    moveOnto(formLink);
    moveOnto(m_form, QPoint(400, 200));
    QVERIFY(isNormal(formLink));
    // Still lit from before: neither the form's link nor the form's free area lies on the panel,
    // so nothing has reset the panel's links.
    QVERIFY(isHighlighted(m_links.at(1)));

    // (250, 100) on the panel is (260, 110) in the form, clear of the three labels.
    moveOnto(m_panel, QPoint(250, 100));
    for (const QLabel *link : std::as_const(m_links))
        QVERIFY(isNormal(link));
}

void tst_CvlHyperlink::linkInContainerThatIsNotHooked()
{
    const QList<QLabel *> grouped = m_groupBox->findChildren<QLabel *>();
    // Guards the two at() calls below, which need both labels to be there.
    QCOMPARE(grouped.size(), 2);
    makeLink(grouped.at(0), QStringLiteral("https://www.example.com/a"));
    makeLink(grouped.at(1), QStringLiteral("https://www.example.com/b"));
    // Without mouse tracking a widget gets no move events while no button is down, so the group
    // box can't notice the pointer crossing its free area.
    QVERIFY(!m_groupBox->hasMouseTracking());

    moveOnto(grouped.at(0));
    QVERIFY(isHighlighted(grouped.at(0)));
    moveOnto(m_groupBox, QPoint(250, 100));
    // The highlight outlasts the pointer here; it goes once another link in the same group box is
    // entered.
    QVERIFY(isHighlighted(grouped.at(0)));
    moveOnto(grouped.at(1));
    QVERIFY(isNormal(grouped.at(0)));
    QVERIFY(isHighlighted(grouped.at(1)));
}

void tst_CvlHyperlink::resetForcesHintedLabelsToNormal()
{
    // The one real link on the panel. The two labels below are not passed to LabelToLink(), so a
    // change to them comes from a reset that takes in the panel's other labels too.
    makeLink(m_links.at(0), QStringLiteral("https://www.example.com/"));
    QLabel *hinted = m_links.at(1);
    QLabel *plain = m_links.at(2);
    for (QLabel *label : {hinted, plain}) {
        QFont font = label->font();
        font.setUnderline(true);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(palette);
    }
    setLabelHint(hinted, QStringLiteral("not a link"));

    moveOnto(m_panel, QPoint(250, 100));
    // Red turns to black: the reset sets fixed values and does not bring back what the label had
    // before. The hint alone marks a label for it, whatever the hint says.
    QVERIFY(isNormal(hinted));
    QVERIFY(plain->font().underline());
    QCOMPARE(plain->palette().color(QPalette::WindowText), QColor(Qt::red));
}

// Highlight and reset may change the underline but have to leave the rest of the label's own font
// alone, so bold and italic are set before linking.
void tst_CvlHyperlink::boldIsKept()
{
    QLabel *link = m_links.at(0);
    QFont font = link->font();
    font.setBold(true);
    font.setItalic(true);
    link->setFont(font);
    makeLink(link, QStringLiteral("https://www.example.com/"));

    moveOnto(link);
    QVERIFY(isHighlighted(link));
    QVERIFY(link->font().bold());
    moveOnto(m_panel, QPoint(250, 100));
    QVERIFY(isNormal(link));
    QVERIFY(link->font().bold());
    QVERIFY(link->font().italic());
}

void tst_CvlHyperlink::linkingTwiceReplacesTheAddress()
{
    QLabel *link = m_links.at(0);
    makeLink(link, QStringLiteral("https://www.example.com/first"));
    makeLink(link, QStringLiteral("https://www.example.com/second"));
    click(link);
    // One entry, not two: linking again replaces the address and adds no second opening per click.
    QCOMPARE(m_opened, QStringList{QStringLiteral("https://www.example.com/second")});
}

// The counterpart of resetForcesHintedLabelsToNormal(): a label with an empty hint still lights up
// under the pointer, but neither the panel's free area nor entering another link puts it back.
void tst_CvlHyperlink::emptyAddressIsNeverReset()
{
    QLabel *link = m_links.at(0);
    makeLink(link, QString());
    makeLink(m_links.at(1), QStringLiteral("https://www.example.com/"));
    moveOnto(link);
    QVERIFY(isHighlighted(link));
    moveOnto(m_panel, QPoint(250, 100));
    QVERIFY(isHighlighted(link));
    moveOnto(m_links.at(1));
    QVERIFY(isHighlighted(link));
}

void tst_CvlHyperlink::clickResetsBeforeOpening()
{
    for (int i = 0; i < 3; ++i)
        makeLink(m_links.at(i), QStringLiteral("mailto:info+%1@example.com").arg(i));
    // Starts false, so the test also fails if the address is not opened at all.
    bool allNormalWhenOpened = false;
    m_whenOpened = [&] { allNormalWhenOpened = std::all_of(m_links.cbegin(), m_links.cend(), isNormal); };

    moveOnto(m_links.at(2));
    QVERIFY(isHighlighted(m_links.at(2)));
    click(m_links.at(2));
    QCOMPARE(m_opened, QStringList{QStringLiteral("mailto:info+2@example.com")});
    QVERIFY(allNormalWhenOpened);
    QVERIFY(isNormal(m_links.at(2)));

    // Pressing on one link and letting go elsewhere is no click.
    QTest::mousePress(m_form->windowHandle(), Qt::LeftButton, {}, centreInWindow(m_links.at(0)));
    // Qt sends the release to the label that was pressed, although the pointer is over another
    // one; the count staying at 1 shows that the label checks where the button was let go.
    QTest::mouseRelease(m_form->windowHandle(), Qt::LeftButton, {}, centreInWindow(m_links.at(1)));
    QCOMPARE(m_opened.size(), 1);
}

void tst_CvlHyperlink::doubleClickOpensOnce()
{
    makeLink(m_links.at(1), QStringLiteral("https://example.com/"));
    // Sends two presses and two releases, of which one pair may open the address.
    QTest::mouseDClick(m_form->windowHandle(), Qt::LeftButton, {}, centreInWindow(m_links.at(1)));
    QCOMPARE(m_opened, QStringList{QStringLiteral("https://example.com/")});
    // The next click is a click again.
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {}, centreInWindow(m_links.at(1)), 1000);
    QCOMPARE(m_opened.size(), 2);
}

QTEST_MAIN(tst_CvlHyperlink)
#include "tst_cvlhyperlink.moc"
