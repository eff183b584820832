// libFuzzer target for the settings file: any bytes are read without fault; whatever the reader
// accepts is written and read back to the same labels (byte for byte) and values; and labels made
// straight from the input, when the writer takes them, come back the same too.
#include "workspace/settings_file.h"

#include <cstdint>
#include <cstdlib>

namespace {
void requireRoundTrip(const talmo::LayoutSettings &settings)
{
    const auto written = talmo::serializeLayoutSettings(settings);
    if (!written)
        std::abort();
    const auto back = talmo::parseLayoutSettings(*written);
    if (!back || back->labels != settings.labels || back->values != settings.values)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // Every file the reader accepts: all its labels can be written back.
    if (const auto settings = talmo::parseLayoutSettings(bytes))
        requireRoundTrip(*settings);

    // Any label: the input cut in five at 0xFF bytes, each part given a "；" and a value from its
    // length. What the writer takes must read back the same; what it refuses it refuses whole.
    talmo::LayoutSettings made;
    const QList<QByteArray> parts = bytes.split('\xFF');
    bool writable = true;
    for (std::size_t k = 0; k < 5; ++k) {
        const QByteArray part = qsizetype(k) < parts.size() ? parts[qsizetype(k)] : QByteArray();
        made.labels[k] = part.isEmpty() && k % 2 ? QByteArray() : part + "\x81\x47";
        made.values[k] = std::int16_t(part.size() * (k % 2 ? -37 : 41));
        writable = writable && talmo::isWritableLabel(made.labels[k]);
    }
    if (writable)
        requireRoundTrip(made);
    else if (talmo::serializeLayoutSettings(made))
        std::abort();
    return 0;
}
