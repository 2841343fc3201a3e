// SPDX-License-Identifier: MIT
#include "platform/widgets/jpeg.h"

#include "platform/core/exception.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace Platform {

namespace {

// Decodes JPEG data into an RGB image through libjpeg, turning the library's errors and
// corrupt-data warnings into exceptions. Loading reads the whole file and passes its bytes to the
// decoder, which picks a scale, then reads the picture row by row. The C callbacks find their
// state by casting libjpeg's error pointer back to this struct, so pub has to stay its first
// member. A fatal error jumps back into the decoding function, which returns false with a message;
// only its caller throws, so no exception crosses libjpeg's C frames.
struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void onWarning(j_common_ptr cinfo, int level)
{
    // A corrupt-data warning (premature end, bad Huffman code) would otherwise
    // let libjpeg fill the rest with grey and report success.
    if (level < 0) {
        auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
        // Only the first warning's text is kept; the count makes the decode fail at its end.
        if (err->pub.num_warnings++ == 0)
            (*cinfo->err->format_message)(cinfo, err->message);
    }
}

// Holds no C++ objects with destructors across setjmp/longjmp.
// The smallest scale, in eighths, at which a picture of stored size covers
// wanted; 8 (its stored size) when wanted is empty or larger.
unsigned int eighthsCovering(JDIMENSION stored, int wanted)
{
    // For stored 1000 and wanted 300, two eighths give 250, too few, and three give 375, so the
    // answer is 3.
    for (unsigned int eighths = 1; eighths < 8; ++eighths) {
        // libjpeg rounds a scaled dimension up.
        if ((stored * eighths + 7) / 8 >= JDIMENSION(std::max(wanted, 0)))
            return eighths;
    }
    return 8;
}

bool decodeInto(const QByteArray &data, const QSize &minimumSize, QImage &image,
                char (&message)[JMSG_LENGTH_MAX])
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onWarning;
    err.message[0] = '\0';

    // Returns 0 when set and 1 after onError jumps here, so it has to come before the first
    // libjpeg call that can fail.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::snprintf(message, sizeof message, "%s", err.message);
        return false;
    }

    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    if (minimumSize.isValid()) {
        // The larger scale wins so that both directions are covered: 1000x500 for 300x300 needs 3
        // and 5 eighths, and decodes at 5/8 to 625x313.
        cinfo.scale_num = std::max(eighthsCovering(cinfo.image_width, minimumSize.width()),
                                   eighthsCovering(cinfo.image_height, minimumSize.height()));
        cinfo.scale_denom = 8;
    }
    jpeg_start_decompress(&cinfo);

    if (cinfo.output_components != 3) {
        std::snprintf(message, sizeof message, "unsupported number of colour components");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB888);
    if (image.isNull()) {
        std::snprintf(message, sizeof message, "picture too large");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        // Asked for anew for each row, since QImage pads its lines to four bytes;
        // jpeg_read_scanlines advances output_scanline.
        JSAMPROW row = image.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    // Read after the finish call, which can still raise warnings.
    const bool clean = err.pub.num_warnings == 0;
    if (!clean)
        std::snprintf(message, sizeof message, "%s", err.message);
    jpeg_destroy_decompress(&cinfo);
    return clean;
}

} // namespace

QImage decodeJpeg(const QByteArray &data, const QSize &minimumSize)
{
    if (data.isEmpty())
        throw Exception(QCoreApplication::translate("Platform", "Invalid JPEG picture: no data"));
    QImage image;
    char message[JMSG_LENGTH_MAX] = {};
    if (!decodeInto(data, minimumSize, image, message))
        throw Exception(QCoreApplication::translate("Platform", "Invalid JPEG picture: %1").arg(QString::fromLocal8Bit(message)));
    return image;
}

QImage loadJpeg(const QString &path, const QSize &minimumSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QCoreApplication::translate("Platform", "Cannot read picture '%1': %2").arg(path, file.errorString()));
    try {
        return decodeJpeg(file.readAll(), minimumSize);
    } catch (const Exception &e) {
        // Adds the path, which the decoder doesn't know; the open error above already names it.
        throw Exception(QStringLiteral("%1 (%2)").arg(e.message(), path));
    }
}

} // namespace Platform
