// SPDX-License-Identifier: MIT
// How long the About dialog's fades take: once as the machine paints, once
// with every repaint slowed down, where each fade must be cut short to its
// end value a little after 300 ms. Run by bench/about, or by hand:
//   bench_about_fade [milliseconds added to each repaint, default 10]
#include "about/cvlviewabout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {

class SlowPaint : public QObject
{
public:
    explicit SlowPaint(int milliseconds)
        : m_milliseconds(milliseconds)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QThread::msleep(static_cast<unsigned long>(m_milliseconds));
        return false;
    }

private:
    int m_milliseconds;
};

void measure(int paintDelay)
{
    TfrmAbout dialog;
    SlowPaint slow(paintDelay);
    if (paintDelay > 0)
        dialog.installEventFilter(&slow);
    dialog.setAlphaBlendValue(TfrmAbout::Transparent);
    dialog.show();
    // Repaints of a window that is not on screen yet cost nothing.
    QElapsedTimer waited;
    waited.start();
    while (!(dialog.windowHandle() && dialog.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    QElapsedTimer clock;
    clock.start();
    dialog.Fade(TfrmAbout::Opaque);
    const qint64 fadeIn = clock.elapsed();
    const int alphaIn = dialog.AlphaBlendValue();
    clock.restart();
    dialog.Fade(TfrmAbout::Transparent);
    const qint64 fadeOut = clock.elapsed();
    const int alphaOut = dialog.AlphaBlendValue();

    std::printf("%-26s fade-in %4lld ms (ends at %3d), fade-out %4lld ms (ends at %d)\n",
                paintDelay > 0 ? qPrintable(QStringLiteral("repaint slowed by %1 ms:").arg(paintDelay))
                               : "repaint as it comes:",
                static_cast<long long>(fadeIn), alphaIn, static_cast<long long>(fadeOut), alphaOut);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int paintDelay = argc > 1 ? std::atoi(argv[1]) : 10;
    measure(0);
    if (paintDelay > 0)
        measure(paintDelay);
    std::printf("target: each fade ends within 350 ms\n");
    return 0;
}
