// SPDX-License-Identifier: MIT
// Stand-in until the backend on named kernel objects lands: every start is
// the first instance.
#include "platform/system/singleinstance.h"

#include <QFileInfo>

const QByteArray SingleInstance::ActivationMessage = QByteArrayLiteral("activate");

// The stand-in never takes the POSIX lock its members can hold.
Platform::StoreFile::Lock::~Lock() = default;

SingleInstance::SingleInstance(const QString &executablePath, QObject *parent)
    : QObject(parent)
    , m_key(instanceKey(executablePath))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryBecomePrimary(Listening)
{
    return true;
}

void SingleInstance::listen()
{
}

QString SingleInstance::instanceKey(const QString &executablePath)
{
    const QString canonical = QFileInfo(executablePath).canonicalFilePath();
    return (canonical.isEmpty() ? executablePath : canonical).toLower();
}
