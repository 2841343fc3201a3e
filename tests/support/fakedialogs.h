// SPDX-License-Identifier: MIT
#pragma once

#include "dialogs.h"

#include <QDialog>
#include <QStringList>

#include <functional>

// Records what the program would show instead of opening modal boxes.
class FakeDialogs : public Platform::DialogProvider
{
public:
    FakeDialogs() { Platform::setDialogProvider(this); }
    ~FakeDialogs() override { Platform::setDialogProvider(nullptr); }

    void information(const QString &text) override
    {
        messages << text;
        if (onInformation)
            onInformation(text);
    }
    QString inputBox(const QString &caption, const QString &prompt, const QString &defaultText) override
    {
        inputCaptions << caption;
        inputPrompts << prompt;
        if (onInputBox)
            onInputBox();
        return answers.isEmpty() ? defaultText : answers.takeFirst();
    }
    void error(const QString &message) override { errors << message; }
    int execModal(QDialog *dialog) override
    {
        modalShown << dialog->objectName();
        return 0;
    }

    QStringList messages;
    QStringList inputCaptions;
    QStringList inputPrompts;
    QStringList answers;
    QStringList errors;
    QStringList modalShown;
    std::function<void(const QString &)> onInformation;
    std::function<void()> onInputBox;
};
