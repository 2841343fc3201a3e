// SPDX-License-Identifier: MIT
#include "platform/widgets/clickfilter.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace {

// Counts the presses that reach it past the filter.
class PressCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// Sends mouse events as Qt delivers them from a real mouse, with the times
// the test gives: the second press of a double click is followed by a
// double-click event, and a third press is a plain press again.
class Mouse
{
public:
    void send(QWidget *widget, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton, QPoint pos = {5, 5})
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, Qt::NoModifier);
        event.setTimestamp(m_time);
        QCoreApplication::sendEvent(widget, &event);
    }
    // A press and a release ms after the last press.
    void click(QWidget *widget, int ms, bool secondOfDouble = false)
    {
        m_time += ulong(ms);
        send(widget, QEvent::MouseButtonPress);
        if (secondOfDouble)
            send(widget, QEvent::MouseButtonDblClick);
        send(widget, QEvent::MouseButtonRelease);
    }

private:
    // Onwards from where the last test left off: no case sees another's presses.
    static inline ulong m_time = 100000;
};

// Longer than any double-click time, and well within one.
constexpr int Pause = 5000;
constexpr int Quick = 100;

} // namespace

class tst_ClickFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void burstsOfClicksCountOnce_data();
    void burstsOfClicksCountOnce();
    void onlyLeftPressAndReleaseOverTheWidgetCount();
    void quickClicksOnTwoWidgetsCountEach();
};

void tst_ClickFilter::burstsOfClicksCountOnce_data()
{
    // c: a click after a pause; d: the second half of a double click;
    // q: a quick press after a double click, as in a triple click.
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<int>("counted");
    QTest::newRow("click") << "c" << 1;
    QTest::newRow("double click") << "cd" << 1;
    QTest::newRow("triple click") << "cdq" << 1;
    QTest::newRow("two clicks apart") << "cc" << 2;
    QTest::newRow("double click, then a click apart") << "cdc" << 2;
}

void tst_ClickFilter::burstsOfClicksCountOnce()
{
    QFETCH(QString, clicks);
    QFETCH(int, counted);
    QWidget widget;
    Platform::ClickFilter *filter = Platform::ClickFilter::of(&widget);
    // Asking again finds the same filter: nothing is reported twice.
    QCOMPARE(Platform::ClickFilter::of(&widget), filter);
    QList<QWidget *> clicked;
    connect(filter, &Platform::ClickFilter::clicked, this, [&](QWidget *w) { clicked << w; });
    Mouse mouse;
    for (QChar c : clicks)
        mouse.click(&widget, c == u'c' ? Pause : Quick, c == u'd');
    QCOMPARE(clicked, QList<QWidget *>(counted, &widget));
}

void tst_ClickFilter::onlyLeftPressAndReleaseOverTheWidgetCount()
{
    PressCounter widget;
    widget.resize(100, 100);
    int clicks = 0;
    connect(Platform::ClickFilter::of(&widget), &Platform::ClickFilter::clicked, this, [&] { ++clicks; });
    Mouse mouse;
    // Pressed here, let go outside (Qt sends the release to the pressed widget).
    mouse.click(&widget, Pause);
    mouse.send(&widget, QEvent::MouseButtonPress);
    mouse.send(&widget, QEvent::MouseButtonRelease, Qt::LeftButton, {150, 5});
    // The right button is the widget's own business.
    mouse.send(&widget, QEvent::MouseButtonPress, Qt::RightButton);
    mouse.send(&widget, QEvent::MouseButtonRelease, Qt::RightButton);
    QCOMPARE(clicks, 1);
    QCOMPARE(widget.presses, 1);
}

void tst_ClickFilter::quickClicksOnTwoWidgetsCountEach()
{
    QWidget a, b;
    QList<QWidget *> clicked;
    for (QWidget *widget : {&a, &b})
        connect(Platform::ClickFilter::of(widget), &Platform::ClickFilter::clicked, this, [&](QWidget *w) { clicked << w; });
    Mouse mouse;
    mouse.click(&a, Pause);
    mouse.click(&b, Quick);
    mouse.click(&a, Quick);
    QCOMPARE(clicked, (QList<QWidget *>{&a, &b, &a}));
}

QTEST_MAIN(tst_ClickFilter)
#include "tst_clickfilter.moc"
