// SPDX-License-Identifier: MIT
#include "imagecontrol.h"

#include "guard.h"
#include "jpeg.h"

#include <QMouseEvent>
#include <QPainter>

namespace Platform {

ImageControl::ImageControl(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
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

const QPixmap &ImageControl::scaledPicture() const
{
    if (!m_stretch || m_picture.isNull() || m_picture.size() == size())
        return m_picture;
    // Scale once per picture and size, not at every paint.
    const qint64 key = m_picture.cacheKey();
    if (key != m_scaledKey || m_scaled.size() != size()) {
        m_scaled = m_picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaledKey = key;
    }
    return m_scaled;
}

void ImageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_picture.isNull())
        painter.drawPixmap(0, 0, scaledPicture());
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

void ImageControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scaled = QPixmap();
    m_scaledKey = 0;
}

} // namespace Platform
