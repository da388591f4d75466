#pragma once
// The name a user types for a new project or model folder (NAME.ITA, NAME.MDL).
//
// The check touches no file: it looks at the text alone, so no name can reach a file outside
// the data folder. A name is usable when the folder name it makes (name + suffix) is one plain
// component that every file of the system can hold:
//  - not empty (after trimming, which the caller does with NoSpc);
//  - none of / \ : * ? " < > | and no control character;
//  - every character has a CP932 form (VOKT.INI and the printouts hold the name in CP932);
//  - not "." or "..";
//  - name + suffix does not have the form of a folder the program builds for a while
//    (isTemporaryFolderName; with the four-character suffix: ".vokt-tmp-", ".model-" or
//    "WORK-aside-" followed by two characters), so no folder made for the user looks like one
//    of the program's own;
//  - name + suffix fits the file system's limit of a name, counted in bytes of the local
//    file-name encoding (UTF-8).

#include <QString>

namespace newname {

enum class Check { Usable, Empty, Unusable };

// The limit most Linux file systems set for one name, in bytes.
inline constexpr int kDefaultMaxNameBytes = 255;

Check checkNewName(const QString& name, const QString& suffix, int maxNameBytes = kDefaultMaxNameBytes);

// The longest name (in bytes) the file system of the folder allows; the default when it
// cannot tell.
int maxNameBytesOf(const QString& folder);

}  // namespace newname
