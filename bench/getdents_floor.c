/* The floor of a folder walk on Linux: getdents64 on folders opened from their parent, and
 * the eleven mask suffixes tested on each file name; nothing else. Prints the number of files
 * the masks match. With THREADS, that many threads share one stack of open folders: the floor
 * of a walk on that many threads, which keeps no order.
 * Usage: getdents_floor ROOT [THREADS] */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

static const char *const masks[] = {".txt", ".jpeg", ".jpg",  ".gif", ".rmvb", ".torrent",
                                    ".avi", ".mp4",  ".mpeg", ".rm",  ".wmv"};

static int matches_mask(const char *name) {
  size_t length = strlen(name);
  for (size_t i = 0; i < sizeof masks / sizeof masks[0]; ++i) {
    size_t suffix = strlen(masks[i]);
    if (length >= suffix && strcasecmp(name + length - suffix, masks[i]) == 0) return 1;
  }
  return 0;
}

/* Folders opened and waiting for a thread. Past its capacity a thread walks the folder itself,
 * so the open descriptors stay few. */
enum { kShared = 256 };
static int shared[kShared];
static size_t waiting;
static size_t busy; /* threads listing a folder */
static int threads = 1;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t changed = PTHREAD_COND_INITIALIZER;

static int share(int folder) {
  if (threads == 1) return 0;
  pthread_mutex_lock(&lock);
  int shared_it = waiting < kShared;
  if (shared_it) {
    shared[waiting++] = folder;
    pthread_cond_signal(&changed);
  }
  pthread_mutex_unlock(&lock);
  return shared_it;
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
        if (child >= 0 && !share(child)) {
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

static void *walk_shared(void *total) {
  long examined = 0;
  pthread_mutex_lock(&lock);
  for (;;) {
    while (waiting == 0 && busy > 0) pthread_cond_wait(&changed, &lock);
    if (waiting == 0) break;
    int folder = shared[--waiting];
    ++busy;
    pthread_mutex_unlock(&lock);
    examined += walk(folder);
    close(folder);
    pthread_mutex_lock(&lock);
    --busy;
    if (busy == 0 && waiting == 0) pthread_cond_broadcast(&changed);
  }
  *(long *)total = examined;
  pthread_mutex_unlock(&lock);
  return NULL;
}

int main(int argc, char **argv) {
  if (argc != 2 && argc != 3) {
    fprintf(stderr, "usage: getdents_floor ROOT [THREADS]\n");
    return 2;
  }
  if (argc == 3) threads = atoi(argv[2]);
  if (threads < 1 || threads > 64) {
    fprintf(stderr, "getdents_floor: THREADS from 1 to 64\n");
    return 2;
  }
  int root = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) {
    perror(argv[1]);
    return 2;
  }
  if (threads == 1) {
    printf("%ld\n", walk(root));
    close(root);
    return 0;
  }
  shared[waiting++] = root;
  pthread_t ids[64];
  long totals[64];
  for (int i = 0; i < threads; ++i) pthread_create(&ids[i], NULL, walk_shared, &totals[i]);
  long examined = 0;
  for (int i = 0; i < threads; ++i) {
    pthread_join(ids[i], NULL);
    examined += totals[i];
  }
  printf("%ld\n", examined);
  return 0;
}
