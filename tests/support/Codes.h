#pragma once

#include <QImage>
#include <QStringList>

/// The codes a scanner reads on `picture`, as zbarimg (zbar-tools) reads them, each as its
/// kind and what it encodes ("EAN-13:8001234567897", "QR-Code:https://..."), sorted; empty
/// when it finds none or cannot run.
QStringList ScanCodes(const QImage& picture);

/// Whether zbarimg is there to read codes.
bool CanScanCodes();
