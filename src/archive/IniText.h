#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The UTF-8 INI text of the files that sit beside a card (its back label, a label design):
// read strictly, written line by line, lines of other versions kept.

/// A line of the file this program does not know (a later version's section or key), kept so
/// that writing the file back drops nothing; key and value trimmed, as read.
struct OtherLine {
    QString section;
    QString key;
    QString value;
    friend bool operator==(const OtherLine&, const OtherLine&) = default;
};

/// The file's text, a byte-order mark an editor may have added left out; none when it is not
/// UTF-8.
std::optional<QString> IniTextOf(const QByteArray& bytes);

/// Appends "key=value" and a line end.
void WriteIniLine(QByteArray& out, const char* key, const QString& value);

/// Appends the lines of `other` kept under `section`, in their order. A line that starts with
/// "=" is no key line: an empty key (" =x", as an editor or another version may leave) keeps
/// the blank it was read with.
void WriteOtherLines(QByteArray& out, const QList<OtherLine>& other, const QString& section);
