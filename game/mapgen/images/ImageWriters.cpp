/*
 * Saves a picture as TGA or DDS files by turning a name into a path below the main storage and
 * handing the atomic writer a callback that encodes into its stream. Both savers look up the image
 * processor and resolve the path before any writing starts, so a refused name or an absent module
 * touches no file.
 */
#include "game/mapgen/images/ImageWriters.h"

#include <optional>
#include <vector>

#include "base/KavioBinding.h"
#include "base/Strings.h"
#include "game/map/files/AtomicFile.h"
#include "game/map/files/RelativeNames.h"
#include "kavio/ISingleton.h"
#include "outside/image/IImageProcessor.h"

namespace {

// The comparison ignores case. A name shorter than the root yields a shorter prefix, so it does
// not match.
bool StartsWithRoot(const std::string& name, const std::string& root) {
    std::string start = name.substr(0, root.size());
    std::string lowerRoot = root;
    ToLower(start);
    ToLower(lowerRoot);
    return start == lowerRoot;
}

// The file's path below the main storage's folder, without its extension;
// nothing for a refused name or without a storage on disk.
std::optional<std::string> PathBelowRoot(const std::string& name) {
    const std::string root = MainStorageRoot();
    if (root.empty())
        return std::nullopt;
    std::string relative = StartsWithRoot(name, root) ? name.substr(root.size()) : name;
    // Tested after the root is cut off, so that the check sees just the part that will be appended
    // to the root again.
    if (LeavesRoot(relative))
        return std::nullopt;
    ToLower(relative);
    return root + relative;
}

struct SDDSFile {
    const char* suffix;
    int code;
};

}  // namespace

bool SaveImageTGA(IImage* image, const std::string& name) {
    auto* images = FindSingleton<IImageProcessor>(SINGLETON_IMAGE_PROCESSOR);
    const std::optional<std::string> path = PathBelowRoot(name);
    if (images == nullptr || image == nullptr || !path)
        return false;
    return WriteFileAtomically(*path + ".tga",
                               [&](IDataStream* stream) { return images->SaveTGA(stream, image); });
}

bool SaveImageDDS(IImage* image, const std::string& name, int codeC, int codeL, int codeH) {
    auto* images = FindSingleton<IImageProcessor>(SINGLETON_IMAGE_PROCESSOR);
    const std::optional<std::string> path = PathBelowRoot(name);
    if (images == nullptr || image == nullptr || !path)
        return false;
    for (const SDDSFile& file :
         {SDDSFile{"_c.dds", codeC}, SDDSFile{"_l.dds", codeL}, SDDSFile{"_h.dds", codeH}}) {
        // Files of earlier rounds stay on disk when a later one fails: if "_l.dds" cannot be made,
        // "_c.dds" is already written.
        CRefPtr<IImage> converted = images->ConvertImage(image, file.code);
        if (!converted || !WriteFileAtomically(*path + file.suffix, [&](IDataStream* stream) {
                return images->SaveDDS(stream, converted);
            }))
            return false;
    }
    return true;
}
