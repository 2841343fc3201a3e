// SPDX-License-Identifier: MIT
#include "app/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstring>

namespace {

const char *const TextOptions[] = {"-h", "--help", "-?", "--help-all", "-v", "--version"};

} // namespace

bool CommandLine::asksForText(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char *option : TextOptions) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

CommandLine CommandLine::parse(const QCoreApplication &app)
{
    // The command line speaks English whatever the desktop's language, like
    // its manual page; the parse comes before a catalogue is chosen.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Pairs (concentration) card game with photographs."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption photos(
        QStringLiteral("photos"),
        QStringLiteral("Play with the photos in <folder> and its sub-folders; kept for the next start."),
        QStringLiteral("folder"));
    parser.addOption(photos);
    parser.process(app);
    CommandLine result;
    if (parser.isSet(photos))
        result.photos = parser.values(photos);
    return result;
}
