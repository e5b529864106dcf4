#pragma once

#include <QByteArray>
#include <QString>

/// The bytes of the file at `path`, or "<missing>" when it cannot be read.
QByteArray FileBytes(const QString& path);

/// Writes `bytes` as the whole file at `path`, making its folder first. False if any of it
/// failed.
bool WriteBytes(const QString& path, const QByteArray& bytes);
