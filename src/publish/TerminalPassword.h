#pragma once

#include <QString>
#include <optional>

/// Asks for a password on the terminal: `prompt` on the error output, the answer typed without
/// echo. When the standard input is not a terminal (a script), its first line is the password.
/// None when nothing came (end of input).
std::optional<QString> AskPasswordOnTerminal(const QString& prompt);
