// SPDX-License-Identifier: MIT
#include "platform/widgets/imagecontrol.h"

#include "platform/widgets/clickfilter.h"
#include "platform/core/exception.h"
#include "platform/core/guard.h"
#include "platform/widgets/jpeg.h"

#include <QAccessibleWidget>
#include <QMetaMethod>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QScreen>
#include <QWindow>

namespace Platform {

namespace {

// A control whose clicks someone listens to is a button to assistive
// technology, and its press action is a click; any other is a picture.
class AccessibleImageControl : public QAccessibleWidget
{
public:
    explicit AccessibleImageControl(ImageControl *control)
        : QAccessibleWidget(control, QAccessible::Graphic)
    {
    }

    QAccessible::Role role() const override
    {
        return static_cast<ImageControl *>(widget())->isClickable() ? QAccessible::Button : QAccessible::Graphic;
    }

    // Only a control that someone listens to can be pressed.
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (static_cast<ImageControl *>(widget())->isClickable())
            names << pressAction();
        return names;
    }
    void doAction(const QString &name) override
    {
        auto *control = static_cast<ImageControl *>(widget());
        if (name == pressAction() && control->isClickable())
            Q_EMIT control->clicked(control);
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("Platform::ImageControl") && object && object->isWidgetType())
        return new AccessibleImageControl(static_cast<ImageControl *>(object));
    return nullptr;
}

// The pixels a JPEG is decoded to for a control that covers pixels on the
// screen. libjpeg's reduced-size decode is a little softer than a smooth
// scaling of the stored pixels; with this much room the card that Qt scales
// from it looks as sharp as one scaled from the stored picture.
QSize decodeSizeFor(const QSize &pixels)
{
    return pixels.isEmpty() ? QSize() : pixels * 7 / 4;
}

} // namespace

ImageControl::ImageControl(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(ClickFilter::of(this), &ClickFilter::clicked, this, [this] { Q_EMIT clicked(this); });
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
}

bool ImageControl::isClickable() const
{
    static const QMetaMethod clickedSignal = QMetaMethod::fromSignal(&ImageControl::clicked);
    return isSignalConnected(clickedSignal);
}

void ImageControl::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    m_source.clear();
    m_sourceStored = false;
    m_sharper = QPixmap();
    m_sharperFor = QSize();
    update();
}

void ImageControl::assignPicture(const ImageControl &source)
{
    setPicture(source.m_picture);
    m_source = source.m_source;
    m_sourceStored = source.m_sourceStored;
}

void ImageControl::setResource(const QString &path)
{
    m_resource = path;
    // Before its window exists a widget reports the highest ratio of all
    // screens; the screen it is going to show on is the one that counts.
    const QScreen *screen = window()->windowHandle() ? nullptr : this->screen();
    const QSize pixels = (QSizeF(size()) * (screen ? screen->devicePixelRatio() : devicePixelRatioF())).toSize();
    // Layouts set this while a window is being built: a damaged picture is
    // reported and leaves the control empty rather than ending the program.
    guarded([&] {
        const QSize wanted = decodeSizeFor(pixels);
        setPicture(QPixmap::fromImage(loadJpeg(path, wanted)));
        m_source = path;
        // Smaller than asked for: the stored size, nothing sharper to decode.
        m_sourceStored = !wanted.isValid() || m_picture.width() < wanted.width()
                         || m_picture.height() < wanted.height();
    });
}

QPixmap ImageControl::pictureForRatio(qreal ratio)
{
    const QSize pixels = decodeSizeFor((QSizeF(size()) * ratio).toSize());
    const auto covers = [&pixels](const QSize &size) {
        return size.width() >= pixels.width() && size.height() >= pixels.height();
    };
    if (m_source.isEmpty() || m_sourceStored || covers(m_picture.size())) {
        m_sharper = QPixmap();
        m_sharperFor = QSize();
        return m_picture;
    }
    if (!covers(m_sharperFor)) {
        // The two cards of a pair share one decode.
        const QString key = QStringLiteral("Platform::ImageControl/%1/%2x%3")
                                .arg(m_source)
                                .arg(pixels.width())
                                .arg(pixels.height());
        if (!QPixmapCache::find(key, &m_sharper)) {
            // The same data decoded before; should it fail now, the picture
            // as it is still serves.
            try {
                m_sharper = QPixmap::fromImage(loadJpeg(m_source, pixels));
            } catch (const Exception &) {
                m_sharper = QPixmap();
            }
            if (!m_sharper.isNull())
                QPixmapCache::insert(key, m_sharper);
        }
        m_sharperFor = pixels;
    }
    return m_sharper.width() > m_picture.width() ? m_sharper : m_picture;
}

void ImageControl::setStretch(bool stretch)
{
    if (stretch == m_stretch)
        return;
    m_stretch = stretch;
    update();
}

QSize ImageControl::sizeHint() const
{
    // An empty control has no size of its own; its layout gives it one.
    return m_picture.isNull() ? QWidget::sizeHint() : m_picture.size();
}

QPixmap scaledForRatio(const QPixmap &picture, const QSize &size, qreal ratio)
{
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (picture.isNull() || pixels.isEmpty())
        return picture;
    const QString key = QStringLiteral("Platform::scaledForRatio/%1/%2x%3/%4")
                            .arg(picture.cacheKey())
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(ratio);
    QPixmap scaled;
    if (!QPixmapCache::find(key, &scaled)) {
        scaled = picture.size() == pixels ? picture
                                          : picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        QPixmapCache::insert(key, scaled);
    }
    return scaled;
}

void ImageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (m_picture.isNull())
        return;
    if (!m_stretch) {
        painter.drawPixmap(0, 0, m_picture);
        return;
    }
    // The device actually painted on: the backing store on screen, or the
    // image or pixmap of a render() or grab(), each with its own ratio.
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    painter.drawPixmap(0, 0, scaledForRatio(pictureForRatio(ratio), size(), ratio));
}

} // namespace Platform
