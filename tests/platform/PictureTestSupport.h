#pragma once

// Pictures for the image readers' tests: a painted scene with edges and colours, and its JPEG.
#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>

namespace picturetest {

// A sky from blue to yellow with a red disc and a green bar on it.
inline QImage painted(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(30, 90, 200));
    sky.setColorAt(1, QColor(240, 200, 40));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 20, 40));
    p.drawEllipse(
        QRectF(size.width() * 0.1, size.height() * 0.2, size.width() * 0.4, size.height() * 0.4));
    p.setBrush(QColor(20, 160, 60));
    p.drawRect(
        QRectF(size.width() * 0.6, size.height() * 0.1, size.width() * 0.3, size.height() * 0.7));
    p.end();
    return image;
}

inline QByteArray encoded(const QImage& image, bool progressive = false) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return data;
}

} // namespace picturetest
