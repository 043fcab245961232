// Arbitrary bytes as a working file's record: read, it never crashes, and a
// record it accepts is written and read back as the same record, its base
// (the image bytes a patch is planned from) included.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/rooms/WorkingFileRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto record = rooms::ParseRecord(text);
    if (!record) {
        return 0;
    }
    const auto again = rooms::ParseRecord(rooms::FormatRecord(*record));
    if (!again || rooms::FormatRecord(*again) != rooms::FormatRecord(*record)) {
        std::abort();
    }
    return 0;
}
