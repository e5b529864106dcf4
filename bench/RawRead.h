#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

/// Reads the whole file at `path` in 1 MB blocks, unbuffered: the baseline every benchmark
/// measures the program's reading against. Returns the bytes read.
inline qint64 RawRead(const QString& path) {
    QByteArray block(1 << 20, Qt::Uninitialized);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 0;
    qint64 total = 0;
    qint64 n;
    while ((n = file.read(block.data(), block.size())) > 0)
        total += n;
    return total;
}
