// SPDX-License-Identifier: MIT
#include "platform/core/conversions.h"

#include "platform/core/exception.h"

#include <QCoreApplication>

#include <limits>
#include <utility>

// Converts between integers and decimal text, and trims or recases text by character code, so the
// locale plays no part. The functions share no state and return new values. StrToInt() reports bad
// input by exception, through one local helper.
QString IntToStr(std::int64_t value)
{
    return QString::number(static_cast<qlonglong>(value));
}

int StrToInt(const QString &text)
{
    const auto fail = [&text]() -> int {
        throw EConvertError(QCoreApplication::translate("Platform", "'%1' is not a valid integer value").arg(text));
    };
    int i = 0;
    const int n = int(text.size());
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Empty text and a lone sign both end here, with no digit left to read.
    if (i == n)
        return fail();
    // Accumulate as a negative number so that the lowest int fits as well.
    const std::int64_t limit = negative ? -std::int64_t(std::numeric_limits<int>::min())
                                        : std::int64_t(std::numeric_limits<int>::max());
    std::int64_t magnitude = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return fail();
        magnitude = magnitude * 10 + (c - u'0');
        // Testing after each digit stops the loop long before 64 bits could overflow. 2147483648
        // fails, while -2147483648 passes because its limit is one higher.
        if (magnitude > limit)
            return fail();
    }
    return int(negative ? -magnitude : magnitude);
}

QString Trim(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32)
        ++first;
    // For text made only of blanks, first has already reached last, so this loop does not run and
    // the result is empty.
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

namespace {

QString shiftAsciiRange(QString text, char16_t first, char16_t last, int shift)
{
    for (QChar &c : text) {
        if (c.unicode() >= first && c.unicode() <= last)
            c = QChar(c.unicode() + shift);
    }
    return text;
}

} // namespace

QString asciiUpper(QString text)
{
    // The shift is -32, so 'b' (98) becomes 'B' (66).
    return shiftAsciiRange(std::move(text), u'a', u'z', 'A' - 'a');
}

QString asciiLower(QString text)
{
    return shiftAsciiRange(std::move(text), u'A', u'Z', 'a' - 'A');
}
