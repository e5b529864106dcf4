#pragma once

#include <QDir>
#include <QStringList>

/// True when the program is asked for work done on the command line (`--verifica`, `--stampa`
/// and its options, `--pagine`, `--pubblica`, `--help`) rather than for its screens. Looks at the raw arguments, before
/// any application exists.
bool AsksForCommand(int argc, char** argv);

/// Does what the command line asks for, without opening a window, and gives the exit code:
/// `--verifica verticali|orizzontali` checks the labels of that archive of `programFolder`
/// (0 nothing found, 1 findings, 2 unreadable archive); `--stampa verticali|orizzontali` with
/// `--schede`, `--copie`, `--foglio`, `--prima-posizione` and `--pdf` or `--stampante` prints
/// the labels of cards of that archive (0 printed, 1 a card could not be printed or a back label
/// printed short of what the law asks of it, 2 unreadable
/// archive or a job that cannot be done); `--pagine` writes the e-label pages and `--pubblica`
/// writes and publishes them (PublishCommand: 0 done, 1 not all of it); `--help` shows the usage
/// (0); wrong arguments say what is wrong (2). `arguments` are the program's, Qt's own options
/// taken out.
int RunCommand(const QStringList& arguments, const QDir& programFolder);

/// For a start that opens the screens, with Qt's own options already taken out of `arguments`:
/// an option the program does not know is said on the error output, in Italian with the list of
/// options, and gives the exit code 2. 0 when every option is known.
int RefuseUnknownOptions(const QStringList& arguments);

/// What a start that would open the screens says where there is no display to open them on.
QString NoDisplayText();
