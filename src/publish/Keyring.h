#pragma once

#include <QString>
#include <optional>

// The WebDAV password of a publication address, kept in the desktop's keyring (the Secret
// Service: GNOME Keyring, KWallet) when one runs, never in a file of Brindora's.

/// What the keyring said.
struct KeyringAnswer {
    bool reached = false;            ///< a keyring runs and answered
    std::optional<QString> password; ///< the password kept for the address, if any
};

/// The password kept for the publication address `target`.
KeyringAnswer KeyringPassword(const QString& target);

/// Keeps `password` for `target`; false when no keyring took it.
bool KeepInKeyring(const QString& target, const QString& password);

/// Forgets the password kept for `target`, as when the server refused it.
void ForgetFromKeyring(const QString& target);
