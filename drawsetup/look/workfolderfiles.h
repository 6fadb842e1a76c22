#pragma once

#include <QString>

// Bringing a chosen file into one of the installation's working folders
// (backphoto, bgmusic, zjmusic). A file already in the folder stays where it
// is; a copy never replaces a different file that is already there.
namespace WorkFolderFiles {

// What to do when the folder already holds a different file of the same name.
enum class Clash {
    FreeName, // copy under the first free name "name (2).ext", "name (3).ext", ...
    Refuse,   // take nothing and say why
};

struct Placed {
    QString path;        // where the file is in the folder (native separators)
    bool copied = false; // a new copy was made there; removing it undoes the placing
    QString error;       // why nothing was placed; empty on success
    bool ok() const { return error.isEmpty(); }
};

// The file folder + name part of source would be.
QString targetIn(const QString& folder, const QString& source);

// Whether source can be opened for reading; the message says why not.
QString readError(const QString& source);

// Places source in folder: the file itself when it lies in the folder; an
// existing file of the same name and the same content is taken as it is;
// otherwise a copy is made (what a clash does is `clash`).
Placed place(const QString& source, const QString& folder, Clash clash);

// Deleting a file named by a stored path: only inside its own working folder.
struct Removal {
    enum class Kind {
        Removed, // the file was in the folder and is gone
        Kept,    // the file lies outside the folder: it stays, only the row goes
        Missing, // no file there
        Failed,  // in the folder but could not be deleted (error says why)
    };
    Kind kind = Kind::Missing;
    QString error;
};
Removal removeOwned(const QString& folder, const QString& path);

} // namespace WorkFolderFiles
