// Appends cards to an archive, one command (open, append, close) per card, as a copy of the
// program saving new labels would. Usage: archive_append_worker <archive> <tag> <count>
#include "WorkerCard.h"
#include "archive/Archive.h"
#include "archive/FileError.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 4)
        return 2;
    const QString path = args[1];
    const QString tag = args[2];
    const int count = args[3].toInt();
    try {
        for (int i = 1; i <= count; ++i) {
            const TScheda card = WorkerCard(QStringLiteral("%1-%2").arg(tag).arg(i));
            OpenArchive(path, ArchiveAccess::Write).AppendCard(card);
        }
    } catch (const FileError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
