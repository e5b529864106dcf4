#include "FailingDevice.h"

FailingDevice::FailingDevice(qint64 budget, const QByteArray& initial)
    : budget_(budget) {
    setData(initial);
}

qint64 FailingDevice::writeData(const char* data, qint64 length) {
    if (length > budget_) {
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }
    budget_ -= length;
    return QBuffer::writeData(data, length);
}
