#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

/// The register of every print, beside the archives: `Registro_stampe.csv`, UTF-8 with a byte
/// order mark (so that spreadsheets read it as UTF-8), fields separated by `;`, a field quoted
/// when it holds `;`, `"` or a line break (its quotes doubled), lines ending in CR LF. Its first
/// line names the columns (PrintRegisterColumns). Lines are only ever appended, under a lock,
/// so that numbered bottles never get the same number twice, from whichever copy of the
/// program prints.
inline constexpr const char* PrintRegisterFileName = "Registro_stampe.csv";

/// One line: one card printed once.
struct PrintRecord {
    QDateTime when;   ///< local time, to the second
    QString archive;  ///< the archive's file name ("Etichette_Verticali.pro")
    int position = 0; ///< the card's position in it
    QString product;
    QString lot;
    QString side;   ///< "fronte", "retro" or "fronte e retro"
    int copies = 0; ///< labels of the card (fronts and backs of one bottle count once)
    /// The bottles' numbers, first to last; 0 when the labels carry no number.
    int firstNumber = 0;
    int lastNumber = 0;
    QString sheet;         ///< the sheet or roll, or the print shop's file kind
    QString output;        ///< the printer, or the file written
    bool findings = false; ///< the label check had something to say of the card
    int bottles = 0;       ///< the bottles of the lot the labels wrote ({totale}); 0 when none

    friend bool operator==(const PrintRecord&, const PrintRecord&) = default;
};

/// The columns, as the first line names them.
QStringList PrintRegisterColumns();

/// The register's path in a program folder.
QString PrintRegisterPath(const QDir& programFolder);

/// The line of a record, CR LF included.
QByteArray PrintRecordLine(const PrintRecord& record);

/// How every register begins: the byte order mark and the line of the columns.
QByteArray PrintRegisterHead();

/// What reading the register gives: its records in order, and how many lines could not be read
/// as records (kept in the file, never dropped, but left out here).
struct PrintRegisterRead {
    std::vector<PrintRecord> records;
    int unreadable = 0;
    /// Why the file could not be read at all; empty when it was, or when there is none yet.
    QString error;
};

/// Reads the register's text.
PrintRegisterRead ParsePrintRegister(const QByteArray& text);
/// Reads the register of a program folder; none yet reads as empty.
PrintRegisterRead ReadPrintRegister(const QDir& programFolder);

/// The highest bottle number printed for the card at `position` of `archive` with lot `lot`;
/// 0 when none.
int LastBottleNumber(const std::vector<PrintRecord>& records, const QString& archive, int position,
                     const QString& lot);
/// The bottles of the lot written last for that card and lot; 0 when none.
int LastBottleCount(const std::vector<PrintRecord>& records, const QString& archive, int position,
                    const QString& lot);

/// The register opened and locked for one print: nobody else numbers bottles until it is
/// appended to or dropped. Opening creates the file with its first line when there is none.
class PrintRegisterSession {
public:
    explicit PrintRegisterSession(const QDir& programFolder);
    PrintRegisterSession(const PrintRegisterSession&) = delete;
    PrintRegisterSession& operator=(const PrintRegisterSession&) = delete;
    ~PrintRegisterSession();

    /// Whether the file is open and locked; otherwise error() says why.
    bool isOpen() const { return open_; }
    const QString& error() const { return error_; }

    /// The records before this print.
    const std::vector<PrintRecord>& records() const { return read_.records; }

    /// Appends the lines of `records` at the end and closes the file, releasing the lock; a
    /// record without its time gets the present one, to the second, as they are written. True
    /// only when they are on disk whole; otherwise `error` says why, and the file is cut back
    /// to what it held.
    bool Append(const std::vector<PrintRecord>& records, QString* error);

private:
    QFile file_;
    bool open_ = false;
    QString error_;
    PrintRegisterRead read_;
};
