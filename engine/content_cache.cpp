/*
 * Maps entry names to paths inside one cache folder and offers lookup, clearing and size counting
 * over it. Each operation goes through folder(), which creates the directory when needed, so even
 * a query can touch the disk or throw FolderError. Errors met while walking or deleting are
 * collected in error codes and shape the result. The script binding at the end turns refused names
 * into argument errors.
 */
#include "engine/content_cache.h"

#include <string>
#include <system_error>

#include "core/binder.h"
#include "core/exception.h"
#include "core/utf.h"
#include "engine/folders.h"
#include "engine/messages.h"

namespace zoka::engine {
namespace fs = std::filesystem;

fs::path ContentCache::folder() {
    const fs::path path = folders().inside(Folder::LocalData, "cache");
    std::error_code ec;
    // An existing folder is no error, so this can run on each call and also restores a folder
    // deleted in the meantime.
    fs::create_directories(path, ec);
    if (ec)
        throw FolderError(std::string(msg::kCannotCreateFolder) + path.string() + ": " +
                          ec.message());
    return path;
}

fs::path ContentCache::pathOf(std::string_view name) {
    const fs::path root = folder();
    fs::path path = joinInside(root, name);
    // "", "." or "a/.." name the cache itself.
    if (path == joinInside(root, "."))
        throw FolderError(std::string(msg::kCacheNameless) + std::string(name));
    return path;
}

bool ContentCache::isCached(std::string_view name) {
    std::error_code ec;
    // A missing file simply gives false, but a refused name still throws from pathOf, outside the
    // error code.
    return fs::is_regular_file(pathOf(name), ec);
}

bool ContentCache::clear() {
    bool all = true;
    std::error_code ec;
    // If the folder cannot be opened, the loop has no rounds and ec stays set, which makes the
    // result false. Removal errors have their own variable, so one stubborn entry does not stop
    // the rest.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder(), ec)) {
        std::error_code removeError;
        fs::remove_all(entry.path(), removeError);
        if (removeError) all = false;
    }
    return all && !ec;
}

std::uint64_t ContentCache::spaceOccupied() {
    std::uint64_t bytes = 0;
    std::error_code ec;
    // An error while walking ends the loop, and the bytes counted so far are returned.
    for (fs::recursive_directory_iterator it(folder(), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code sizeError;
        // Links are ruled out first because is_regular_file looks at the target of a link.
        if (!it->is_symlink(sizeError) && it->is_regular_file(sizeError)) {
            const std::uintmax_t size = it->file_size(sizeError);
            // On failure file_size returns the largest integer, and adding that would wrap the
            // sum, so such a file is skipped.
            if (!sizeError) bytes += size;
        }
    }
    return bytes;
}

namespace {

// A refused name as the argument error scripts catch.
template <class F>
auto checkedName(std::u16string_view name, F&& f) {
    try {
        return f(utf16ToUtf8(name));
    } catch (const FolderError& e) {
        throwArgumentError(ErrorKind::Argument, utf8ToUtf16(e.what()), u"name");
    }
}

void bindContentCache(TypeBuilder<Object>& b) {
    b.staticProperty(u"path", [] { return utf8ToUtf16(ContentCache::folder().string()); })
        .staticMethod(u"PathOf",
                      [](std::u16string_view name) {
                          return checkedName(name, [](const std::string& n) {
                              return utf8ToUtf16(ContentCache::pathOf(n).string());
                          });
                      })
        .arg(u"name")
        .staticMethod(u"IsCached",
                      [](std::u16string_view name) {
                          return checkedName(
                              name, [](const std::string& n) { return ContentCache::isCached(n); });
                      })
        .arg(u"name")
        .staticMethod(u"Clear", &ContentCache::clear)
        .staticProperty(u"spaceOccupied",
                        [] { return static_cast<std::int64_t>(ContentCache::spaceOccupied()); });
}

}  // namespace

const HostType& contentCacheType() {
    static const HostType type =
        describe<Object>(u"Engine", u"ContentCache", &bindContentCache, TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(contentCacheType())

}  // namespace zoka::engine
