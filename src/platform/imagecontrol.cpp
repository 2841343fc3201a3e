// SPDX-License-Identifier: MIT
#include "platform/imagecontrol.h"

#include "platform/guard.h"
#include "platform/jpeg.h"

#include <QAccessibleWidget>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmapCache>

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

} // namespace

ImageControl::ImageControl(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    update();
}

void ImageControl::setResource(const QString &path)
{
    m_resource = path;
    // Layouts set this while a window is being built: a damaged picture is
    // reported and leaves the control empty rather than ending the program.
    guarded([&] { setPicture(QPixmap::fromImage(loadJpeg(path))); });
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
    return m_picture.isNull() ? QSize(105, 105) : m_picture.size();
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
    const QPaintDevice *device = painter.paintEngine()->paintDevice();
    painter.drawPixmap(0, 0, scaledForRatio(m_picture, size(), device->devicePixelRatioF()));
}

void ImageControl::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void ImageControl::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        Q_EMIT clicked(this);
}

} // namespace Platform
