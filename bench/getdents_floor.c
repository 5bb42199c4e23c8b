/* The floor of a folder walk on Linux: getdents64 on folders opened from their parent, and
 * the eleven mask suffixes tested on each file name; nothing else. Prints the number of files
 * the masks match. Usage: getdents_floor ROOT */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

static const char *const masks[] = {".txt", ".jpeg", ".jpg", ".gif", ".rmvb", ".torrent",
                                    ".avi", ".mp4", ".mpeg", ".rm", ".wmv"};

static int matches_mask(const char *name) {
  size_t length = strlen(name);
  for (size_t i = 0; i < sizeof masks / sizeof masks[0]; ++i) {
    size_t suffix = strlen(masks[i]);
    if (length >= suffix && strcasecmp(name + length - suffix, masks[i]) == 0) return 1;
  }
  return 0;
}

static long walk(int folder) {
  char buffer[32768];
  long examined = 0;
  for (;;) {
    ssize_t got = getdents64(folder, buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      struct dirent64 *entry = (struct dirent64 *)(buffer + at);
      at += entry->d_reclen;
      const char *name = entry->d_name;
      if (entry->d_type == DT_DIR) {
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
        int child = openat(folder, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (child >= 0) {
          examined += walk(child);
          close(child);
        }
      } else if (matches_mask(name)) {
        ++examined;
      }
    }
  }
  return examined;
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: getdents_floor ROOT\n");
    return 2;
  }
  int root = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) {
    perror(argv[1]);
    return 2;
  }
  printf("%ld\n", walk(root));
  close(root);
  return 0;
}
