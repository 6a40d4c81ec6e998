#pragma once
// Saving a turn as a whole. Every file of the turn is prepared in memory while the run goes on;
// when the turn is saved (CommitTurn), all of them are written to temporary files beside the
// files they replace and synced, and only when all of them are on disk, and the game file still
// holds what the run read, are they put in place: first the commit record that lists them, then
// the reports and the files of the game's folders, the folders replaced and the files moved with
// the turn, NAME.OLD, NAME.DAT and the turn's folder in the archive. A run that fails or is
// killed before the record is in place leaves every old file as it was; one that stops after it
// leaves the record, and the next run completes what it lists (pending_commit.h). So a stop at
// any moment leaves the whole old turn or the whole new one.
//
// Nothing is written before every file of the commit is known to be replaceable: a folder in a
// file's place or a file in a folder's place, a link that leads to something other than a plain
// file (or a folder, for a folder), two names of the turn that lead to one file, stop the run
// first, with the file named.

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The order in which the game's own files are put in place; files of one kind keep their order.
enum class CommitPlace { kReport, kBackup, kGameFile };

// Bytes that a file of the turn and its copies in a folder share.
using SharedBytes = std::shared_ptr<const std::string>;
SharedBytes Share(std::string bytes);

// A file of a folder written with the turn: its path in the folder (it may lie in a folder of its
// own there: "zuege/1905-2.htm") and its bytes.
struct FolderFile {
  FolderFile(std::string fileName, SharedBytes shared)
      : name(std::move(fileName)), bytes(std::move(shared)) {}
  FolderFile(std::string fileName, std::string own)
      : name(std::move(fileName)), bytes(Share(std::move(own))) {}
  std::string name;
  SharedBytes bytes;
};

// A file of the game replaced with the turn, keeping the permissions of the file it replaces
// (code page 437 name, as the run forms it): a report, NAME.OLD, NAME.DAT.
void StageReplacement(const std::string& name, std::string bytes,
                      CommitPlace place = CommitPlace::kReport);

// A file of one of the game's folders (such as NAME.WEB/zuege/1905-2.htm), put in place only when
// its bytes differ from what the file holds; the folders on its way that are missing are made
// with the commit.
void StageChangedFile(const std::string& name, std::string bytes);

// A file of one of the game's folders that keeps its first `keep` bytes and gets `tail` after them
// (NAME.WEB/verlauf.txt, which every turn adds its line to): written into the file itself once the
// record is in place, so that a turn does not write a long file whole again. `asRead` is the whole
// file as the run read it; a file that is no longer as long stops the run. The space for the tail
// is taken before the record, so that a full disk stops the run before anything is put in place.
// The record keeps the tail and the check value of the kept bytes, so that the next run completes
// it after a stop.
void StageContinuedFile(const std::string& name, std::string_view asRead, std::size_t keep,
                        std::string tail);

// A file made once for the game (such as NAME.KEY), with exactly that mode, when there is none;
// one that is there stays as it is. It is no file of a turn: the turn's folder never copies it.
void StageFileOnce(const std::string& name, std::string bytes, mode_t mode);

// A folder of the game replaced as a whole (such as NAME.POST): the new one holds the files; the
// previous one, if there is one, is filed in the turn's folder as previousAs (such as "POST").
void StageFolderReplacement(const std::string& name, std::vector<FolderFile> files,
                            std::string previousAs);

// A file moved with the commit into the turn's folder as filedAs (NAME.EIN/brief.eml as
// "EIN/brief.eml"), provided it still holds asRead, what the run read from it; a file changed
// or gone since then stays as it is.
void StageMove(const std::string& name, std::string filedAs, std::string asRead);

// The turn's folder (such as NAME.ARCHIV/1905-2), made with the commit: it holds the files and
// what is filed with the turn. Its parent folder is made when it is missing.
void StageTurnFolder(const std::string& folder, std::vector<FolderFile> files);

// What is staged so far: the files a turn's folder may copy (a continued file is none).
enum class StagedKind { kReplacement, kChangedFile, kFileOnce };
struct StagedFile {
  std::string name;
  SharedBytes bytes;
  StagedKind kind;
  CommitPlace place;  // of a replacement
};
std::vector<StagedFile> StagedFiles();

// Puts every staged file and folder in place as described above; when the turn read its game
// file (game_file_read.h), only while that file still holds what was read. A failure before the
// record leaves every file as it was, removes the temporary files and stops the run with a
// message that names the file and the cause and says that the turn was not saved. A rename that
// fails after it, or a folder that cannot be synced, ends the run with its own exit code: the
// turn is saved, but not every file is in place yet (the next run completes it), or it may not
// survive a power failure. Catchable signals that end the run wait from the record on.
void CommitTurn();

// A commit that does not replace the game file (the web folder made outside a turn) keeps its
// record beside the game file of baseName all the same, where the next run of the game looks.
void SetCommitGame(const std::string& baseName);

// Forgets every staged file and folder and the game file read (program start, tests).
void ResetTurnCommit();

// What a stop before the commit says: " Der Zug wurde nicht gespeichert; alle Dateien ..." (with
// the files this run had to put in place at once named).
std::string NotSavedText();

// Replaces a file at once through a temporary file; `durable` syncs it and its folder, so that
// it survives a power failure. A failure stops the run, the old file as it was.
void ReplaceFileNow(const std::string& name, std::string_view bytes, bool durable);

// Files a new folder with the files at once, written and synced under a temporary name and
// renamed into place. A failure stops the run, nothing of the folder left.
void PutFolderNow(const std::string& folder, const std::vector<FolderFile>& files);

// Files put in place at once without a sync (the journal of a key-script run), to be synced with
// the files of the commit: their names and paths. The commit forgets them once synced.
std::vector<std::pair<std::string, std::string>> TakeUnsyncedFiles();
