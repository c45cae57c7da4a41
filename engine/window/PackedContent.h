#pragma once
// Content packed inside the application (an Android package's assets), made
// into a plain folder so that every reader of content works on files as on
// the desktop. SDL's file calls read it: from the package on Android, from
// plain files elsewhere (where the tests run it).
//
// The packer writes a list at the top of the packed content, files.txt: a
// first line "wheelhouse content STAMP", then one path a line, relative to
// the packed folder. The folder is unpacked at the first start and again
// when the stamp changes (a new version of the app); an unpacking cut short
// leaves no stamp, so the next start unpacks again.

#include <filesystem>
#include <string>

namespace wh {

// Makes folder hold the content packed at packed (a path SDL opens, such as
// "content" among an Android package's assets). False, with the reason in
// why, when the list or a file it names cannot be read or written; folder
// is then left as it was.
bool unpackContent(const std::string& packed, const std::filesystem::path& folder, std::string& why);

// The app's own folder where the system gives one (Android's internal
// storage), or empty.
std::filesystem::path internalStorage();

}  // namespace wh
