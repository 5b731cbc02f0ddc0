// Mounts a file system that never answers, as a share whose server is gone looks to its callers, and holds it until killed.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: silent_mount DIRECTORY\n");
        return 2;
    }
    // 77: the system allows no such mount here, and the test that asks for one is skipped.
    const int device = open("/dev/fuse", O_RDWR);
    if (device < 0) {
        std::perror("/dev/fuse");
        return 77;
    }
    const std::string options = "fd=" + std::to_string(device) + ",rootmode=40000,user_id=" + std::to_string(getuid()) +
                                ",group_id=" + std::to_string(getgid());
    if (mount("silent", argv[1], "fuse.silent", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        std::perror("mount");
        return 77;
    }
    std::puts("mounted");
    std::fflush(stdout);
    // The kernel's requests are never read: whatever asks the mount anything waits until this
    // program ends.
    for (;;)
        pause();
}
