// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

class QCoreApplication;

// The program's options. --help and --version print their text and end the
// program; a wrong option ends it with a message and exit status 1.
struct CommandLine
{
    QStringList photos; // --photos FOLDER, as given

    // Whether argv asks only for a text (help or version), which needs no
    // window system: the caller then parses with a QCoreApplication.
    static bool asksForText(int argc, char **argv);
    static CommandLine parse(const QCoreApplication &app);
};
