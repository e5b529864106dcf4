#pragma once

#include <QDir>
#include <QTextStream>

/// `brindora --pagine`: writes the pages of the electronic labels of both archives into the
/// folder E-label, names on `out` each file written and on `errors` each card left out; 0 when
/// every card with the electronic label got its page, 1 otherwise.
int GeneratePagesCommand(const QDir& programFolder, QTextStream& out, QTextStream& errors);

/// `brindora --pubblica`: writes the pages as --pagine does, sends to the publication address
/// those the site does not have as they are here, fetches every page back at the address of
/// its QR code and tells on `out` how each was found. Each failure goes on `errors` with the
/// file, the address and the reason. 0 when every page is online as generated, 1 otherwise.
/// A WebDAV password comes from the desktop's keyring, or is asked on the terminal.
int PublishCommand(const QDir& programFolder, QTextStream& out, QTextStream& errors);
