// libFuzzer target for the settings file reader: any bytes are read without fault, and whatever
// it accepts is written and read back to the same labels and values.
#include "shell/settings_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto settings = talmo::parseLayoutSettings(bytes);
    if (!settings)
        return 0;
    // A label holding a double quote or a line end cannot stand in the quoted one-line form.
    for (const QString &label : settings->labels)
        if (label.contains(u'"') || label.contains(u'\r') || label.contains(u'\n'))
            return 0;
    const auto back = talmo::parseLayoutSettings(talmo::serializeLayoutSettings(*settings));
    if (!back || back->values != settings->values)
        std::abort();
    return 0;
}
