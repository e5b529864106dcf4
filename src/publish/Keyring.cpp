// libsecret's headers come first: GLib names a member "signals", which Qt's headers define as
// a word of their own.
// clang-format off
#include <libsecret/secret.h>
// clang-format on

#include "Keyring.h"

#include <QByteArray>

namespace {

const SecretSchema* Schema() {
    static const SecretSchema schema = {"it.brindora.Pubblicazione",
                                        SECRET_SCHEMA_NONE,
                                        {{"destinazione", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

} // namespace

KeyringAnswer KeyringPassword(const QString& target) {
    KeyringAnswer answer;
    GError* error = nullptr;
    const QByteArray key = target.toUtf8();
    gchar* password = secret_password_lookup_sync(Schema(), nullptr, &error, "destinazione",
                                                  key.constData(), nullptr);
    if (error) {
        g_error_free(error);
        return answer;
    }
    answer.reached = true;
    if (password) {
        answer.password = QString::fromUtf8(password);
        secret_password_free(password); // wipes it
    }
    return answer;
}

bool KeepInKeyring(const QString& target, const QString& password) {
    GError* error = nullptr;
    const QByteArray key = target.toUtf8();
    QByteArray secret = password.toUtf8();
    const QByteArray label = "Brindora: pubblicazione in " + key;
    const gboolean kept = secret_password_store_sync(
        Schema(), SECRET_COLLECTION_DEFAULT, label.constData(), secret.constData(), nullptr, &error,
        "destinazione", key.constData(), nullptr);
    secret.fill('\0');
    const bool ok = kept && !error;
    if (error)
        g_error_free(error);
    return ok;
}

void ForgetFromKeyring(const QString& target) {
    GError* error = nullptr;
    const QByteArray key = target.toUtf8();
    secret_password_clear_sync(Schema(), nullptr, &error, "destinazione", key.constData(), nullptr);
    if (error)
        g_error_free(error);
}
