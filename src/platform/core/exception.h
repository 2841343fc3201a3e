// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The program's error type: it carries the text that the default error box shows.
class Exception : public std::exception
{
public:
    explicit Exception(const QString &message)
        : m_message(message)
        , m_utf8(message.toUtf8())
    {
    }

    QString message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Raised by the registry store ("Failed to get data for '1.1'", ...).
class ERegistryException : public Exception
{
public:
    using Exception::Exception;
};

// Raised by strict text-to-number conversion.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};
