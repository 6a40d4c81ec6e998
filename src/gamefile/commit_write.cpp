#include "gamefile/commit_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "gamefile/file_names.h"
#include "gamefile/temp_files.h"
#include "state/cp437.h"
#include "state/emergency.h"

namespace {

constexpr std::string_view kCannotCreate = "kann nicht angelegt werden";
constexpr std::string_view kCannotWrite = "kann nicht geschrieben werden";

std::vector<char> Buffer(const std::string& path) {
  std::vector<char> buffer(path.begin(), path.end());
  buffer.push_back('\0');
  return buffer;
}

// The file's temporary file beside its target, created with its mode.
CommitFailure CreateBeside(WrittenFile& file, const std::string& target) {
  file.fd = CreateTemporaryFile(TemporaryNameTemplate(target), file.mode, file.path);
  if (file.fd >= 0) return {};
  const int err = errno;
  if (file.fd == -2) RemoveTemporary(file.path);
  file.fd = -1;
  file.path.clear();
  return {file.name, kCannotCreate, err};
}

// The folders inside a temporary folder that its files and what is filed in it lie in, each
// made before what lies in it.
std::vector<std::string> SubfoldersOf(const CommitStep& folder,
                                      const std::vector<CommitStep>& steps) {
  std::vector<std::string> subfolders;
  const auto add = [&subfolders](const std::string& name) {
    for (std::size_t slash = name.find('/'); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
      const std::string sub = name.substr(0, slash);
      bool known = false;
      for (const std::string& s : subfolders) known = known || s == sub;
      if (!known) subfolders.push_back(sub);
    }
  };
  for (const FolderFile& f : folder.files) add(f.name);
  if (folder.turnFolder) {
    for (const CommitStep& s : steps) {
      if (s.kind == StepKind::kMove || s.kind == StepKind::kMoveFolder) add(s.filedAs);
    }
  }
  return subfolders;
}

// The temporary folder beside the folder's place, with its subfolders and files; its parent is
// made when it is missing.
CommitFailure CreateFolder(CommitStep& folder, const std::vector<CommitStep>& steps,
                           mode_t fileMode) {
  if (folder.turnFolder) {
    const std::string parent = DirectoryOf(folder.target);
    if (mkdir(parent.c_str(), 0777) == 0) {
      folder.madeParent = true;
    } else if (errno != EEXIST) {
      return {folder.name, kCannotWrite, errno};
    }
  }
  if (const int err = MakeTemporaryFolder(TemporaryNameTemplate(folder.target), folder.temp);
      err != 0) {
    return {folder.name, kCannotWrite, err};
  }
  folder.tempExists = true;
  const std::string temp = folder.temp.data();
  folder.subfolders = SubfoldersOf(folder, steps);
  for (const std::string& sub : folder.subfolders) {
    const std::vector<char> path = Buffer(temp + "/" + cp437::ToUtf8(sub));
    if (mkdir(path.data(), 0777) != 0) return {folder.name + "/" + sub, kCannotWrite, errno};
    AddEmergencyRemoval(path.data(), true);
  }
  for (const FolderFile& f : folder.files) {
    WrittenFile file;
    file.name = folder.name + "/" + f.name;
    file.path = Buffer(temp + "/" + cp437::ToUtf8(f.name));
    file.bytes = f.bytes;
    file.mode = fileMode;
    file.fd = CreateNewFile(file.path, fileMode);
    if (file.fd < 0) {
      const int err = errno;
      if (file.fd == -2) RemoveTemporary(file.path);
      return {file.name, kCannotWrite, err};
    }
    folder.written.push_back(std::move(file));
  }
  return {};
}

CommitFailure Fill(WrittenFile& file, std::string_view action) {
  if (const int err = WriteAll(file.fd, *file.bytes); err != 0) return {file.name, action, err};
  return {};
}

// Waits for the file's data and closes it.
CommitFailure SyncAndClose(WrittenFile& file, std::string_view action) {
  int err = 0;
  if (fsync(file.fd) != 0) err = errno;  // a failed sync may have lost data: never retried
  if (close(file.fd) != 0 && err == 0) err = errno;
  file.fd = -1;
  if (err != 0) return {file.name, action, err};
  return {};
}

// The room for a continued file's new bytes, taken before the record: once it is in place the
// write must not find the disk full. A file system that cannot reserve room writes without it.
CommitFailure Reserve(const CommitStep& step) {
  const int fd = open(step.target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {step.name, kCannotWrite, errno};
  int err = 0;
  if (fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(step.keep),
                static_cast<off_t>(step.file.bytes->size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
    err = errno;
  }
  close(fd);
  if (err != 0) return {step.name, kCannotWrite, err};
  return {};
}

}  // namespace

CommitFailure CreateStepFiles(std::vector<CommitStep>& steps) {
  const mode_t fileMode = NewFileMode();
  for (CommitStep& s : steps) {
    CommitFailure failure;
    if (s.kind == StepKind::kFile) failure = CreateBeside(s.file, s.target);
    if (s.kind == StepKind::kFolder) failure = CreateFolder(s, steps, fileMode);
    if (failure.err != 0) return failure;
  }
  return {};
}

CommitFailure WriteStepFiles(std::vector<CommitStep>& steps) {
  for (CommitStep& s : steps) {
    if (s.kind == StepKind::kFile) {
      if (CommitFailure f = Fill(s.file, kCannotWrite); f.err != 0) return f;
    }
    if (s.kind == StepKind::kContinue) {
      if (CommitFailure f = Reserve(s); f.err != 0) return f;
    }
  }
  for (CommitStep& s : steps) {
    for (WrittenFile& file : s.written) {
      if (CommitFailure f = Fill(file, kCannotWrite); f.err != 0) return f;
    }
  }
  return {};
}

CommitFailure SyncStepFiles(std::vector<CommitStep>& steps, std::vector<WrittenFile*> more) {
  std::vector<WrittenFile*> files;
  for (CommitStep& s : steps) {
    if (s.kind == StepKind::kFile) files.push_back(&s.file);
  }
  for (CommitStep& s : steps) {
    for (WrittenFile& file : s.written) files.push_back(&file);
  }
  files.insert(files.end(), more.begin(), more.end());
  // Every file's data on its way to the disk first, then one wait for each: the disk takes them
  // together instead of one after another, and each is still synced before its name moves.
  for (const WrittenFile* file : files) {
    sync_file_range(file->fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  for (WrittenFile* file : files) {
    if (CommitFailure f = SyncAndClose(*file, kCannotWrite); f.err != 0) return f;
  }
  // The names in the temporary folders, once their files are whole.
  for (CommitStep& s : steps) {
    if (s.kind != StepKind::kFolder) continue;
    const std::string temp = s.temp.data();
    for (auto sub = s.subfolders.rbegin(); sub != s.subfolders.rend(); ++sub) {
      if (const int err = SyncDirectory(temp + "/" + cp437::ToUtf8(*sub)); err != 0) {
        return {s.name + "/" + *sub, kCannotWrite, err};
      }
    }
    if (const int err = SyncDirectory(temp); err != 0) return {s.name, kCannotWrite, err};
  }
  return {};
}

void CloseWritten(WrittenFile& file) {
  if (file.fd >= 0) close(file.fd);
  file.fd = -1;
}

void RemoveStepTemporaries(std::vector<CommitStep>& steps) {
  for (CommitStep& s : steps) {
    if (s.kind == StepKind::kFile && !s.file.path.empty()) {
      CloseWritten(s.file);
      RemoveTemporary(s.file.path);
      s.file.path.clear();
    }
    for (WrittenFile& file : s.written) {
      CloseWritten(file);
      RemoveTemporary(file.path);
    }
    s.written.clear();
    if (s.tempExists) {
      const std::string temp = s.temp.data();
      for (auto sub = s.subfolders.rbegin(); sub != s.subfolders.rend(); ++sub) {
        RemoveTemporary(Buffer(temp + "/" + cp437::ToUtf8(*sub)), true);
      }
      RemoveTemporary(s.temp, true);
    }
    s.tempExists = false;
    if (s.madeParent) rmdir(DirectoryOf(s.target).c_str());
    s.madeParent = false;
  }
}

void KeepStepTemporaries(std::vector<CommitStep>& steps) {
  for (CommitStep& s : steps) {
    if (s.kind == StepKind::kFile && !s.file.path.empty()) DropEmergencyRemoval(s.file.path.data());
    for (const WrittenFile& file : s.written) DropEmergencyRemoval(file.path.data());
    if (s.tempExists) {
      const std::string temp = s.temp.data();
      for (const std::string& sub : s.subfolders) {
        DropEmergencyRemoval((temp + "/" + cp437::ToUtf8(sub)).c_str());
      }
      DropEmergencyRemoval(s.temp.data());
    }
  }
}
