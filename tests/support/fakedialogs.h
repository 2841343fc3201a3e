// SPDX-License-Identifier: MIT
#pragma once

#include "platform/widgets/dialogs.h"

#include <QDialog>
#include <QStringList>

#include <functional>

// Installed for its lifetime: records what the program would show instead of
// opening modal boxes. An input box takes the next of answers, or its
// default text (as on Cancel) when there is none left.
class FakeDialogs : public Platform::DialogProvider
{
public:
    FakeDialogs() { Platform::setDialogProvider(this); }
    // Only its own seam: a fixture that failed half-way may leave one behind
    // that goes after the next one is installed.
    ~FakeDialogs() override
    {
        if (&Platform::dialogs() == this)
            Platform::setDialogProvider(nullptr);
    }
    FakeDialogs(const FakeDialogs &) = delete;
    FakeDialogs &operator=(const FakeDialogs &) = delete;

    void information(const QString &text) override
    {
        messages << text;
        if (onInformation)
            onInformation(text);
    }
    QString inputBox(const QString &caption, const QString &prompt, const QString &defaultText) override
    {
        inputs << caption + u'|' + prompt + u'|' + defaultText;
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

    QString chooseFolder(const QString &caption, const QString &start) override
    {
        folderCaptions << caption + u'|' + start;
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }

    // Every box with a text, for tests that expect none.
    QStringList shown() const { return messages + errors; }

    QStringList messages;
    QStringList inputs; // "caption|prompt|default"
    QStringList answers;
    QStringList errors;
    QStringList modalShown;
    QStringList folders;        // the folder chooser's next answers; none: cancelled
    QStringList folderCaptions; // "caption|start folder"
    std::function<void(const QString &)> onInformation;
    std::function<void()> onInputBox;
};
