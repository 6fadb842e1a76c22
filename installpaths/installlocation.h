#pragma once

#include <QString>

#include <functional>

// Which folder is the installation folder (database, working folders, key
// file) of the running program, first match wins:
//   1. the folder named by the environment variable VANTEO_HOME, as it is;
//   2. the programs' own folder, when it holds a database (dat/dzxcb.mdb) and
//      takes new files: a portable installation such as build/bin;
//   3. otherwise (installed system-wide, or a read-only copy) the user's own
//      data folder, made from the shipped empty database on first start.
// Every program of the suite decides by this one rule, so they share a folder.
class InstallLocation {
public:
    enum class Kind { Named, Portable, PerUser };
    // Whether new files can be made in a folder; the real check creates one.
    using WritableCheck = std::function<bool(const QString& folder)>;

    struct Places {
        QString programDir;      // folder of the running program
        QString shippedDatabase; // the empty database the programs came with
        QString perUserDir;      // the user's own data folder for the suite
        QString namedDir;        // VANTEO_HOME; empty when not set
    };

    explicit InstallLocation(Places places, WritableCheck canWrite = CanCreateFiles);
    // The places of the running program and its environment.
    static InstallLocation forThisProgram();

    const Places& places() const { return m_places; }
    Kind kind() const;
    // The installation folder with a trailing separator. A per-user folder is
    // made on the way (kept private, see KeepPrivate): its working folders,
    // and dat/dzxcb.mdb copied from the shipped database when it has none yet. A failed copy is
    // logged; opening the database then names the missing file.
    QString prepare() const;

    // The per-user folder holds photos of employees: the folder, dat/ and the
    // working folders are their owner's alone (0700), the database and its
    // journal files 0600. prepare() applies it on every start, so folders
    // made by older versions are tightened too. Failures are logged.
    static void KeepPrivate(const QString& dir);

    // Really creates (and removes) a file in `folder`: permission bits,
    // read-only media and Windows' protected folders all answer alike.
    static bool CanCreateFiles(const QString& folder);

    static constexpr const char* kHomeVariable = "VANTEO_HOME";
    static constexpr const char* kSuiteFolder = "Vanteo"; // under the user's data folder

private:
    bool copyShippedDatabase(const QString& target) const;

    Places m_places;
    WritableCheck m_canWrite;
};
