#pragma once

#include "Orientation.h"

#include <QDir>
#include <QImage>
#include <QString>

/// The logo file of the card at `position` (the position as shown, blanks allowed around it):
/// "Logo_" + position + ".jpg" in the orientation's logo folder.
QString LogoPath(const QDir& programFolder, Orientation orientation, const QString& position);

/// Writes `picture` to `path` in the format its extension names (JPEG for ".jpg"), at the
/// picture's own size. Returns false when it cannot; a file already there is then left whole.
bool SavePicture(const QImage& picture, const QString& path);

/// Writes `picture` as the card's logo file, a JPEG at the picture's own size, creating the
/// logo folder with its parents. Returns false when anything fails; an older logo file is then
/// left as it was.
bool SaveLogo(const QDir& programFolder, Orientation orientation, const QString& position,
              const QImage& picture);

/// The card's logo picture, or `defaultPicture` when its file is missing or is no picture.
/// Any image format the decoders recognise is read, whatever the file's extension says.
QImage LoadLogo(const QDir& programFolder, Orientation orientation, const QString& position,
                const QImage& defaultPicture);
