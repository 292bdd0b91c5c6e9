// Whether a file has left its place since a moment: deleted, renamed away, or gone with its folder.
//
// Copies of the program that share a database file take in what another copy wrote before they
// save (DatabaseFile.h). That is sound only while the file on disk is a later state of the one a
// copy read: every writer since read the file it found and wrote it back with its own changes. A
// file deleted and made again meanwhile (by a copy that never saw what the first one added) is not:
// what it lacks was never deleted by anyone.
//
// The file's inode tells nothing of this, as every save puts a new file in place by a rename
// (AtomicSave.h). The names in its folder do: the kernel reports (inotify) a new file renamed onto
// the name, which is a save; the name deleted or renamed away; the folder itself deleted, moved or
// unmounted. The reports wait in the kernel's queue (a descriptor read without blocking, so no
// event loop is needed) and are read when a watch is asked. It is local to the process: nothing
// is written anywhere, and no stored file changes.
//
// The kernel allows each user only a few inotify instances (128 on most systems), shared by every
// program the user runs, so the process asks for one, made on the first watch's need and kept
// while any watch lives (a Start that finds none made asks again). Every watch on one folder shares
// the kernel's one watch of that folder. Whichever watch reads the queue hands each report to every
// watch it concerns, which keeps it until it is asked itself: each watch answers as if it read the
// queue alone. The watches may be used from several threads, each watch from one at a time.
//
// Where the kernel refuses a watch (its limits of watches or instances reached, a file system it
// cannot watch), or had to drop reports, the file may have left its place as far as anyone can
// tell: Left() says so. A folder that other computers may write (a network or cluster file
// system, or FUSE) gets no watch either (Error() is EREMOTE): the kernel reports only what this
// computer does there.
#pragma once

#include <cstdint>
#include <string>

class CFileRemovalWatch {
public:
    CFileRemovalWatch() = default;
    ~CFileRemovalWatch();
    CFileRemovalWatch(CFileRemovalWatch&& other) noexcept;
    CFileRemovalWatch& operator=(CFileRemovalWatch&& other) noexcept;
    CFileRemovalWatch(const CFileRemovalWatch&) = delete;
    CFileRemovalWatch& operator=(const CFileRemovalWatch&) = delete;

    // Watches the file at path from now on, forgetting what happened to it before: the file that a
    // save to path replaces (for a symbolic link, the file it names), in its folder. False when no
    // watch could be set (Error() says why, as errno).
    bool Start(const std::string& path);
    // Stops watching; Left() is then true.
    void Stop();
    // The file watched (as Start resolved it); empty when none.
    const std::string& File() const { return m_File; }
    // Why the last Start could set no watch (errno); 0 when it could.
    int Error() const { return m_Error; }
    // Whether a watch is set: the last Start set one, and nothing stopped it since.
    bool Watching() const { return m_Watch != nullptr; }

    // True when the file may have left its place since Start (or since the arrival Arrived
    // forgot): its name was deleted or renamed away, its folder was deleted, moved or unmounted or
    // is no longer the folder at its path, the kernel dropped reports, or there is no watch. It
    // stays true until Start or Arrived.
    bool Left();
    // This process has just put a new file in place under the name (renamed it onto the name): what
    // happened before that is forgotten, so that only a departure after it counts.
    void Arrived();
    // This process has read the file again since the last Left(), and takes it as it is now: what
    // happened before that look is forgotten; a departure reported after it still counts.
    void Forget();

    // A watch's share of the process's instance (FileRemovalWatch.cpp): the folder's watch and the
    // reports of the name read but not yet taken. It stays where it is when the watch is moved.
    struct Share;

private:
    // Takes in the reports of the name and folder read so far (reading every report waiting);
    // with arrival, the first new file under the name forgets the departures of the name reported
    // before it.
    void Drain(bool arrival);
    // After the folder went, or reports were dropped, the watch tells nothing more: a new one on the
    // file at its path, from now on.
    void Renew();
    void Close();

    Share* m_Watch = nullptr;  // this watch's own; null: no watch
    std::string m_File;
    std::string m_Folder;
    std::string m_Name;
    uint64_t m_FolderDevice = 0;
    uint64_t m_FolderInode = 0;
    bool m_NameLeft = false;    // the name was deleted or renamed away
    bool m_FolderLeft = false;  // the folder went, or reports were dropped
    int m_Error = 0;
};
