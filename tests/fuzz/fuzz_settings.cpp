// The settings file over the built-in values: a damaged file costs at most its own values.
#include <cstdlib>

#include "FuzzGame.h"
#include "engine/core/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& file = fuzz::WriteScratchFile(fuzz::Text(data, size), "settings.json");
    const engine::Settings settings = engine::Settings::Load(file);
    // Every key reads as some value of the asked type.
    for (const char* key : {"serverUrl", "tableKey", "digestSecret", "adTestMode"}) {
        (void)settings.GetString(key);
        (void)settings.GetInt(key);
        (void)settings.GetBool(key);
    }
    return 0;
}
