// SPDX-License-Identifier: MIT
#pragma once

#include <QPixmap>
#include <QWidget>

namespace Platform {

// A picture control: shows its own copy of a picture, stretched to its size
// when Stretch is on, reports clicks with its own identity and carries an
// integer Tag. A stretched picture is scaled to the device pixels it covers,
// so a picture larger than the control stays sharp on a scaled screen.
// A JPEG resource is decoded only as large as the control on its screen
// needs; when the control is painted at a higher ratio than that (its window
// moved to a sharper screen), it is decoded again at a scale that covers it.
// Assistive technology sees it by its accessible name, as a button when its
// clicks are listened to.
class ImageControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString resource READ resource WRITE setResource)
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)
    Q_PROPERTY(int tag READ tag WRITE setTag)

public:
    explicit ImageControl(QWidget *parent = nullptr);

    // The picture as a shared, read-only pixmap; assigning it to another
    // control gives that control its own copy (copy-on-write).
    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);
    // Picture.Assign: takes a copy of the other control's picture, and the
    // resource it came from, so that it can be decoded sharper here too.
    void assignPicture(const ImageControl &source);

    // Loads a JPEG picture from a file or resource path (decoded with libjpeg);
    // a failure is shown in the error box and leaves the picture empty.
    QString resource() const { return m_resource; }
    void setResource(const QString &path);

    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    QSize sizeHint() const override;
    // Whether anyone listens to its clicks.
    bool isClickable() const;

Q_SIGNALS:
    void clicked(Platform::ImageControl *sender);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap pictureForRatio(qreal ratio);

    QPixmap m_picture;
    QString m_resource;
    // The JPEG the picture was decoded from, if any, and that JPEG decoded
    // again for a sharper screen than the picture covers (null if not needed).
    QString m_source;
    bool m_sourceStored = false;
    QPixmap m_sharper;
    QSize m_sharperFor;
    bool m_stretch = false;
    int m_tag = 0;
};

// picture scaled smoothly to size (in device-independent pixels) at the
// device pixel ratio ratio, with that ratio set; kept in QPixmapCache, so the
// cards that show one picture share one scaled copy.
QPixmap scaledForRatio(const QPixmap &picture, const QSize &size, qreal ratio);

} // namespace Platform
