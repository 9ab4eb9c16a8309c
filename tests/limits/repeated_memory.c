/* tests/limits/repeated_memory.c - a library to preload (LD_PRELOAD) into a
 * test process so that arrays of 2^31 - 1 doubles cost a few megabytes.
 *
 * Every allocation (malloc and its kin) and every private anonymous mapping
 * of at least REPEATED_MEMORY_FROM bytes (default 256 MiB) gets a region of
 * its own: a memory file of REPEATED_MEMORY_PERIOD bytes (default 16 MiB)
 * mapped again and again over a reserved range, with an inaccessible page
 * before and after it. Byte b of a region is byte b mod PERIOD of its file,
 * so element i of any array of doubles in such a region shares its storage
 * with elements i + k PERIOD/8, and with nothing of any other array: every
 * region starts at a page boundary, and the modules' own offsets within a
 * block are multiples of 8. Writing the first PERIOD/8 elements of an array
 * sets all of them; a pointwise computation from one such array into another
 * leaves in the result's first PERIOD/8 elements what it would give for the
 * first PERIOD/8 inputs alone. A read or write past either end of a region
 * faults on the guard pages.
 *
 * Fresh regions read as zero (calloc needs nothing more). madvise on a
 * region does nothing (populating 16 GB of page tables is not the point),
 * and only a munmap of a whole region releases it. A region costs its period,
 * not its size, so the memory the system can still give is larger than it
 * says: /proc/meminfo, opened with open or openat, reads with 1 TiB added to
 * MemAvailable (a module that compares its work memory with that figure
 * would otherwise refuse a call the region makes cheap).
 * Linux only, 64-bit: it reserves the region's full size of addresses.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <malloc.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

extern void* __libc_malloc(size_t);
extern void __libc_free(void*);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);
extern void* __libc_memalign(size_t, size_t);

#define MAX_REGIONS 64

struct region {
    char* base;      /* the reservation, guard pages included */
    size_t reserved; /* its length */
    char* data;      /* what the caller got */
    size_t bytes;    /* what the caller asked for */
};

static struct region regions[MAX_REGIONS];
static volatile int lock_word;
static size_t from_bytes, period_bytes;

static void lock(void) {
    while (__sync_lock_test_and_set(&lock_word, 1))
        while (lock_word) {}
}
static void unlock(void) { __sync_lock_release(&lock_word); }

static void* sys_mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
    return (void*)syscall(SYS_mmap, addr, length, prot, flags, fd, offset);
}
static int sys_munmap(void* addr, size_t length) { return (int)syscall(SYS_munmap, addr, length); }

static size_t setting(const char* name, size_t fallback) {
    const char* text = getenv(name);
    if (text == NULL || *text == 0) return fallback;
    return (size_t)strtoull(text, NULL, 0);
}

static void settle(void) {
    if (period_bytes != 0) return;
    from_bytes = setting("REPEATED_MEMORY_FROM", (size_t)256 << 20);
    size_t period = setting("REPEATED_MEMORY_PERIOD", (size_t)16 << 20);
    const size_t page = (size_t)sysconf(_SC_PAGESIZE);
    period = (period + page - 1) / page * page;
    period_bytes = period ? period : page;
}

static int large(size_t bytes) {
    settle();
    return bytes >= from_bytes;
}

/* A region of `bytes`, or NULL (errno ENOMEM) when it cannot be made. */
static void* make_region(size_t bytes) {
    const size_t page = (size_t)sysconf(_SC_PAGESIZE);
    if (bytes > ((size_t)1 << 46)) {
        errno = ENOMEM;
        return NULL;
    }
    const size_t span = (bytes + page - 1) / page * page;
    const size_t reserved = span + 2 * page;
    const size_t file = span < period_bytes ? span : period_bytes;
    int fd = (int)syscall(SYS_memfd_create, "repeated_memory", 0);
    if (fd < 0) return NULL;
    if (ftruncate(fd, (off_t)file) != 0) {
        close(fd);
        return NULL;
    }
    char* base =
        sys_mmap(NULL, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) {
        close(fd);
        return NULL;
    }
    for (size_t offset = 0; offset < span; offset += file) {
        const size_t length = span - offset < file ? span - offset : file;
        if (sys_mmap(base + page + offset, length, PROT_READ | PROT_WRITE,
                     MAP_SHARED | MAP_FIXED | MAP_POPULATE, fd, 0) == MAP_FAILED) {
            sys_munmap(base, reserved);
            close(fd);
            errno = ENOMEM;
            return NULL;
        }
    }
    close(fd); /* the mappings keep the file */
    lock();
    int slot = -1;
    for (int i = 0; i < MAX_REGIONS && slot < 0; ++i)
        if (regions[i].base == NULL) slot = i;
    if (slot >= 0) {
        regions[slot].base = base;
        regions[slot].reserved = reserved;
        regions[slot].data = base + page;
        regions[slot].bytes = bytes;
    }
    unlock();
    if (slot < 0) {
        sys_munmap(base, reserved);
        errno = ENOMEM;
        return NULL;
    }
    return base + page;
}

/* The region whose data starts at p (or, inside = 1, that holds p); -1. */
static int find(const void* p, int inside) {
    const char* c = (const char*)p;
    for (int i = 0; i < MAX_REGIONS; ++i) {
        const struct region* r = &regions[i];
        if (r->base == NULL) continue;
        if (c == r->data || (inside && c >= r->base && c < r->base + r->reserved)) return i;
    }
    return -1;
}

/* Releases the region at p; 0 when p is none of ours. */
static int release(void* p) {
    if (p == NULL) return 0;
    lock();
    int i = find(p, 0);
    struct region r = {0};
    if (i >= 0) {
        r = regions[i];
        regions[i].base = NULL;
    }
    unlock();
    if (i < 0) return 0;
    sys_munmap(r.base, r.reserved);
    return 1;
}

static size_t size_of(const void* p) {
    lock();
    int i = find(p, 0);
    size_t bytes = i >= 0 ? regions[i].bytes : 0;
    unlock();
    return bytes;
}

void* malloc(size_t bytes) { return large(bytes) ? make_region(bytes) : __libc_malloc(bytes); }

void free(void* p) {
    if (!release(p)) __libc_free(p);
}

void* calloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) {
        errno = ENOMEM;
        return NULL;
    }
    return large(count * size) ? make_region(count * size) : __libc_calloc(count, size);
}

void* realloc(void* p, size_t bytes) {
    size_t old = p ? size_of(p) : 0;
    if (old == 0 && !large(bytes)) return __libc_realloc(p, bytes);
    if (old != 0 && bytes <= old) return p;
    void* q = malloc(bytes);
    if (q == NULL) return NULL;
    if (p != NULL) {
        size_t keep = old != 0 ? old : malloc_usable_size(p);
        memcpy(q, p, keep < bytes ? keep : bytes);
        free(p);
    }
    return q;
}

void* memalign(size_t alignment, size_t bytes) {
    if (large(bytes) && alignment <= (size_t)sysconf(_SC_PAGESIZE)) return make_region(bytes);
    return __libc_memalign(alignment, bytes);
}

int posix_memalign(void** out, size_t alignment, size_t bytes) {
    void* p = memalign(alignment, bytes);
    if (p == NULL) return ENOMEM;
    *out = p;
    return 0;
}

void* aligned_alloc(size_t alignment, size_t bytes) { return memalign(alignment, bytes); }

void* valloc(size_t bytes) { return memalign((size_t)sysconf(_SC_PAGESIZE), bytes); }

size_t malloc_usable_size(void* p) {
    size_t bytes = size_of(p);
    if (bytes != 0 || p == NULL) return bytes;
    static size_t (*next)(void*);
    if (next == NULL) next = (size_t(*)(void*))dlsym(RTLD_NEXT, "malloc_usable_size");
    return next(p);
}

void* mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
    const int anonymous_private =
        (flags & MAP_ANONYMOUS) && (flags & MAP_PRIVATE) && !(flags & MAP_FIXED);
    if (anonymous_private && addr == NULL && (prot & PROT_WRITE) && large(length)) {
        void* p = make_region(length);
        return p ? p : MAP_FAILED;
    }
    return sys_mmap(addr, length, prot, flags, fd, offset);
}

int munmap(void* addr, size_t length) {
    lock();
    int i = find(addr, 1);
    unlock();
    if (i >= 0) {
        release(addr); /* part of a region only: kept until the whole goes */
        return 0;
    }
    return sys_munmap(addr, length);
}

int madvise(void* addr, size_t length, int advice) {
    lock();
    int i = find(addr, 1);
    unlock();
    if (i >= 0) return 0;
    return (int)syscall(SYS_madvise, addr, length, advice);
}

/* /proc/meminfo with MemAvailable raised, as a memory file; -1 on failure. */
static int raised_meminfo(int flags) {
    char text[8192];
    int real = (int)syscall(SYS_openat, AT_FDCWD, "/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (real < 0) return -1;
    ssize_t used = 0, n;
    while (used < (ssize_t)sizeof text - 1 &&
           (n = read(real, text + used, sizeof text - 1 - (size_t)used)) > 0)
        used += n;
    close(real);
    text[used] = 0;
    int fd = (int)syscall(SYS_memfd_create, "meminfo", (flags & O_CLOEXEC) ? MFD_CLOEXEC : 0);
    if (fd < 0) return -1;
    char* line = strstr(text, "MemAvailable:");
    if (line == NULL) {
        if (write(fd, text, (size_t)used) != used) {
            close(fd);
            return -1;
        }
    } else {
        char* end = strchr(line, '\n');
        unsigned long long kb = strtoull(line + strlen("MemAvailable:"), NULL, 10) + (1ull << 30);
        char raised[64];
        int length = snprintf(raised, sizeof raised, "MemAvailable:   %llu kB", kb);
        size_t before = (size_t)(line - text);
        if (write(fd, text, before) != (ssize_t)before ||
            write(fd, raised, (size_t)length) != length ||
            (end && write(fd, end, strlen(end)) != (ssize_t)strlen(end))) {
            close(fd);
            return -1;
        }
    }
    lseek(fd, 0, SEEK_SET);
    return fd;
}

static int is_meminfo(const char* path) {
    return path != NULL && strcmp(path, "/proc/meminfo") == 0;
}

static int open_at(int dir, const char* path, int flags, mode_t mode) {
    if (is_meminfo(path) && (flags & O_ACCMODE) == O_RDONLY) {
        int fd = raised_meminfo(flags);
        if (fd >= 0) return fd;
    }
    return (int)syscall(SYS_openat, dir, path, flags, mode);
}

static mode_t mode_of(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(arguments, int) : 0;
}

/* The mode argument of open and openat, which is there only with O_CREAT or
 * O_TMPFILE: declares `mode`. */
#define READ_MODE(flags)                  \
    mode_t mode;                          \
    {                                     \
        va_list arguments;                \
        va_start(arguments, flags);       \
        mode = mode_of(flags, arguments); \
        va_end(arguments);                \
    }

int open(const char* path, int flags, ...) {
    READ_MODE(flags);
    return open_at(AT_FDCWD, path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
    READ_MODE(flags);
    return open_at(dir, path, flags, mode);
}

/* With 64-bit offsets, open64 and openat64 are open and openat. */
int open64(const char* path, int flags, ...) __attribute__((alias("open")));
int openat64(int dir, const char* path, int flags, ...) __attribute__((alias("openat")));
