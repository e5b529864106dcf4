#pragma once

#include <QBuffer>

/// A buffer that accepts `budget` bytes of writing and then fails, like a full disk.
class FailingDevice : public QBuffer {
public:
    explicit FailingDevice(qint64 budget, const QByteArray& initial = {});

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    qint64 budget_;
};
