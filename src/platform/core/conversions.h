// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

// Plain decimal text: no grouping, no leading zeros or blanks.
QString IntToStr(std::int64_t value);

// Strict conversion of decimal text (an optional sign, then digits; leading
// and trailing blanks are not allowed) to a signed 32-bit integer. Anything
// else raises EConvertError "'<text>' is not a valid integer value".
int StrToInt(const QString &text);

// Removes leading and trailing characters whose code is 32 or below.
QString Trim(const QString &text);

// Case changes of A to Z only; every other character stays as it is, so that
// names compare alike whatever the locale.
QString asciiUpper(QString text);
QString asciiLower(QString text);
