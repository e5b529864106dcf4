#include "WholeWrite.h"

#include <QSaveFile>

bool CommitWhole(QSaveFile& file) {
    if (!file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
