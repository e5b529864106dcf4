#pragma once

#include "../archive/WorkerCard.h"
#include "backlabel/BackLabel.h"

#include <QImage>
#include <QRandomGenerator>

/// The logo the save worker stores with the card `name`: noise drawn from the name, so that
/// every save writes a different file of a good size (about 100 kB).
inline QImage WorkerLogo(const QString& name) {
    QImage logo(480, 200, QImage::Format_RGB32);
    quint32 seed = 2166136261u; // the same in every process, unlike what qHash may be
    for (const QChar c : name)
        seed = (seed ^ c.unicode()) * 16777619u;
    QRandomGenerator noise(seed);
    // The JPEG file says the resolution, which a new picture takes from the process.
    logo.setDotsPerMeterX(3780);
    logo.setDotsPerMeterY(3780);
    for (int y = 0; y < logo.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(logo.scanLine(y));
        for (int x = 0; x < logo.width(); ++x)
            line[x] = 0xff000000u | (noise.generate() & 0xffffffu);
    }
    return logo;
}

/// The back label the save worker stores with the card `name`: its texts say the name, the
/// winery's words at length (half a megabyte), so that a cut often lands in its file.
inline BackLabel WorkerBackLabel(const QString& name) {
    BackLabel back;
    back.ingredients = ImportIngredients(QStringLiteral("uve (%1)").arg(name)).list;
    back.freeText = QStringLiteral("%1: vino di collina.").arg(name).repeated(20000);
    back[Component::Bottle] = QStringLiteral("GL 71");
    return back;
}
