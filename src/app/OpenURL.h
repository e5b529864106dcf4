#pragma once

#include <QString>

/// The one place that hands things to the desktop: documents open in their application, web
/// addresses in the browser, "mailto:" addresses in the e-mail program.
class TMisc {
public:
    /// Opens `sCommand`: a file path (callers put it in double quotes) or an address.
    /// Returns at once; whether the desktop managed is not reported.
    static void Open(const QString& sCommand);
};
