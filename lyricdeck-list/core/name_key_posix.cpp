#include <glib.h>

#include <memory>

#include "name_key.h"

std::string name_key(std::string_view name) {
    const std::unique_ptr<gchar, void (*)(gpointer)> normalised(
        g_utf8_normalize(name.data(), static_cast<gssize>(name.size()), G_NORMALIZE_NFC), g_free);
    return normalised ? std::string(normalised.get()) : std::string(name);
}
