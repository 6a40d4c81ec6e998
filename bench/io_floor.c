/* The floor of a turn's file work: what torvel's commit does with the files of a turn and nothing
 * else, for the benchmark to measure a whole turn against.
 *
 * usage: torvel_io_floor MANIFEST
 *
 * Started in a game's folder, it reads NAME.DAT whole (the one file of the manifest's top level
 * whose name ends in ".DAT"), then puts in place every file that MANIFEST lists, one "PATH SIZE"
 * line each (a path relative to the folder, as a turn of torvel left it): SIZE bytes under a
 * temporary name beside a file of the top level, or in a temporary folder for the folder a file
 * lies in (its parent made when missing). Like torvel's commit it writes every file and a commit
 * record first, starts their write-back, syncs each file, each temporary folder and the record,
 * renames the record and then every file and folder into place, syncs each folder once and
 * removes the record. An empty file (the lock file) is only made. So it makes as many fsync and
 * rename calls as a turn of torvel; the benchmark checks that with strace -c.
 */

#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kMaxFiles = 256, kMaxFolders = 16, kPath = 1024 };

struct File {
  char path[kPath]; /* where it goes */
  char temp[kPath]; /* where it is written */
  long size;
  int fd;
};

struct Folder {
  char path[kPath]; /* the folder of files, as it goes in place */
  char temp[kPath];
};

static struct File files[kMaxFiles];
static int fileCount;
static struct Folder folders[kMaxFolders];
static int folderCount;

static void Fail(const char* what, const char* path) {
  fprintf(stderr, "torvel_io_floor: %s %s: %s\n", what, path, strerror(errno));
  exit(1);
}

static const char* DirOf(const char* path, char* dir) {
  const char* slash = strrchr(path, '/');
  if (slash == NULL) {
    strcpy(dir, ".");
  } else {
    memcpy(dir, path, (size_t)(slash - path));
    dir[slash - path] = '\0';
  }
  return dir;
}

/* The temporary name beside a path: ".NAME.floor" in its folder. */
static void TempOf(const char* path, char* temp) {
  const char* slash = strrchr(path, '/');
  const size_t dir = slash == NULL ? 0 : (size_t)(slash - path) + 1;
  if (dir + strlen(path + dir) + 8 >= kPath) Fail("too long a path:", path);
  memcpy(temp, path, dir);
  temp[dir] = '.';
  strcpy(temp + dir + 1, path + dir);
  strcat(temp, ".floor");
}

static void Sync(int fd, const char* path) {
  if (fsync(fd) != 0) Fail("fsync", path);
}

static void SyncFolder(const char* path) {
  const int fd = open(path, O_RDONLY | O_DIRECTORY);
  if (fd < 0) Fail("open", path);
  Sync(fd, path);
  close(fd);
}

/* The temporary folder of the folder a file lies in, made once. */
static const char* FolderTemp(const char* file) {
  char dir[kPath];
  char parent[kPath];
  DirOf(file, dir);
  for (int i = 0; i < folderCount; ++i) {
    if (strcmp(folders[i].path, dir) == 0) return folders[i].temp;
  }
  if (folderCount == kMaxFolders) Fail("too many folders for", file);
  struct Folder* f = &folders[folderCount++];
  strcpy(f->path, dir);
  TempOf(dir, f->temp);
  DirOf(dir, parent);
  if (mkdir(parent, 0777) != 0 && errno != EEXIST) Fail("mkdir", parent);
  if (mkdir(f->temp, 0777) != 0) Fail("mkdir", f->temp);
  return f->temp;
}

static void ReadGameFile(void) {
  for (int i = 0; i < fileCount; ++i) {
    const size_t n = strlen(files[i].path);
    if (strchr(files[i].path, '/') != NULL || n < 4 || strcmp(files[i].path + n - 4, ".DAT") != 0) {
      continue;
    }
    const int fd = open(files[i].path, O_RDONLY);
    if (fd < 0) Fail("open", files[i].path);
    char buffer[65536];
    while (read(fd, buffer, sizeof(buffer)) > 0) {
    }
    close(fd);
    return;
  }
}

static void ReadManifest(const char* manifest) {
  FILE* in = fopen(manifest, "r");
  if (in == NULL) Fail("open", manifest);
  char path[kPath];
  long size = 0;
  while (fileCount < kMaxFiles && fscanf(in, "%1023s %ld", path, &size) == 2) {
    strcpy(files[fileCount].path, path);
    files[fileCount].size = size;
    files[fileCount].fd = -1;
    ++fileCount;
  }
  fclose(in);
}

static void Write(int fd, const char* bytes, long size, const char* path) {
  if (write(fd, bytes, (size_t)size) != size) Fail("write", path);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: torvel_io_floor MANIFEST\n");
    return 64;
  }
  ReadManifest(argv[1]);
  ReadGameFile();
  long largest = 4096;
  for (int i = 0; i < fileCount; ++i) largest = files[i].size > largest ? files[i].size : largest;
  char* bytes = malloc((size_t)largest);
  if (bytes == NULL) return 1;
  memset(bytes, 'x', (size_t)largest);

  /* Written: every file under its temporary name, then the record. */
  for (int i = 0; i < fileCount; ++i) {
    struct File* f = &files[i];
    if (f->size == 0) {
      const int fd = open(f->path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
      if (fd < 0) Fail("open", f->path);
      close(fd);
      continue;
    }
    if (strchr(f->path, '/') == NULL) {
      TempOf(f->path, f->temp);
    } else {
      snprintf(f->temp, kPath, "%s/%s", FolderTemp(f->path), strrchr(f->path, '/') + 1);
    }
    f->fd = open(f->temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (f->fd < 0) Fail("open", f->temp);
    Write(f->fd, bytes, f->size, f->temp);
  }
  const char* record = ".floor-record";
  const char* recordTemp = ".floor-record.tmp";
  const int recordFd = open(recordTemp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (recordFd < 0) Fail("open", recordTemp);
  Write(recordFd, bytes, 2048, recordTemp);

  /* Synced: their write-back started together, then each waited for. */
  for (int i = 0; i < fileCount; ++i) {
    if (files[i].fd >= 0) sync_file_range(files[i].fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  sync_file_range(recordFd, 0, 0, SYNC_FILE_RANGE_WRITE);
  for (int i = 0; i < fileCount; ++i) {
    if (files[i].fd < 0) continue;
    Sync(files[i].fd, files[i].temp);
    close(files[i].fd);
  }
  Sync(recordFd, recordTemp);
  close(recordFd);
  for (int i = 0; i < folderCount; ++i) SyncFolder(folders[i].temp);

  /* Put in place: the record, every file of the top level, every folder; each folder synced. */
  if (rename(recordTemp, record) != 0) Fail("rename", recordTemp);
  for (int i = 0; i < fileCount; ++i) {
    if (files[i].size == 0 || strchr(files[i].path, '/') != NULL) continue;
    if (rename(files[i].temp, files[i].path) != 0) Fail("rename", files[i].temp);
  }
  for (int i = 0; i < folderCount; ++i) {
    if (rename(folders[i].temp, folders[i].path) != 0) Fail("rename", folders[i].temp);
  }
  SyncFolder(".");
  for (int i = 0; i < folderCount; ++i) {
    char parent[kPath];
    char earlier[kPath];
    int seen = strcmp(DirOf(folders[i].path, parent), ".") == 0;
    for (int j = 0; j < i && !seen; ++j)
      seen = strcmp(DirOf(folders[j].path, earlier), parent) == 0;
    if (!seen) SyncFolder(parent);
  }
  unlink(record);
  free(bytes);
  return 0;
}
