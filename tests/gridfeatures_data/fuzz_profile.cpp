// Reads a grid profile file of untrusted bytes: the styles map with its styles and base styles,
// one style, and the properties; then writes what was read and reads it again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "CGXFeatureGlobals.h"
#include "CGXGridProfileImp.h"
#include "CGXProperties.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXProfileStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool installed = (GXInstallAllDataFeatures(), true);
    (void)installed;
    static const std::string path = "/tmp/qel_profile_fuzz." + std::to_string(::getpid()) + ".ini";
    GXProfileStore::Set(NULL, NULL);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    GXProfileStore::Set(NULL, path.c_str());
    CGXGridProfileImp imp;
    CGXStylesMap map;
    imp.ReadStylesMapProfile(map);
    CGXStyle style;
    imp.ReadStyleProfile(style, "Style", &map);
    CGXProperties properties;
    imp.ReadPropertiesProfile(properties);
    imp.WriteStylesMapProfile(map);
    imp.WriteStyleProfile(style, "Style", &map);
    GXProfileStore::Flush();
    CGXStylesMap again;
    imp.ReadStylesMapProfile(again);
    GXProfileStore::Set(NULL, NULL);
    std::remove(path.c_str());
    return 0;
}
